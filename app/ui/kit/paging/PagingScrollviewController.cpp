/*
 * Moves a scroll view's content to whole pages. The buttons and the end of a drag choose an index,
 * kept in prevPageIndex_, and SetPage turns it into destPosition and starts the snap that
 * LateUpdate carries out over the following frames. In infinite mode OnScroll also carries items
 * from one end of the row to the other, so the index may run below 0 or past the last item. Start
 * measures the page width before the first SetPage, which depends on it.
 */
#include "app/ui/kit/paging/PagingScrollviewController.h"

#include <cmath>

#include "platform/core/loop/Time.h"
#include "platform/core/math/Mathf.h"
#include "platform/ui/events/EventData.h"

namespace KIVO {

engine::ScrollRect* PagingScrollviewController::CachedScrollRect() {
  // Looked up again on later calls for as long as nothing has been found.
  if (!cachedScrollRect) cachedScrollRect = engine::Ref<engine::ScrollRect>(GetComponent<engine::ScrollRect>());
  return cachedScrollRect.Get();
}

engine::RectTransform* PagingScrollviewController::Content() {
  engine::ScrollRect* scroll = CachedScrollRect();
  return scroll ? scroll->content.Get() : nullptr;
}

engine::GridLayoutGroup* PagingScrollviewController::CachedGridLayoutGroup() {
  if (!cachedGridLayoutGroup) {
    if (engine::RectTransform* content = Content())
      cachedGridLayoutGroup = engine::Ref<engine::GridLayoutGroup>(content->GetComponent<engine::GridLayoutGroup>());
  }
  return cachedGridLayoutGroup.Get();
}

int PagingScrollviewController::ItemCount() const {
  const engine::ScrollRect* scroll = GetComponent<engine::ScrollRect>();
  const engine::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  return content ? content->childCount() : 0;
}

void PagingScrollviewController::OnEnable() {
  DesignSystem::CustomButton* prev = prevButton.Get();
  DesignSystem::CustomButton* next = nextButton.Get();
  // The buttons work as a pair: if one is missing, neither is wired.
  if (!prev || !next) return;
  // The returned handle is kept so that OnDisable can remove this listener; otherwise each new
  // enabling would add another and one click would turn several pages.
  prevListener = prev->onClick.AddListener([this] {
    --prevPageIndex_;
    SetPage(prevPageIndex_);
  });
  nextListener = next->onClick.AddListener([this] {
    ++prevPageIndex_;
    SetPage(prevPageIndex_);
  });
}

void PagingScrollviewController::OnDisable() {
  if (DesignSystem::CustomButton* prev = prevButton.Get()) prev->onClick.RemoveListener(prevListener);
  if (DesignSystem::CustomButton* next = nextButton.Get()) next->onClick.RemoveListener(nextListener);
  prevListener = nextListener = 0;
  if (engine::ScrollRect* scroll = CachedScrollRect(); scroll && scrollListener) {
    scroll->onValueChanged.RemoveListener(scrollListener);
    scrollListener = 0;
  }
}

void PagingScrollviewController::Start() {
  if (PageControl* control = pageControl.Get()) {
    control->SetNumberOfPages(ItemCount());
    control->SetCurrentPage(0);
  }
  // Negative because the content moves left as the index grows: cells of 300 with spacing 20 give
  // -320, so page 2 lies at x -640.
  if (engine::GridLayoutGroup* grid = CachedGridLayoutGroup()) pageWidth_ = -(grid->cellSize.x + grid->spacing.x);
  // A single item cannot form a ring. Clearing the flag then brings back the index clamp and the
  // button states of the plain mode.
  if (infiniteScroll && ItemCount() > 1)
    InfiniteScrollInit();
  else
    infiniteScroll = false;
  SetPage(0);
}

void PagingScrollviewController::SetPage(int pageIndex) {
  engine::RectTransform* content = Content();
  // Page times width gives x; y is copied from the content, so a snap does not move it vertically.
  destPosition = {pageWidth_ * static_cast<float>(pageIndex), content ? content->anchoredPosition.y : 0};
  isAutoSnaping_ = true;
  // Restarts the full snap time, also when a snap to another page is still running.
  timerMicros = 0;
  OnPageChanged(PageChangedEventArgs{pageIndex});
  if (PageControl* control = pageControl.Get()) control->SetCurrentPage(pageIndex);
  // A ring has no first or last page, so the buttons are left alone in infinite mode.
  if (!infiniteScroll && prevButton && nextButton) UpdateSnapButtonUI(pageIndex);
}

void PagingScrollviewController::OnSnapButtonClick(bool next) {
  prevPageIndex_ += next ? 1 : -1;
  SetPage(prevPageIndex_);
}

void PagingScrollviewController::OnPageChanged(const PageChangedEventArgs& args) {
  if (PageChanged.listenerCount() > 0) PageChanged.Invoke(this, args);
}

void PagingScrollviewController::UpdateSnapButtonUI(int pageIndex) {
  // With 3 items, page 0 turns the previous button off and page 2 the next button.
  if (DesignSystem::CustomButton* prev = prevButton.Get()) prev->SetInteractable(pageIndex > 0);
  if (DesignSystem::CustomButton* next = nextButton.Get()) next->SetInteractable(pageIndex < ItemCount() - 1);
}

void PagingScrollviewController::LateUpdate() {
  if (!isAutoSnaping_) return;
  engine::RectTransform* content = Content();
  if (!content) return;
  // The scroll view's own inertia or elastic pull (after a flick past an end) would fight the snap
  // and move the content off its page after landing.
  if (engine::ScrollRect* scroll = CachedScrollRect()) scroll->StopMovement();
  const float dt = engine::Time::deltaTime();
  timerMicros += engine::Time::deltaTimeMicros();
  // Capped at 1, so a long frame cannot carry the content beyond its page.
  const float t = engine::Mathf::Clamp01(dt * scrollSpeed);
  // Covers a share of the remaining distance per frame, so with t below 1 it merely comes closer;
  // the timer below ends the snap by setting the exact position.
  content->anchoredPosition = engine::Vector2::Lerp(content->anchoredPosition, destPosition, t);
  // Counted in the clock's whole microseconds, so the landing frame does not depend on float sums.
  if (timerMicros >= std::llround(static_cast<double>(autoSnapTime) * 1e6)) {
    content->anchoredPosition = destPosition;
    isAutoSnaping_ = false;
  }
}

// Stops the snap, or LateUpdate would pull the content away from the finger.
void PagingScrollviewController::OnBeginDrag(engine::PointerEventData& /*eventData*/) { isAutoSnaping_ = false; }

void PagingScrollviewController::OnEndDrag(engine::PointerEventData& eventData) {
  engine::RectTransform* content = Content();
  // Without pages, or with pages of no width, there is no page to land on.
  if (!content || ItemCount() == 0 || pageWidth_ == 0) return;
  CachedScrollRect()->StopMovement();
  // The nearest page: x -700 with a width of -320 is about 2.19, so page 2.
  int pageIndex = engine::Mathf::RoundToInt(content->anchoredPosition.x / pageWidth_);
  const float dx = eventData.delta.x;
  // A short flick that rounds back to the page it left still turns one page if the last pointer
  // step was 4 or more: -6 goes to the next page, 6 to the previous one.
  if (pageIndex == prevPageIndex_ && std::fabs(dx) >= 4) {
    content->anchoredPosition.x += dx;
    pageIndex += dx <= 0 ? 1 : -1;
  }
  // In infinite mode the index is left free, and PageControl wraps it for its indicators.
  if (!infiniteScroll) pageIndex = engine::Mathf::Clamp(pageIndex, 0, ItemCount() - 1);
  prevPageIndex_ = pageIndex;
  SetPage(pageIndex);
}

void PagingScrollviewController::InfiniteScrollInit() {
  engine::ScrollRect* scroll = CachedScrollRect();
  engine::RectTransform* content = Content();
  if (!scroll || !content) return;
  scrollListener = scroll->onValueChanged.AddListener([this](engine::Vector2 position) { OnScroll(position); });
  // The content has to pass its own ends for the ring to go on.
  scroll->movementType = engine::ScrollRect::MovementType::UNRESTRICTED;
  // Keeps the items in their starting order, because OnScroll changes the sibling order while it
  // loops over them.
  items.clear();
  for (int i = 0; i < content->childCount(); ++i)
    items.emplace_back(dynamic_cast<engine::RectTransform*>(content->GetChild(i)));
}

void PagingScrollviewController::DisableGridComponents() {
  offsetX = -pageWidth_;
  // Half the length of the row, as a positive number: -320 * 4 * -0.5 = 640.
  disableMarginX = pageWidth_ * static_cast<float>(ItemCount()) * -0.5f;
  if (engine::GridLayoutGroup* grid = CachedGridLayoutGroup()) {
    // The first scroll can come before the first layout pass: lay the items out once, so they keep
    // the grid's places when it goes off.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Content());
    // An active grid would lay the items out again and undo the moves made in OnScroll.
    grid->SetEnabled(false);
  }
  hasDisabledGridComponents = true;
}

void PagingScrollviewController::OnScroll(engine::Vector2 /*position*/) {
  if (!hasDisabledGridComponents) DisableGridComponents();
  engine::RectTransform* content = Content();
  if (!content) return;
  const int count = ItemCount();
  // The length of the whole row, 320 * 4 = 1280, which is how far an item jumps to reach the other
  // end.
  const float ring = offsetX * static_cast<float>(count);
  for (int i = 0; i < count && i < static_cast<int>(items.size()); ++i) {
    engine::RectTransform* item = items[static_cast<size_t>(i)].Get();
    if (!item) continue;
    // Measured from this object and not from the content, so the value changes as the content
    // scrolls.
    const float x = transform()->InverseTransformPoint(item->position()).x;
    if (x > disableMarginX + treshold) {
      item->anchoredPosition.x -= ring;
      content->GetChild(count - 1)->SetAsFirstSibling();
    } else if (x < -disableMarginX) {
      // With the numbers above, an item at -650 is past -640 and moves to 630, at the right end.
      item->anchoredPosition.x += ring;
      content->GetChild(0)->SetAsLastSibling();
    }
  }
}

void PagingScrollviewController::Fields(engine::FieldVisitor& v) {
  v.Field("scrollSpeed", scrollSpeed);
  v.Field("autoSnapTime", autoSnapTime);
  v.Field("infiniteScroll", infiniteScroll);
  v.Field("prevButton", prevButton);
  v.Field("nextButton", nextButton);
  v.Field("pageControl", pageControl);
  v.Field("treshold", treshold);
}

}  // namespace KIVO
