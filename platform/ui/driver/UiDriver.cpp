/*
 * Finds scene objects by slash-separated path, plays pointer, key and text input on them through
 * injected Input state and loop ticks, and prints the active widget tree as text. Steps splits a
 * path, and Resolve then tries each transform as its start with Follow and Child. Press and Drag
 * go through Aim, which casts a ray at the widget's centre before any input is injected; Click and
 * Type reach it through Press. Injected input is dispatched by the tick that follows, so an action
 * that succeeds ends with Frame. Failures are logged and returned as a Result.
 */
#include "platform/ui/driver/UiDriver.h"

#include <fmt/format.h>

#include <charconv>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/RectTransformUtility.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/Input.h"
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

// The message is logged before it is moved into the Result, because its content can't be relied on
// after the move.
Result Fail(std::string message) {
  Log::Error(message);
  return {false, std::move(message)};
}

void Frame() { Loop::Tick(FRAME); }

// Aim needs a system to cast rays with even in a scene that has none; the one created here stays
// in the scene for later calls.
EventSystem& EnsureEventSystem() {
  if (EventSystem* es = EventSystem::current()) return *es;
  return *GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

// One name of a path, with the sibling index of "Name[n]": the n-th active child of that name
// (copies of one template share a name).
struct Step {
  std::string_view name;
  std::optional<int> index;
};

// "List/Card(Clone)[1]" gives {"List", no index} and {"Card(Clone)", 1}. The names are views into
// path, so path must outlive the steps. The result has at least one step, which Follow relies on
// when it reads steps[0].
std::vector<Step> Steps(std::string_view path) {
  std::vector<Step> steps;
  // With <= an empty path or a trailing slash still yields a last, empty name; at the end cut is
  // path.size(), so start passes it and the loop stops.
  for (size_t start = 0; start <= path.size();) {
    size_t cut = path.find('/', start);
    if (cut == std::string_view::npos) cut = path.size();
    Step step{path.substr(start, cut - start), std::nullopt};
    const size_t open = step.name.rfind('[');
    // open > 0 demands a name before the bracket, so "[3]" stays a plain name.
    if (step.name.size() > 2 && step.name.back() == ']' && open != std::string_view::npos && open > 0) {
      int n = 0;
      // For "Card[12]" the size is 8 and open is 4, so the digits start at 5 and are 8 - 4 - 2 = 2
      // long.
      const std::string_view digits = step.name.substr(open + 1, step.name.size() - open - 2);
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      // The number must fill the brackets completely; otherwise, as in "Title[x]", the brackets
      // remain part of the name to look for.
      if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
        step.name = step.name.substr(0, open);
        step.index = n;
      }
    }
    steps.push_back(step);
    start = cut + 1;
  }
  return steps;
}

// The active objects of t's name among its siblings (or the roots) before t, or -1 when t is inactive.
int ActiveRank(const Transform* t) {
  if (!t->gameObject()->activeSelf()) return -1;
  const std::string& name = t->gameObject()->name;
  auto counts = [&name](const Transform* other) {
    return other->gameObject()->name == name && other->gameObject()->activeSelf() ? 1 : 0;
  };
  int rank = 0;
  if (const Transform* parent = t->parent()) {
    for (int i = 0; i < parent->childCount() && parent->GetChild(i) != t; ++i) rank += counts(parent->GetChild(i));
    return rank;
  }
  // Roots have no parent to list them, so their rank follows the order in which FindObjectsOfType
  // returns them.
  for (const Transform* other : GameObject::FindObjectsOfType<Transform>(true)) {
    if (other == t) break;
    if (!other->parent()) rank += counts(other);
  }
  return rank;
}

// Without an index the first active child of the name, else the first one (which then reads as inactive).
Transform* Child(const Transform* t, const Step& step) {
  int rank = 0;
  Transform* inactive = nullptr;
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* child = t->GetChild(i);
    if (child->gameObject()->name != step.name) continue;
    if (!child->gameObject()->activeSelf()) {
      if (!inactive) inactive = child;
      continue;
    }
    // The rank grows only on active matches: with copies inactive, active, active, index 1 picks
    // the third child.
    if (rank++ == step.index.value_or(0)) return child;
  }
  // An index counts active copies only, so a failed index gives null and Resolve reports "not
  // found" instead of "inactive".
  return step.index ? nullptr : inactive;
}

