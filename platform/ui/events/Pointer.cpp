// The pointer state behind Input's mouse calls: injected changes queue until input dispatch.
#include <array>
#include <variant>
#include <vector>

#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/ui/events/Input.h"

namespace engine {
namespace {

constexpr int BUTTONS = 3;
// Ahead of the event system's dispatch (order 0), so it sees this frame's pointer.
constexpr int TAKE_POINTER_ORDER = -900;
// Late in the last input-visible phase, so down and up can be read throughout the frame.
constexpr int CLEAR_POINTER_ORDER = 1000000;

struct ButtonChange {
  int button;
  bool down;
};
using Change = std::variant<Vector2, ButtonChange>;

// The pending list mixes moves and button changes to keep their injection order. A negative
// touchCount means that no finger source has set one.
struct PointerState {
  std::vector<Change> pending;
  Vector2 position;
  std::array<bool, BUTTONS> held{}, down{}, up{};
  int touchCount = -1;
};

PointerState& State() {
  static ResetOnLoop<PointerState> state([] {
    Loop::AddPhaseHandler(FramePhase::INPUT, TAKE_POINTER_ORDER, [] {
      // Replaying in order means a press and release queued together set both down and up for that
      // frame, while held ends false.
      for (const Change& change : state->pending) {
        if (const auto* p = std::get_if<Vector2>(&change)) {
          state->position = *p;
          continue;
        }
        const auto& b = std::get<ButtonChange>(change);
        // Only a real change of held marks an edge, so a second press of a held button raises no
        // new down.
        if (b.down && !state->held[b.button]) state->down[b.button] = true;
        if (!b.down && state->held[b.button]) state->up[b.button] = true;
        state->held[b.button] = b.down;
      }
      state->pending.clear();
    });
    // Only the edges are cleared; held and position carry over to later frames.
    Loop::AddPhaseHandler(FramePhase::DESTROY, CLEAR_POINTER_ORDER, [] { state->down = state->up = {}; });
  });
  return *state;
}

// Guards the array indexing: queries for other buttons return false and injections of them are
// dropped.
bool Valid(int button) { return button >= 0 && button < BUTTONS; }

}  // namespace

bool Input::GetMouseButtonDown(int button) { return Valid(button) && State().down[button]; }
bool Input::GetMouseButton(int button) { return Valid(button) && State().held[button]; }
bool Input::GetMouseButtonUp(int button) { return Valid(button) && State().up[button]; }
Vector3 Input::mousePosition() { return State().position; }

int Input::touchCount() {
  const PointerState& s = State();
  // An injected 0 counts as set and hides a held button 0.
  return s.touchCount >= 0 ? s.touchCount : (s.held[0] ? 1 : 0);
}

void Input::InjectMousePosition(Vector2 position) { State().pending.emplace_back(position); }

void Input::InjectMouseButton(int button, bool down) {
  if (Valid(button)) State().pending.emplace_back(ButtonChange{button, down});
}

// Unlike moves and buttons this is not queued, so touchCount() shows it at once.
void Input::InjectTouchCount(int count) { State().touchCount = count; }

}  // namespace engine
