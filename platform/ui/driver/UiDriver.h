// Drives the UI by object path, as a learner would: tests and the kivo shell press, drag and type
// through the real pointer and event system, one frame per step (Loop::Tick of 1/60 s), so it is
// called between frames, never from inside one. A path is a chain of child names
// ("Area_TopMenuBar/MenuTab/Toggle_Coding"); its first name may be any object. "Name[n]" names the
// n-th active child of that name (from 0; copies of one template share a name), a plain name the
// first active child of that name (or, when none is active, the first, which reads as inactive). A path that is
// missing, inactive, or covered by another widget fails with a message that names it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math/Vector.h"

namespace engine {
class GameObject;
class Selectable;
}

namespace engine::ui {

struct Result {
  bool ok = true;
  std::string message;
  explicit operator bool() const { return ok; }
};

// Press and release at the centre of the widget: two frames.
Result Click(std::string_view path);
Result Press(std::string_view path);
// Releases the pointer over the widget at path.
Result Release(std::string_view path);
// Press at the centre, steps moves of delta / steps (a frame each), release at the end.
Result Drag(std::string_view path, Vector2 delta, int steps = 10);
// Clicks the input field at path, types text into it and, with submit, presses Enter.
Result Type(std::string_view path, std::string_view text, bool submit = false);
// The back key: Escape is released for one frame (the next).
void Back();
// The active widget tree of every root canvas, one object per line, indented two spaces a level:
// name, then the widget's state in brackets and its shown text in quotes. States: [Button],
// [Toggle on|off], [Slider value], [Dropdown value "option"], [InputField focused?] and
// [ScrollRect x y] (the normalized position, two decimals); " disabled" marks a widget that is
// not interactable.
std::string Dump();
// The active tree under root (root's own line first), laid out as Dump lays it out.
std::string Dump(const GameObject& root);

// Lets Dump show a widget type of a higher layer (one the engine does not know) as [kind], with
// " disabled" when it is not interactable: find gives an object's widget of that type, or null.
// Meant for an inline variable in the widget's header; registrations last for the whole run.
using WidgetFinder = const Selectable* (*)(const GameObject* obj);
bool ShowInDumpAs(const char* kind, WidgetFinder find);

// The active object at path, one on a shown canvas before one on a switched-off canvas; null with
// the failure in error.
GameObject* Resolve(std::string_view path, std::string* error = nullptr);
// The screen point at the centre of a UI object; none for an object without a RectTransform.
std::optional<Vector2> ScreenCentre(GameObject* obj);

}  // namespace engine::ui
