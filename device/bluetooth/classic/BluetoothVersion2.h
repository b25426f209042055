// The classic Bluetooth serial link: the pupil picks the board in the system device picker, and the
// link exchanges newline-ended ASCII text with it. The bridge's adapter lives on the scene object
// "BtConnector" (at most one), which the manager's DestroyConnector removes when the screen closes.
#pragma once

#include <memory>
#include <string>

#include "device/bluetooth/Bluetooth.h"
#include "platform/bluetooth/BluetoothClassic.h"
#include "platform/core/objects/Routine.h"

namespace KIVO {

class BluetoothVersion2 : public Bluetooth, public std::enable_shared_from_this<BluetoothVersion2> {
 public:
  explicit BluetoothVersion2(BluetoothManager* manager) : bluetoothManager(manager) {}

  void Initialize() override;
  void Connect() override;
  void Disconnect() override;
  // The text and "\n" as ASCII; a character outside ASCII goes out as "?".
  void SendCommand(const std::string& command) override;
  void ShowBluetoothDevices() override;
  bool IsInitialized() const override { return _isInitialized; }
  std::string GetBluetoothName() const override;

  void OnBluetoothDevicePicked(engine::bluetooth::BluetoothDevice* device);
  void OnBluetoothDeviceOFF(engine::bluetooth::BluetoothDevice* device);
  void CloseConnectionWatingPopup();
  // The reading routine the bridge runs while the connection is open, one step per frame.
  engine::Routine ManageConnection(engine::bluetooth::BluetoothDevice* device);

  // The ASCII bytes of text ("?" for each character outside ASCII).
  static std::string ToAscii(const std::string& text);

 private:
  engine::bluetooth::BluetoothAdapter* Adapter() const;

  engine::Ref<BluetoothManager> bluetoothManager;
  engine::bluetooth::BluetoothDevice* _bluetoothDevice = nullptr;
  bool _isInitialized = false;
};

}  // namespace KIVO
