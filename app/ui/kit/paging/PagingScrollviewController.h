// Turns a horizontal scroll view whose content a grid lays out into a carousel of pages: a drag ends
// on a whole page (a quick flick goes one page further), optional previous and next buttons step
// page by page, an optional PageControl shows the page, and ring mode joins the pages into a loop.
// The snap animation runs in LateUpdate and lands exactly on its page after autoSnapTime.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/paging/PageControl.h"
#include "app/ui/kit/paging/ViewController.h"
#include "platform/core/math/Vector.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/events/Event.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace KIVO {

class PagingScrollviewController : public ViewController, public engine::IBeginDrag, public engine::IEndDrag {
 public:
  struct PageChangedEventArgs {
    int pageIndex = 0;
  };

  float scrollSpeed = 15;
  float autoSnapTime = 0.3f;
  bool infiniteScroll = false;
  engine::Ref<DesignSystem::CustomButton> prevButton, nextButton;  // used only when both are set
  engine::Ref<PageControl> pageControl;
  float treshold = 100;  // extra room on the right before an item wraps in ring mode

  // Raised by every SetPage, also when the page stays the same.
  engine::Event<PagingScrollviewController*, const PageChangedEventArgs&> PageChanged;

  int ItemCount() const;
  int prevPageIndex() const { return prevPageIndex_; }
  float pageWidth() const { return pageWidth_; }
  bool isAutoSnaping() const { return isAutoSnaping_; }

  void SetPage(int pageIndex);
  void OnSnapButtonClick(bool next);
  virtual void OnPageChanged(const PageChangedEventArgs& args);
  void UpdateSnapButtonUI(int pageIndex);
  void InfiniteScrollInit();
  void DisableGridComponents();
  void OnScroll(engine::Vector2 position);

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::ScrollRect* CachedScrollRect();
  engine::GridLayoutGroup* CachedGridLayoutGroup();
  engine::RectTransform* Content();

  engine::Ref<engine::ScrollRect> cachedScrollRect;
  engine::Ref<engine::GridLayoutGroup> cachedGridLayoutGroup;
  float pageWidth_ = 0;
  int prevPageIndex_ = 0;
  bool isAutoSnaping_ = false;
  int64_t timerMicros = 0;  // the snap's time so far
  engine::Vector2 destPosition;
  std::vector<engine::Ref<engine::RectTransform>> items;
  float offsetX = 0, disableMarginX = 0;
  bool hasDisabledGridComponents = false;
  // The listeners this controller added, removed by id when it is disabled.
  engine::ListenerId prevListener = 0, nextListener = 0, scrollListener = 0;
};

}  // namespace KIVO
