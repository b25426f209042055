// The potentiometer panel of the free 3D assembly page: a typed resistance becomes a short label with
// at most one decimal and its unit (470Ω, 4.7KΩ, 1.2MΩ) that the page writes on the 3D potentiometer.
#pragma once

#include <string>

#include "circuits/assembly3d/parts/CircuitRegistration.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/templates/Fields.h"
#include "platform/ui/widgets/InputField.h"

namespace Circuit::UI {

class PotentiometerSetting : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr int MAX_INPUT_LENGTH = 8;

  engine::Event<const std::string&> OnValueInput;
  engine::Ref<engine::InputField> inputField_potentiometer;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

  // The submit handler: a text that is not all digits, or is empty, changes nothing and raises nothing.
  void OnSubmitPotentiometer(const std::string& text);
  // Four significant digits, at most MAX_INPUT_LENGTH characters; shorter texts stay as they are.
  static std::string ModifyInput(const std::string& text);
  // The label of a digit text: below 4 digits in Ω, up to 6 in KΩ, beyond in MΩ, cut to one decimal.
  static std::string ConvertInput(const std::string& digits);
};

}  // namespace Circuit::UI
