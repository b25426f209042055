// The 8 × 8 dot matrix of a block circuit: every picture under "Option/Dot matrix grid" in hierarchy
// order is a dot; a '1' lights it in onColor, anything else gives offColor. Brightness changes onColor's
// alpha, seen from the next pattern on. It keeps its dots across Stop.
#pragma once

#include <string>
#include <vector>

#include "blocks/board/Module.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class DotMatrix : public Module, public engine::Serializable {
 public:
  static constexpr int MAX_BRIGHT_LEVEL = 8;

  engine::Color onColor = engine::Color::red;
  engine::Color offColor = engine::Color::gray;

  // Dot i takes onColor for a '1' at i; dots beyond the pattern keep their colours.
  void SetDotMatrix(const std::string& characters);
  // onColor's alpha = level ÷ 8.
  void SetDotMatrixBright(int level);

  const std::vector<engine::Ref<engine::Image>>& dots() {
    Bind();
    return dots_;
  }

  void Start() override { Bind(); }
  void Fields(engine::FieldVisitor& v) override;

 private:
  void Bind();
  bool bound_ = false;
  std::vector<engine::Ref<engine::Image>> dots_;
};

}  // namespace KIVO
