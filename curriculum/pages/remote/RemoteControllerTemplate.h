// The remote-controller unit page ("remote_controller"): four press-and-hold direction buttons and a
// stop button send the drive letters over the classic link of the page's own BluetoothManager, and
// the Bluetooth button connects. Leaving the page drops the link and its bridge object.
#pragma once

#include <functional>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "device/bluetooth/Bluetooth.h"
#include "device/bluetooth/remote/RemoteController.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/values/Box.h"

namespace Curriculum {

class SubPage_RemoteControllerTemplate : public KIVO::Frame {
 public:
  std::function<void()> OnClickUp, OnClickDown, OnClickLeft, OnClickRight, OnClickStop, OnClickBluetooth;

  // Under "BluetoothControllerContainer/".
  engine::Ref<KIVO::RemoteControllerButton> button_Forward, button_Back, button_Left, button_Right;
  engine::Ref<DesignSystem::CustomButton> button_Stop, button_Bluetooth;

  void Initialize() override;
};

class Controller_RemoteControllerTemplate : public KIVO::Controller {
 public:
  engine::Ref<KIVO::BluetoothManager> bluetoothManager;  // on the page's template
  engine::Ref<SubPage_RemoteControllerTemplate> subPage_RemoteControllerTemplate;
  engine::Box::BoolAction OnCompleted;

  KIVO::Frame* GetFrame() const override { return subPage_RemoteControllerTemplate.Get(); }
  void SetFrame(KIVO::Frame* frame) override;

  void Initialize() override;
  // The record is not kept; the manager is initialised.
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  // Every visit counts as done, so that a unit with this page can be completed.
  void OnRefresh() override;

 private:
  void Send(const char* letter);
};

}  // namespace Curriculum
