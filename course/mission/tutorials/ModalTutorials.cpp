/*
 * Turns the learner's use of a sensor panel into progress of the tutorial script. Each tutorial's
 * Initialized adds listeners to the panel's buttons, slider or text fields, and these call Next
 * when the expected action happens. Showing and hiding the overlay at currentIndex is separate
 * from that and goes through SetCurrent. isDone is shared state that some listeners check before
 * advancing and others ignore. Listeners are added and not replaced, so running Initialized twice
 * would advance twice for one action.
 */
#include "course/mission/tutorials/ModalTutorials.h"

#include <fmt/format.h>

#include "platform/core/log/Log.h"

namespace LearningCourse::Tutorials {

// These three share one signature so that BindNext can take the event as a function pointer and
// OneButtonModalTutorial as a template argument.
engine::Event<>& PointerDownOf(DesignSystem::CustomButton& button) { return button.onPointerDown; }
engine::Event<>& PointerUpOf(DesignSystem::CustomButton& button) { return button.onPointerUp; }
engine::Event<>& ClickOf(DesignSystem::CustomButton& button) { return button.onClick; }

void ModalTutorial::Fields(engine::FieldVisitor& v) {
  v.Field("tutorials", tutorials);
  v.Field("isFirst", isFirst);
  v.Field("isDone", isDone);
  v.Field("currentIndex", currentIndex);
}

void ModalTutorial::SetCurrent(bool active) {
  if (currentIndex < 0 || currentIndex >= static_cast<int>(tutorials.size())) {
    engine::Log::Warning(fmt::format("Modal tutorial {}: no overlay {} of {}", gameObject()->name, currentIndex,
                                     tutorials.size()));
    return;
  }
  // An overlay reference that is empty within the valid range is passed over without a log entry.
  if (engine::GameObject* overlay = tutorials[static_cast<size_t>(currentIndex)].Get()) overlay->SetActive(active);
}

void ModalTutorial::OnCurrentTutorial() { SetCurrent(true); }
void ModalTutorial::OffCurrentTutorial() { SetCurrent(false); }

void ModalTutorial::BindNext(DesignSystem::CustomButton* button,
                             engine::Event<>& (*event)(DesignSystem::CustomButton&), bool unlessDone) {
  if (!button) return;
  engine::Ref<ModalTutorial> self(this);
  // The listener belongs to the button and may outlive this tutorial, so it holds a Ref and checks
  // it at each event. isDone is read then too, not at binding time.
  event(*button).AddListener([self, unlessDone] {
    if (self && !(unlessDone && self->isDone)) self->Next();
  });
}

void CdsTutorial::Fields(engine::FieldVisitor& v) {
  ModalTutorial::Fields(v);
  v.Field("btn_handle", btn_handle);
  v.Field("slider", slider);
}

void CdsTutorial::Initialized() {
  BindNext(btn_handle.Get(), PointerDownOf, false);
  if (!slider) return;
  engine::Ref<CdsTutorial> self(this);
  // 499 does nothing and 500 advances. Every further change at or above 500 advances again until
  // isDone is set, which does not happen here.
  slider->onValueChanged.AddListener([self](float value) {
    if (self && value >= 500 && !self->isDone) self->Next();
  });
}

void Dht11Tutorial::Fields(engine::FieldVisitor& v) {
  ModalTutorial::Fields(v);
  v.Field("btn_temperature", btn_temperature);
  v.Field("btn_humidity", btn_humidity);
}

void Dht11Tutorial::Initialized() {
  BindNext(btn_temperature.Get(), PointerDownOf, false);
  BindNext(btn_humidity.Get(), PointerDownOf, false);
}

void SoundSensorTutorial::Fields(engine::FieldVisitor& v) {
  ModalTutorial::Fields(v);
  v.Field("slider", slider);
  v.Field("count", count);
}

void SoundSensorTutorial::Initialized() {
  if (!slider) return;
  engine::Ref<SoundSensorTutorial> self(this);
  slider->onValueChanged.AddListener([self](float) {
    if (self) self->OnValueChanged();
  });
}

void SoundSensorTutorial::OnValueChanged() {
  if (isDone) return;
  ++count;
  // Equality makes each threshold fire once: change 20 advances, 21 to 59 only count, and 60
  // advances and sets isDone. Later changes return before counting, so count stays at 60.
  if (count == 20) {
    Next();
  } else if (count == 60) {
    Next();
    isDone = true;
  }
}

void SerialModalTutorial::Fields(engine::FieldVisitor& v) {
  ModalTutorial::Fields(v);
  v.Field("correctCommand", correctCommand);
  v.Field("btn_basicNext", btn_basicNext);
  v.Field("btn_masterSend", btn_masterSend);
  v.Field("btn_bluetoothSend", btn_bluetoothSend);
  v.Field("btn_offMasterSend", btn_offMasterSend);
  v.Field("btn_offBluetoothSend", btn_offBluetoothSend);
  v.Field("inputField_master", inputField_master);
  v.Field("inputField_bluetooth", inputField_bluetooth);
  v.Field("inputField_offMaster", inputField_offMaster);
  v.Field("inputField_offBluetooth", inputField_offBluetooth);
}

void SerialModalTutorial::CheckCommand(const std::string& command) {
  if (command == correctCommand) Next();
}

void SerialModalTutorial::BindSend(DesignSystem::CustomButton* button, const engine::Ref<engine::InputField>& field) {
  if (!button) return;
  engine::Ref<SerialModalTutorial> self(this);
  // The text is read at release, so the command checked is what the field holds then, not at
  // binding time.
  button->onPointerUp.AddListener([self, field] {
    if (self && field) self->CheckCommand(field->text());
  });
}

void SerialModalTutorial::Initialized() {
  BindNext(btn_basicNext.Get(), PointerDownOf, true);
  BindSend(btn_masterSend.Get(), inputField_master);
  BindSend(btn_bluetoothSend.Get(), inputField_bluetooth);
  BindSend(btn_offMasterSend.Get(), inputField_offMaster);
  BindSend(btn_offBluetoothSend.Get(), inputField_offBluetooth);
}

}  // namespace LearningCourse::Tutorials
