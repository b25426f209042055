/*
 * Starts opening the level page without waiting for it, then sets the drag threshold straight
 * away.
 */
#include "games/tintabel/level/PaintGameInitializer.h"

#include "app/framework/UIManager.h"

namespace KIVO {

void PaintGameInitializer::Awake() {
  UIManager::Instance()->OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_TINTABEL_LEVEL, {}).Forget();
  UIManager::Instance()->SetDragThreshold();
}

}  // namespace KIVO
