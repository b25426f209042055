// The competition map template's root: the 35 cell anchors (column by column), the start point, the
// playground with its box trigger and the map picture. A robot ("Target") that leaves the playground
// raises MapOut 2000 ms of game time later, once per exit, whether or not it came back.
#pragma once

#include <functional>
#include <vector>

#include "app/ui/kit/layout/SafeArea.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Routine.h"
#include "platform/world/physics2d/Collider2D.h"

namespace Voltiad {

class FC1Map : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float PADDING_WIDTH = 36;
  static constexpr float MAP_OUT_SECONDS = 2.0f;

  std::function<void()> MapOut;
  engine::Ref<engine::Transform> startingPoint;
  std::vector<engine::Ref<engine::RectTransform>> tr_spawnGrid;
  engine::Ref<engine::RectTransform> tr_playground;
  engine::Ref<engine::RectTransform> tr_map;
  engine::Ref<engine::BoxCollider2D> collider2D;
  engine::Ref<KIVO::SafeArea> safeArea;

  engine::Transform* StartingPoint() const { return startingPoint.Get(); }
  const std::vector<engine::Ref<engine::RectTransform>>& tr_SpawnGrid() const { return tr_spawnGrid; }
  engine::RectTransform* tr_Playground() const { return tr_playground.Get(); }

  // The trigger takes the playground's size, offset by half the difference of the playground's and
  // the map's widths; then the safe area is fitted to the screen.
  void FitColliderToPlayground();
  // The map's width left beside the map picture and its padding.
  float GetMapSize() const;
  // The size of the first cell anchor (zero without one).
  engine::Vector2 GetGridRectSize() const;
  // The playground's width in screen pixels.
  float GetPlaygroundRectWidth() const;

  void OnTriggerExit2D(engine::Collider2D* other) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  float OwnWidth() const;
  engine::Routine InvokeMapOut();
};

}  // namespace Voltiad
