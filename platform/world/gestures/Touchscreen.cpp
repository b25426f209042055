// Injected touch changes, applied in order at the start of input dispatch.
#include "platform/world/gestures/Touchscreen.h"

#include <algorithm>

#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"

namespace engine {
namespace {

// Ahead of every reader of the frame's input (the pointer, the gesture service, the event system).
constexpr int TAKE_TOUCHES_ORDER = -950;

// LIFT_ALL ignores id and position, and LIFT ignores position.
struct Change {
  enum Kind { PRESS, MOVE, LIFT, LIFT_ALL } kind;
  int id;
  Vector2 position;
};

// Callers only add to pending; touches changes in the input handler alone, so what is read between
// two dispatches stays the same.
struct TouchState {
  std::vector<Change> pending;
  std::vector<Touchscreen::Touch> touches;
};

// A move or lift of an id that is not down does nothing. A press and a lift queued in the same
// frame cancel out, so no reader sees that touch.
void Apply(TouchState& s, const Change& c) {
  auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touchscreen::Touch& t) { return t.id == c.id; });
  switch (c.kind) {
    case Change::PRESS:
      if (it == s.touches.end()) s.touches.push_back({c.id, c.position});
      else it->position = c.position;
      break;
    case Change::MOVE:
      if (it != s.touches.end()) it->position = c.position;
      break;
    case Change::LIFT:
      if (it != s.touches.end()) s.touches.erase(it);
      break;
    case Change::LIFT_ALL:
      s.touches.clear();
      break;
  }
}

TouchState& State() {
  static ResetOnLoop<TouchState> state([] {
    // Runs before the gesture service's sampler at -800 in the same phase, so a change queued
    // between frames reaches the fingers in the next frame.
    Loop::AddPhaseHandler(FramePhase::INPUT, TAKE_TOUCHES_ORDER, [] {
      for (const Change& c : state->pending) Apply(*state, c);
      state->pending.clear();
    });
  });
  return *state;
}

}  // namespace

void Touchscreen::Press(int id, Vector2 position) { State().pending.push_back({Change::PRESS, id, position}); }
void Touchscreen::Move(int id, Vector2 position) { State().pending.push_back({Change::MOVE, id, position}); }
void Touchscreen::Lift(int id) { State().pending.push_back({Change::LIFT, id, {}}); }
void Touchscreen::LiftAll() { State().pending.push_back({Change::LIFT_ALL, 0, {}}); }
const std::vector<Touchscreen::Touch>& Touchscreen::touches() { return State().touches; }

}  // namespace engine
