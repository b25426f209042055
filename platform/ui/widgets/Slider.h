// A value between minValue and maxValue, set by code or by pressing and dragging along the slider's
// box. Values are clamped (and rounded with wholeNumbers); onValueChanged fires only on a change,
// and never for the …WithoutNotify form.
#pragma once

#include "platform/ui/events/Event.h"
#include "platform/ui/widgets/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDrag {
 public:
  enum class Direction { LEFT_TO_RIGHT = 0, RIGHT_TO_LEFT, BOTTOM_TO_TOP, TOP_TO_BOTTOM };

  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LEFT_TO_RIGHT;
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value
  Event<float> onValueChanged;

  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void Fields(FieldVisitor& v) override;
  void OnAfterDeserialize() override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateFromPointer(const PointerEventData& eventData);
  float value_ = 0;
};

}  // namespace engine
