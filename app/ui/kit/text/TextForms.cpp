/*
 * Keeps two text widgets in step with user input through listeners added in Awake. The text field
 * measures its text when editing ends and undoes the cut on the next press; the question entry
 * follows its toggle. Child objects are looked up by fixed paths, and the later methods skip parts
 * that were not found.
 */
#include "app/ui/kit/text/TextForms.h"

#include "app/util/GameObjectExtension.h"

namespace KIVO {

void TextForm_TextField::Awake() {
  GameObjectExtension::LinkGameObject(transform(), "Text_OverflowEllipsis", ellipsis);
  if (engine::GameObject* mark = ellipsis.Get()) mark->SetActive(false);
  inputField = engine::Ref<engine::InputField>(GetComponent<engine::InputField>());
  engine::InputField* field = inputField.Get();
  if (!field) return;
  text = field->textComponent;
  if (engine::Text* shown = text.Get()) {
    textRectTransform = engine::Ref<engine::RectTransform>(shown->rectTransform());
    // Taken before the first cut, as the size that InitializeTextSize goes back to.
    initSizeDelta = shown->rectTransform()->sizeDelta;
  }
  field->onEndEdit.AddListener([this](const std::string&) { CheckTextWidth(); });
}

void TextForm_TextField::InitializeTextSize() {
  if (engine::RectTransform* box = textRectTransform.Get()) box->sizeDelta = initSizeDelta;
}

void TextForm_TextField::CheckTextWidth() {
  engine::Text* shown = text.Get();
  engine::RectTransform* box = textRectTransform.Get();
  engine::GameObject* mark = ellipsis.Get();
  if (!shown || !box) return;
  const auto* markBox = mark ? dynamic_cast<const engine::RectTransform*>(mark->transform()) : nullptr;
  const float preferred = shown->preferredWidth();
  // This is the box's present width, so the full box must be restored before measuring again, or
  // the cut would add up. With A = 280 and E = 30, a text of 260 is cut to 250, while one of
  // exactly 250 stays whole.
  const float available = box->rect().width;
  const float ellipsisWidth = markBox ? markBox->rect().width : 0;
  if (preferred > available - ellipsisWidth) {
    box->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::HORIZONTAL, available - ellipsisWidth);
    if (mark) mark->SetActive(true);
  } else if (mark) {
    mark->SetActive(false);
  }
}

void TextForm_TextField::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  InitializeTextSize();
  if (engine::GameObject* mark = ellipsis.Get()) mark->SetActive(false);
}

void TextForm_FAQ::Awake() {
  GameObjectExtension::LinkComponent(transform(), "Text_Question/Toggle_Arrow", toggle_arrow);
  GameObjectExtension::LinkComponent(transform(), "Text_Question/Toggle_Arrow/Image_Arrow", image_arrow);
  GameObjectExtension::LinkGameObject(transform(), "AnswerContainer", answerWindow);
  if (engine::Toggle* toggle = toggle_arrow.Get())
    toggle->onValueChanged.AddListener([this](bool on) { OnClickToggle(on); });
}

void TextForm_FAQ::OnClickToggle(bool isOn) {
  // Sets absolute angles, so repeated calls with the same state do not turn the arrow further.
  if (engine::Image* arrow = image_arrow.Get())
    arrow->transform()->SetEulerAngles(isOn ? ROTATION_DEGREE : engine::Vector3::zero);
  if (engine::GameObject* answer = answerWindow.Get()) answer->SetActive(isOn);
}

}  // namespace KIVO
