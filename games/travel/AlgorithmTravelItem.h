// An item of the algorithm travel world: it floats 0.5 up and down (0.5 s each way) and spins once a
// second about the vertical axis for as long as it exists. Shown again from the pool, its float
// starts afresh from where it now stands; hidden, it pauses and goes back to its local origin.
#pragma once

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/templates/Fields.h"
#include "platform/tween/Tween.h"

namespace KIVO {

class AlgorithmTravelItem : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float FLOAT_HEIGHT = 0.5f;
  static constexpr float FLOAT_SECONDS = 0.5f;

  engine::Tween _floatingTweener;
  engine::Tween _rotatingTweener;

  void Fields(engine::FieldVisitor&) override {}
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace KIVO
