// Drives the 3D and 2D world as a learner's fingers would, for tests and the kivo shell, beside the
// UI driver's Click and Drag. Touches go to the touch screen (and so to the touch-gesture service);
// the first finger down also drives the primary pointer, as on a device, so the event system, the
// physics ray caster and collider mouse hooks see it too. One frame is Loop::Tick of 1/60 s; call
// between frames, never from inside one.
#pragma once

#include <string_view>

#include "platform/core/math/Vector.h"
#include "platform/ui/driver/UiDriver.h"

namespace engine::ui {

// A tap at the screen point of worldPoint through the main camera: down for one frame, up in the
// next. Fails without a main camera or for a point behind it or off the screen.
Result TapWorld(Vector3 worldPoint);
// A tap on the active object at path, at the centre of its collider (its position without one).
Result TapWorld(std::string_view path);

// A finger presses at the centre of from (a UI object, or a world object seen by the main camera),
// stays holdSeconds, moves to the centre of to in steps frames and lifts there: long presses and
// drag and drop, for the event system and the pointer ray casts alike.
Result DragBetween(std::string_view from, std::string_view to, double holdSeconds = 0, int steps = 10);

// Runs a finger script, one command a line (or separated by ';'); '#' starts a comment:
//   down <id> <x> <y>   a finger touches at the screen point (pixels, origin bottom left)
//   move <id> <x> <y>   a finger that is down moves
//   up <id>             a finger that is down lifts
//   frame [<n>]         n frames run (1 by default, at most 10000)
// Changes take effect in the next frame; changes left at the end get one more frame. Fingers left
// down stay down for the next script (Loop::Reset lifts them). A script with an error runs nothing
// and fails with a message naming the line.
Result Fingers(std::string_view script);

}  // namespace engine::ui
