// A scroll position in [0, 1] with a handle of relative size in [0, 1]; a ScrollRect drives it
// and follows it.
#pragma once

#include "platform/ui/events/Event.h"
#include "platform/ui/widgets/Selectable.h"

namespace engine {

class Scrollbar : public Selectable {
 public:
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float v);
  void Fields(FieldVisitor& v) override;
  void OnAfterDeserialize() override;

 private:
  void Set(float v, bool notify);
  float value_ = 0, size_ = 0.2f;
};

}  // namespace engine
