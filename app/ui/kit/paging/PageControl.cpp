/*
 * Keeps a list of indicator toggles as long as the page count, copying a hidden template to grow
 * and destroying from the end to shrink. SetNumberOfPages has to fill the list first, because
 * SetCurrentPage does nothing while it is empty.
 */
#include "app/ui/kit/paging/PageControl.h"

#include "platform/core/objects/Object.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {

void PageControl::Awake() {
  if (engine::Toggle* base = indicatorBase.Get()) base->gameObject()->SetActive(false);
}

void PageControl::SetNumberOfPages(int n) {
  engine::Toggle* base = indicatorBase.Get();
  const int count = static_cast<int>(indicators.size());
  if (count < n && base) {
    for (int i = count; i < n; ++i) {
      engine::GameObject* copy = engine::Instantiate(base->gameObject(), base->transform()->parent());
      // The template was hidden in Awake, so its copy has to be switched on.
      copy->SetActive(true);
      copy->transform()->SetLocalScale(base->transform()->localScale());
      engine::Toggle* toggle = copy->GetComponent<engine::Toggle>();
      toggle->SetIsOn(false);
      indicators.emplace_back(toggle);
    }
  } else if (count > n) {
    // Going from the end keeps the lower indices valid during the erasing.
    for (int i = count - 1; i >= (n < 0 ? 0 : n); --i) {
      if (engine::Toggle* toggle = indicators[static_cast<size_t>(i)].Get()) engine::Object::Destroy(toggle->gameObject());
      indicators.erase(indicators.begin() + i);
    }
  }
}

void PageControl::SetCurrentPage(int index) {
  const int count = static_cast<int>(indicators.size());
  if (count == 0) return;
  // With 5 indicators, -1 gives -1 + 5 = 4 and 7 gives 2.
  const int ringIndex = ((index % count) + count) % count;
  if (engine::Toggle* toggle = indicators[static_cast<size_t>(ringIndex)].Get()) toggle->SetIsOn(true);
}

}  // namespace KIVO
