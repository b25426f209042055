/*
 * Turns a submitted digit text into a resistance label. The field's submit reaches
 * OnSubmitPotentiometer, which drops any text that fails IsDigits and passes the rest through
 * ModifyInput. The shortened text goes back into the field and, through ConvertInput, out as
 * OnValueInput, so field and label come from the same digits.
 */
#include "circuits/assembly3d/settings/PotentiometerSetting.h"

#include <cmath>
#include <string>

#include "circuits/assembly3d/settings/ResistorSetting.h"
#include "platform/core/text/Culture.h"
#include "platform/core/text/TextFormat.h"

namespace Circuit::UI {

void PotentiometerSetting::Awake() {
  if (!inputField_potentiometer) return;
  engine::Ref<PotentiometerSetting> self(this);
  inputField_potentiometer->onSubmit.AddListener([self](const std::string& text) {
    if (self) self->OnSubmitPotentiometer(text);
  });
}

std::string PotentiometerSetting::ModifyInput(const std::string& text) {
  if (text.size() < 5) return text;
  std::string s = text.substr(0, 4);
  for (size_t i = 4; i < text.size() && s.size() < static_cast<size_t>(MAX_INPUT_LENGTH); ++i) s += '0';
  return s;
}

std::string PotentiometerSetting::ConvertInput(const std::string& digits) {
  double v = std::stod(digits);
  const size_t n = digits.size();
  const engine::Culture& invariant = engine::Culture::Invariant();
  // The unit follows the digit count, not the value: "0999" has four digits and becomes 0.9KΩ.
  if (n < 4) return engine::text::General(v, 15, invariant) + "Ω";
  const char* suffix = "K";
  if (n <= 6) {
    v /= 1000;
  } else {
    v /= 1000000;
    suffix = "M";
  }
  // Cuts instead of rounding: 12340 gives 12.34, then 123, then 12.3. Formatting to 15 digits
  // hides the binary residue of the 0.1.
  v = std::trunc(v * 10) * 0.1;
  return engine::text::General(v, 15, invariant) + suffix + "Ω";
}

void PotentiometerSetting::OnSubmitPotentiometer(const std::string& text) {
  if (!IsDigits(text)) return;
  const std::string s = ModifyInput(text);
  if (inputField_potentiometer) inputField_potentiometer->SetTextWithoutNotify(s);
  OnValueInput.Invoke(ConvertInput(s));
}

void PotentiometerSetting::Fields(engine::FieldVisitor& v) {
  v.Field("inputField_potentiometer", inputField_potentiometer);
}

}  // namespace Circuit::UI
