/*
 * Connects a screen to one of two Bluetooth links and sends it text, either whole or in paced
 * chunks with a progress popup. Initialize has to fill the dictionary before OnClickBluetooth can
 * choose a link from it; the chosen link then takes what SendString and SendCommandRoutine send.
 * The routine, StopSendCommand and FailTransmission share the popup reference.
 */
#include "device/bluetooth/Bluetooth.h"

#include <cmath>
#include <fmt/format.h>

#include "app/common/Constants.h"
#include "app/framework/UIManager.h"
#include "app/popups/misc/MiscPopups.h"
#include "app/util/UtilMethod.h"
#include "device/bluetooth/classic/BluetoothVersion2.h"
#include "device/bluetooth/le/BluetoothVersion4.h"
#include "platform/bluetooth/BluetoothLE.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {
namespace {

// The key's text with {0} replaced; the text as it is when it is no format.
std::string LocalizedFormat(std::string_view key, int value) {
  std::string text = UtilMethod::GetLocalizedText(key);
  // The format is known only at run time, so a malformed text throws here instead of failing the
  // build.
  try {
    return fmt::format(fmt::runtime(text), value);
  } catch (const fmt::format_error&) {
    return text;
  }
}

engine::Routine AfterTask(engine::Task<> task, std::function<void()> then) {
  while (!task.IsCompleted()) co_yield engine::Routine::NextFrame{};
  then();
}

}  // namespace

void Bluetooth::InitializeCentral(std::function<void()> onUp) {
  engine::bluetooth::BluetoothLE::Initialize(true, false, std::move(onUp), [](const std::string&) {});
}

void BluetoothManager::RunAfter(engine::Task<> task, std::function<void()> then) {
  StartCoroutine(AfterTask(std::move(task), std::move(then)));
}

void BluetoothManager::Initialize() {
  SetBluetooth(Bluetooth::VERSION::VERSION_2, std::make_shared<BluetoothVersion2>(this));
  SetBluetooth(Bluetooth::VERSION::VERSION_4, std::make_shared<BluetoothVersion4>(this));
}

void BluetoothManager::SetBluetooth(Bluetooth::VERSION version, std::shared_ptr<Bluetooth> link) {
  _bluetoothDictionary[version] = std::move(link);
}

void BluetoothManager::OnClickBluetooth(Bluetooth::VERSION version) {
  // The former link is dropped even when the same version is picked again, and a version with no
  // entry leaves no current link.
  Disconnect();
  auto it = _bluetoothDictionary.find(version);
  if (it == _bluetoothDictionary.end()) return;
  _currentBluetooth = it->second;
  if (_currentBluetooth->IsInitialized()) _currentBluetooth->ShowBluetoothDevices();
  else _currentBluetooth->Initialize();
}

void BluetoothManager::Disconnect() {
  if (!_currentBluetooth) return;
  // The member is emptied before the call, so code that reads the current link during the
  // disconnect finds none, while the local pointer keeps the link alive until the end.
  std::shared_ptr<Bluetooth> link = std::move(_currentBluetooth);
  _currentBluetooth.reset();
  link->Disconnect();
  engine::bluetooth::BluetoothLE::DisconnectAll();
}

void BluetoothManager::DestroyConnector() {
  if (engine::GameObject* connector = engine::GameObject::Find(CONNECTOR_NAME)) engine::Object::Destroy(connector);
}

std::string BluetoothManager::GetBluetoothName() const {
  return _currentBluetooth ? _currentBluetooth->GetBluetoothName() : Bluetooth::NO_DEVICE_NAME;
}

Bluetooth* BluetoothManager::GetBluetooth(Bluetooth::VERSION version) const {
  auto it = _bluetoothDictionary.find(version);
  return it == _bluetoothDictionary.end() ? nullptr : it->second.get();
}

void BluetoothManager::SendString(const std::string& text) {
  if (_currentBluetooth) _currentBluetooth->SendCommand(text);
}

