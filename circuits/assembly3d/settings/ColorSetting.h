// A colour palette of the free 3D assembly page (the ten-colour and the six-colour one): each colour
// button raises OnValueInput with its material and display colour; GetColor tells the page which
// colour a wire's material shows. The material and colour lists are parallel, set in the template;
// where their lengths differ only the indices both have are used.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "circuits/assembly3d/parts/CircuitRegistration.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/device/render/Material.h"
#include "platform/templates/Fields.h"

namespace Circuit::Assembling {

class ColorSetting : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Event<const std::shared_ptr<engine::Material>&, engine::Color> OnValueInput;
  std::vector<std::shared_ptr<engine::Material>> materials;
  std::vector<engine::Color> colors;

  // Wires the click of every child's button but the last child's (the last is not a colour button).
  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

  void OnClickColor(const std::shared_ptr<engine::Material>& material, engine::Color color);
  // The colour of the first entry that is this material; a material not in the palette reads as the
  // first colour (white for a palette without colours).
  engine::Color GetColor(const engine::Material* material) const;
  // The material of the first colour equal to this one; none when no colour matches.
  std::shared_ptr<engine::Material> GetMaterial(engine::Color color) const;

 private:
  size_t UsableCount() const { return std::min(materials.size(), colors.size()); }
};

}  // namespace Circuit::Assembling
