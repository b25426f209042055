// The mission tutorial script of Controller_CodingMission: which entries of the asset's tutorialInfos
// play (by the stored practice and module keys), how each is shown and taken down, and the end.
#include <string>

#include "course/mission/Controller_CodingMission.h"
#include "platform/device/prefs/Prefs.h"

namespace LearningCourse {

using Common::TutorialInfo;
using Common::TutorialPlayerPrefs;
using Common::TutorialType;
using namespace Tutorials;

namespace {

// These strings become part of stored preference keys. Changing one makes devices already
// explained count as new again.
const char* InputDeviceName(KIVO::Enum::INPUT_DEVICE device) {
  using D = KIVO::Enum::INPUT_DEVICE;
  switch (device) {
    case D::SERIAL_MONITOR: return "SERIAL_MONITOR";
    case D::IR_SENSOR: return "IR_SENSOR";
    case D::JOYSTICK: return "JOYSTICK";
    case D::PHOTORESISTOR_SENSOR: return "PHOTORESISTOR_SENSOR";
    case D::POTENTIOMETER: return "POTENTIOMETER";
    case D::SOILMOISTURE_SENSOR: return "SOILMOISTURE_SENSOR";
    case D::SOUND_SENSOR: return "SOUND_SENSOR";
    case D::TACT_SWITCH: return "TACT_SWITCH";
    case D::TEMPERATURE_HUMIDITY_SENSOR: return "TEMPERATURE_HUMIDITY_SENSOR";
    case D::TILT_SENSOR: return "TILT_SENSOR";
    case D::ULTRASONIC_SENSOR: return "ULTRASONIC_SENSOR";
    case D::WATERLEVEL_SENSOR: return "WATERLEVEL_SENSOR";
    case D::LCD: return "LCD";
    case D::NEOPIXEL: return "NEOPIXEL";
  }
  // Reached by a value outside the list; ModuleTutorialKey then falls back to the number.
  return nullptr;
}

// True for an empty text as well, since the search finds no character in either case.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

// Calls fn with the modal tutorial class of a sensor device; false for devices without one.
template <class Fn>
bool WithModalClass(KIVO::Enum::INPUT_DEVICE device, Fn&& fn) {
  using D = KIVO::Enum::INPUT_DEVICE;
  // The null pointers serve as type tags: the caller's generic lambda reads the class from the
  // parameter's type and never dereferences it. SERIAL_MONITOR, TACT_SWITCH and LCD fall to the
  // default, so fn is not called for them.
  switch (device) {
    case D::IR_SENSOR: fn(static_cast<IrSensorTutorial*>(nullptr)); return true;
    case D::JOYSTICK: fn(static_cast<JoystickTutorial*>(nullptr)); return true;
    case D::PHOTORESISTOR_SENSOR: fn(static_cast<CdsTutorial*>(nullptr)); return true;
    case D::POTENTIOMETER: fn(static_cast<PotentiometerTutorial*>(nullptr)); return true;
    case D::SOILMOISTURE_SENSOR: fn(static_cast<SoilMoistureSensorTutorial*>(nullptr)); return true;
    case D::SOUND_SENSOR: fn(static_cast<SoundSensorTutorial*>(nullptr)); return true;
    case D::TEMPERATURE_HUMIDITY_SENSOR: fn(static_cast<Dht11Tutorial*>(nullptr)); return true;
    case D::TILT_SENSOR: fn(static_cast<TiltSensorTutorial*>(nullptr)); return true;
    case D::ULTRASONIC_SENSOR: fn(static_cast<UltrasonicSensorTutorial*>(nullptr)); return true;
    case D::WATERLEVEL_SENSOR: fn(static_cast<WaterLevelSensorTutorial*>(nullptr)); return true;
    default: return false;
  }
}

}  // namespace

// Practice 7 gives "LearningCourse7PracticeTutorialDone".
std::string Controller_CodingMission::PracticeTutorialKey(int practiceId) {
  return "LearningCourse" + std::to_string(practiceId) + "PracticeTutorialDone";
}

std::string Controller_CodingMission::ModuleTutorialKey(INPUT_DEVICE device) {
  const char* name = InputDeviceName(device);
  // SOUND_SENSOR gives "LearningCourseSOUND_SENSORModuleTutorialDone", while an unnamed value 99
  // would give "LearningCourse99ModuleTutorialDone".
  return "LearningCourse" + (name ? std::string(name) : std::to_string(static_cast<int>(device))) + "ModuleTutorialDone";
}

// The key's presence alone counts as done, whatever value it holds.
bool Controller_CodingMission::IsPracticeTutorialDone(int practiceId) const { return engine::Prefs::HasKey(PracticeTutorialKey(practiceId)); }

bool Controller_CodingMission::IsModuleTutorialDone(INPUT_DEVICE device) { return engine::Prefs::HasKey(ModuleTutorialKey(device)); }

void Controller_CodingMission::SetPracticeTutorialKey() const {
  // Without a practice the id is 0, the same fallback the readers of this key use, so writing and
  // reading agree.
  engine::Prefs::SetInt(PracticeTutorialKey(practice ? practice->id : 0), 1);
}

void Controller_CodingMission::SetModuleTutorialKey(INPUT_DEVICE device) { engine::Prefs::SetInt(ModuleTutorialKey(device), 1); }

void Controller_CodingMission::SetFingerControl(bool on) const {
  if (moveCircuitFingers) moveCircuitFingers->SetCanInteraction(on);
}

// Starts the script unless there is nothing left to explain. Touch is enabled before any early
// return, so the modules respond even when no tutorial plays.
void Controller_CodingMission::CheckPracticeTutorialHasKey() {
  for (const engine::Ref<Common::TouchedInputModule>& module : touchedInputModules)
    if (module) module->SetCanTouch(true);
  if (!data) return;
  bool allKeys = IsPracticeTutorialDone(practice ? practice->id : 0);
  // Each entry's device counts here whatever its skip rule is, so a PRACTICE entry also needs its
  // device's module key before the script is passed over.
  for (const TutorialInfo& info : data->tutorialInfos) allKeys = allKeys && IsModuleTutorialDone(info.inputDevice);
  if (allKeys) return;
  // The panels are initialized before the first step, which may already be a modal one.
  for (const engine::Ref<ModalTutorial>& modal : modalTutorials)
    if (modal) modal->Initialized();
  PlayCurrentTutorialStep();
}

// PRACTICE and MODULE entries are skipped once their key exists. DONE_MODULE is the reverse: it
// plays only for a module already explained. A value outside the three is not skipped.
bool Controller_CodingMission::ShouldSkip(const TutorialInfo& info) const {
  switch (info.tutorialPlayerPrefs) {
    case TutorialPlayerPrefs::PRACTICE: return IsPracticeTutorialDone(practice ? practice->id : 0);
    case TutorialPlayerPrefs::MODULE: return IsModuleTutorialDone(info.inputDevice);
    case TutorialPlayerPrefs::DONE_MODULE: return !IsModuleTutorialDone(info.inputDevice);
  }
  return false;
}

void Controller_CodingMission::PlayCurrentTutorialStep() {
  if (!data) return;
  // A skipped entry goes on to the next as PlayNextTutorial would, in a loop: a long run of skipped
  // entries never deepens the stack.
  for (;;) {
    const std::vector<TutorialInfo>& infos = data->tutorialInfos;
    // An index past the last entry ends the script, which covers an empty list at index 0 too.
    if (currentTutorialStepIndex < 0 || static_cast<size_t>(currentTutorialStepIndex) >= infos.size()) {
      EndTutorialScript();
      return;
    }
    // Comes before the skip test, so fingers are locked even while entries are being skipped;
    // EndTutorialScript unlocks them when none is left to show.
    SetFingerControl(false);
    // A copy, so the entry stays valid should the list change while the step is being shown.
    const TutorialInfo info = infos[static_cast<size_t>(currentTutorialStepIndex)];
    if (ShouldSkip(info)) {
      ++currentTutorialStepIndex;
      if (shouldPreviousTutorialStep) PlayPreviousTutorialStep();
      continue;
    }
    ShowTutorialStep(info);
    // From here the index names the next entry and the shown one is index - 1, which is where
    // PlayPreviousTutorialStep looks for it.
    shouldPreviousTutorialStep = true;
    ++currentTutorialStepIndex;
    return;
  }
}

// Expects data to be set, as its caller has checked. MODULE entries get their key even if they
// were skipped, while devices met only in PRACTICE or DONE_MODULE entries get none. The index
// moves one past the end, so a script of 3 entries finishes at 4, and a further PlayNextTutorial
// runs the end again.
void Controller_CodingMission::EndTutorialScript() {
  SetPracticeTutorialKey();
  for (const TutorialInfo& info : data->tutorialInfos)
    if (info.tutorialPlayerPrefs == TutorialPlayerPrefs::MODULE) SetModuleTutorialKey(info.inputDevice);
  ++currentTutorialStepIndex;
  SetFingerControl(true);
}

engine::Transform* Controller_CodingMission::ModuleTarget() const {
  return moduleTutorial ? moduleTutorial->GetTargetTransform() : nullptr;
}

// A step whose component is missing shows nothing but still counts as shown, so the script waits
// for the next PlayNextTutorial call.
void Controller_CodingMission::ShowTutorialStep(const TutorialInfo& info) {
  switch (info.tutorialType) {
    case TutorialType::MODULE_HIGHLIGHT:
      if (moduleTutorial) moduleTutorial->OnHighlights();
      if (auto* pointer = FirstTutorial<PointerTutorial>()) pointer->StartTutorial(ModuleTarget());
      break;
    case TutorialType::MODULE_SPEECH_BUBBLE:
      if (auto* bubble = FirstTutorial<SpeechBubbleTutorial>()) {
        bubble->StartTutorial(ModuleTarget(), info.tutorialTxtKey, info.speechBubbleType == Common::SpeechBubbleType::UP);
        // The bubble alone offers its end button; together with the highlight, in MODULE_BOTH,
        // that button is hidden.
        bubble->ShowEndButton();
      }
      break;
    case TutorialType::MODULE_BOTH:
      if (moduleTutorial) moduleTutorial->OnHighlights();
      if (auto* bubble = FirstTutorial<SpeechBubbleTutorial>()) {
        bubble->StartTutorial(ModuleTarget(), info.tutorialTxtKey, info.speechBubbleType == Common::SpeechBubbleType::UP);
        bubble->HideEndButton();
      }
      break;
    case TutorialType::PAGE_CODING_BUTTON:
      if (auto* hint = FirstTutorial<CodingIconButtonTutorial>()) hint->StartTutorial();
      break;
    case TutorialType::PAGE_SERIAL_MONITOR:
      if (auto* hint = FirstTutorial<SerialMonitorTutorial>()) hint->StartTutorial();
      break;
    case TutorialType::MODAL:
      if (Page_CodingMission* page = page_.Get()) page->SetActiveModalBackground(true);
      ShowModalTutorial(info);
      break;
  }
}

void Controller_CodingMission::ShowModalTutorial(const TutorialInfo& info) {
  // Serial panels are handled apart because they also take the expected command. The loop does not
  // stop at the first, so each serial panel in the list is set up.
  if (info.inputDevice == INPUT_DEVICE::SERIAL_MONITOR) {
    for (const engine::Ref<ModalTutorial>& entry : modalTutorials)
      if (auto* serial = dynamic_cast<SerialModalTutorial*>(entry.Get())) {
        // OnCurrentTutorial takes no index, so the index has to be set before it.
        serial->SetCurrentIndex(info.index);
        serial->OnCurrentTutorial();
        serial->SetIsDone(false);
        // A blank command leaves the one from an earlier step in force.
        if (!IsBlank(info.command)) serial->SetCorrectCommand(info.command);
      }
    return;
  }
  // The result is ignored: for a device without a modal class just the dimmed background appears.
  WithModalClass(info.inputDevice, [&](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    OnModalTutorial<T>(modalTutorials, info.index);
  });
}

void Controller_CodingMission::PlayNextTutorial() {
  // The flag guards against taking the same step down twice.
  if (shouldPreviousTutorialStep) PlayPreviousTutorialStep();
  PlayCurrentTutorialStep();
}

// Takes the step shown last off the screen; it does not play it again or move the index.
void Controller_CodingMission::PlayPreviousTutorialStep() {
  const int previous = currentTutorialStepIndex - 1;
  if (data && previous >= 0 && static_cast<size_t>(previous) < data->tutorialInfos.size()) {
    const TutorialInfo& info = data->tutorialInfos[static_cast<size_t>(previous)];
    switch (info.tutorialType) {
      case TutorialType::MODULE_HIGHLIGHT:
        if (auto* pointer = FirstTutorial<PointerTutorial>()) pointer->EndTutorial();
        break;
      // Left as it is here; the bubble that the script hides itself is that of MODULE_BOTH, shown
      // without an end button.
      case TutorialType::MODULE_SPEECH_BUBBLE:
        break;
      case TutorialType::MODULE_BOTH:
        if (auto* bubble = FirstTutorial<SpeechBubbleTutorial>()) bubble->HideTutorial();
        break;
      case TutorialType::PAGE_CODING_BUTTON:
        if (auto* hint = FirstTutorial<CodingIconButtonTutorial>()) hint->EndTutorial();
        break;
      case TutorialType::PAGE_SERIAL_MONITOR:
        if (auto* hint = FirstTutorial<SerialMonitorTutorial>()) hint->EndTutorial();
        break;
      case TutorialType::MODAL:
        // If the next step is modal as well, ShowTutorialStep switches the background on again
        // within the same PlayNextTutorial call.
        if (Page_CodingMission* page = page_.Get()) page->SetActiveModalBackground(false);
        if (info.inputDevice == INPUT_DEVICE::SERIAL_MONITOR)
          OffModalTutorial<SerialModalTutorial>(modalTutorials, info.index);
        else
          WithModalClass(info.inputDevice, [&](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            OffModalTutorial<T>(modalTutorials, info.index);
          });
        break;
    }
  }
  // Cleared even when the index pointed at no entry, so a later call does not try again.
  shouldPreviousTutorialStep = false;
}

}  // namespace LearningCourse
