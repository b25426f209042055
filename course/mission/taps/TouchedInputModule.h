// A tap on the 3D board through the main camera: on a push button it presses the button (released on
// the finger's lift), on an input module it shows every panel that feeds that module's device and
// sends "viewed_inputDeviceTab". Taps count only once the page sets canTouch. Every touched module of
// a board hears every finger on its own.
#pragma once

#include <string>
#include <vector>

#include "board/core/BoardEnum.h"
#include "board/inputs/sources/InputSource.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/world/gestures/Finger.h"

namespace LearningCourse::Common {

class TouchedInputModule : public engine::Behaviour {
 public:
  using INPUT_DEVICE = KIVO::Enum::INPUT_DEVICE;

  // The panels a tap may open; weak, so panels their page destroyed are passed over.
  std::vector<engine::Ref<InputSourceContainer>> inputSourceContainers;

  void SetInputSourceContainers(std::vector<engine::Ref<InputSourceContainer>> containers) {
    inputSourceContainers = std::move(containers);
  }
  void SetCanTouch(bool value) { canTouch_ = value; }

  void OnFingerDown(engine::Finger* finger);
  void OnFingerUp(engine::Finger* finger);
  void ShowInputSourceModal(INPUT_DEVICE device);
  void SendEventLog(INPUT_DEVICE device);
  // The event's "inputType" of a device; empty for the tact switch and devices without a panel kind.
  static std::string InputTypeOf(INPUT_DEVICE device);

  void Awake() override;
  void OnDestroy() override;

 private:
  bool canTouch_ = false;
  bool subscribed_ = false;
  engine::ListenerId downListener_ = 0;
  engine::ListenerId upListener_ = 0;
};

}  // namespace LearningCourse::Common
