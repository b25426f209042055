/*
 * Runs the classic link from adapter set-up to message exchange. Initialize puts the bridge's
 * adapter in the scene and, once the central is ready, opens the picker. A pick stores the device,
 * opens the waiting popup and then connects, after which the bridge steps ManageConnection, which
 * reports the state and passes packets to HandleBoardMessage. Callbacks hold the link weakly, so a
 * late one neither keeps it alive nor reaches it after it is gone.
 */
#include "device/bluetooth/classic/BluetoothVersion2.h"

#include "app/framework/UIManager.h"
#include "app/util/UtilMethod.h"
#include "device/bluetooth/BoardMessage.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {
namespace {

using engine::bluetooth::BluetoothAdapter;
using engine::bluetooth::BluetoothDevice;

// Ends without yielding. The bridge's callback has to return a routine even when the link no
// longer exists.
engine::Routine Nothing() { co_return; }

}  // namespace

// Looked up on each call instead of being cached, because DestroyConnector can remove the object
// between calls.
BluetoothAdapter* BluetoothVersion2::Adapter() const {
  engine::GameObject* connector = engine::GameObject::Find(BluetoothManager::CONNECTOR_NAME);
  return connector ? connector->GetComponent<BluetoothAdapter>() : nullptr;
}

void BluetoothVersion2::Initialize() {
  std::weak_ptr<BluetoothVersion2> weak = weak_from_this();
  // The listeners are added only together with a new object, so initializing again while it exists
  // does not register them twice.
  if (!engine::GameObject::Find(BluetoothManager::CONNECTOR_NAME)) {
    engine::GameObject* connector = engine::GameObject::Create(BluetoothManager::CONNECTOR_NAME);
    connector->transform()->SetAsLastSibling();
    BluetoothAdapter* adapter = connector->AddComponent<BluetoothAdapter>();
    adapter->OnDevicePicked.AddListener([weak](BluetoothDevice* device) {
      if (auto self = weak.lock()) self->OnBluetoothDevicePicked(device);
    });
    adapter->OnDeviceOff.AddListener([weak](BluetoothDevice* device) {
      if (auto self = weak.lock()) self->OnBluetoothDeviceOFF(device);
    });
  }
  InitializeCentral([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->_isInitialized = true;
    self->ShowBluetoothDevices();
  });
}

void BluetoothVersion2::Connect() {
  if (!_bluetoothDevice) return;
  // 10 is the line feed, the same end that SendCommand appends. It is set with the reading routine
  // before Connect, so both are in place when the connection opens.
  _bluetoothDevice->endByte = 10;
  std::weak_ptr<BluetoothVersion2> weak = weak_from_this();
  _bluetoothDevice->SetReadingRoutine([weak](BluetoothDevice* device) -> engine::Routine {
    if (auto self = weak.lock()) return self->ManageConnection(device);
    return Nothing();
  });
  _bluetoothDevice->Connect();
}

void BluetoothVersion2::Disconnect() {
  if (_bluetoothDevice) _bluetoothDevice->Close();
  // The device pointer is kept, so GetBluetoothName still gives the picked board's name after a
  // disconnect.
  _isInitialized = false;
  if (BluetoothManager* manager = bluetoothManager.Get())
    manager->SetBluetoothConnectionState(CONNECTION_STATE::DISCONNECTED);
}

std::string BluetoothVersion2::ToAscii(const std::string& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    // Without the unsigned cast, a platform with signed char would see bytes from 0x80 up as
    // negative and let them pass the test below.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      bytes += static_cast<char>(c);
      continue;
    }
    // One "?" per character: skip the continuation bytes of this UTF-8 sequence.
    bytes += '?';
    while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
  }
  return bytes;
}

void BluetoothVersion2::SendCommand(const std::string& command) {
  if (!_bluetoothDevice) return;
  _bluetoothDevice->Send(ToAscii(command + "\n"));
}

void BluetoothVersion2::ShowBluetoothDevices() {
  if (BluetoothAdapter* adapter = Adapter()) adapter->ShowDevices();
}

std::string BluetoothVersion2::GetBluetoothName() const {
  return _bluetoothDevice ? _bluetoothDevice->Name() : NO_DEVICE_NAME;
}

void BluetoothVersion2::OnBluetoothDevicePicked(BluetoothDevice* device) {
  _bluetoothDevice = device;
  // The bridge connects only once the waiting popup is open, so the reading routine's first
  // CloseAllPopups always finds it.
  engine::Task<> opening = UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_BLUETOOTH_WAITING, {});
  std::weak_ptr<BluetoothVersion2> weak = weak_from_this();
  if (BluetoothManager* manager = bluetoothManager.Get())
    manager->RunAfter(opening, [weak] {
      if (auto self = weak.lock()) self->Connect();
    });
}

// The waiting popup is closed before the alert is opened, since CloseAllPopups would take the
// alert with it. No state is reported, because the link never became connected.
void BluetoothVersion2::OnBluetoothDeviceOFF(BluetoothDevice*) {
  CloseConnectionWatingPopup();
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_ALERT_ONE_BUTTON,
                       {UtilMethod::GetLocalizedText("title_popup_BluetoothConnectFail"),
                        UtilMethod::GetLocalizedText("message_popup_BluetoothConnectFail")})
      .Forget();
}

void BluetoothVersion2::CloseConnectionWatingPopup() { UIManager::Instance()->CloseAllPopups(); }

engine::Routine BluetoothVersion2::ManageConnection(BluetoothDevice* device) {
  std::weak_ptr<BluetoothVersion2> weak = weak_from_this();
  if (BluetoothManager* manager = bluetoothManager.Get())
    manager->SetBluetoothConnectionState(CONNECTION_STATE::CONNECTED);
  CloseConnectionWatingPopup();
  while (true) {
    // The link is locked anew for each step and released before the yield, so the suspended
    // routine does not keep it alive.
    auto self = weak.lock();
    if (!self) co_return;
    if (!device->IsReading()) {
      self->Disconnect();
      co_return;
    }
    // At most one packet is handled per frame, so four waiting lines need at least four steps.
    if (device->IsDataAvailable()) {
      std::string packet = device->Read();
      if (!packet.empty()) HandleBoardMessage(packet, BOARD_MESSAGE_RULES::CLASSIC, self->bluetoothManager.Get());
    }
    self.reset();
    co_yield engine::Routine::NextFrame{};
  }
}

}  // namespace KIVO
