// The RGB LED of a block circuit: a colour picture ("Option/Color") and a white light picture
// ("Option/Light") that share the colour's alpha. It acts only while its part is assembled.
#pragma once

#include "blocks/board/Module.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class RGBLED : public Module {
 public:
  // Gated: the colour picture takes (r, g, b, a), the light picture (1, 1, 1, a).
  void SetColor(float r, float g, float b, float a);
  // SetColor(1, 1, 1, 0), so an unassembled part keeps its colours.
  void OffModule() override;

  engine::Image* colorPicture() { return Bind() ? color_.Get() : nullptr; }
  engine::Image* lightPicture() { return Bind() ? light_.Get() : nullptr; }

  void Start() override { Bind(); }

 private:
  bool Bind();
  bool bound_ = false;
  engine::Ref<engine::Image> color_, light_;
};

}  // namespace KIVO
