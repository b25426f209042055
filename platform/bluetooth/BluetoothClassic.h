// The classic serial bridge: an adapter component that shows the system device picker and reports a
// picked device or a device that is off, and per device a handle that connects, sends and reads
// packets ended by the end byte. After Connect the bridge runs the device's reading routine on the
// adapter, one step per frame. All events arrive on later frames.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"

namespace engine::bluetooth {

class SimulatedBoard;
class BluetoothAdapter;

class BluetoothDevice {
 public:
  explicit BluetoothDevice(SimulatedBoard& board) : board_(board) {}

  const std::string& Name() const;
  uint8_t endByte = 10;
  void SetReadingRoutine(std::function<Routine(BluetoothDevice*)> routine) { readingRoutine_ = std::move(routine); }

  void Connect();
  void Close();
  void Send(const std::string& bytes);
  // The bytes before the next end byte, without it; empty when no whole packet has arrived.
  std::string Read();
  // False once the connection ended (closed here, or dropped by the board).
  bool IsReading() const;
  bool IsDataAvailable();

  // Used by the adapter.
  void Bind(BluetoothAdapter* adapter) { adapter_ = adapter; }

 private:
  void Pull();

  SimulatedBoard& board_;
  Ref<BluetoothAdapter> adapter_;
  std::function<Routine(BluetoothDevice*)> readingRoutine_;
  bool reading_ = false;
  std::string buffer_;
};

class BluetoothAdapter : public Behaviour {
 public:
  // Shows the system picker; OnDevicePicked follows on a later frame unless it is dismissed.
  void ShowDevices();

  Event<BluetoothDevice*> OnDevicePicked;
  Event<BluetoothDevice*> OnDeviceOff;
};

}  // namespace engine::bluetooth
