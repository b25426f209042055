/*
 * Turns taps on the remote-control page into calls on a Bluetooth manager. The page binds its
 * buttons to its own std::function members, and the controller fills those members with guarded
 * calls to its methods, so a tap runs from button to page to controller to manager. Drive taps
 * hand over a letter to send, while a link choice starts that link and hides the panel. Opening
 * the page initializes the manager; closing it disconnects before the connector is destroyed. A
 * separate button component recolours its image and raises an event on press.
 */
#include "device/bluetooth/remote/RemoteController.h"

#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"

namespace KIVO {

void Page_RemoteController::Initialize() {
  using Field = engine::Ref<DesignSystem::CustomButton> Page_RemoteController::*;
  using Action = std::function<void()> Page_RemoteController::*;
  // A row holds pointers to members, so it names the callback's slot on the page and not the
  // function stored there at this moment.
  const struct {
    const char* path;
    Field button;
    Action action;
  } buttons[] = {
      {"btn_forward", &Page_RemoteController::btn_forward, &Page_RemoteController::OnClickForward},
      {"btn_backward", &Page_RemoteController::btn_backward, &Page_RemoteController::OnClickBackward},
      {"btn_right", &Page_RemoteController::btn_right, &Page_RemoteController::OnClickRight},
      {"btn_left", &Page_RemoteController::btn_left, &Page_RemoteController::OnClickLeft},
      {"btn_stop", &Page_RemoteController::btn_stop, &Page_RemoteController::OnClickStop},
      {"btn_bluetooth", &Page_RemoteController::btn_bluetooth, &Page_RemoteController::OnClickBluetooth},
      {"btn_background", &Page_RemoteController::btn_background, &Page_RemoteController::OnClickBackground},
      {"gmo_bluetoothSelect/btn_version2", &Page_RemoteController::btn_version2,
       &Page_RemoteController::OnClickVersion2},
      {"gmo_bluetoothSelect/btn_version4", &Page_RemoteController::btn_version4,
       &Page_RemoteController::OnClickVersion4},
      {"btn_back", &Page_RemoteController::btn_back, &Page_RemoteController::OnClickBack},
  };
  for (const auto& b : buttons) {
    // The link has to come first, because the bind on the next line reads the button out of the
    // same reference.
    GameObjectExtension::LinkComponent(transform(), b.path, this->*b.button);
    BindClick((this->*b.button).Get(), this, b.action);
  }
  GameObjectExtension::LinkGameObject(transform(), "gmo_bluetoothSelect", gmo_bluetoothSelect);
}

// The two references are checked separately, so a template that lacks one still has the other
// switched.
void Page_RemoteController::SetBluetoothSelect(bool shown) {
  if (engine::GameObject* panel = gmo_bluetoothSelect.Get()) panel->SetActive(shown);
  if (DesignSystem::CustomButton* background = btn_background.Get()) background->gameObject()->SetActive(shown);
}

void Controller_RemoteController::Initialize() {
  SetCommonActions();
  // Looked up before the page check, so opening and closing can still reach the manager when no
  // page is set.
  bluetoothManager = engine::Ref<BluetoothManager>(GetComponent<BluetoothManager>());
  Page_RemoteController* page = page_RemoteController.Get();
  if (!page) return;
  engine::Ref<Controller_RemoteController> self(this);
  // Builds a callback that carries its own copy of the reference and tests it on each call, so a
  // click does nothing once that reference reads as empty.
  auto call = [self](void (Controller_RemoteController::*method)()) {
    return [self, method] {
      if (self) (self.Get()->*method)();
    };
  };
  page->OnClickForward = call(&Controller_RemoteController::OnClickForward);
  page->OnClickBackward = call(&Controller_RemoteController::OnClickBackward);
  page->OnClickRight = call(&Controller_RemoteController::OnClickRight);
  page->OnClickLeft = call(&Controller_RemoteController::OnClickLeft);
  page->OnClickStop = call(&Controller_RemoteController::OnClickStop);
  page->OnClickBluetooth = call(&Controller_RemoteController::OnClickBluetooth);
  page->OnClickVersion2 = call(&Controller_RemoteController::OnClickVersion2);
  page->OnClickVersion4 = call(&Controller_RemoteController::OnClickVersion4);
  page->OnClickBackground = call(&Controller_RemoteController::OnClickBackground);
  // Must be set before the copy below: assignment copies the callable, so the back key would not
  // follow a later change to OnClickBack.
  page->OnClickBack = call(&Controller_RemoteController::OnClickBack);
  // The back key leaves the page as its back button does.
  page->OnClickAndroidBackButton = page->OnClickBack;
}

void Controller_RemoteController::OnOpen(const engine::Args&) {
  if (BluetoothManager* manager = bluetoothManager.Get()) manager->Initialize();
}

void Controller_RemoteController::OnClose() {
  BluetoothManager* manager = bluetoothManager.Get();
  if (!manager) return;
  // The link is dropped while the connector still exists; only then is the connector removed.
  manager->Disconnect();
  manager->DestroyConnector();
}

// The bare letter goes to the manager without a line ending; over the classic link "f" reaches the
// board as "f\n", so the ending is added further down.
void Controller_RemoteController::Send(const char* letter) {
  if (BluetoothManager* manager = bluetoothManager.Get()) manager->SendString(letter);
}

void Controller_RemoteController::OnClickBluetooth() {
  if (Page_RemoteController* page = page_RemoteController.Get()) page->SetBluetoothSelect(true);
}

// The panel is hidden whether or not there is a manager, and without waiting for the link to
// connect.
void Controller_RemoteController::Choose(Bluetooth::VERSION version) {
  if (BluetoothManager* manager = bluetoothManager.Get()) manager->OnClickBluetooth(version);
  if (Page_RemoteController* page = page_RemoteController.Get()) page->SetBluetoothSelect(false);
}

void Controller_RemoteController::OnClickBackground() {
  if (Page_RemoteController* page = page_RemoteController.Get()) page->SetBluetoothSelect(false);
}

void Controller_RemoteController::OnClickBack() { UIManager::Instance()->CloseFrame(true); }

void RemoteControllerButton::Awake() {
  // With no image on this object the reference stays empty: presses then skip the colour but still
  // raise the event.
  image_background = engine::Ref<engine::Image>(GetComponent<engine::Image>());
}

// The colour is set before the event, so listeners already see the pressed state. The event
// belongs to the press, and release raises none. A colorType other than GREEN gets the purple
// tint.
void RemoteControllerButton::OnPointerDown(engine::PointerEventData&) {
  if (engine::Image* image = image_background.Get())
    image->color = colorType == Color_TYPE::GREEN ? PRESSED_COLOR_GREEN : PRESSED_COLOR_PURPLE;
  onClicked.Invoke();
}

void RemoteControllerButton::OnPointerUp(engine::PointerEventData&) {
  // Release sets opaque white and not a remembered colour, so a different starting tint does not
  // come back.
  if (engine::Image* image = image_background.Get()) image->color = engine::Color(1, 1, 1, 1);
}

// The image is left out because Awake finds it on the object.
void RemoteControllerButton::Fields(engine::FieldVisitor& v) {
  v.Field("onClicked", onClicked);
  v.Field("colorType", colorType);
}

}  // namespace KIVO
