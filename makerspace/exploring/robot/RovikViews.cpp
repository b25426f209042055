/*
 * Implements three views for the robot screens: a parts popup with grids of cards, a warning popup
 * and a paged manual. Each one finds its child objects by path in Initialize, which must run
 * before the other methods have anything to work on. After that the views are passive: callers add
 * content, choose which grid or page is visible and set the state of the buttons. Setters quietly
 * skip a child that is absent, while a bad index or a missing parts template is logged.
 */
#include "makerspace/exploring/robot/RovikViews.h"

#include <cstdio>

#include "app/ui/palette/KIVOColor.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/log/Log.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {

namespace {

// Changes the click behaviour and the icon's tint together, so that a disabled arrow also looks
// disabled. Either pointer may be null without affecting the other.
void SetButtonState(DesignSystem::CustomButton* button, engine::Image* icon, bool enabled) {
  if (button) button->SetInteractable(enabled);
  if (icon) icon->color = enabled ? KIVOColor::grey_500() : KIVOColor::grey_100();
}

}  // namespace

// ---- parts popup ----

void Popup_RovikParts::Initialize() {
  engine::Transform* root = transform();
  // Paths are relative to the popup's own transform and must match the names in its template.
  // Renaming an object there breaks the link.
  GameObjectExtension::LinkComponent(root, "Window/Btn_ic_Prev", button_prev);
  GameObjectExtension::LinkComponent(root, "Window/Btn_ic_Next", button_next);
  GameObjectExtension::LinkComponent(root, "Window/Btn_ic_none", button_close);
  GameObjectExtension::LinkGameObject(root, "Window/Grid", gridTemplate);
  GameObjectExtension::LinkGameObject(root, "Window/Rovik_PartCard", partCardTemplate);
  GameObjectExtension::LinkComponent(root, "Window/Btn_ic_Prev/Image_ic", image_prev);
  GameObjectExtension::LinkComponent(root, "Window/Btn_ic_Next/Image_ic", image_next);
  BindClick(button_prev.Get(), this, &Popup_RovikParts::OnClickPrev);
  BindClick(button_next.Get(), this, &Popup_RovikParts::OnClickNext);
  BindClick(button_close.Get(), this, &Popup_RovikParts::OnClickClose);
}

// The copy is placed beside the template, under the same parent, and becomes the target for the
// cards that follow. Its position in grids is the index that ShowGrid expects.
void Popup_RovikParts::CreateNewGride() {
  if (!gridTemplate) {
    engine::Log::Error("The robot parts popup has no grid template.");
    return;
  }
  engine::GameObject* grid = engine::Instantiate(gridTemplate.Get(), gridTemplate->transform()->parent());
  currentGrid = engine::Ref<engine::GameObject>(grid);
  grids.emplace_back(grid);
}

void Popup_RovikParts::CreatePartCard(std::shared_ptr<engine::Sprite> sprite, const std::string& text) {
  // The first card creates its own grid. Cards are not counted here, so the caller decides when a
  // grid is full and calls CreateNewGride.
  if (!currentGrid) CreateNewGride();
  // Tested again because CreateNewGride leaves currentGrid empty when the template is missing.
  if (!currentGrid || !partCardTemplate) {
    engine::Log::Error("The robot parts popup has no grid or no card template.");
    return;
  }
  engine::GameObject* card = engine::Instantiate(partCardTemplate.Get(), currentGrid->transform());
  if (!card) return;
  if (auto* label = card->GetComponentInChildren<engine::Text>(true)) label->text = text;
  if (auto* picture = card->GetComponentInChildren<engine::Image>(true)) picture->sprite = std::move(sprite);
  // Activated last, so the card appears with its text and picture already set.
  card->SetActive(true);
}

void Popup_RovikParts::ShowGrid(int index) {
  // Indices start at 0. With three grids, 0 to 2 are accepted, while 3 is logged and the visible
  // grid stays as it was.
  if (index < 0 || index >= GetGridCount()) {
    engine::Log::Error("The robot parts popup has no grid " + std::to_string(index) + " of " + std::to_string(GetGridCount()) + ".");
    return;
  }
  for (int i = 0; i < GetGridCount(); ++i)
    if (engine::GameObject* grid = grids[static_cast<size_t>(i)].Get()) {
      if (i == index) grid->SetActive(true);
      else if (grid->activeSelf()) grid->SetActive(false);
    }
}

