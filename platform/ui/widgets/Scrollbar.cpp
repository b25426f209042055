/*
 * Stores a position and a handle size, both held to [0, 1] when set.
 */
#include "platform/ui/widgets/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Scrollbar::Set(float v, bool notify) {
  // std::clamp would pass NaN on, so it becomes 0 first.
  v = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
  if (v == value_) return;
  value_ = v;
  if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetSize(float v) { size_ = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f); }

void Scrollbar::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("value", value_);
  v.Field("size", size_);
  v.Field("onValueChanged", onValueChanged);
}

// Loaded fields bypass the setters, so their limits are applied here, with no event.
void Scrollbar::OnAfterDeserialize() {
  value_ = std::isnan(value_) ? 0 : std::clamp(value_, 0.0f, 1.0f);
  SetSize(size_);
}

}  // namespace engine
