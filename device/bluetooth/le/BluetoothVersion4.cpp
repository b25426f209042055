/*
 * Holds the LE link and the popup that lists the boards it can use. Initialize leads to the list,
 * whose controller scans while it is open and adds one row per address; a tap closes the list and
 * hands address and name back to the link. The link then starts the connection and a time-out side
 * by side. _deviceAddress marks the current attempt: callbacks compare it with their own address,
 * so clearing it makes late ones do nothing. The link counts as connected only when the serial
 * characteristic is reported, and from then on notifications go to HandleBoardMessage.
 */
#include "device/bluetooth/le/BluetoothVersion4.h"

#include <algorithm>
#include <utility>

#include "app/common/Constants.h"
#include "app/framework/UIManager.h"
#include "app/ui/kit/text/Typography.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "device/bluetooth/BoardMessage.h"
#include "platform/bluetooth/BluetoothLE.h"
#include "platform/bluetooth/SimulatedBoard.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

using engine::bluetooth::BluetoothLE;

std::string BluetoothVersion4::FullUUID(const std::string& uuid) { return engine::bluetooth::FullUUID(uuid); }

// The short and the full form of an identifier compare equal, whatever the letter case, so a peer
// that reports 0000ffe1-0000-1000-8000-00805f9b34fb matches "FFE1".
bool BluetoothVersion4::IsEqualUUID(const std::string& a, const std::string& b) {
  return engine::bluetooth::IsEqualUUID(a, b);
}

void BluetoothVersion4::Initialize() {
  std::weak_ptr<BluetoothVersion4> weak = weak_from_this();
  // The list opens only from the ready callback, because its controller starts scanning as soon as
  // it opens.
  InitializeCentral([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->_isInitialized = true;
    self->ShowBluetoothDevices();
  });
}

void BluetoothVersion4::ShowBluetoothDevices() {
  std::weak_ptr<BluetoothVersion4> weak = weak_from_this();
  // The type is spelled out because the controller's OnOpen asks for exactly this std::function. A
  // bare lambda would go into the arguments under a type of its own.
  std::function<void(const std::string&, const std::string&)> onItem = [weak](const std::string& address,
                                                                               const std::string& name) {
    if (auto self = weak.lock()) self->OnClickBluetoothDeviceItem(address, name);
  };
  UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_BLUETOOTH_VERSION_4_SHOW_DEVICES, {onItem}).Forget();
}

void BluetoothVersion4::Connect() {
  // An empty address means that no board is chosen, so not even the waiting popup is opened.
  if (_deviceAddress.empty()) return;
  BluetoothManager* manager = bluetoothManager.Get();
  if (!manager) return;
  // The central is asked only once the waiting popup is open, so the characteristic callback's
  // CloseAllPopups always finds it.
  engine::Task<> opening = UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_BLUETOOTH_WAITING, {});
  std::weak_ptr<BluetoothVersion4> weak = weak_from_this();
  // The attempt keeps its own copy, because the member can be cleared or replaced while the popup
  // is still opening. The comparison in the callback then tells whether this attempt is still the
  // current one.
  std::string address = _deviceAddress;
  manager->RunAfter(opening, [weak, address] {
    auto self = weak.lock();
    if (!self || self->_deviceAddress != address) return;  // timed out or disconnected meanwhile
    BluetoothLE::ConnectToPeripheral(
        address, nullptr, nullptr,
        [weak](const std::string& a, const std::string& service, const std::string& characteristic) {
          if (auto s = weak.lock()) s->OnCharacteristic(a, service, characteristic);
        },
        [weak](const std::string& a) {
          if (auto s = weak.lock()) s->OnPeerDisconnected(a);
        });
  });
}

