// The switch, the fold button, the empty-loop hint and the explanation overlay.
#include "blocks/runner/pads/ScreenWidgets.h"

#include <string_view>

#include "app/util/UtilMethod.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/ToggleAnimation.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

// ---- ToggleSwitch ----

void ToggleSwitch::Awake() {
  cachedToggle = GetComponent<engine::Toggle>();
  // The listener captures this Ref instead of a bare this and checks it on each change, so a
  // toggle that outlives its switch calls nothing.
  engine::Ref<ToggleSwitch> self(this);
  if (engine::Toggle* toggle = cachedToggle.Get())
    toggle->onValueChanged.AddListener([self](bool isOn) {
      if (ToggleSwitch* shown = self.Get()) shown->Toggle(isOn);
    });
  // The dot-matrix grid's switches carry no text.
  engine::Transform* parent = transform()->parent();
  // Returns only after the listener is in place: a switch under "Row3Dots" still changes its
  // background when toggled, but its first look stays as the template made it.
  if (parent && std::string_view(parent->gameObject()->name).ends_with("Dots")) return;
  onLabel = UtilMethod::GetLocalizedText(toggleTrueKey);
  offLabel = UtilMethod::GetLocalizedText(toggleFalseKey);
  // The listener hears changes only, so the starting state is painted by hand, and only after the
  // labels have been fetched. Without a toggle the switch shows off.
  Toggle(cachedToggle && cachedToggle->isOn());
}

void ToggleSwitch::Toggle(bool isOn) {
  if (engine::Text* shown = label.Get()) shown->text = isOn ? onLabel : offLabel;
  if (engine::Image* background = backgroundImage.Get()) background->color = isOn ? onColor : offColor;
}

void ToggleSwitch::Fields(engine::FieldVisitor& v) {
  v.Field("label", label);
  v.Field("backgroundImage", backgroundImage);
  v.Field("onColor", onColor);
  v.Field("offColor", offColor);
  // A template's own onLabel and offLabel last only under a "Dots" parent; elsewhere Awake
  // replaces them with the texts of the two keys. The toggle is not a field, since Awake finds it.
  v.Field("onLabel", onLabel);
  v.Field("offLabel", offLabel);
  v.Field("toggleTrueKey", toggleTrueKey);
  v.Field("toggleFalseKey", toggleFalseKey);
}

// ---- FoldButton ----

void FoldButton::OnPressButton() {
  // Flipped first, because everything below reads the new state. From unfolded, one press hides
  // the contents and infoText and shows foldedImage; references left empty are skipped.
  isFolded = !isFolded;
  if (engine::Image* image = buttonImage.Get()) image->sprite = isFolded ? folded : unfolded;
  for (const auto& content : contents)
    if (engine::GameObject* shown = content.Get()) shown->SetActive(!isFolded);
  if (engine::GameObject* image = foldedImage.Get()) image->SetActive(isFolded);
  if (engine::GameObject* info = infoText.Get()) info->SetActive(!isFolded);
}

void FoldButton::Fields(engine::FieldVisitor& v) {
  v.Field("buttonImage", buttonImage);
  v.Field("folded", folded);
  v.Field("unfolded", unfolded);
  v.Field("contents", contents);
  v.Field("foldedImage", foldedImage);
  v.Field("infoText", infoText);
  // Nothing applies the loaded value to the widgets, so a template has to be laid out to match it;
  // the first press simply flips from here.
  v.Field("isFolded", isFolded);
}

// ---- LoopInfoText ----

void LoopInfoText::Update() {
  // Checked every frame, so whatever adds or removes a child need not report it. The hint must not
  // itself be a child of this object, or the count would never reach 0.
  if (engine::GameObject* hint = infoText.Get()) hint->SetActive(transform()->childCount() == 0);
}

// ---- BlockExplainViewController ----

void BlockExplainViewController::Awake() {
  engine::Ref<BlockExplainViewController> self(this);
  if (engine::ToggleAnimation* spotlight = focusViewAnimation.Get()) {
    // One Play() call serves both directions, so these two events are what tell the end of opening
    // from the end of closing.
    spotlight->onOpened.AddListener([self] {
      if (BlockExplainViewController* view = self.Get()) view->ShowAfterAnimation();
    });
    spotlight->onClosed.AddListener([self] {
      if (BlockExplainViewController* view = self.Get()) view->HideAfterAnimation();
    });
  }
  if (engine::Button* overlay = overlayButton.Get())
    overlay->onClick.AddListener([self] {
      if (BlockExplainViewController* view = self.Get()) view->Hide();
    });
}