// The object that the path names when its first name is t, or null.
Transform* Follow(Transform* t, const std::vector<Step>& steps) {
  // The first name is compared with t itself, not with its children, which is why a path can start
  // at any depth.
  if (t->gameObject()->name != steps[0].name) return nullptr;
  if (steps[0].index && ActiveRank(t) != *steps[0].index) return nullptr;
  for (size_t i = 1; i < steps.size() && t; ++i) t = Child(t, steps[i]);
  return t;
}

}  // namespace

std::optional<Vector2> ScreenCentre(GameObject* obj) {
  const auto* rt = dynamic_cast<const RectTransform*>(obj->transform());
  if (!rt) return std::nullopt;
  const Canvas* canvas = obj->GetComponentInParent<Canvas>(true);
  const Camera* cam = canvas ? canvas->eventCamera() : nullptr;
  // The rect's centre is in local space, so it goes to world space first and then through the
  // canvas's event camera, which is null when there is none.
  return RectTransformUtility::WorldToScreenPoint(cam, rt->TransformPoint(Vector3(rt->rect().center())));
}

namespace {

// The widget's centre, where the topmost hit must be the widget or inside it.
Result Aim(std::string_view path, GameObject*& obj, Vector2& point) {
  // Canvases are updated before the rect is read, so the centre reflects changes made since the
  // last frame.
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
  // This is the same ray cast that pointer dispatch uses, so the front hit here is the object that
  // a press at this point would reach.
  EnsureEventSystem().RaycastAll(probe, hits);
  GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
  if (!top) return Fail(fmt::format("\"{}\" has no ray-cast target at its centre", path));
  // A hit on a descendant counts as the widget, since a label inside a button may lie on top of
  // the button's own image.
  if (!top->transform()->IsChildOf(obj->transform()))
    return Fail(fmt::format("\"{}\" is covered by \"{}\"", path, top->name));
  return {};
}

struct DumpedWidget {
  const char* kind;
  WidgetFinder find;
};
// A function-local static is built on first use, so registrations made while other files'
// variables are being initialised find the list ready.
std::vector<DumpedWidget>& DumpedWidgets() {
  static std::vector<DumpedWidget> widgets;
  return widgets;
}

// The parts are appended one after another, so an object that carries several widgets shows each
// of them, with its text last.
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
    // A dropdown without options shows an empty option text instead of indexing an empty list.
    const std::string option = d->options.empty() ? "" : d->options[static_cast<size_t>(d->value())].text;
    out += fmt::format(" [Dropdown {} \"{}\"{}]", d->value(), option, interactable(*d));
  }
  if (const auto* f = obj->GetComponent<InputField>())
    out += fmt::format(" [InputField{}{}]", f->isFocused() ? " focused" : "", interactable(*f));
  if (const auto* r = obj->GetComponent<ScrollRect>()) {
    const Vector2 p = r->normalizedPosition();
    out += fmt::format(" [ScrollRect {:.2f} {:.2f}]", p.x, p.y);
  }
  // The rendered text leaves markup out: "<color=#FF0000>Hello</color> world" is shown as "Hello
  // world".
  if (const auto* t = obj->GetComponent<Text>(); t && t->enabled()) out += fmt::format(" \"{}\"", t->renderedText());
  return out;
}

void DumpTree(const Transform* t, int depth, std::string& out) {
  const GameObject* obj = t->gameObject();
  if (!obj->activeSelf()) return;
  const Canvas* canvas = obj->GetComponent<Canvas>();
  // The empty string padded to a width of depth * 2 makes the indent, so depth 2 gives four
  // spaces.
  out += fmt::format("{:{}}{}{}{}\n", "", depth * 2, obj->name, canvas && !canvas->enabled() ? " [Canvas off]" : "",
                     Annotate(obj));
  // A switched-off canvas keeps its own line, but nothing below it is listed.
  if (canvas && !canvas->enabled()) return;
  for (int i = 0; i < t->childCount(); ++i) DumpTree(t->GetChild(i), depth + 1, out);
}

}  // namespace