// Reached for the characteristics the peer reports, so it passes over all but the serial one. A
// board that has only FFE2 under FFE0 never gets past the first test, and the attempt runs into
// the time-out.
void BluetoothVersion4::OnCharacteristic(const std::string& address, const std::string& service,
                                         const std::string& characteristic) {
  if (!IsEqualUUID(service, SERVICE_UUID) || !IsEqualUUID(characteristic, CHARACTERISTIC)) return;
  // A report for an earlier attempt is dropped here, since the address was cleared or replaced
  // when that attempt ended.
  if (address != _deviceAddress) return;
  CloseConnectionWatingPopup();
  // This flag is also what ends ConnectionWait at its next step. If it stayed false, the time-out
  // would disconnect a working link.
  _isConnected = true;
  if (BluetoothManager* manager = bluetoothManager.Get())
    manager->SetBluetoothConnectionState(CONNECTION_STATE::CONNECTED);
  std::weak_ptr<BluetoothVersion4> weak = weak_from_this();
  BluetoothLE::SubscribeCharacteristicWithDeviceAddress(
      _deviceAddress, SERVICE_UUID, CHARACTERISTIC,
      [weak](const std::string& a, const std::string& c, const std::string& bytes) {
        if (auto self = weak.lock()) self->OnSubscribeCharacteristicWithDeviceAddress(a, c, bytes);
      });
}

void BluetoothVersion4::OnPeerDisconnected(const std::string& address) {
  // Disconnect clears the address right after asking for the disconnection, so the peer's own
  // report of it no longer matches and the state is not reported twice.
  if (address != _deviceAddress) return;
  _isConnected = false;
  if (BluetoothManager* manager = bluetoothManager.Get())
    manager->SetBluetoothConnectionState(CONNECTION_STATE::DISCONNECTED);
}

// The address and characteristic are not needed, because the link subscribes to a single
// characteristic of a single board.
void BluetoothVersion4::OnSubscribeCharacteristicWithDeviceAddress(const std::string&, const std::string&,
                                                                   const std::string& bytes) {
  HandleBoardMessage(bytes, BOARD_MESSAGE_RULES::LE, bluetoothManager.Get());
}

// The visible state is reset at once, but the shutdown is a chain: de-initializing starts from the
// disconnect callback, and _isInitialized turns false only when that has finished. Until then
// IsInitialized still returns true.
void BluetoothVersion4::Disconnect() {
  std::weak_ptr<BluetoothVersion4> weak = weak_from_this();
  // This call needs the address, so it comes before the members are cleared below.
  BluetoothLE::DisconnectPeripheral(_deviceAddress, [weak](const std::string&) {
    BluetoothLE::DeInitialize([weak] {
      if (auto self = weak.lock()) self->_isInitialized = false;
    });
  });
  _isConnected = false;
  _deviceName.clear();
  _deviceAddress.clear();
  if (BluetoothManager* manager = bluetoothManager.Get())
    manager->SetBluetoothConnectionState(CONNECTION_STATE::DISCONNECTED);
}

void BluetoothVersion4::SendCommand(const std::string& command) {
  if (command.empty()) return;
  // The bytes go out as they are, without the line end that the classic link adds. The false asks
  // for a write without response.
  BluetoothLE::WriteCharacteristic(_deviceAddress, SERVICE_UUID, CHARACTERISTIC, command, false, nullptr);
}

// The address must be stored before Connect, which returns at once on an empty one. The time-out
// starts with the tap, so the time the waiting popup takes to open counts towards the limit.
void BluetoothVersion4::OnClickBluetoothDeviceItem(const std::string& address, const std::string& name) {
  _deviceAddress = address;
  _deviceName = name;
  Connect();
  if (BluetoothManager* manager = bluetoothManager.Get())
    manager->StartCoroutine(ConnectionWait(Const::BLUETOOTH_CONNECTION_WAITING_TIME));
}

void BluetoothVersion4::CloseConnectionWatingPopup() { UIManager::Instance()->CloseAllPopups(); }

// Counts frame time until the link is connected, is gone or the limit is reached. With a limit of
// 5, an elapsed 4.99 plus a frame of 0.02 is held at 5 and the attempt fails in that step.
engine::Routine BluetoothVersion4::ConnectionWait(float limit) {
  std::weak_ptr<BluetoothVersion4> weak = weak_from_this();
  float elapsed = 0;
  while (true) {
    auto self = weak.lock();
    if (!self || self->_isConnected) co_return;
    elapsed = std::min(limit, elapsed + engine::Time::deltaTime());
    if (elapsed >= limit) {
      // All popups are closed before the alert is opened, otherwise the alert would be closed too.
      self->CloseConnectionWatingPopup();
      // Withdrawn, so a late discovery cannot connect after the pupil was told it failed.
      if (!self->_deviceAddress.empty()) BluetoothLE::DisconnectPeripheral(self->_deviceAddress, nullptr);
      // With the address gone, a connect still waiting for its popup and a late characteristic
      // report both fail their comparison, and the name returns to the default.
      self->_deviceName.clear();
      self->_deviceAddress.clear();
      UIManager::Instance()
          ->OpenPopupAsync(FRAME_KEY::POPUP_ALERT_ONE_BUTTON,
                           {UtilMethod::GetLocalizedText("title_popup_BluetoothConnectFail"),
                            UtilMethod::GetLocalizedText("message_popup_BluetoothConnectFail")})
          .Forget();
      co_return;
    }
    // The strong reference is given up before the yield, so a waiting routine does not prolong the
    // link's life.
    self.reset();
    co_yield engine::Routine::NextFrame{};
  }
}

