// The remote-controller page PAGE_REMOTE_CONTROLLER (23): five buttons send the drive letters over the
// chosen link, and the Bluetooth button offers the classic and the LE link. The page's own
// BluetoothManager is a component of its template. `RemoteControllerButton` is the press-and-hold
// button that sends on press and shows its pressed colour until release.
#pragma once

#include <functional>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "device/bluetooth/Bluetooth.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/templates/Fields.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class Page_RemoteController : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_forward, btn_backward, btn_right, btn_left, btn_stop, btn_bluetooth,
      btn_version2, btn_version4, btn_background, btn_back;
  engine::Ref<engine::GameObject> gmo_bluetoothSelect;
  std::function<void()> OnClickForward, OnClickBackward, OnClickRight, OnClickLeft, OnClickStop, OnClickBluetooth,
      OnClickVersion2, OnClickVersion4, OnClickBackground, OnClickBack;

  void Initialize() override;
  // The link-choice panel and the background button together.
  void SetBluetoothSelect(bool shown);
};

class Controller_RemoteController : public Controller {
 public:
  engine::Ref<BluetoothManager> bluetoothManager;
  engine::Ref<Page_RemoteController> page_RemoteController;

  Frame* GetFrame() const override { return page_RemoteController.Get(); }
  void SetFrame(Frame* frame) override { page_RemoteController = dynamic_cast<Page_RemoteController*>(frame); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;

  void OnClickForward() { Send("f"); }
  void OnClickBackward() { Send("b"); }
  void OnClickRight() { Send("r"); }
  void OnClickLeft() { Send("l"); }
  void OnClickStop() { Send("s"); }
  void OnClickBluetooth();
  void OnClickVersion2() { Choose(Bluetooth::VERSION::VERSION_2); }
  void OnClickVersion4() { Choose(Bluetooth::VERSION::VERSION_4); }
  void OnClickBackground();
  void OnClickBack();

 private:
  void Send(const char* letter);
  void Choose(Bluetooth::VERSION version);
};

class RemoteControllerButton : public engine::Behaviour,
                               public engine::IPointerDown,
                               public engine::IPointerUp,
                               public engine::Serializable {
 public:
  enum class Color_TYPE { PURPLE = 0, GREEN = 1 };
  static constexpr engine::Color PRESSED_COLOR_PURPLE{240 / 255.f, 236 / 255.f, 1, 1};
  static constexpr engine::Color PRESSED_COLOR_GREEN{227 / 255.f, 1, 252 / 255.f, 1};

  engine::Event<> onClicked;
  Color_TYPE colorType = Color_TYPE::PURPLE;
  engine::Ref<engine::Image> image_background;

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
