/*
 * Plays the central role of Bluetooth LE against simulated boards. Public calls record what is
 * wanted in one shared state, and answers come back later, either from a posted task or from Step,
 * which finishes slow connects, reports scan results and delivers lines or lost links. Each
 * connect request gets its own generation number, and an answer that carries an outdated one is
 * dropped. Callbacks may call back into this API, so the loops work on copies of whatever a
 * callback could change.
 */
#include "platform/bluetooth/BluetoothLE.h"

#include <map>
#include <set>

#include "platform/bluetooth/BluetoothRuntime.h"
#include "platform/bluetooth/SimulatedBoard.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/loop/Time.h"

namespace engine::bluetooth {
namespace {

struct Subscription {
  std::string service, characteristic;
  BluetoothLE::NotifyCallback onNotify;
};

// One entry per address, made when a connect is requested. It stays with open false until the
// board answers, and for good if the board never does.
struct Connection {
  uint64_t generation = 0;
  bool open = false;
  BluetoothLE::AddressCallback onDisconnect;
  std::vector<Subscription> subscriptions;
};

// A connect to a board with a delay, kept until its time is due.
struct PendingConnect {
  std::string address;
  uint64_t generation = 0;
  long long dueMicros = 0;
  std::function<void()> answer;
};

struct LEState {
  bool initialized = false;
  bool scanning = false;
  int scanStartFrame = 0;
  std::vector<std::string> scanServices;
  BluetoothLE::ScanResult onScanResult;
  // Addresses already reported, so that a scan names each board once until the list is cleared.
  std::set<std::string> known;
  std::map<std::string, Connection> connections;
  std::vector<PendingConnect> pendingConnects;
  // Starts at 1 because Later treats generation 0 as "do not check".
  uint64_t nextGeneration = 1;
};

void Step();

// Creating the state also registers Step, so the stepping functions run once anything here has
// been used.
LEState& State() {
  static ResetOnLoop<LEState> state([] {
    detail::EnsureStep();
    detail::AddStepper(Step);
  });
  return *state;
}

// Runs fn on the next frame unless the peripheral's connection changed meanwhile.
void Later(const std::string& address, uint64_t generation, std::function<void()> fn) {
  MainThread::Post([address, generation, fn = std::move(fn)] {
    auto& connections = State().connections;
    auto it = connections.find(address);
    // A missing entry or a different generation means the peripheral was disconnected or connected
    // anew since the call, so its answer no longer applies.
    if (generation != 0 && (it == connections.end() || it->second.generation != generation)) return;
    fn();
  });
}

// One shared service is enough. An empty list of wanted services matches no board.
bool Advertises(const SimulatedBoard& board, const std::vector<std::string>& services) {
  for (const auto& [service, characteristics] : board.services)
    for (const auto& wanted : services)
      if (IsEqualUUID(service, wanted)) return true;
  return false;
}

bool HasCharacteristic(const SimulatedBoard& board, const std::string& service, const std::string& characteristic) {
  for (const auto& [s, characteristics] : board.services) {
    if (!IsEqualUUID(s, service)) continue;
    for (const auto& c : characteristics)
      if (IsEqualUUID(c, characteristic)) return true;
  }
  return false;
}

void StepScan(LEState& state) {
  // Waits for a frame after the one in which the scan started, so no result arrives in the frame
  // of the call.
  if (!state.scanning || Time::frameCount() <= state.scanStartFrame) return;
  for (SimulatedBoard* board : BluetoothSimulator::Boards()) {
    if (!board->isOn() || !Advertises(*board, state.scanServices) || state.known.contains(board->address)) continue;
    state.known.insert(board->address);
    // Copied because the callback may stop the scan, which clears the stored function while it is
    // running.
    auto onResult = state.onScanResult;
    if (onResult) Guard([&] { onResult(board->address, board->name); }, "LE scan result");
  }
}

void StepConnections(LEState& state) {
  // The addresses are collected first, since a callback may connect or disconnect and change the
  // map during the walk.
  std::vector<std::string> addresses;
  for (const auto& [address, c] : state.connections) addresses.push_back(address);
  for (const auto& address : addresses) {
    auto it = state.connections.find(address);
    if (it == state.connections.end() || !it->second.open) continue;
    SimulatedBoard* board = BluetoothSimulator::Find(address);
    if (!board || board->TakeDrop() || !board->isLinked()) {
      // The peer ended the link: the central reports it instead of staying silently connected.
      auto onDisconnect = it->second.onDisconnect;
      // Erased before the callback runs, so that a reconnect made inside it creates a fresh entry
      // that is not deleted afterwards.
      state.connections.erase(it);
      if (onDisconnect) Guard([&] { onDisconnect(address); }, "LE disconnect");
      continue;
    }
    // Without a subscriber the due lines are not taken, so they stay with the board until someone
    // subscribes.
    if (it->second.subscriptions.empty()) continue;
    // Copied because a notify callback may subscribe again or drop the connection, either of which
    // would invalidate the list being walked.
    auto subscriptions = it->second.subscriptions;
    for (const auto& line : board->TakeDueLines())
      for (const auto& s : subscriptions) Guard([&] { s.onNotify(address, s.characteristic, line); }, "LE notify");
  }
}

// Answers of boards that take a while to connect, once due; a withdrawn request answers nothing.
void StepPendingConnects(LEState& state) {
  long long now = Time::unscaledTimeMicros();
  std::vector<PendingConnect> due, waiting;
  for (auto& p : state.pendingConnects) (p.dueMicros <= now ? due : waiting).push_back(std::move(p));
  // The waiting list is put back before any answer runs, so a connect requested from an answer is
  // added to it and not lost.
  state.pendingConnects = std::move(waiting);
  for (auto& p : due) {
    auto it = state.connections.find(p.address);
    if (it == state.connections.end() || it->second.generation != p.generation) continue;
    Guard([&] { p.answer(); }, "LE connect");
  }
}

// Pending connects go first, so a link opened in this step is already served by StepConnections in
// the same step.
void Step() {
  LEState& state = State();
  StepPendingConnects(state);
  StepScan(state);
  StepConnections(state);
}

}  // namespace

void BluetoothLE::Initialize(bool asCentral, bool, Done onOk, std::function<void(const std::string&)> onError) {
  State();
  MainThread::Post([asCentral, onOk = std::move(onOk), onError = std::move(onError)] {
    // Fails for the peripheral role or without an adapter; the role is checked first when choosing
    // the message.
    if (!asCentral || !BluetoothSimulator::adapterAvailable()) {
      if (onError) onError(asCentral ? "Bluetooth is not available" : "Only the central role is supported");
      return;
    }
    State().initialized = true;
    if (onOk) onOk();
  });
}

// Stops scanning but leaves open connections alone; those end through DisconnectPeripheral or
// DisconnectAll.
void BluetoothLE::DeInitialize(Done onDone) {
  MainThread::Post([onDone = std::move(onDone)] {
    LEState& state = State();
    state.initialized = false;
    state.scanning = false;
    if (onDone) onDone();
  });
}

bool BluetoothLE::isInitialized() { return State().initialized; }

void BluetoothLE::ScanForPeripheralsWithServices(const std::vector<std::string>& serviceUuids, ScanResult onResult,
                                                 bool, bool clearList) {
  LEState& state = State();
  // Without clearing, boards reported by an earlier scan are not reported again.
  if (clearList) state.known.clear();
  state.scanning = true;
  state.scanStartFrame = Time::frameCount();
  state.scanServices = serviceUuids;
  state.onScanResult = std::move(onResult);
}

void BluetoothLE::StopScan() {
  LEState& state = State();
  state.scanning = false;
  state.onScanResult = nullptr;
}

bool BluetoothLE::isScanning() { return State().scanning; }

void BluetoothLE::ConnectToPeripheral(const std::string& address, AddressCallback onConnect, ServiceCallback onService,
                                      CharacteristicCallback onCharacteristic, AddressCallback onDisconnect) {
  LEState& state = State();
  Connection& c = state.connections[address];
  // Replaces any earlier connection to this address: its subscriptions go, its disconnect callback
  // is not called, and the new generation cancels answers still under way.
  c = Connection{state.nextGeneration++, false, std::move(onDisconnect), {}};
  uint64_t generation = c.generation;
  auto answer = [address, onConnect, onService, onCharacteristic] {
    SimulatedBoard* board = BluetoothSimulator::Find(address);
    if (!board || !board->isOn()) return;  // nothing answers: the caller's own time-out decides
    State().connections[address].open = true;
    board->OpenLink();
    if (onConnect) onConnect(address);
    // Copied so that the callbacks below cannot disturb the walk over the board's services.
    auto services = board->services;
    // Only a peer with the serial service and characteristic reports characteristics at all, so one
    // without them never reaches the link's connected state.
    bool serial = HasCharacteristic(*board, "FFE0", "FFE1");
    for (const auto& [service, characteristics] : services) {
      if (onService) onService(address, service);
      if (!serial) continue;
      for (const auto& characteristic : characteristics)
        if (onCharacteristic) onCharacteristic(address, service, characteristic);
    }
  };
  SimulatedBoard* board = BluetoothSimulator::Find(address);
  if (board && board->connectDelayMs > 0) {
    // The due time is in microseconds: a delay of 250 ms is due 250 * 1000 = 250000 after now.
    state.pendingConnects.push_back(
        {address, generation, Time::unscaledTimeMicros() + board->connectDelayMs * 1000LL, std::move(answer)});
    return;
  }
  Later(address, generation, std::move(answer));
}

// Ends the link from this side. The entry is erased at once, so onDisconnect is not called; the
// caller hears through onDone instead.
void BluetoothLE::DisconnectPeripheral(const std::string& address, AddressCallback onDone) {
  LEState& state = State();
  state.connections.erase(address);
  if (SimulatedBoard* board = BluetoothSimulator::Find(address)) board->CloseLink();
  // Passes generation 0 because the entry is already gone and a check would always drop the
  // answer.
  Later(address, 0, [address, onDone = std::move(onDone)] {
    if (onDone) onDone(address);
  });
}

void BluetoothLE::DisconnectAll() {
  LEState& state = State();
  for (const auto& [address, c] : state.connections)
    if (SimulatedBoard* board = BluetoothSimulator::Find(address)) board->CloseLink();
  // No callback runs here. Emptying the map also voids connects still pending, as their
  // generations are no longer found.
  state.connections.clear();
}

// Accepted as soon as a connect was requested, though lines flow only once the link is open. An
// unknown address or characteristic is ignored silently. Subscribing twice delivers each line
// twice.
void BluetoothLE::SubscribeCharacteristicWithDeviceAddress(const std::string& address, const std::string& service,
                                                           const std::string& characteristic, NotifyCallback onNotify) {
  auto it = State().connections.find(address);
  if (it == State().connections.end() || !onNotify) return;
  SimulatedBoard* board = BluetoothSimulator::Find(address);
  if (!board || !HasCharacteristic(*board, service, characteristic)) return;
  it->second.subscriptions.push_back({service, characteristic, std::move(onNotify)});
}

void BluetoothLE::WriteCharacteristic(const std::string& address, const std::string& service,
                                      const std::string& characteristic, const std::string& bytes,
                                      bool withResponse, AddressCallback onDone) {
  auto it = State().connections.find(address);
  SimulatedBoard* board = BluetoothSimulator::Find(address);
  // Needs an open link, not just a requested one. A refused write is only logged and onDone is not
  // called, so callers must not wait for it without a limit.
  if (it == State().connections.end() || !it->second.open || !board || !HasCharacteristic(*board, service, characteristic)) {
    Log::Warning("LE write to " + address + " " + characteristic + " went nowhere");
    return;
  }
  Log::Info("LE write " + address + " " + characteristic + ": " + bytes);
  // withResponse is only recorded with the write; onDone is posted either way.
  board->writes.push_back({bytes, withResponse});
  board->Receive(bytes);
  // Ties onDone to this connection: a disconnect or reconnect before the next frame drops it.
  uint64_t generation = it->second.generation;
  Later(address, generation, [address, onDone = std::move(onDone)] {
    if (onDone) onDone(address);
  });
}

}  // namespace engine::bluetooth
