/*
 * Keeps an index into options and lets the user change it through a pop-up list of toggles. Show
 * takes the list from CopyTemplate or BuildList; both hand each item's toggle to Wire, whose
 * listener calls SetValue and then Hide. list_ alone records that a list is open. options is
 * public and can shrink under value_, so index reads go through value(), which clamps.
 */
#include "platform/ui/widgets/Dropdown.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Instantiate.h"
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

// Sibling indices from root down to t (empty when t is root or not below it).
std::vector<int> PathBelow(const Transform* root, const Transform* t) {
  // The walk goes upward, so each index is put in front. If it runs out of parents, t ends as
  // null, which tells a foreign transform from one below root.
  std::vector<int> path;
  for (; t && t != root; t = t->parent()) path.insert(path.begin(), t->GetSiblingIndex());
  return t ? path : std::vector<int>{};
}

// Follows a path from PathBelow through a copied tree; an index with no child ends the walk at the
// transform reached so far.
Transform* At(Transform* root, const std::vector<int>& path) {
  for (int i : path) {
    if (i >= root->childCount()) return root;
    root = root->GetChild(i);
  }
  return root;
}

}  // namespace

int Dropdown::value() const {
  return options.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::Set(int v, bool notify) {
  // The old value is read clamped: with value_ at 4 and three options left it is 2, so Set(2)
  // stores 2 and raises no event.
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
  GameObject* list = listTemplate ? CopyTemplate() : BuildList();
  if (!list) return;
  // Stored before activation, so code that runs on activation already sees isShown() as true.
  list_ = Ref<GameObject>(list);
  list->SetActive(true);
}

void Dropdown::Wire(Toggle* toggle, int index) {
  toggle->SetIsOnWithoutNotify(index == value());
  // Held as a Ref because the dropdown may be gone when the toggle fires. The listener ignores the
  // bool, so turning the current item off also picks it and closes the list.
  const Ref<Dropdown> self(this);
  toggle->onValueChanged.AddListener([self, index](bool) {
    if (Dropdown* d = self.Get()) {
      d->SetValue(index);
      d->Hide();
    }
  });
}

GameObject* Dropdown::BuildList() {
  const auto* self = dynamic_cast<const RectTransform*>(transform());
  const float width = self ? self->rect().width : 0;
  RectTransform* list = AddBox("Dropdown List", gameObject());
  list->gameObject()->SetActive(false);
  // The list's top centre is pinned to the dropdown's bottom centre, so it hangs below. Three
  // options give a height of 180, with items at y 0, -60 and -120.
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
    Wire(item->gameObject()->AddComponent<Toggle>(), static_cast<int>(i));
  }
  return list->gameObject();
}

GameObject* Dropdown::CopyTemplate() {
  GameObject* original = listTemplate->gameObject();
  const Toggle* item = original->GetComponentInChildren<Toggle>(true);
  if (!item) {
    Log::Error(fmt::format("Dropdown \"{}\": its template has no item", gameObject()->name));
    return nullptr;
  }
  // Item and label are located in the original and kept as paths, since the copy holds different
  // objects; this relies on Instantiate keeping the child order.
  const std::vector<int> itemPath = PathBelow(original->transform(), item->transform());
  const Text* label = itemText.Get();
  const std::optional<std::vector<int>> labelPath =
      label ? std::optional(PathBelow(item->transform(), label->transform())) : std::nullopt;
  GameObject* list = Instantiate(original, listTemplate->parent());
  list->SetActive(false);
  list->name = "Dropdown List";
  Transform* itemCopy = At(list->transform(), itemPath);
  // Switched off before cloning, so that each clone is activated only once it is named, labelled
  // and wired.
  itemCopy->gameObject()->SetActive(false);
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* copy = Instantiate(itemCopy->gameObject(), itemCopy->parent());
    copy->name = fmt::format("Item {}: {}", i, options[i].text);
    if (labelPath) {
      if (auto* text = At(copy->transform(), *labelPath)->gameObject()->GetComponent<Text>()) text->text = options[i].text;
    }
    Wire(copy->GetComponent<Toggle>(), static_cast<int>(i));
    copy->SetActive(true);
  }
  return list;
}

void Dropdown::Hide() {
  if (GameObject* list = list_.Get()) Object::Destroy(list);
  // Makes isShown() false at once, whenever the destruction takes effect.
  list_.Reset();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button == PointerEventData::InputButton::LEFT) Show();
}

void Dropdown::OnSubmit(BaseEventData& /*eventData*/) { Show(); }

void Dropdown::OptionData::Fields(FieldVisitor& v) {
  v.Field("text", text);
  v.Field("image", image);
}

void Dropdown::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("template", listTemplate);
  v.Field("captionText", captionText);
  v.Field("itemText", itemText);
  v.Field("options", options);
  v.Field("value", value_);
  v.Field("onValueChanged", onValueChanged);
}

}  // namespace engine
