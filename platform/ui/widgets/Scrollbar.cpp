#include "platform/ui/widgets/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Scrollbar::Set(float v, bool notify) {
  v = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
  if (v == value_) return;
  value_ = v;
  if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetSize(float v) { size_ = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f); }

}  // namespace engine
