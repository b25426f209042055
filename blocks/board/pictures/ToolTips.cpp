// Tool tips: the container's create, show and hide, and the swipe to dismiss.
#include "blocks/board/pictures/ToolTips.h"

#include <algorithm>
#include <cmath>

#include "app/common/Constants.h"
#include "app/resources/ResourceManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/canvas/RectTransformUtility.h"
#include "platform/ui/events/EventData.h"

namespace KIVO {

// Runs the tool tips of the circuit parts, from loading their template to sliding them away. A
// tool tip turns taps and swipes into events, and lends vertical drags to the scroll list around
// it. The container listens to those events, keeps one tool tip per part name and tracks which are
// open. Requests that come before the template has loaded wait in a queue and are served once it
// arrives.
const engine::Color InGameToolTip::TOOLTIP_ORIGIN_COLOR = engine::Color::FromBytes(223, 228, 255, 180);
const engine::Color InGameToolTip::TOOLTIP_SELECTED_COLOR = engine::Color::FromBytes(223, 228, 255, 90);

// ---- InGameToolTip ----

void InGameToolTip::Awake() {
  button = GetComponent<DesignSystem::CustomButton>();
  image = GetComponent<engine::Image>();
  BindText();
  GameObjectExtension::LinkComponent(transform(), "Button_Close", button_close);
  engine::Transform* parent = transform()->parent();
  // The list is looked for two levels up; without one, scrollRect stays empty and the drag code
  // skips the list.
  if (engine::Transform* above = parent ? parent->parent() : nullptr)
    scrollRect = above->GetComponent<engine::ScrollRect>();
  engine::Ref<InGameToolTip> self(this);
  if (DesignSystem::CustomButton* tap = button.Get())
    tap->onClick.AddListener([self] {
      if (InGameToolTip* tip = self.Get()) tip->OnClickTooltip.Invoke();
    });
  if (DesignSystem::CustomButton* close = button_close.Get())
    close->onClick.AddListener([self] {
      if (InGameToolTip* tip = self.Get()) tip->OnCloseTooltip.Invoke();
    });
}

void InGameToolTip::BindText() {
  // Looks the label up just while it is unset, so the text methods can call this first and work
  // even if Awake has not run yet.
  if (!text_explain) GameObjectExtension::LinkComponent(transform(), "Text_Explain", text_explain);
}

void InGameToolTip::SetExplainText(const std::string& text) {
  BindText();
  if (Typography* label = text_explain.Get()) label->text = text;
}

float InGameToolTip::GetPrefferedHeight() {
  BindText();
  Typography* label = text_explain.Get();
  return label ? label->preferredHeight() : 0;
}

engine::Vector2 InGameToolTip::PointerInParent(const engine::PointerEventData& eventData) const {
  auto* parent = dynamic_cast<engine::RectTransform*>(transform()->parent());
  // The screen position is the starting value, so it is what comes back when the parent is not a
  // RectTransform.
  engine::Vector2 local = eventData.position;
  if (parent)
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, eventData.position,
                                                                     eventData.pressEventCamera.Get(), local);
  return local;
}

void InGameToolTip::SetScrollVertical(bool on) {
  if (engine::ScrollRect* list = scrollRect.Get()) list->vertical = on;
}

void InGameToolTip::OnBeginDrag(engine::PointerEventData& eventData) {
  startPosition_ = transform()->localPosition();
  startTouch_ = PointerInParent(eventData);
  // Keeps the grabbed point under the pointer: a tool tip at x 60 touched at 100 gives -40, and a
  // pointer moved to 70 then puts it at 30.
  offsetX_ = startPosition_.x - startTouch_.x;
  direction_ = Direction::NONE;
  scrollDragging_ = false;
  // The list may not scroll until the drag has shown which way it goes; OnEndDrag turns scrolling
  // on again.
  SetScrollVertical(false);
}

