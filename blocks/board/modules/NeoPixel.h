// The NeoPixel strip of a block circuit: per pixel a colour picture and a white light picture, and a
// black cover over the whole strip. The pixel count is the template's.
#pragma once

#include <vector>

#include "blocks/board/Module.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class NeoPixel : public Module, public engine::Serializable {
 public:
  std::vector<engine::Ref<engine::Image>> colors;
  std::vector<engine::Ref<engine::Image>> lights;
  engine::Ref<engine::Image> black;

  // Gated; an index outside the pixels does nothing.
  void SetColor(int index, float r, float g, float b, float a);
  // Every pixel's pictures to (1, 1, 1, 0), assembled or not.
  void SetOff();
  // The black cover at (0, 0, 0, 0.8) when on, (0, 0, 0, 0) when off.
  void Black(bool isOn);
  void OffModule() override { SetOff(); }

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
