/*
 * Turns button presses into one-letter drive commands sent over Bluetooth. A press runs the
 * matching callback field of the page, which leads to the controller's Send and on to the
 * BluetoothManager on the controller's own object. SetFrame must come before Initialize, which
 * fills those fields; OnOpen then initialises the manager, and OnClose ends the link. Without a
 * manager the presses do nothing.
 */
#include "curriculum/pages/remote/RemoteControllerTemplate.h"

#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "curriculum/player/data/PageContract.h"

namespace Curriculum {

using KIVO::GameObjectExtension;

namespace {

// Takes a pointer to the callback field, not its current value, so the field is looked up at each
// event. The page can thus bind its buttons before the controller has filled the fields.
void BindHold(KIVO::RemoteControllerButton* button, SubPage_RemoteControllerTemplate* owner,
              std::function<void()> SubPage_RemoteControllerTemplate::*field) {
  if (!button) return;
  // The listener holds a Ref and tests it, so an event that arrives after the page is gone is
  // ignored.
  engine::Ref<SubPage_RemoteControllerTemplate> self(owner);
  button->onClicked.AddListener([self, field] {
    if (self && (self.Get()->*field)) (self.Get()->*field)();
  });
}

}  // namespace

void SubPage_RemoteControllerTemplate::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "BluetoothControllerContainer/Button_Forward", button_Forward);
  GameObjectExtension::LinkComponent(root, "BluetoothControllerContainer/Button_Back", button_Back);
  GameObjectExtension::LinkComponent(root, "BluetoothControllerContainer/Button_Left", button_Left);
  GameObjectExtension::LinkComponent(root, "BluetoothControllerContainer/Button_Right", button_Right);
  GameObjectExtension::LinkComponent(root, "BluetoothControllerContainer/Button_Stop", button_Stop);
  GameObjectExtension::LinkComponent(root, "BluetoothControllerContainer/Button_Bluetooth", button_Bluetooth);
  BindHold(button_Forward.Get(), this, &SubPage_RemoteControllerTemplate::OnClickUp);
  BindHold(button_Back.Get(), this, &SubPage_RemoteControllerTemplate::OnClickDown);
  BindHold(button_Left.Get(), this, &SubPage_RemoteControllerTemplate::OnClickLeft);
  BindHold(button_Right.Get(), this, &SubPage_RemoteControllerTemplate::OnClickRight);
  KIVO::BindClick(button_Stop.Get(), this, &SubPage_RemoteControllerTemplate::OnClickStop);
  KIVO::BindClick(button_Bluetooth.Get(), this, &SubPage_RemoteControllerTemplate::OnClickBluetooth);
}

void Controller_RemoteControllerTemplate::SetFrame(KIVO::Frame* frame) {
  subPage_RemoteControllerTemplate =
      engine::Ref<SubPage_RemoteControllerTemplate>(dynamic_cast<SubPage_RemoteControllerTemplate*>(frame));
}

void Controller_RemoteControllerTemplate::Initialize() {
  bluetoothManager = engine::Ref<KIVO::BluetoothManager>(GetComponent<KIVO::BluetoothManager>());
  SubPage_RemoteControllerTemplate* page = subPage_RemoteControllerTemplate.Get();
  if (!page) return;
  engine::Ref<Controller_RemoteControllerTemplate> self(this);
  // Builds one callback per letter. Only the pointer is captured, so the argument must outlive the
  // page, as the string literals below do.
  auto send = [self](const char* letter) {
    return [self, letter] {
      if (self) self->Send(letter);
    };
  };
  page->OnClickUp = send("f");
  page->OnClickDown = send("b");
  page->OnClickLeft = send("l");
  page->OnClickRight = send("r");
  page->OnClickStop = send("s");
  page->OnClickBluetooth = [self] {
    if (self && self->bluetoothManager) self->bluetoothManager->OnClickBluetooth(KIVO::Bluetooth::VERSION::VERSION_2);
  };
}

void Controller_RemoteControllerTemplate::OnOpen(const engine::Args& objects) {
  // The callback is argument 1; OnRefresh checks it before the call, as it may be empty.
  OnCompleted = CallbackArgOf(*this, objects, 1);
  if (KIVO::BluetoothManager* manager = bluetoothManager.Get()) manager->Initialize();
}

void Controller_RemoteControllerTemplate::OnClose() {
  KIVO::BluetoothManager* manager = bluetoothManager.Get();
  if (!manager) return;
  // The link is closed first, while the connector that DestroyConnector removes still exists.
  manager->Disconnect();
  manager->DestroyConnector();
}

void Controller_RemoteControllerTemplate::OnRefresh() {
  if (OnCompleted) OnCompleted(true);
}

void Controller_RemoteControllerTemplate::Send(const char* letter) {
  if (KIVO::BluetoothManager* manager = bluetoothManager.Get()) manager->SendString(letter);
}

}  // namespace Curriculum
