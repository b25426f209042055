// The resistor panel of the free 3D assembly page: a typed resistance becomes the three bands of the
// resistor colour code, shown on the panel's three band images and handed on as three band materials
// in the order the 3D resistor's body takes them (first digit, factor, second digit). The panel only
// raises OnValueInput; the page paints the selected resistor.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "circuits/assembly3d/parts/CircuitRegistration.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/device/render/Material.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/InputField.h"

namespace Circuit::UI {

using BandMaterials = std::array<std::shared_ptr<engine::Material>, 3>;

class ResistorSetting : public engine::Behaviour, public engine::Serializable {
 public:
  // A band of value v stands for the digit v in the first two bands and for 10^v in the third.
  enum class RESISTOR_BAND_COLOR {
    BLACK = 0, BROWN = 1, RED = 2, ORANGE = 3, YELLOW = 4, GREEN = 5,
    BLUE = 6, PURPLE = 7, GREY = 8, WHITE = 9, GOLD = -1, SILVER = -2,
  };
  static constexpr int MAX_INPUT_LENGTH = 11;

  engine::Event<const BandMaterials&> OnValueInput;
  engine::Ref<engine::InputField> inputField_resistance;
  std::vector<engine::Ref<engine::Image>> img_bands;
  // Twelve slots in the order of the band table: BLACK … WHITE, then GOLD and SILVER.
  std::vector<std::shared_ptr<engine::Material>> materials;
  std::map<RESISTOR_BAND_COLOR, std::pair<engine::Color, std::shared_ptr<engine::Material>>> bandColors;
  engine::Ref<engine::Component> meshRenderer;  // kept for the template; nothing reads it

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

  // The submit handler: a text that is not all digits, or is empty, changes nothing and raises nothing.
  void OnSubmitResistance(const std::string& text);
  // The first two digits, then one "0" for each further digit, at most MAX_INPUT_LENGTH characters.
  static std::string ModifyInput(const std::string& text);
  static engine::Color DisplayColorOf(RESISTOR_BAND_COLOR band);

 private:
  void InitializeBandColors();
  void ShowBands(RESISTOR_BAND_COLOR first, RESISTOR_BAND_COLOR second, RESISTOR_BAND_COLOR third);
  std::shared_ptr<engine::Material> MaterialOf(RESISTOR_BAND_COLOR band) const;
};

// Whether the text is a non-empty run of the digits 0–9.
bool IsDigits(const std::string& text);

}  // namespace Circuit::UI
