// Injected key releases, moved into view at input dispatch and cleared at the end of the frame.
#include "platform/ui/events/Input.h"

#include <set>

#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"

namespace engine {
namespace {

struct InputState {
  std::set<KeyCode> pending;   // released for the next frame
  std::set<KeyCode> released;  // released in this frame
};

// Ahead of other input dispatch, so that dispatch sees this frame's keys.
constexpr int TAKE_KEYS_ORDER = -1000;
// After every deferred destroy: the frame is over.
constexpr int CLEAR_KEYS_ORDER = 1000000;

InputState& State() {
  static ResetOnLoop<InputState> state([] {
    Loop::AddPhaseHandler(FramePhase::INPUT, TAKE_KEYS_ORDER, [] {
      state->released = std::move(state->pending);
      state->pending.clear();
    });
    Loop::AddPhaseHandler(FramePhase::DESTROY, CLEAR_KEYS_ORDER, [] { state->released.clear(); });
  });
  return *state;
}

}  // namespace

bool Input::GetKeyUp(KeyCode key) { return State().released.contains(key); }

void Input::InjectKeyUp(KeyCode key) { State().pending.insert(key); }

}  // namespace engine
