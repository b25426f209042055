/*
 * Holds the list of placed blocks and answers questions about it. The page works on the object
 * tree itself, while the controller forwards calls to it, handles its background clicks and
 * scrolling, and reports the block count to the game. SetFrame has to come before the controller's
 * Initialize, which otherwise returns without connecting anything. With no page, the controller's
 * queries return empty, zero, null or false.
 */
#include "games/tintabel/editor/BlockPalette.h"

#include <cmath>
#include <utility>

#include "games/tintabel/Controller_TintabelGame.h"
#include "games/tintabel/NewColorBlock.h"
#include "games/tintabel/NewConditionBlock.h"
#include "games/tintabel/NewLoopBlock.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

void SubPage_BlockPalette::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("content", content);
  v.Field("button_background", button_background);
  v.Field("scrollRect_blockContainer", scrollRect_blockContainer);
}

// The listeners read the page's actions when an event arrives, so the controller can set them
// before or after this. Call it once: each call adds further listeners.
void SubPage_BlockPalette::Initialize() {
  engine::Ref<SubPage_BlockPalette> self(this);
  if (DesignSystem::CustomButton* background = button_background.Get()) {
    background->onClick.AddListener([self] {
      if (self && self->OnClickBackground) self->OnClickBackground();
    });
  }
  if (engine::ScrollRect* scroll = scrollRect_blockContainer.Get())
    scroll->onValueChanged.AddListener([self](engine::Vector2 position) {
      if (self && self->OnScrollBlocks) self->OnScrollBlocks(position);
    });
  blockUsingCount = 0;
}

// Returns the top level only, in list order. Blocks inside a container's body are left out, and
// children that are not blocks are skipped.
std::vector<NewBlock*> SubPage_BlockPalette::GetAllBlocks() const {
  std::vector<NewBlock*> blocks;
  engine::Transform* list = content.Get();
  if (!list) return blocks;
  for (int i = 0; i < list->childCount(); ++i)
    if (NewBlock* block = list->GetChild(i)->gameObject()->GetComponent<NewBlock>()) blocks.push_back(block);
  return blocks;
}

// Spares the first two children, which PlaceIndicator also leaves in place. With five children it
// destroys 4, 3 and 2; going backward keeps the remaining indices valid whenever the removal takes
// effect.
void SubPage_BlockPalette::DeleteAllBlocks() {
  engine::Transform* list = content.Get();
  if (!list) return;
  for (int i = list->childCount() - 1; i >= 2; --i) engine::Object::Destroy(list->GetChild(i)->gameObject());
}

