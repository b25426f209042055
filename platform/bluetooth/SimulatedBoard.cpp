/*
 * Simulates Bluetooth boards held in one shared state that lasts until the loop is reset. Lines
 * reach a bridge by polling: ScriptLines, SendNow and Receive only queue or record, and
 * TakeDueLines hands over what has come due once OpenLink has started the clock. A drop is latched
 * the same way until TakeDrop reads it. The per-frame steps sit in separate static storage, so
 * they survive the reset that removes the boards.
 */
#include "platform/bluetooth/SimulatedBoard.h"

#include <algorithm>
#include <cctype>

#include "platform/bluetooth/BluetoothClassic.h"
#include "platform/bluetooth/BluetoothRuntime.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/loop/Time.h"

namespace engine::bluetooth {
namespace {

struct SimulatorState {
  std::vector<std::unique_ptr<SimulatedBoard>> boards;
  std::string pickChoice;
  bool adapterAvailable = true;
};

SimulatorState& State() {
  static ResetOnLoop<SimulatorState> state;
  return *state;
}

// The per-frame steps of the radios, with the loop phase that runs them: registered once and kept
// across resets, as the loop keeps its phase handlers.
struct Steps {
  std::vector<std::function<void()>> steppers;
  bool added = false;
};

Steps& RadioSteps() {
  static Steps steps;
  return steps;
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

}  // namespace

namespace detail {

// The flag lives in the same static storage as the handlers, so a later call, even after a reset,
// can't register the phase twice and run each step twice a frame.
void EnsureStep() {
  Steps& steps = RadioSteps();
  if (steps.added) return;
  steps.added = true;
  Loop::AddPhaseHandler(FramePhase::DEFERRED, phase_order::SCHEDULED_CALLS - 50, [] {
    for (auto& step : RadioSteps().steppers) step();
  });
}

// Must not be called from inside a running step: push_back may reallocate the vector that the
// phase handler is walking.
void AddStepper(std::function<void()> fn) { RadioSteps().steppers.push_back(std::move(fn)); }

}  // namespace detail

std::string FullUUID(const std::string& uuid) {
  if (uuid.size() != 4) return uuid;
  return "0000" + uuid + "-0000-1000-8000-00805F9B34FB";
}

// Expands first and uppercases second, so "FFE0" matches "0000ffe0-0000-1000-8000-00805f9b34fb".
bool IsEqualUUID(const std::string& a, const std::string& b) { return Upper(FullUUID(a)) == Upper(FullUUID(b)); }

// device_ is declared last and so built last, when name and address are already set on the board
// it refers to.
SimulatedBoard::SimulatedBoard(std::string name, std::string address)
    : name(std::move(name)), address(std::move(address)), device_(std::make_unique<BluetoothDevice>(*this)) {
  services["FFE0"] = {"FFE1"};
}

// Defined here because the header only forward-declares BluetoothDevice, and unique_ptr needs the
// complete type to delete it.
SimulatedBoard::~SimulatedBoard() = default;

void SimulatedBoard::ScriptLines(std::vector<std::pair<int, std::string>> linesAtMs) {
  // The sort is stable, so lines with the same time go out in the order they were given.
  std::stable_sort(linesAtMs.begin(), linesAtMs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  script_ = std::move(linesAtMs);
  nextLine_ = 0;
}

void SimulatedBoard::AddAutoReply(std::string trigger, std::string reply) {
  autoReplies_.emplace_back(std::move(trigger), std::move(reply));
}

// Tag -1 is below every frame count from 0 up, so the line is due at the next TakeDueLines on an
// open link.
void SimulatedBoard::SendNow(std::string line) { replies_.push_back("-1:" + std::move(line)); }

void SimulatedBoard::SwitchOff() {
  on_ = false;
  if (linked_) Drop();
}

void SimulatedBoard::Drop() {
  if (!linked_) return;
  linked_ = false;
  dropped_ = true;
}

// Rewinds the script, so each new link plays it from the start. Queued replies are kept and go out
// on the new link.
void SimulatedBoard::OpenLink() {
  linked_ = true;
  dropped_ = false;
  linkOpenedAtMicros_ = Time::unscaledTimeMicros();
  nextLine_ = 0;
}

void SimulatedBoard::Receive(const std::string& bytes) {
  received.push_back(bytes);
  // The tag is the current frame: a reply "e" triggered in frame 12 is stored as "12:e" and
  // becomes due in frame 13. Each matching trigger adds its own reply.
  for (const auto& [trigger, reply] : autoReplies_)
    if (bytes.find(trigger) != std::string::npos) replies_.push_back(std::to_string(Time::frameCount()) + ":" + reply);
}

std::vector<std::string> SimulatedBoard::TakeDueLines() {
  std::vector<std::string> due;
  if (!linked_) return due;
  long long elapsed = Time::unscaledTimeMicros() - linkOpenedAtMicros_;
  while (nextLine_ < script_.size() && script_[nextLine_].first * 1000LL <= elapsed) due.push_back(script_[nextLine_++].second);
  // Auto-replies go out on the frame after the receipt that triggered them.
  std::vector<std::string> later;
  for (const auto& tagged : replies_) {
    // Splits at the first colon, so the reply text may contain colons itself.
    size_t colon = tagged.find(':');
    if (std::stoi(tagged.substr(0, colon)) < Time::frameCount()) {
      due.push_back(tagged.substr(colon + 1));
    } else {
      later.push_back(tagged);
    }
  }
  replies_.swap(later);
  return due;
}

bool SimulatedBoard::TakeDrop() {
  bool dropped = dropped_;
  dropped_ = false;
  return dropped;
}

SimulatedBoard& BluetoothSimulator::AddBoard(const std::string& name, const std::string& address) {
  detail::EnsureStep();
  // Boards are held by pointer, so the returned reference stays valid while more boards are added.
  State().boards.push_back(std::make_unique<SimulatedBoard>(name, address));
  return *State().boards.back();
}

SimulatedBoard* BluetoothSimulator::Find(const std::string& address) {
  for (auto& b : State().boards)
    if (b->address == address) return b.get();
  return nullptr;
}

std::vector<SimulatedBoard*> BluetoothSimulator::Boards() {
  std::vector<SimulatedBoard*> out;
  for (auto& b : State().boards) out.push_back(b.get());
  return out;
}

void BluetoothSimulator::PickOnShow(const std::string& address) { State().pickChoice = address; }

// The choice serves one picker only; the next one gets an empty string unless PickOnShow is called
// again.
std::string BluetoothSimulator::TakePickChoice() {
  std::string choice = State().pickChoice;
  State().pickChoice.clear();
  return choice;
}

void BluetoothSimulator::SetAdapterAvailable(bool available) { State().adapterAvailable = available; }
bool BluetoothSimulator::adapterAvailable() { return State().adapterAvailable; }

}  // namespace engine::bluetooth
