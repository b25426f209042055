/*
 * Fills the cached box on the first call, or again while it is still empty, and returns it.
 */
#include "app/ui/kit/paging/ViewController.h"

namespace KIVO {

engine::RectTransform* ViewController::CachedRectTransform() {
  if (!cachedRectTransform)
    cachedRectTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
  return cachedRectTransform.Get();
}

}  // namespace KIVO
