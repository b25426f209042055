/*
 * Turns finger events of the touch service into actions on the board object under the finger.
 * Awake acquires the service and adds two listeners, and OnDestroy undoes both. While canTouch_ is
 * set, a finger down is hit-tested and either presses a button or opens the panels of a module's
 * device, and a finger up releases the button it hits. Opening panels ends with one analytics
 * event, whatever number of panels was found.
 */
#include "course/mission/taps/TouchedInputModule.h"

#include "app/cloud/AnalyticsManager.h"
#include "board/inputs/modules/InputModule.h"
#include "board/inputs/setup/InputTouchRouting.h"
#include "board/inputs/sources/ButtonSource.h"
#include "platform/world/gestures/TouchService.h"

namespace LearningCourse::Common {

void TouchedInputModule::Awake() {
  engine::TouchService::Acquire();
  // Records that the service was acquired, so that OnDestroy releases it just once and does
  // nothing if Awake did not run.
  subscribed_ = true;
  engine::Ref<TouchedInputModule> self(this);
  downListener_ = engine::TouchService::OnFingerDown.AddListener([self](engine::Finger* finger) {
    if (self) self->OnFingerDown(finger);
  });
  upListener_ = engine::TouchService::OnFingerUp.AddListener([self](engine::Finger* finger) {
    if (self) self->OnFingerUp(finger);
  });
}

void TouchedInputModule::OnDestroy() {
  if (!subscribed_) return;
  subscribed_ = false;
  engine::TouchService::OnFingerDown.RemoveListener(downListener_);
  engine::TouchService::OnFingerUp.RemoveListener(upListener_);
  engine::TouchService::Release();
}

void TouchedInputModule::OnFingerDown(engine::Finger* finger) {
  if (!canTouch_) return;
  engine::GameObject* hit = Simulation::FingerHit(finger);
  if (!hit) return;
  // The button is looked for first, so an object that carries both a button source and a module is
  // pressed and opens no panel.
  if (auto* button = hit->GetComponent<Simulation::ButtonSource>()) {
    button->OnClickDownButton();
  } else if (auto* module = hit->GetComponent<Simulation::InputModule>()) {
    ShowInputSourceModal(module->CurrentInputDevice);
  }
}

void TouchedInputModule::OnFingerUp(engine::Finger* finger) {
  if (!canTouch_) return;
  engine::GameObject* hit = Simulation::FingerHit(finger);
  if (!hit) return;
  if (auto* button = hit->GetComponent<Simulation::ButtonSource>()) button->OnClickUpButton();
}

void TouchedInputModule::ShowInputSourceModal(INPUT_DEVICE device) {
  for (const engine::Ref<InputSourceContainer>& panel : inputSourceContainers) {
    if (!panel) continue;
    for (const engine::Ref<Simulation::InputSource>& source : panel->sources) {
      if (source && source->CurrentInputDevice == device) {
        panel->gameObject()->SetActive(true);
        // This leaves only the loop over the panel's sources: one match is enough to show this
        // panel, and the panels after it are still searched. Two panels for the same device
        // therefore both open.
        break;
      }
    }
  }
  // Sent once per call, after the search, even when no panel matched.
  SendEventLog(device);
}

void TouchedInputModule::SendEventLog(INPUT_DEVICE device) {
  KIVO::AnalyticsManager::Instance()->SendEventLog("viewed_inputDeviceTab",
                                                   KIVO::AnalyticsManager::Parameter("inputType", InputTypeOf(device)));
}

std::string TouchedInputModule::InputTypeOf(INPUT_DEVICE device) {
  switch (device) {
    case INPUT_DEVICE::SERIAL_MONITOR: return "serialMonitor";
    case INPUT_DEVICE::IR_SENSOR: return "irSensor";
    case INPUT_DEVICE::JOYSTICK: return "joystick";
    case INPUT_DEVICE::PHOTORESISTOR_SENSOR: return "photoResistor";
    case INPUT_DEVICE::POTENTIOMETER: return "potentiometer";
    case INPUT_DEVICE::SOILMOISTURE_SENSOR: return "soilMoisture";
    case INPUT_DEVICE::SOUND_SENSOR: return "soundSensor";
    case INPUT_DEVICE::TEMPERATURE_HUMIDITY_SENSOR: return "dht11";
    case INPUT_DEVICE::TILT_SENSOR: return "tiltSensor";
    case INPUT_DEVICE::ULTRASONIC_SENSOR: return "ultrasonicSensor";
    case INPUT_DEVICE::WATERLEVEL_SENSOR: return "waterLevel";
    default: return "";
  }
}

}  // namespace LearningCourse::Common