void Popup_RovikParts::SetPrevButtonState(bool enabled) { SetButtonState(button_prev.Get(), image_prev.Get(), enabled); }
void Popup_RovikParts::SetNextButtonState(bool enabled) { SetButtonState(button_next.Get(), image_next.Get(), enabled); }

// ---- warning popup ----

void Popup_RovikWarning::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkGameObject(root, "Window", window);
  GameObjectExtension::LinkComponent(root, "Window/Image", image_main);
  GameObjectExtension::LinkComponent(root, "Window/Typography_Explain", text_explain);
  GameObjectExtension::LinkComponent(root, "Window/Btn_ic_none", button_close);
  BindClick(button_close.Get(), this, &Popup_RovikWarning::OnClickClose);
}

void Popup_RovikWarning::SetExplainText(const std::string& text) {
  if (text_explain) text_explain->text = text;
}
void Popup_RovikWarning::SetMainImage(std::shared_ptr<engine::Sprite> sprite) {
  if (image_main) image_main->sprite = std::move(sprite);
}
// The OK button is button_close, the same one that triggers OnClickClose. While it is not
// interactable, this button cannot close the popup.
void Popup_RovikWarning::SetOKButtonInteractable(bool interactable) {
  if (button_close) button_close->SetInteractable(interactable);
}

// ---- manual ----

void SubPage_RovikManual::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Content/Button_Previous", button_previous);
  GameObjectExtension::LinkComponent(root, "Content/Button_Next", button_next);
  // Manual pages are added under this same object, next to the buttons and the page number, which
  // is why SetChildManual has to skip OWN_CHILDREN.
  GameObjectExtension::LinkComponent(root, "Content", manualTransform);
  GameObjectExtension::LinkComponent(root, "Content/Layout_PageNumber/Typography_Current", text_current);
  GameObjectExtension::LinkComponent(root, "Content/Layout_PageNumber/Typography_Last", text_last);
  BindClick(button_previous.Get(), this, &SubPage_RovikManual::OnClickPrevious);
  BindClick(button_next.Get(), this, &SubPage_RovikManual::OnClickNext);
}

// Pages are numbered by the order of these calls, since each copy joins the children of Content.
// Returns null when the template or Content is missing.
engine::GameObject* SubPage_RovikManual::CreateManual(engine::GameObject* manualTemplate) {
  if (!manualTemplate || !manualTransform) return nullptr;
  return engine::Instantiate(manualTemplate, manualTransform.Get());
}

void SubPage_RovikManual::SetChildManual(int index, bool state) {
  const int child = index + OWN_CHILDREN;
  // A negative index needs its own test: -1 would give child OWN_CHILDREN - 1, which may exist but
  // is not a manual page.
  if (!manualTransform || index < 0 || child >= manualTransform->childCount()) {
    engine::Log::Error("The robot manual has no page " + std::to_string(index) + ".");
    return;
  }
  // Affects this one page; the caller must switch off the page shown before.
  manualTransform->GetChild(child)->gameObject()->SetActive(state);
}

void SubPage_RovikManual::SetPreviousButton(bool shown) {
  // Hides the whole button, unlike the parts popup, which keeps its arrows visible and greys them
  // out.
  if (button_previous) button_previous->gameObject()->SetActive(shown);
}
void SubPage_RovikManual::SetNextButton(bool shown) {
  if (button_next) button_next->gameObject()->SetActive(shown);
}
namespace {

// At least two digits, a leading 0 before one.
std::string PageNumber(int number) {
  // Sixteen bytes hold any 32-bit int with its sign and terminator. 7 becomes "07", 12 stays "12"
  // and 123 is not cut.
  char text[16];
  std::snprintf(text, sizeof text, "%02d", number);
  return text;
}

}  // namespace

// Prints the number as given, without converting from the zero-based index of SetChildManual.
void SubPage_RovikManual::SetCurrentPageNumber(int number) {
  if (text_current) text_current->text = PageNumber(number);
}
void SubPage_RovikManual::SetLastPageNumber(int number) {
  if (text_last) text_last->text = PageNumber(number);
}

}  // namespace KIVO