bool ShowInDumpAs(const char* kind, WidgetFinder find) {
  // Only the pointer kind is stored, so the text must last as long as the registrations, as a
  // string literal does. The constant return value lets a variable's initialiser make the call.
  DumpedWidgets().push_back({kind, find});
  return true;
}

// Whether no canvas above obj is switched off (a covered page's canvas is).
bool UnderShownCanvas(const GameObject* obj) {
  for (const Transform* t = obj->transform(); t; t = t->parent())
    if (const Canvas* canvas = t->gameObject()->GetComponent<Canvas>(); canvas && !canvas->enabled()) return false;
  return true;
}

// The first active match on a shown canvas, else the first active one, so that a name which a
// covered page also has reaches the screen on top.
GameObject* Resolve(std::string_view path, std::string* error) {
  // Both are fallbacks: hidden is returned if no shown match turns up, while inactive only decides
  // the wording of the error.
  GameObject* inactive = nullptr;
  GameObject* hidden = nullptr;
  if (!path.empty()) {
    const std::vector<Step> steps = Steps(path);
    for (Transform* t : GameObject::FindObjectsOfType<Transform>(true)) {
      Transform* target = Follow(t, steps);
      if (!target) continue;
      // Child looks at each object's own active flag only, so an inactive ancestor is noticed
      // here.
      if (target->gameObject()->activeInHierarchy()) {
        if (UnderShownCanvas(target->gameObject())) return target->gameObject();
        if (!hidden) hidden = target->gameObject();
      } else if (!inactive) {
        inactive = target->gameObject();
      }
    }
  }
  if (hidden) return hidden;
  if (error) *error = inactive ? fmt::format("\"{}\" is inactive", path) : fmt::format("\"{}\" not found", path);
  return nullptr;
}

Result Press(std::string_view path) {
  GameObject* obj = nullptr;
  Vector2 point;
  // A failed aim returns before any input is injected. On success the button stays down until
  // Release or another release is injected.
  if (Result aim = Aim(path, obj, point); !aim) return aim;
  Input::InjectMousePosition(point);
  Input::InjectMouseButton(0, true);
  Frame();
  return {};
}

// There is no Aim here, so the target may be covered and may differ from the pressed object, as
// when a drag ends over something else.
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
  // No new position is injected: the release happens where Press left the pointer, in a frame of
  // its own.
  Input::InjectMouseButton(0, false);
  Frame();
  return {};
}

Result Drag(std::string_view path, Vector2 delta, int steps) {
  GameObject* obj = nullptr;
  Vector2 start;
  if (Result aim = Aim(path, obj, start); !aim) return aim;
  // At least one move is made, which also keeps the division below from dividing by zero.
  steps = std::max(1, steps);
  Input::InjectMousePosition(start);
  Input::InjectMouseButton(0, true);
  Frame();
  for (int k = 1; k <= steps; ++k) {
    // Each position is computed from start, so rounding does not add up: a delta of 100 in 4 steps
    // visits 25, 50, 75 and 100.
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
  // The field is looked up before the click, so an object without one fails without being pressed.
  auto* field = obj->GetComponent<InputField>();
  if (!field) return Fail(fmt::format("\"{}\" has no InputField", path));
  if (Result clicked = Click(path); !clicked) return clicked;
  // Text goes straight into the field, not through key events, so focus is checked first to make
  // sure the click really reached it.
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
  // Nested canvases are skipped here because DumpTree reaches them through their parents;
  // otherwise they would appear twice.
  for (Canvas* c : GameObject::FindObjectsOfType<Canvas>())
    if (c->isRootCanvas()) DumpTree(c->transform(), 0, out);
  return out;
}

std::string Dump(const GameObject& root) {
  Canvas::ForceUpdateCanvases();
  std::string out;
  // Only root's own active flag is checked, not its ancestors': an inactive root gives an empty
  // string.
  DumpTree(root.transform(), 0, out);
  return out;
}

}  // namespace engine::ui
