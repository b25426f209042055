// DotMatrix: the dots and their colours.
#include "blocks/board/modules/DotMatrix.h"

#include <algorithm>

#include "app/util/GameObjectExtension.h"
#include "blocks/board/modules/ViewText.h"

namespace KIVO {

void DotMatrix::Bind() {
  if (bound_) return;
  // Set before the lookup, so a missing grid is not searched for again; dots_ then stays empty and
  // patterns change nothing.
  bound_ = true;
  engine::GameObject* grid = nullptr;
  GameObjectExtension::LinkGameObject(transform(), "Option/Dot matrix grid", grid);
  if (!grid) return;
  // Hidden dots are included to keep the numbering, while the grid's own picture is left out, as
  // it would shift every dot by one.
  for (engine::Image* dot : grid->GetComponentsInChildren<engine::Image>(true))
    if (dot->gameObject() != grid) dots_.emplace_back(dot);
}

void DotMatrix::SetDotMatrix(const std::string& characters) {
  Bind();
  const size_t count = std::min(characters.size(), dots_.size());
  std::string lit;
  for (size_t i = 0; i < count; ++i) {
    const bool on = characters[i] == '1';
    if (engine::Image* dot = dots_[i].Get()) dot->color = on ? onColor : offColor;
    lit += on ? '1' : '0';
  }
  if (count > 0) ReportChange("dots " + lit + " on " + ViewText::Of(onColor));
}

void DotMatrix::SetDotMatrixBright(int level) {
  // The casts avoid integer division: level 4 gives 0.5, not 0. The level is not clamped.
  onColor.a = static_cast<float>(level) / static_cast<float>(MAX_BRIGHT_LEVEL);
}

void DotMatrix::Fields(engine::FieldVisitor& v) {
  v.Field("onColor", onColor);
  v.Field("offColor", offColor);
}

}  // namespace KIVO