void InGameToolTip::OnDrag(engine::PointerEventData& eventData) {
  const engine::Vector2 touch = PointerInParent(eventData);
  // The direction is fixed once per drag, by the first move of more than 10 on an axis. Both axes
  // are tested and the vertical test comes last, so a first move of 12 across and 15 down counts
  // as VERTICAL.
  if (direction_ == Direction::NONE) {
    if (std::fabs(touch.x - startTouch_.x) > TOOLTIP_DIRECTION_FIXED_DISTANCE) {
      direction_ = Direction::HORIZONTAL;
      if (image) image->color = TOOLTIP_SELECTED_COLOR;
    }
    if (std::fabs(touch.y - startTouch_.y) > TOOLTIP_DIRECTION_FIXED_DISTANCE) {
      SetScrollVertical(true);
      direction_ = Direction::VERTICAL;
    }
  }
  engine::ScrollRect* list = scrollRect.Get();
  if (direction_ == Direction::VERTICAL && list) {
    // The learner scrolls the list through the tool tip.
    if (!scrollDragging_) {
      // The list did not see the start of this drag, so it gets OnBeginDrag once before its first
      // OnDrag.
      scrollDragging_ = true;
      list->OnBeginDrag(eventData);
    }
    list->OnDrag(eventData);
    return;
  }
  // A swipe moves the tool tip in x alone; y and z stay as they were when the drag began.
  if (direction_ == Direction::HORIZONTAL && !(list && list->vertical))
    transform()->SetLocalPosition({touch.x + offsetX_, startPosition_.y, startPosition_.z});
}

void InGameToolTip::OnEndDrag(engine::PointerEventData& eventData) {
  if (direction_ == Direction::HORIZONTAL) {
    // With a start at x 60, ending below 20 dismisses the tool tip; ending at exactly 20 or
    // further right puts it back.
    if (transform()->localPosition().x < startPosition_.x - TOOLTIP_DELETE_DISTANCE) {
      OnCloseTooltip.Invoke();
    } else {
      transform()->SetLocalPosition(startPosition_);
      if (image) image->color = TOOLTIP_ORIGIN_COLOR;
    }
  }
  // Closes the drag that OnDrag opened on the list, so the list's begin and end calls stay paired.
  if (scrollDragging_)
    if (engine::ScrollRect* list = scrollRect.Get()) list->OnEndDrag(eventData);
  scrollDragging_ = false;
  // A drag that never fixed a direction gives the list its vertical scrolling back too.
  direction_ = Direction::NONE;
  SetScrollVertical(true);
}

// ---- ToolTipContainer ----

void ToolTipContainer::Awake() { LoadTemplate().Forget(); }

engine::Task<> ToolTipContainer::LoadTemplate() {
  engine::Ref<ToolTipContainer> self(this);
  engine::Task<std::shared_ptr<engine::Template>> load =
      ResourceManager::Instance()->LoadAssetAsync<engine::Template>(std::string(Path::CURRICULUM_TOOLTIP));
  std::shared_ptr<engine::Template> loaded = co_await load;
  // The container may have been destroyed while the load was under way.
  if (!self) co_return;
  if (!loaded) {
    engine::Log::Error("ToolTipContainer: the tool-tip template did not load");
    co_return;
  }
  self->template_ = loaded;
  // The queue is emptied before the loop, so a part is no longer counted as waiting once Create
  // handles it, and the loop walks a vector of its own.
  std::vector<Pending> waiting = std::move(self->pending_);
  self->pending_.clear();
  for (Pending& request : waiting) self->Create(request.partName, std::move(request.callback));
}

// Also true for a part whose request is still waiting for the template.
bool ToolTipContainer::IsToolTipCreated(const std::string& partName) const {
  if (toolTips_.count(partName)) return true;
  return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.partName == partName; });
}

// Null both for a part that was never created and for one whose tool tip has since been destroyed.
InGameToolTip* ToolTipContainer::ToolTipOf(const std::string& partName) const {
  auto found = toolTips_.find(partName);
  return found == toolTips_.end() ? nullptr : found->second.Get();
}

// Takes one of four ways: show the existing tool tip, ignore a part already queued along with the
// new callback, queue the request, or create at once.
void ToolTipContainer::CreateToolTip(const std::string& partName, Callback callback) {
  if (toolTips_.count(partName)) {
    ShowToolTip(partName, std::move(callback));
    return;
  }
  if (IsToolTipCreated(partName)) return;  // on its way, once the template has loaded
  if (!template_) {
    pending_.push_back({partName, std::move(callback)});
    return;
  }
  Create(partName, std::move(callback));
}