// The device list popup.

void Popup_BluetoothVersion4ShowDevices::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "btn_background", btn_background);
  GameObjectExtension::LinkComponent(transform(), "Window", window);
  GameObjectExtension::LinkComponent(transform(), "Window/btn_refresh", btn_refresh);
  GameObjectExtension::LinkComponent(transform(), "Window/btn_close", btn_close);
  GameObjectExtension::LinkComponent(transform(), "Window/scroll_devices/Viewport/Content", content);
  // The resting position is taken before an animation moves the window. Both slides are computed
  // from it, so repeated opening and closing cannot make it drift.
  if (engine::RectTransform* w = window.Get()) windowX = w->anchoredPosition.x;
  BindClick(btn_refresh.Get(), this, &Popup_BluetoothVersion4ShowDevices::OnClickRefresh);
  BindClick(btn_close.Get(), this, &Popup_BluetoothVersion4ShowDevices::OnClickClose);
  BindClick(btn_background.Get(), this, &Popup_BluetoothVersion4ShowDevices::OnClickClose);
}

// The window is placed one width to the left before the tween starts, so it does not flash at its
// resting place. With a resting x of 0 and a width of 600 it moves from -600 to 0.
std::optional<engine::Sequence> Popup_BluetoothVersion4ShowDevices::PlayOpenAnimation() {
  engine::Sequence sequence = engine::Sequence::Create();
  if (DesignSystem::CustomButton* background = btn_background.Get()) background->gameObject()->SetActive(true);
  if (engine::RectTransform* w = window.Get()) {
    w->anchoredPosition.x = windowX - w->sizeDelta.x;
    sequence.Append(engine::tween::AnchorPosX(w, windowX, SLIDE_SECONDS));
  }
  return sequence;
}

std::optional<engine::Sequence> Popup_BluetoothVersion4ShowDevices::PlayCloseAnimation() {
  engine::Sequence sequence = engine::Sequence::Create();
  // The background goes off at once instead of after the slide, so it takes no further clicks
  // while the window leaves.
  if (DesignSystem::CustomButton* background = btn_background.Get()) background->gameObject()->SetActive(false);
  if (engine::RectTransform* w = window.Get())
    sequence.Append(engine::tween::AnchorPosX(w, windowX - w->sizeDelta.x, SLIDE_SECONDS));
  return sequence;
}

void Popup_BluetoothVersion4ShowDevices::AddDeviceRow(const std::string& address, const std::string& name) {
  engine::RectTransform* list = content.Get();
  // The first child is the row template. Without it there is nothing to copy, and no row is added.
  if (!list || list->childCount() == 0) return;
  engine::GameObject* row = engine::Instantiate(list->GetChild(0)->gameObject(), list);
  row->name = "item_" + address;
  row->SetActive(true);
  // The order of the texts in the template matters: the first takes the name and the second the
  // address. A template with fewer texts simply shows less.
  std::vector<Typography*> texts = row->GetComponentsInChildren<Typography>(true);
  if (texts.size() > 0) texts[0]->text = name;
  if (texts.size() > 1) texts[1]->text = address;
  if (auto* button = row->GetComponent<DesignSystem::CustomButton>()) {
    engine::Ref<Popup_BluetoothVersion4ShowDevices> self(this);
    // Listeners are cleared first, so a tap on this row runs the one action added below.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self, address, name] {
      if (self && self->OnClickBluetoothDeviceItem) self->OnClickBluetoothDeviceItem(address, name);
    });
  }
}