void SubPage_BlockPalette::UpdateLayout() {
  engine::Transform* list = content.Get();
  if (!list) return;
  // Innermost first, so that nested bodies have their sizes before the lists around them.
  std::vector<engine::VerticalLayoutGroup*> groups = list->gameObject()->GetComponentsInChildren<engine::VerticalLayoutGroup>();
  // The search returns a parent ahead of its children, so the reverse order reaches the inner
  // groups first.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it)
    if (auto* rect = dynamic_cast<engine::RectTransform*>((*it)->transform())) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void SubPage_BlockPalette::SetActiveBackgroundButton(bool isActive) {
  if (DesignSystem::CustomButton* background = button_background.Get()) background->gameObject()->SetActive(isActive);
}

// Searches all depths, so pads of loops nested in other blocks close too.
void SubPage_BlockPalette::SetNumberPadToggleFalse() {
  engine::Transform* list = content.Get();
  if (!list) return;
  for (NewLoopBlock* loop : list->gameObject()->GetComponentsInChildren<NewLoopBlock>()) loop->SetNumberPadToggleFalse();
}

// Counts nested blocks as well, unlike GetAllBlocks: a loop holding two colour blocks counts as 3
// here but is one entry there. Inactive or disabled blocks are not counted.
int SubPage_BlockPalette::GetUsingBlockCount() {
  int count = 0;
  for (NewBlock* block : gameObject()->GetComponentsInChildren<NewBlock>())
    if (block->isActiveAndEnabled()) ++count;
  blockUsingCount = count;
  return count;
}

// Switches pointer input for the drop zone behind the list and for the blocks in it. Only the
// first toggle found in each block is switched, and nested blocks are reached through their own
// entries.
void SubPage_BlockPalette::SetBlockContainerRaycastTarget(bool isOn) {
  engine::Transform* list = content.Get();
  if (!list) return;
  if (engine::Transform* zone = list->parent())
    if (auto* background = zone->gameObject()->GetComponent<engine::Image>()) background->raycastTarget = isOn;
  for (NewBlock* block : list->gameObject()->GetComponentsInChildren<NewBlock>()) {
    for (engine::Image* image : block->gameObject()->GetComponentsInChildren<engine::Image>()) image->raycastTarget = isOn;
    if (auto* toggle = block->gameObject()->GetComponentInChildren<engine::Toggle>()) toggle->SetInteractable(isOn);
  }
}

// Looks for the block kind that the chapter teaches, at any depth. A chapter without a required
// kind passes, but a missing list fails before the chapter is looked at.
bool SubPage_BlockPalette::CheckSpecificBlockIsUsed(const std::string& chapter) const {
  engine::Transform* list = content.Get();
  if (!list) return false;
  engine::GameObject* root = list->gameObject();
  if (chapter == "sequence") return root->GetComponentInChildren<NewColorBlock>() != nullptr;
  if (chapter == "iteration") return root->GetComponentInChildren<NewLoopBlock>() != nullptr;
  if (chapter == "condition") return root->GetComponentInChildren<NewConditionBlock>() != nullptr;
  return true;
}

// Repeats until no pad of that name is left directly under the page. Each pad is detached before
// it is destroyed: if the destruction takes effect later, Find would keep returning the same pad
// and the loop would not end.
void SubPage_BlockPalette::DestroyNumberPadObject() {
  for (engine::Transform* pad = transform()->Find(NewLoopBlock::NUMBER_PAD_NAME); pad; pad = transform()->Find(NewLoopBlock::NUMBER_PAD_NAME)) {
    pad->SetParent(nullptr, true);
    engine::Object::Destroy(pad->gameObject());
  }
}

// A frame of another type leaves the reference empty, and the methods below then do nothing or
// return their defaults.
void Controller_BlockPalette::SetFrame(Frame* frame) {
  subPage_ = engine::Ref<SubPage_BlockPalette>(dynamic_cast<SubPage_BlockPalette*>(frame));
}

void Controller_BlockPalette::Initialize() {
  SubPage_BlockPalette* page = subPage_.Get();
  if (!page) return;
  engine::Ref<Controller_BlockPalette> self(this);
  page->OnClickBackground = [self] {
    if (self) self->OnClickBackground();
  };
  page->OnScrollBlocks = [self](engine::Vector2 position) {
    if (self) self->OnScrollBlocks(position);
  };
}

std::vector<NewBlock*> Controller_BlockPalette::GetAllBlocks() const {
  SubPage_BlockPalette* page = subPage_.Get();
  return page ? page->GetAllBlocks() : std::vector<NewBlock*>{};
}

// The count is delayed so that it runs once the destroyed blocks are gone and does not include
// them.
void Controller_BlockPalette::DeletaAllBlocks() {
  SubPage_BlockPalette* page = subPage_.Get();
  if (!page) return;
  page->DeleteAllBlocks();
  StartCoroutine(CountAfterDelete());
}

engine::Routine Controller_BlockPalette::CountAfterDelete() {
  co_yield engine::WaitForSeconds(SubPage_BlockPalette::DELETE_ALL_COUNT_DELAY);
  UpdateBlockUsingCount();
}

void Controller_BlockPalette::UpdateLayout() {
  if (SubPage_BlockPalette* page = subPage_.Get()) page->UpdateLayout();
}

void Controller_BlockPalette::OnClickBackground() {
  if (SubPage_BlockPalette* page = subPage_.Get()) page->SetNumberPadToggleFalse();
}

// Closes the number pads only while the list is moving vertically; a position change with no
// vertical velocity leaves them open.
void Controller_BlockPalette::OnScrollBlocks(engine::Vector2) {
  SubPage_BlockPalette* page = subPage_.Get();
  if (!page) return;
  engine::ScrollRect* scroll = page->scrollRect_blockContainer.Get();
  if (scroll && scroll->velocity.y != 0) page->SetNumberPadToggleFalse();
}

void Controller_BlockPalette::SetActiveBackgroundButton(bool isActive) {
  if (SubPage_BlockPalette* page = subPage_.Get()) page->SetActiveBackgroundButton(isActive);
}

engine::Transform* Controller_BlockPalette::GetContentTransform() const {
  SubPage_BlockPalette* page = subPage_.Get();
  return page ? page->GetContentTransform() : nullptr;
}

void Controller_BlockPalette::SetRaycastTarget(bool isOn) {
  if (SubPage_BlockPalette* page = subPage_.Get()) page->SetBlockContainerRaycastTarget(isOn);
}

// The page's stored count is refreshed even when no game is found among the parents to receive it.
void Controller_BlockPalette::UpdateBlockUsingCount() {
  const int count = GetUsingBlockCount();
  if (auto* game = GetComponentInParent<Controller_TintabelGame>(true)) game->UpdateUsingBlockCount(count);
}

int Controller_BlockPalette::GetUsingBlockCount() {
  SubPage_BlockPalette* page = subPage_.Get();
  return page ? page->GetUsingBlockCount() : 0;
}

// Without a page the answer is false for every chapter, including those the page itself would
// pass.
bool Controller_BlockPalette::CheckUsingCorrectBlock(const std::string& chapter) const {
  SubPage_BlockPalette* page = subPage_.Get();
  return page && page->CheckSpecificBlockIsUsed(chapter);
}

}  // namespace KIVO
