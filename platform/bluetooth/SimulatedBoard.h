// A board on the other end of a Bluetooth link, for tests and the kivo shell. It advertises services,
// sends scripted lines (each at a time after its link opened) and records what it receives. Both
// the classic bridge and the LE central talk to the boards registered with BluetoothSimulator.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::bluetooth {

class BluetoothDevice;

class SimulatedBoard {
 public:
  SimulatedBoard(std::string name, std::string address);
  ~SimulatedBoard();

  std::string name;
  std::string address;
  // LE: service UUID -> characteristic UUIDs. By default FFE0 with FFE1.
  std::map<std::string, std::vector<std::string>> services;
  // What the board got: classic sends (bytes as sent) or LE writes.
  std::vector<std::string> received;
  // LE writes with their with-response flag, in order.
  struct Write {
    std::string bytes;
    bool withResponse = false;
  };
  std::vector<Write> writes;
  // An LE connect is answered this long (unscaled) after it was asked; 0: on the next frame.
  int connectDelayMs = 0;

  // Lines sent once the link is open: classic adds "\n" after each, LE sends one notification each.
  void ScriptLines(std::vector<std::pair<int, std::string>> linesAtMs);
  // After any receipt containing `trigger`, the board answers `reply` on the next frame.
  void AddAutoReply(std::string trigger, std::string reply);
  // A line that goes out on the next board step of an open link (classic: with "\n").
  void SendNow(std::string line);
  // The board is off: a classic connect fails with OnDeviceOff, LE scans and connects find nothing.
  void SwitchOff();
  // The open link ends from the board's side.
  void Drop();

  bool isOn() const { return on_; }
  bool isLinked() const { return linked_; }

  // Used by the bridges.
  void OpenLink();
  void CloseLink() { linked_ = false; }
  void Receive(const std::string& bytes);
  // Lines due by now (unscaled time since the link opened, and auto-replies); each once.
  std::vector<std::string> TakeDueLines();
  bool TakeDrop();
  BluetoothDevice& device() { return *device_; }

 private:
  bool on_ = true;
  bool linked_ = false;
  bool dropped_ = false;
  long long linkOpenedAtMicros_ = 0;
  std::vector<std::pair<int, std::string>> script_;
  size_t nextLine_ = 0;
  std::vector<std::pair<std::string, std::string>> autoReplies_;
  std::vector<std::string> replies_;
  std::unique_ptr<BluetoothDevice> device_;
};

// The boards within reach, and the choice the system picker makes. Loop::Reset removes them all.
class BluetoothSimulator {
 public:
  static SimulatedBoard& AddBoard(const std::string& name, const std::string& address);
  static SimulatedBoard* Find(const std::string& address);
  static std::vector<SimulatedBoard*> Boards();
  // The board the picker returns on the next ShowDevices (empty: the picker is dismissed).
  static void PickOnShow(const std::string& address);
  static std::string TakePickChoice();
  // Whether the platform Bluetooth comes up (LE Initialize fails otherwise).
  static void SetAdapterAvailable(bool available);
  static bool adapterAvailable();
};

// "FFE0" -> "0000FFE0-0000-1000-8000-00805F9B34FB"; other forms unchanged.
std::string FullUUID(const std::string& uuid);
// Compares on the full form, case-insensitively.
bool IsEqualUUID(const std::string& a, const std::string& b);

}  // namespace engine::bluetooth
