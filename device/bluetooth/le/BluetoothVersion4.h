// The Bluetooth LE link for boards whose serial module offers the service "FFE0" with the
// characteristic "FFE1": the app scans for them, lists them in its own device list popup
// (POPUP_BLUETOOTH_VERSION_4_SHOW_DEVICES, 66), connects to the chosen one behind the waiting popup
// (POPUP_BLUETOOTH_WAITING, 67, which the classic link uses too) for at most 5 s, reads the board's
// notifications of "FFE1" as board messages and writes commands to it without response.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "device/bluetooth/Bluetooth.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/tween/Tween.h"

namespace KIVO {

class BluetoothVersion4 : public Bluetooth, public std::enable_shared_from_this<BluetoothVersion4> {
 public:
  static constexpr const char* SERVICE_UUID = "FFE0";
  static constexpr const char* CHARACTERISTIC = "FFE1";

  explicit BluetoothVersion4(BluetoothManager* manager) : bluetoothManager(manager) {}

  void Initialize() override;
  void Connect() override;
  void Disconnect() override;
  // UTF-8 bytes to FFE1 without response; an empty text writes nothing.
  void SendCommand(const std::string& command) override;
  void ShowBluetoothDevices() override;
  bool IsInitialized() const override { return _isInitialized; }
  std::string GetBluetoothName() const override { return _deviceName.empty() ? NO_DEVICE_NAME : _deviceName; }

  void OnClickBluetoothDeviceItem(const std::string& address, const std::string& name);
  void OnSubscribeCharacteristicWithDeviceAddress(const std::string& address, const std::string& characteristic,
                                                  const std::string& bytes);
  void CloseConnectionWatingPopup();
  bool IsConnected() const { return _isConnected; }
  const std::string& DeviceAddress() const { return _deviceAddress; }

  static std::string FullUUID(const std::string& uuid);
  static bool IsEqualUUID(const std::string& a, const std::string& b);

 private:
  void OnCharacteristic(const std::string& address, const std::string& service, const std::string& characteristic);
  void OnPeerDisconnected(const std::string& address);
  engine::Routine ConnectionWait(float limit);

  std::string _deviceName, _deviceAddress;
  bool _isInitialized = false;
  bool _isConnected = false;
  engine::Ref<BluetoothManager> bluetoothManager;
};

class Popup_BluetoothVersion4ShowDevices : public Frame {
 public:
  static constexpr float SLIDE_SECONDS = 0.15f;

  std::function<void()> OnClickRefresh, OnClickClose;
  std::function<void(const std::string&, const std::string&)> OnClickBluetoothDeviceItem;
  std::function<void(const std::string&, const std::string&)> OnClickBluetoothDeviceItemDelegate;

  engine::Ref<DesignSystem::CustomButton> btn_refresh, btn_close, btn_background;
  engine::Ref<engine::RectTransform> window, content;

  void Initialize() override;
  std::optional<engine::Sequence> PlayOpenAnimation() override;
  std::optional<engine::Sequence> PlayCloseAnimation() override;
  // A shown copy of the row template with the name, the address and the item action.
  void AddDeviceRow(const std::string& address, const std::string& name);
  // Every row but the template.
  void RemoveDeviceRows();

 private:
  float windowX = 0;
};

class Controller_BluetoothVersion4ShowDevices : public Controller {
 public:
  std::vector<std::string> deviceList;
  engine::Ref<Popup_BluetoothVersion4ShowDevices> popup;

  Frame* GetFrame() const override { return popup.Get(); }
  void SetFrame(Frame* frame) override { popup = dynamic_cast<Popup_BluetoothVersion4ShowDevices*>(frame); }
  void Initialize() override;
  // [callback (address, name)]
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;

  void OnScanResult(const std::string& address, const std::string& name);
  void OnClickRefresh();
  void OnClickClose();
  void OnClickBluetoothDeviceItem(const std::string& address, const std::string& name);

 private:
  void StartScan();
  void RemoveAll();
};

class Popup_BluetoothWaiting : public Frame {
 public:
  void Initialize() override {}
};

class Controller_BluetoothWaiting : public Controller {
 public:
  void Initialize() override { SetCommonActions(); }
  void OnOpen(const engine::Args&) override {}
  void OnClose() override {}
};

}  // namespace KIVO