void Popup_BluetoothVersion4ShowDevices::RemoveDeviceRows() {
  engine::RectTransform* list = content.Get();
  if (!list) return;
  // Runs from the end because detaching a child shifts those after it. With the template, A and B,
  // index 2 removes B, index 1 removes A, and the loop stops before the template at 0.
  for (int i = list->childCount() - 1; i >= 1; --i) {
    engine::GameObject* row = list->GetChild(i)->gameObject();
    row->SetActive(false);
    // Destruction is deferred, so the row is also hidden and detached; otherwise it would still
    // count as a child of the list until then.
    row->transform()->SetParent(nullptr, false);
    engine::Object::Destroy(row);
  }
}

// Connects the view's actions to this controller. The callbacks hold a Ref and test it, so a click
// after the controller is destroyed does nothing.
void Controller_BluetoothVersion4ShowDevices::Initialize() {
  SetCommonActions();
  Popup_BluetoothVersion4ShowDevices* view = popup.Get();
  if (!view) return;
  engine::Ref<Controller_BluetoothVersion4ShowDevices> self(this);
  view->OnClickRefresh = [self] {
    if (self) self->OnClickRefresh();
  };
  view->OnClickClose = [self] {
    if (self) self->OnClickClose();
  };
  view->OnClickBluetoothDeviceItem = [self](const std::string& address, const std::string& name) {
    if (self) self->OnClickBluetoothDeviceItem(address, name);
  };
}

void Controller_BluetoothVersion4ShowDevices::OnOpen(const engine::Args& objects) {
  // A missing or differently typed argument leaves the delegate empty, and the item click tests
  // for that before calling it.
  if (Popup_BluetoothVersion4ShowDevices* view = popup.Get())
    view->OnClickBluetoothDeviceItemDelegate =
        ArgOf<std::function<void(const std::string&, const std::string&)>>(objects, 0).value_or(nullptr);
  StartScan();
}

// The scan is limited to the serial service, so boards that do not offer it are not listed.
void Controller_BluetoothVersion4ShowDevices::StartScan() {
  engine::Ref<Controller_BluetoothVersion4ShowDevices> self(this);
  BluetoothLE::ScanForPeripheralsWithServices(
      {BluetoothVersion4::SERVICE_UUID},
      [self](const std::string& address, const std::string& name) {
        if (self) self->OnScanResult(address, name);
      },
      false, true);
}

void Controller_BluetoothVersion4ShowDevices::OnScanResult(const std::string& address, const std::string& name) {
  // A scan can report the same board repeatedly. The address decides, not the name, so two boards
  // with equal names get a row each.
  if (std::find(deviceList.begin(), deviceList.end(), address) != deviceList.end()) return;
  if (Popup_BluetoothVersion4ShowDevices* view = popup.Get()) view->AddDeviceRow(address, name);
  deviceList.push_back(address);
}

// Rows and addresses are cleared together. An address left in deviceList would keep its board from
// getting a row again.
void Controller_BluetoothVersion4ShowDevices::RemoveAll() {
  if (Popup_BluetoothVersion4ShowDevices* view = popup.Get()) view->RemoveDeviceRows();
  deviceList.clear();
}

void Controller_BluetoothVersion4ShowDevices::OnClickRefresh() {
  // Emptied before the new scan starts, so boards that are reported again pass the duplicate
  // check.
  RemoveAll();
  StartScan();
}

void Controller_BluetoothVersion4ShowDevices::OnClickClose() { UIManager::Instance()->CloseFrame(false); }

void Controller_BluetoothVersion4ShowDevices::OnClickBluetoothDeviceItem(const std::string& address,
                                                                         const std::string& name) {
  Popup_BluetoothVersion4ShowDevices* view = popup.Get();
  // The callback is copied before the frame closes, so calling it does not depend on the view. The
  // list closes first because the callback goes on to open the waiting popup.
  auto callback = view ? view->OnClickBluetoothDeviceItemDelegate : nullptr;
  UIManager::Instance()->CloseFrame(false);
  if (callback) callback(address, name);
}

// Stops the scan before removing the rows, so no further result fills the list again. Choosing a
// board closes the frame too, so scanning also ends before the connection is made.
void Controller_BluetoothVersion4ShowDevices::OnClose() {
  BluetoothLE::StopScan();
  RemoveAll();
}

}  // namespace KIVO