void BluetoothManager::SendCommand(const std::string& text) {
  // Two routines at once would mix their chunks on one link, so the running one is stopped first.
  if (IsSending()) StopCoroutine(sendCommandRoutine);
  popup_Progress = {};
  sendCommandRoutine = StartCoroutine(SendCommandRoutine(text));
}

void BluetoothManager::StopSendCommand() {
  // With no transmission running this returns early, so a finished popup is not marked as failed.
  if (!IsSending()) return;
  StopCoroutine(sendCommandRoutine);
  sendCommandRoutine = {};
  FailTransmission();
}

void BluetoothManager::FailTransmission() {
  if (Popup_Progress* popup = popup_Progress.Get()) {
    popup->SetProgressLabel(UtilMethod::GetLocalizedText("mesasge_popup_TransmissionFail"));
    popup->SetProgressComplete(false);
  }
  popup_Progress = {};
}

void BluetoothManager::SetBluetoothConnectionState(Bluetooth::CONNECTION_STATE state) {
  if (state == _bluetoothConnectionState) return;
  // Stored before the event is raised, so that listeners read the new state.
  _bluetoothConnectionState = state;
  OnBluetoothConnectionStateChanged();
}

void BluetoothManager::OnBluetoothConnectionStateChanged() { BluetoothConnectionStateChanged.Invoke(); }

engine::Routine BluetoothManager::SendCommandRoutine(std::string text) {
  UIManager* screens = UIManager::Instance();
  engine::Task<> opening = screens->OpenPopupAsync(
      FRAME_KEY::POPUP_PROGRESS, {UtilMethod::GetLocalizedText("title_popup_TransmissionReady"),
                                  UtilMethod::GetLocalizedText("message_popup_TransmissionReady")});
  while (!opening.IsCompleted()) co_yield engine::Routine::NextFrame{};
  std::vector<Frame*> popups = screens->PopupStack();
  // Another popup may be on top by now. The reference then stays empty and the chunks go out
  // without a progress display.
  if (!popups.empty() && screens->KeyOf(popups.back()) == FRAME_KEY::POPUP_PROGRESS)
    popup_Progress = engine::Ref<Popup_Progress>(dynamic_cast<Popup_Progress*>(popups.back()));

  // Nothing goes out over no link or a link that is not connected, and a link that drops stops it:
  // the pupil sees the failure at once instead of a transfer that never happened.
  auto linkReady = [this] { return _currentBluetooth && IsBluetoothConnected(); };
  std::string chunk;
  int underscores = 0;
  const size_t length = text.size();
  // The pass with i equal to length sends what is left after the last full chunk. An empty text
  // goes straight to it, so the division by length further down never sees zero.
  for (size_t i = 0; i <= length; ++i) {
    bool last = i == length;
    if (!last) {
      chunk += text[i];
      // A chunk closes on its third underscore: "a_b_c_d" goes out as "a_b_c_" and then "d".
      if (text[i] != '_' || ++underscores < 3) continue;
    }
    if (!linkReady()) {
      FailTransmission();
      co_return;
    }
    _currentBluetooth->SendCommand(chunk);
    co_yield engine::WaitForSeconds(static_cast<float>(chunk.size()) * Const::CODE_SENDING_DELAY);
    if (!linkReady()) {
      FailTransmission();
      co_return;
    }
    // Fetched again after each wait, because the popup can be gone by then.
    Popup_Progress* popup = popup_Progress.Get();
    if (last) {
      if (popup) {
        popup->SetProgressPercent(100);
        popup->SetProgressComplete(true);
        popup->SetProgressLabel(UtilMethod::GetLocalizedText("message_popup_TransmissionComplete"));
      }
      popup_Progress = {};
      co_return;
    }
    // With "a_b_c_d" the first chunk ends at i = 5 of length 7, which gives 71. Integer division
    // would give 0.
    int percent = static_cast<int>(std::floor(static_cast<double>(i) / static_cast<double>(length) * 100));
    if (popup) {
      popup->SetProgressPercent(static_cast<float>(percent));
      popup->SetProgressLabel(LocalizedFormat("message_popup_Transmission", percent));
    }
    chunk.clear();
    underscores = 0;
  }
}

}  // namespace KIVO
