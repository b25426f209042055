// The tutorials inside the board's input panels, one class per kind of sensor: they show numbered
// overlays and end a step when the learner uses the panel's control. Their controls are bound only by
// Initialized (when the tutorial script starts), so panels of a later board rebuild stay unbound.
#pragma once

#include <string>
#include <vector>

#include "app/ui/kit/button/CustomButton.h"
#include "course/mission/tutorials/Tutorials.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Slider.h"

namespace LearningCourse::Tutorials {

class ModalTutorial : public Tutorial {
 public:
  std::vector<engine::Ref<engine::GameObject>> tutorials;
  bool isFirst = true;
  bool isDone = false;
  int currentIndex = 0;

  bool IsFirst() const { return isFirst; }
  void SetIsFirst(bool value) { isFirst = value; }
  bool IsDone() const { return isDone; }
  void SetIsDone(bool value) { isDone = value; }
  int CurrentIndex() const { return currentIndex; }
  void SetCurrentIndex(int value) { currentIndex = value; }

  // Show or hide overlay currentIndex; an index outside tutorials touches nothing and is logged.
  void OnCurrentTutorial();
  void OffCurrentTutorial();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  // The press, click or release of button advances the step (only while not done when unlessDone).
  void BindNext(DesignSystem::CustomButton* button, engine::Event<>& (*event)(DesignSystem::CustomButton&),
                bool unlessDone);

 private:
  void SetCurrent(bool active);
};

engine::Event<>& PointerDownOf(DesignSystem::CustomButton& button);
engine::Event<>& PointerUpOf(DesignSystem::CustomButton& button);
engine::Event<>& ClickOf(DesignSystem::CustomButton& button);

class CdsTutorial : public ModalTutorial {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_handle;
  engine::Ref<engine::Slider> slider;
  void Initialized() override;
  void Fields(engine::FieldVisitor& v) override;
};

class Dht11Tutorial : public ModalTutorial {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_temperature;
  engine::Ref<DesignSystem::CustomButton> btn_humidity;
  void Initialized() override;
  void Fields(engine::FieldVisitor& v) override;
};

// One button whose event advances the step: the panels of a single control.
template <engine::Event<>& (*EventOf)(DesignSystem::CustomButton&), bool UnlessDone>
class OneButtonModalTutorial : public ModalTutorial {
 public:
  void Initialized() override { BindNext(Button(), EventOf, UnlessDone); }

 protected:
  virtual DesignSystem::CustomButton* Button() const = 0;
};

#define KIVO_ONE_BUTTON_MODAL_TUTORIAL(Name, field, EventOf, UnlessDone)             \
  class Name : public OneButtonModalTutorial<EventOf, UnlessDone> {                \
   public:                                                                         \
    engine::Ref<DesignSystem::CustomButton> field;                                 \
    void Fields(engine::FieldVisitor& v) override {                                \
      ModalTutorial::Fields(v);                                                    \
      v.Field(#field, field);                                                      \
    }                                                                              \
                                                                                   \
   protected:                                                                      \
    DesignSystem::CustomButton* Button() const override { return field.Get(); }    \
  };

KIVO_ONE_BUTTON_MODAL_TUTORIAL(IrSensorTutorial, btn_handle, PointerDownOf, true);
KIVO_ONE_BUTTON_MODAL_TUTORIAL(JoystickTutorial, btn_joystick, PointerDownOf, false);
KIVO_ONE_BUTTON_MODAL_TUTORIAL(PotentiometerTutorial, btn_dial, PointerDownOf, false);
KIVO_ONE_BUTTON_MODAL_TUTORIAL(SoilMoistureSensorTutorial, btn_watering, ClickOf, true);
KIVO_ONE_BUTTON_MODAL_TUTORIAL(TiltSensorTutorial, btn_tiltSensor, PointerDownOf, false);
KIVO_ONE_BUTTON_MODAL_TUTORIAL(UltrasonicSensorTutorial, btn_handle, PointerDownOf, false);
KIVO_ONE_BUTTON_MODAL_TUTORIAL(WaterLevelSensorTutorial, btn_handle, PointerDownOf, false);

#undef KIVO_ONE_BUTTON_MODAL_TUTORIAL

// Ends one step at the slider's 20th change and another (and itself) at the 60th; never reset.
class SoundSensorTutorial : public ModalTutorial {
 public:
  engine::Ref<engine::Slider> slider;
  int count = 0;
  void Initialized() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void OnValueChanged();
};

class SerialModalTutorial : public ModalTutorial {
 public:
  std::string correctCommand;
  engine::Ref<DesignSystem::CustomButton> btn_basicNext;
  engine::Ref<DesignSystem::CustomButton> btn_masterSend;
  engine::Ref<DesignSystem::CustomButton> btn_bluetoothSend;
  engine::Ref<DesignSystem::CustomButton> btn_offMasterSend;
  engine::Ref<DesignSystem::CustomButton> btn_offBluetoothSend;
  engine::Ref<engine::InputField> inputField_master;
  engine::Ref<engine::InputField> inputField_bluetooth;
  engine::Ref<engine::InputField> inputField_offMaster;
  engine::Ref<engine::InputField> inputField_offBluetooth;

  const std::string& CorrectCommand() const { return correctCommand; }
  void SetCorrectCommand(std::string value) { correctCommand = std::move(value); }

  // Next only when command is exactly correctCommand, letter case and blanks included.
  void CheckCommand(const std::string& command);

  void Initialized() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void BindSend(DesignSystem::CustomButton* button, const engine::Ref<engine::InputField>& field);
};

}  // namespace LearningCourse::Tutorials
