#include "platform/ui/widgets/Dropdown.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/objects/RectTransform.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Toggle.h"

namespace engine {
namespace {

constexpr float ITEM_HEIGHT = 60;

RectTransform* AddBox(const std::string& name, GameObject* parent) {
  return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

}  // namespace

int Dropdown::value() const {
  return options.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::Set(int v, bool notify) {
  const int old = value();
  value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  RefreshShownValue();
  if (notify && value_ != old) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.Get())
    caption->text = options.empty() ? std::string() : options[static_cast<size_t>(value())].text;
}

void Dropdown::Show() {
  if (isShown() || !IsActive() || !IsInteractable()) return;
  const auto* self = dynamic_cast<const RectTransform*>(transform());
  const float width = self ? self->rect().width : 0;
  RectTransform* list = AddBox("Dropdown List", gameObject());
  list->anchorMin = list->anchorMax = Vector2(0.5f, 0);
  list->pivot = Vector2(0.5f, 1);
  list->sizeDelta = Vector2(width, ITEM_HEIGHT * static_cast<float>(options.size()));
  list->gameObject()->AddComponent<Image>();
  RectTransform* content = AddBox("Content", list->gameObject());
  content->anchorMin = Vector2::zero;
  content->anchorMax = Vector2::one;
  content->sizeDelta = Vector2::zero;
  for (size_t i = 0; i < options.size(); ++i) {
    RectTransform* item = AddBox(fmt::format("Item {}: {}", i, options[i].text), content->gameObject());
    item->anchorMin = Vector2(0, 1);
    item->anchorMax = Vector2(1, 1);
    item->pivot = Vector2(0.5f, 1);
    item->sizeDelta = Vector2(0, ITEM_HEIGHT);
    item->anchoredPosition = Vector2(0, -ITEM_HEIGHT * static_cast<float>(i));
    item->gameObject()->AddComponent<Image>();
    RectTransform* label = AddBox("Item Label", item->gameObject());
    label->anchorMin = Vector2::zero;
    label->anchorMax = Vector2::one;
    label->sizeDelta = Vector2::zero;
    label->gameObject()->AddComponent<Text>()->text = options[i].text;
    auto* toggle = item->gameObject()->AddComponent<Toggle>();
    toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value());
    const Ref<Dropdown> self_(this);
    const int index = static_cast<int>(i);
    toggle->onValueChanged.AddListener([self_, index](bool) {
      if (Dropdown* d = self_.Get()) {
        d->SetValue(index);
        d->Hide();
      }
    });
  }
  list_ = Ref<GameObject>(list->gameObject());
}

void Dropdown::Hide() {
  if (GameObject* list = list_.Get()) Object::Destroy(list);
  list_.Reset();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button == PointerEventData::InputButton::LEFT) Show();
}

void Dropdown::OnSubmit(BaseEventData& /*eventData*/) { Show(); }

}  // namespace engine
