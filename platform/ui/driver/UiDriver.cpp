#include "platform/ui/driver/UiDriver.h"

#include <fmt/format.h>

#include <functional>
#include <vector>

#include "platform/core/device/Input.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/RectTransformUtility.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/ScrollRect.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"

namespace engine::ui {
namespace {

constexpr double FRAME = 1.0 / 60;

Result Fail(std::string message) {
  Log::Error(message);
  return {false, std::move(message)};
}

void Frame() { Loop::Tick(FRAME); }

EventSystem& EnsureEventSystem() {
  if (EventSystem* es = EventSystem::current()) return *es;
  return *GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

// Whether path names t: its last names match t and its ancestors.
bool Matches(const Transform* t, std::string_view path) {
  const size_t cut = path.find('/');
  const std::string_view first = path.substr(0, cut);
  if (t->gameObject()->name != first) return false;
  return cut == std::string_view::npos || t->Find(path.substr(cut + 1)) != nullptr;
}

std::optional<Vector2> ScreenCentre(GameObject* obj) {
  const auto* rt = dynamic_cast<const RectTransform*>(obj->transform());
  if (!rt) return std::nullopt;
  const Canvas* canvas = obj->GetComponentInParent<Canvas>(true);
  const Camera* cam = canvas ? canvas->eventCamera() : nullptr;
  return RectTransformUtility::WorldToScreenPoint(cam, rt->TransformPoint(Vector3(rt->rect().center())));
}

// The widget's centre, where the topmost hit must be the widget or inside it.
Result Aim(std::string_view path, GameObject*& obj, Vector2& point) {
  Canvas::ForceUpdateCanvases();
  std::string error;
  obj = Resolve(path, &error);
  if (!obj) return Fail(error);
  const std::optional<Vector2> centre = ScreenCentre(obj);
  if (!centre) return Fail(fmt::format("\"{}\" is not a UI object", path));
  point = *centre;
  PointerEventData probe;
  probe.position = point;
  std::vector<RaycastResult> hits;
  EnsureEventSystem().RaycastAll(probe, hits);
  GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
  if (!top) return Fail(fmt::format("\"{}\" has no ray-cast target at its centre", path));
  if (!top->transform()->IsChildOf(obj->transform()))
    return Fail(fmt::format("\"{}\" is covered by \"{}\"", path, top->name));
  return {};
}

struct DumpedWidget {
  const char* kind;
  WidgetFinder find;
};
std::vector<DumpedWidget>& DumpedWidgets() {
  static std::vector<DumpedWidget> widgets;
  return widgets;
}

std::string Annotate(const GameObject* obj) {
  std::string out;
  auto interactable = [](const Selectable& s) { return s.IsInteractable() ? "" : " disabled"; };
  if (const auto* b = obj->GetComponent<Button>()) out += fmt::format(" [Button{}]", interactable(*b));
  for (const DumpedWidget& w : DumpedWidgets())
    if (const Selectable* s = w.find(obj)) out += fmt::format(" [{}{}]", w.kind, interactable(*s));
  if (const auto* t = obj->GetComponent<Toggle>())
    out += fmt::format(" [Toggle {}{}]", t->isOn() ? "on" : "off", interactable(*t));
  if (const auto* s = obj->GetComponent<Slider>()) out += fmt::format(" [Slider {:g}{}]", s->value(), interactable(*s));
  if (const auto* d = obj->GetComponent<Dropdown>()) {
    const std::string option = d->options.empty() ? "" : d->options[static_cast<size_t>(d->value())].text;
    out += fmt::format(" [Dropdown {} \"{}\"{}]", d->value(), option, interactable(*d));
  }
  if (const auto* f = obj->GetComponent<InputField>())
    out += fmt::format(" [InputField{}{}]", f->isFocused() ? " focused" : "", interactable(*f));
  if (const auto* r = obj->GetComponent<ScrollRect>()) {
    const Vector2 p = r->normalizedPosition();
    out += fmt::format(" [ScrollRect {:.2f} {:.2f}]", p.x, p.y);
  }
  if (const auto* t = obj->GetComponent<Text>(); t && t->enabled()) out += fmt::format(" \"{}\"", t->renderedText());
  return out;
}

void DumpTree(const Transform* t, int depth, std::string& out) {
  const GameObject* obj = t->gameObject();
  if (!obj->activeSelf()) return;
  const Canvas* canvas = obj->GetComponent<Canvas>();
  out += fmt::format("{:{}}{}{}{}\n", "", depth * 2, obj->name, canvas && !canvas->enabled() ? " [Canvas off]" : "",
                     Annotate(obj));
  if (canvas && !canvas->enabled()) return;
  for (int i = 0; i < t->childCount(); ++i) DumpTree(t->GetChild(i), depth + 1, out);
}

}  // namespace

bool ShowInDumpAs(const char* kind, WidgetFinder find) {
  DumpedWidgets().push_back({kind, find});
  return true;
}

GameObject* Resolve(std::string_view path, std::string* error) {
  GameObject* inactive = nullptr;
  if (!path.empty()) {
    for (Transform* t : GameObject::FindObjectsOfType<Transform>(true)) {
      if (!Matches(t, path)) continue;
      const size_t cut = path.find('/');
      Transform* target = cut == std::string_view::npos ? t : t->Find(path.substr(cut + 1));
      if (target->gameObject()->activeInHierarchy()) return target->gameObject();
      if (!inactive) inactive = target->gameObject();
    }
  }
  if (error) *error = inactive ? fmt::format("\"{}\" is inactive", path) : fmt::format("\"{}\" not found", path);
  return nullptr;
}

Result Press(std::string_view path) {
  GameObject* obj = nullptr;
  Vector2 point;
  if (Result aim = Aim(path, obj, point); !aim) return aim;
  Input::InjectMousePosition(point);
  Input::InjectMouseButton(0, true);
  Frame();
  return {};
}

Result Release(std::string_view path) {
  Canvas::ForceUpdateCanvases();
  std::string error;
  GameObject* obj = Resolve(path, &error);
  if (!obj) return Fail(error);
  const std::optional<Vector2> centre = ScreenCentre(obj);
  if (!centre) return Fail(fmt::format("\"{}\" is not a UI object", path));
  Input::InjectMousePosition(*centre);
  Input::InjectMouseButton(0, false);
  Frame();
  return {};
}

Result Click(std::string_view path) {
  if (Result pressed = Press(path); !pressed) return pressed;
  Input::InjectMouseButton(0, false);
  Frame();
  return {};
}

Result Drag(std::string_view path, Vector2 delta, int steps) {
  GameObject* obj = nullptr;
  Vector2 start;
  if (Result aim = Aim(path, obj, start); !aim) return aim;
  steps = std::max(1, steps);
  Input::InjectMousePosition(start);
  Input::InjectMouseButton(0, true);
  Frame();
  for (int k = 1; k <= steps; ++k) {
    Input::InjectMousePosition(start + delta * (static_cast<float>(k) / static_cast<float>(steps)));
    Frame();
  }
  Input::InjectMouseButton(0, false);
  Frame();
  return {};
}

Result Type(std::string_view path, std::string_view text, bool submit) {
  std::string error;
  GameObject* obj = Resolve(path, &error);
  if (!obj) return Fail(error);
  auto* field = obj->GetComponent<InputField>();
  if (!field) return Fail(fmt::format("\"{}\" has no InputField", path));
  if (Result clicked = Click(path); !clicked) return clicked;
  if (!field->isFocused()) return Fail(fmt::format("\"{}\" did not take the focus", path));
  field->InsertText(text);
  if (submit) field->Submit();
  Frame();
  return {};
}

void Back() {
  Input::InjectKeyUp(KeyCode::ESCAPE);
  Frame();
}

std::string Dump() {
  Canvas::ForceUpdateCanvases();
  std::string out;
  for (Canvas* c : GameObject::FindObjectsOfType<Canvas>())
    if (c->isRootCanvas()) DumpTree(c->transform(), 0, out);
  return out;
}

}  // namespace engine::ui
