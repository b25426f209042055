// One row of the lesson's wiring table: which wire (text and colour swatch) goes to which port. Rows are
// copies of the page's row template; the first and the last row round the table's outer corners.
#pragma once

#include <array>

#include "app/ui/kit/text/Typography.h"
#include "circuits/lesson/players/CircuitAssemble.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class WiringInfoRow : public engine::Behaviour, public engine::Serializable {
 public:
  // The grey of a text that is not white (89/255).
  static constexpr engine::Color TEXT_GREY{89.0f / 255, 89.0f / 255, 89.0f / 255, 1};
  using Radii = std::array<float, 4>;  // the rounded-rectangle corners in the kit's order

  engine::Ref<engine::RoundedImage> wiringInfo, portInfo, portBg;
  engine::Ref<engine::Image> img_wire, img_port;
  engine::Ref<Typography> wiringInfoText, portInfoText;

  // The texts as stored, white or grey as the row asks.
  void SetInfoText(const LearningCourse::Common::WiringInfo& info);
  void SetInfoColor(engine::Color wire, engine::Color port);
  // The wire cell takes wire; the port cell and its background take port.
  void SetRadius(const Radii& wire, const Radii& port);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
