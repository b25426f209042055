/*
 * Connects device handles to simulated boards. Connect opens the link in a posted task and starts
 * the reading routine on the bound adapter. From then on the read calls pull due lines from the
 * board into a buffer and cut packets out at the end byte.
 */
#include "platform/bluetooth/BluetoothClassic.h"

#include "platform/bluetooth/SimulatedBoard.h"
#include "platform/core/loop/Loop.h"

namespace engine::bluetooth {

const std::string& BluetoothDevice::Name() const { return board_.name; }

void BluetoothDevice::Connect() {
  Ref<BluetoothAdapter> adapter = adapter_;
  SimulatedBoard* board = &board_;
  std::string address = board_.address;
  // Compares the pointer before touching any member, since this handle lives and dies with its
  // board.
  MainThread::Post([this, adapter, board, address] {
    // The board (and this handle with it) is gone after a reset.
    if (BluetoothSimulator::Find(address) != board) return;
    BluetoothAdapter* a = adapter.Get();
    if (!a) return;
    if (!board_.isOn()) {
      a->OnDeviceOff.Invoke(this);
      return;
    }
    board_.OpenLink();
    // Drops bytes left from an earlier connection, which would otherwise run into the first new
    // packet.
    buffer_.clear();
    reading_ = true;
    if (readingRoutine_) a->StartCoroutine(readingRoutine_(this));
  });
}

bool BluetoothDevice::IsReading() const { return reading_ && board_.isLinked(); }

void BluetoothDevice::Close() {
  reading_ = false;
  board_.CloseLink();
}

void BluetoothDevice::Send(const std::string& bytes) {
  if (reading_ && board_.isLinked()) board_.Receive(bytes);
}

void BluetoothDevice::Pull() {
  if (!reading_) return;
  if (!board_.isLinked()) {
    reading_ = false;  // dropped or switched off by the board
    return;
  }
  for (const auto& line : board_.TakeDueLines()) {
    buffer_ += line;
    buffer_ += static_cast<char>(endByte);
  }
}

bool BluetoothDevice::IsDataAvailable() {
  Pull();
  return buffer_.find(static_cast<char>(endByte)) != std::string::npos;
}

// With "ab\ncd" buffered this returns "ab" and keeps "cd". An empty packet looks like none, so
// IsDataAvailable tells them apart.
std::string BluetoothDevice::Read() {
  Pull();
  size_t end = buffer_.find(static_cast<char>(endByte));
  if (end == std::string::npos) return {};
  std::string packet = buffer_.substr(0, end);
  buffer_.erase(0, end + 1);
  return packet;
}

void BluetoothAdapter::ShowDevices() {
  Ref<BluetoothAdapter> self(this);
  // The choice is taken now, while the answer follows in the posted task.
  std::string choice = BluetoothSimulator::TakePickChoice();
  MainThread::Post([self, choice] {
    BluetoothAdapter* adapter = self.Get();
    SimulatedBoard* board = BluetoothSimulator::Find(choice);
    if (!adapter || !board) return;  // picker dismissed
    board->device().Bind(adapter);
    adapter->OnDevicePicked.Invoke(&board->device());
  });
}

}  // namespace engine::bluetooth