void BlockExplainViewController::Show(engine::GameObject* focusingObject, const std::string& message) {
  gameObject()->SetActive(true);
  // The object may be destroyed before the scheduled call runs; the Ref then gives null and only
  // the message is filled in. The message is captured as a copy for the same delay.
  engine::Ref<engine::GameObject> focusing(focusingObject);
  // A scheduled call, so that it runs on the next frame whatever the overlay's activity was.
  Invoke(
      [this, focusing, message] {
        if (engine::Button* overlay = overlayButton.Get()) overlay->SetInteractable(true);
        FillContent(focusing.Get(), message);
        // Play() toggles, so the spotlight has to be closed at this point for it to open.
        if (engine::ToggleAnimation* spotlight = focusViewAnimation.Get()) spotlight->Play();
      },
      0);
}

// Moves the spotlight over the object, sets the message and puts a copy of the object in the
// spotlight. Without an object, the spotlight stays where it was and no copy is made.
void BlockExplainViewController::FillContent(engine::GameObject* focusingObject, const std::string& message) {
  engine::ToggleAnimation* spotlight = focusViewAnimation.Get();
  auto* spot = spotlight ? dynamic_cast<engine::RectTransform*>(spotlight->transform()) : nullptr;
  if (spot && focusingObject) {
    const engine::Vector3 at = focusingObject->transform()->position();
    const engine::Vector3 scale = transform()->localScale();
    // Turns a world position into the overlay's own units: at x = 200 and a scale of 2 the
    // spotlight goes to 100. The scale must not be 0 on either axis.
    spot->anchoredPosition = {at.x / scale.x, at.y / scale.y};
  }
  if (engine::Text* text = messageText.Get()) text->text = message;
  if (!focusingObject) return;
  engine::GameObject* copy = engine::Instantiate(focusingObject, focusingObject->transform()->parent());
  // The original stays where it is; only the copy moves. Without a focusingObjectParent the copy
  // remains beside the original.
  if (engine::Transform* parent = focusingObjectParent.Get()) copy->transform()->SetParent(parent, true);
  auto* box = dynamic_cast<engine::RectTransform*>(copy->transform());
  auto* original = dynamic_cast<engine::RectTransform*>(focusingObject->transform());
  if (box && original) {
    // The size comes from rect(), because sizeDelta is relative to the anchors: a box stretched
    // over a 300 wide parent with a sizeDelta of -20 is 280 wide. With both anchors at one point,
    // as set below, sizeDelta is the size itself, so the copy gets 280.
    const engine::Vector2 size = original->rect().size();
    box->sizeDelta = size;
    box->anchorMin = box->anchorMax = {0, 0};
    box->pivot = {0.5f, 0.5f};
    box->sizeDelta = size;
  }
  // Placed last, since the new anchors and pivot would shift a position set before them.
  if (spot) copy->transform()->SetPosition(spot->position());
  // Kept so that HideAfterAnimation can destroy the copy once the spotlight has closed.
  cashedFocusingObject = copy;
}

void BlockExplainViewController::ShowAfterAnimation() {
  if (engine::Text* text = messageText.Get()) text->gameObject()->SetActive(true);
}

void BlockExplainViewController::Hide() {
  // Switched off before the closing starts, so that a second tap cannot reach Play() again and
  // turn the closing into an opening.
  if (engine::Button* overlay = overlayButton.Get()) overlay->SetInteractable(false);
  if (engine::Text* text = messageText.Get()) text->gameObject()->SetActive(false);
  // The copy stays visible while the spotlight closes; onClosed then leads to HideAfterAnimation.
  if (engine::ToggleAnimation* spotlight = focusViewAnimation.Get()) spotlight->Play();
}

void BlockExplainViewController::HideAfterAnimation() {
  if (engine::GameObject* copy = cashedFocusingObject.Get()) engine::Object::Destroy(copy);
  cashedFocusingObject.Reset();
  // Comes last and undoes the activation made in Show; the overlay rests inactive between two
  // explanations.
  gameObject()->SetActive(false);
}

void BlockExplainViewController::Fields(engine::FieldVisitor& v) {
  v.Field("focusViewAnimation", focusViewAnimation);
  v.Field("focusingObjectParent", focusingObjectParent);
  v.Field("messageText", messageText);
  v.Field("overlayButton", overlayButton);
  v.Field("defaultParent", defaultParent);
}

}  // namespace KIVO
