/*
 * Measures the map's rectangles for the controllers that place and pace the robot, fits the
 * trigger box to the playground, and turns a tagged object's exit into a delayed MapOut call. The
 * measurements read live rectangles, and a null rectangle counts as width 0.
 */
#include "competition/map/FC1Map.h"

#include "competition/map/VoltiadTaskBase.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"

namespace Voltiad {
namespace {

float WidthOf(const engine::RectTransform* rect) { return rect ? rect->rect().width : 0; }

}  // namespace

float FC1Map::OwnWidth() const {
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  return WidthOf(rect);
}

void FC1Map::FitColliderToPlayground() {
  engine::BoxCollider2D* box = collider2D.Get();
  engine::RectTransform* playground = tr_playground.Get();
  if (box && playground) {
    box->size = {playground->rect().width, playground->rect().height};
    // With a playground 1000 wide in a map 1200 wide the offset is (1000 - 1200) * 0.5 = -100, so
    // the box moves left by 100.
    box->offset = engine::Vector2{1, 0} * ((playground->rect().width - OwnWidth()) * 0.5f);
  } else {
    engine::Log::Error("The map has no playground trigger to fit");
  }
  if (KIVO::SafeArea* area = safeArea.Get()) area->SetScreenSafeArea();
}

float FC1Map::GetMapSize() const { return OwnWidth() - (WidthOf(tr_map.Get()) + PADDING_WIDTH); }

engine::Vector2 FC1Map::GetGridRectSize() const {
  if (tr_spawnGrid.empty() || !tr_spawnGrid.front()) return {0, 0};
  engine::Rect rect = tr_spawnGrid.front()->rect();
  return {rect.width, rect.height};
}

float FC1Map::GetPlaygroundRectWidth() const {
  float own = OwnWidth();
  // Guards the division; the 0 ends up as a zero robot velocity. Otherwise a 1920 pixel screen, a
  // map 1200 wide and a playground 1000 wide give 1600.
  if (own <= 0) return 0;
  return static_cast<float>(engine::Screen::width()) / own * WidthOf(tr_playground.Get());
}

void FC1Map::OnTriggerExit2D(engine::Collider2D* other) {
  if (other && other->gameObject()->CompareTag(Common::VoltiadTaskBase::TARGET_TAG)) StartCoroutine(InvokeMapOut());
}

engine::Routine FC1Map::InvokeMapOut() {
  co_yield engine::WaitForSeconds(MAP_OUT_SECONDS);
  // Tested after the wait, so a handler set or cleared meanwhile counts.
  if (MapOut) MapOut();
}

void FC1Map::Fields(engine::FieldVisitor& v) {
  v.Field("startingPoint", startingPoint);
  v.Field("tr_spawnGrid", tr_spawnGrid);
  v.Field("tr_playground", tr_playground);
  v.Field("tr_map", tr_map);
  v.Field("collider2D", collider2D);
  v.Field("safeArea", safeArea);
}

}  // namespace Voltiad