void ToolTipContainer::Create(const std::string& partName, Callback callback) {
  engine::GameObject* object = engine::Instantiate(*template_, transform());
  auto* toolTip = object ? object->GetComponent<InGameToolTip>() : nullptr;
  if (!toolTip) {
    engine::Log::Error("ToolTipContainer: the tool-tip template has no InGameToolTip");
    if (object) engine::Object::Destroy(object);
    return;
  }
  // The first tool tip gives the template's own colour, read before any swipe can tint it;
  // ShowToolTip restores this colour.
  if (!templateColorKnown_ && toolTip->image) {
    templateColor_ = toolTip->image->color;
    templateColorKnown_ = true;
  }
  engine::Ref<ToolTipContainer> self(this);
  toolTip->OnClickTooltip.AddListener([self, partName] {
    if (ToolTipContainer* container = self.Get()) container->OnClickToolTip.Invoke(partName);
  });
  // The callback is copied into the close listener too, so it runs after the tool tip is first
  // shown and again after each dismissal by the learner.
  toolTip->OnCloseTooltip.AddListener([self, partName, callback] {
    if (ToolTipContainer* container = self.Get()) container->HideToolTip(partName, callback);
  });
  // Must come before ShowToolTip, which finds the tool tip by its name in this map.
  toolTips_[partName] = toolTip;
  toolTip->SetExplainText(UtilMethod::GetLocalizedText("explain_simulation_" + partName));
  object->SetActive(false);
  ShowToolTip(partName, std::move(callback));
}

void ToolTipContainer::ShowToolTip(const std::string& partName, Callback callback) {
  InGameToolTip* toolTip = ToolTipOf(partName);
  if (!toolTip) {
    engine::Log::Warning("ToolTipContainer: no tool tip for " + partName);
    return;
  }
  if (std::find(openToolTips_.begin(), openToolTips_.end(), partName) != openToolTips_.end()) return;
  // Showing LED and then LCD leaves the list as LCD, LED.
  openToolTips_.insert(openToolTips_.begin(), partName);
  toolTip->transform()->SetSiblingIndex(1);
  toolTip->gameObject()->SetActive(true);
  if (toolTip->image) toolTip->image->color = templateColor_;
  // The routine belongs to the container, so it does not depend on the tool tip staying active.
  StartCoroutine(CallNextFrame(std::move(callback)));
}

void ToolTipContainer::HideToolTip(const std::string& partName, Callback callback) {
  InGameToolTip* toolTip = ToolTipOf(partName);
  if (!toolTip) return;
  // The part stops counting as open at once, while its object stays active until the slide ends.
  std::erase(openToolTips_, partName);
  engine::Transform* moved = toolTip->transform();
  engine::Ref<ToolTipContainer> self(this);
  engine::Ref<InGameToolTip> tip(toolTip);
  // From x 60 the slide ends at -940, after 0.3 seconds.
  engine::tween::LocalMoveX(moved, moved->localPosition().x - CLOSE_POSITION_X, SLIDE_SECONDS)
      .OnComplete([self, tip, callback] {
        ToolTipContainer* container = self.Get();
        InGameToolTip* hidden = tip.Get();
        if (!container || !hidden) return;
        // Undoes the slide while the tool tip is still to be hidden, so the next show starts at x
        // 60. A text height of 100 gives y 124.
        hidden->transform()->SetLocalPosition(
            {TOOL_TIP_DEFAULT_POSITION_X, hidden->GetPrefferedHeight() + TOOL_TIP_VERTICAL_INNER_PADDING, 0});
        hidden->gameObject()->SetActive(false);
        container->StartCoroutine(container->CallNextFrame(callback));
      });
}

engine::Routine ToolTipContainer::CallNextFrame(Callback callback) {
  co_yield engine::Routine::NextFrame{};
  // An empty callback is allowed, as the public methods default to none.
  if (callback) callback();
}

}  // namespace KIVO
