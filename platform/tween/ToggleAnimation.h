// A window that slides (and may scale) between a closed and an open pose: each Play opens a closed
// window or closes an open one, and the end of each animation raises onOpened or onClosed. Pad
// windows, spotlights and selectors use it where the screen only ever toggles them.
#pragma once

#include "platform/core/events/Event.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace engine {

class ToggleAnimation : public Behaviour, public Serializable {
 public:
  // What moves; this object's box when none is set.
  Ref<RectTransform> target;
  Vector2 closedPosition;
  Vector2 openedPosition;
  Vector3 closedScale = Vector3::one;
  Vector3 openedScale = Vector3::one;
  float duration = 0.3f;
  Ease ease = Ease::OUT_QUAD;
  // The pose the window starts in.
  bool startOpened = false;

  Event<> onOpened;
  Event<> onClosed;

  // Opens a window that is closed (or closing), closes one that is open (or opening). A call made
  // during an animation turns it round from where the window is.
  void Play();
  void Open();
  void Close();
  // Whether the window is open or on its way to open.
  bool IsOpen() const { return isOpen_; }
  bool IsAnimating() const { return running_.IsActive(); }

  void Awake() override;
  void Fields(FieldVisitor& v) override;

 private:
  void AnimateTo(bool open);
  RectTransform* Box() const;

  bool isOpen_ = false;
  Tween running_;
};

}  // namespace engine
