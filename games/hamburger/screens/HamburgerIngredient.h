// A burger piece of the hamburger game: its moving child "Animator" marked by one of the seven
// animators, and the three placements of the piece in its slot (exploded, dropping in, assembled).
#pragma once

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/tween/Tween.h"

namespace KIVO {

class HamburgerAnimator : public engine::Behaviour, public engine::Serializable {
 public:
  virtual void PlayReadyAnimation() {}
  virtual void PlayAssembleAnimation() = 0;
  void Fields(engine::FieldVisitor&) override {}
};

#define KIVO_HAMBURGER_ANIMATOR(Name)                 \
  class Name : public HamburgerAnimator {             \
   public:                                            \
    void PlayAssembleAnimation() override {}          \
  };

KIVO_HAMBURGER_ANIMATOR(BreadBottomAnimator);
KIVO_HAMBURGER_ANIMATOR(BreadTopAnimator);
KIVO_HAMBURGER_ANIMATOR(CheeseAnimator);
KIVO_HAMBURGER_ANIMATOR(LettuceAnimator);
KIVO_HAMBURGER_ANIMATOR(OnionAnimator);
KIVO_HAMBURGER_ANIMATOR(PattyAnimator);
KIVO_HAMBURGER_ANIMATOR(TomatoAnimator);

#undef KIVO_HAMBURGER_ANIMATOR

class HamburgerIngredient : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float STEP = 50;
  static constexpr float TILT_DEGREES = 3;
  static constexpr float SECONDS = 0.5f;

  engine::Ref<HamburgerAnimator> animator;

  void Awake() override;
  void Fields(engine::FieldVisitor&) override {}

  // Raised 50 k (k: the piece's place among its siblings) and, past the first, turned -3° on odd places
  // and +3° on even ones.
  void ReadyAssemble();
  // Placed 50 higher, half transparent, then dropping 50 and fading in over 0.5 s.
  void ReadyAssembleWithAnim();
  // Straight and at the slot's origin over 0.5 s with an elastic ease.
  engine::Sequence PlayAssembleAnimation();

 private:
  engine::Transform* Moving() const;
  void Place(float raise);
};

}  // namespace KIVO
