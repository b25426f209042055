// Sampling of the touch screen into fingers, taps and events, and the measures of finger sets.
#include "platform/world/gestures/TouchService.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/loop/Time.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/world/gestures/Touchscreen.h"

namespace engine {
namespace {

// After the touch screen and the pointer take their changes, before the event system dispatches.
constexpr int SAMPLE_FINGERS_ORDER = -800;

// Over the UI: the current event system finds a canvas hit there (the 3D ray casters do not count).
bool CanvasHitAt(Vector2 point) {
  EventSystem* events = EventSystem::current();
  // Without an event system no finger is ever over the UI, so the GUI filters let everything
  // through.
  if (!events) return false;
  PointerEventData probe;
  probe.position = point;
  std::vector<RaycastResult> hits;
  events->RaycastAll(probe, hits);
  // A hit without a module counts as a canvas hit. The IsDestroyed check leaves out hits whose
  // module reads as null only because it was destroyed.
  return std::any_of(hits.begin(), hits.end(), [](const RaycastResult& h) { return !h.module && !h.module.IsDestroyed(); });
}

// Kept apart from Finger because a new press wipes the finger. The start time lies so far back
// that a first tap cannot join an earlier run.
struct LastTap {
  double time = -1e9;
  int count = 0;
};

struct TouchState {
  int holders = 0;
  TouchSettings settings;
  std::map<int, std::unique_ptr<Finger>> pool;  // by index; never freed before a reset
  std::vector<Finger*> down;                    // press order
  std::map<int, LastTap> lastTaps;
};

// Declared ahead because the input handler registered in State() calls it.
void Sample();

// The first call creates the state and registers the input handler, so nothing is sampled until
// something, such as Acquire, has come through here. The lambdas can use state without capturing
// it because it is static.
TouchState& State() {
  static ResetOnLoop<TouchState> state([] {
    Loop::AddResetHook([] {
      TouchService::OnFingerDown.RemoveAllListeners();
      TouchService::OnFingerUp.RemoveAllListeners();
      TouchService::OnFingerTap.RemoveAllListeners();
    });
    Loop::AddPhaseHandler(FramePhase::INPUT, SAMPLE_FINGERS_ORDER, [] {
      if (state->holders > 0) Sample();
    });
  });
  return *state;
}

double Now() { return static_cast<double>(Time::unscaledTimeMicros()) / 1e6; }

}  // namespace

// Finger names this struct as a friend, so it must live in the engine namespace itself; inside the
// unnamed one it would be a different type without access to snapshots_.
struct FingerSampling {
  // Call it after screenPosition is set. With one second of history at time 5, snapshots at 3.8,
  // 3.9 and 4.1 lose only the first: 3.9 stays as the position at the start of the window.
  static void Record(Finger& f) {
    double now = Now();
    f.snapshots_.push_back({now, f.screenPosition});
    // Keep one snapshot older than the history window, so a full window can still be measured.
    while (f.snapshots_.size() > 2 && f.snapshots_[1].time < now - State().settings.historySeconds)
      f.snapshots_.pop_front();
  }
};

namespace {

void Record(Finger& f) { FingerSampling::Record(f); }

Finger* Press(const Touchscreen::Touch& touch) {
  TouchState& s = State();
  std::unique_ptr<Finger>& slot = s.pool[touch.id];
  if (!slot) slot = std::make_unique<Finger>();
  Finger& f = *slot;
  // Overwriting in place clears the old touch's history and flags while the address stays the
  // same, so pointers held from an earlier touch now describe this one.
  f = Finger{};
  f.index = touch.id;
  f.isDown = true;
  // A press soon after a tap carries that run's count until its own lift decides.
  const LastTap& last = s.lastTaps[touch.id];
  // With the default 0.5 s, a press 0.3 s after a tap carries its count and one 0.6 s after it
  // starts from 0.
  f.tapCount = Now() - last.time <= s.settings.multiTapSeconds ? last.count : 0;
  f.startScreenPosition = f.lastScreenPosition = f.screenPosition = touch.position;
  f.startedOverGui = f.isOverGui = CanvasHitAt(touch.position);
  Record(f);
  s.down.push_back(&f);
  return &f;
}

// Runs each frame for a finger that is still down, even one at rest: that brings its delta back to
// zero, adds to its age and records a snapshot.
void Move(Finger& f, Vector2 position) {
  f.tap = false;
  f.lastScreenPosition = f.screenPosition;
  f.screenPosition = position;
  f.age += Time::unscaledDeltaTime();
  f.isOverGui = CanvasHitAt(position);
  Record(f);
}

// Returns whether the lift is a tap; counts it on.
bool Lift(Finger& f) {
  TouchState& s = State();
  f.isDown = false;
  // A lift brings no new position, so listeners see a zero delta on the lift frame.
  f.lastScreenPosition = f.screenPosition;
  f.age += Time::unscaledDeltaTime();
  // Travel is the straight distance from start to end, not the path length, so a finger that
  // strays and comes back in time still taps.
  f.tap = f.age <= s.settings.tapSeconds &&
          Vector2::Distance(f.startScreenPosition, f.screenPosition) <= s.settings.tapPixels;
  if (!f.tap) return false;
  LastTap& last = s.lastTaps[f.index];
  double now = Now();
  // Measured from lift to lift. Taps at 1.0, 1.4 and 2.0 s count 1, 2 and 1, as the last gap of
  // 0.6 s exceeds the default window.
  last.count = now - last.time <= s.settings.multiTapSeconds ? last.count + 1 : 1;
  last.time = now;
  f.tapCount = last.count;
  return true;
}

// Compares the touch screen with the fingers known from the last frame, and raises events only
// after all fingers are updated. A listener that calls GetFingers therefore sees the finished set
// of this frame, with new fingers in it and lifted ones gone.
void Sample() {
  TouchState& s = State();
  const std::vector<Touchscreen::Touch>& touches = Touchscreen::touches();
  std::vector<Finger*> pressed, lifted, tapped;
  // Loops over a copy because lifted fingers are erased from s.down on the way.
  for (Finger* f : std::vector<Finger*>(s.down)) {
    auto touch = std::find_if(touches.begin(), touches.end(), [f](const auto& t) { return t.id == f->index; });
    if (touch != touches.end()) {
      Move(*f, touch->position);
      continue;
    }
    if (Lift(*f)) tapped.push_back(f);
    lifted.push_back(f);
    std::erase(s.down, f);
  }
  for (const Touchscreen::Touch& t : touches) {
    // Only ids are compared, so a lift and a new press of one id within a single dispatch read as
    // a move.
    bool known = std::any_of(s.down.begin(), s.down.end(), [&t](const Finger* f) { return f->index == t.id; });
    if (!known) pressed.push_back(Press(t));
  }
  for (Finger* f : pressed) TouchService::OnFingerDown.Invoke(f);
  for (Finger* f : tapped) TouchService::OnFingerTap.Invoke(f);
  for (Finger* f : lifted) TouchService::OnFingerUp.Invoke(f);
}

// The centre of a set of fingers and their mean distance from it, for this frame and the previous
// one.
struct Spread {
  Vector2 center, lastCenter;
  float now = 0, last = 0;
};

Spread SpreadOf(const std::vector<Finger*>& fingers) {
  Spread s;
  if (fingers.empty()) return s;
  // The centres must be complete before any distance is taken, hence two passes. Fingers going
  // from x = 900 and 1020 to 840 and 1080 keep the centre at 960, with last = 60 and now = 120.
  for (const Finger* f : fingers) {
    s.center += f->screenPosition;
    s.lastCenter += f->lastScreenPosition;
  }
  float n = static_cast<float>(fingers.size());
  s.center /= n;
  s.lastCenter /= n;
  for (const Finger* f : fingers) {
    s.now += Vector2::Distance(f->screenPosition, s.center);
    s.last += Vector2::Distance(f->lastScreenPosition, s.lastCenter);
  }
  s.now /= n;
  s.last /= n;
  return s;
}

}  // namespace

void TouchService::Acquire() { ++State().holders; }

void TouchService::Release() {
  TouchState& s = State();
  if (s.holders == 0) {
    Log::Warning("TouchService released without a holder");
    return;
  }
  if (--s.holders > 0) return;
  // Clears the flag for anyone still keeping a pointer. The pool and the tap runs stay, and a
  // finger still touching counts as a new press after the next Acquire.
  for (Finger* f : s.down) f->isDown = false;
  s.down.clear();
}

int TouchService::holderCount() { return State().holders; }
TouchSettings& TouchService::settings() { return State().settings; }

float TouchService::ScalingFactor() {
  float dpi = Screen::dpi();
  return dpi > 0 ? State().settings.referenceDpi / dpi : 1;
}

std::vector<Finger*> TouchService::GetFingers(bool ignoreStartedOverGui, bool ignoreIsOverGui, int requiredCount) {
  std::vector<Finger*> out;
  for (Finger* f : State().down) {
    if (ignoreStartedOverGui && f->startedOverGui) continue;
    if (ignoreIsOverGui && f->isOverGui) continue;
    out.push_back(f);
  }
  // The count applies to what the filters left: two fingers with one dropped do not meet a
  // required count of 2.
  if (requiredCount > 0 && static_cast<int>(out.size()) != requiredCount) out.clear();
  return out;
}

std::vector<Finger*> TouchService::IgnoreStartedInRect(const std::vector<Finger*>& fingers, Rect screenRect) {
  std::vector<Finger*> out;
  for (Finger* f : fingers)
    if (!screenRect.Contains(f->startScreenPosition)) out.push_back(f);
  return out;
}

Vector2 TouchService::GetScreenDelta(const std::vector<Finger*>& fingers) {
  Spread s = SpreadOf(fingers);
  return s.center - s.lastCenter;
}

Vector2 TouchService::GetScaledDelta(const std::vector<Finger*>& fingers) {
  return GetScreenDelta(fingers) * ScalingFactor();
}

float TouchService::GetPinchScale(const std::vector<Finger*>& fingers) {
  if (fingers.size() < 2) return 1;
  Spread s = SpreadOf(fingers);
  // Fingers that shared one point have no spread to divide by, so the scale stays neutral.
  return s.last > 0 ? s.now / s.last : 1;
}

float TouchService::GetPinchRatio(const std::vector<Finger*>& fingers) {
  if (fingers.size() < 2) return 1;
  Spread s = SpreadOf(fingers);
  return s.now > 0 ? s.last / s.now : 1;
}

float TouchService::GetTwistDegrees(const std::vector<Finger*>& fingers) {
  if (fingers.size() < 2) return 0;
  Spread s = SpreadOf(fingers);
  // Each direction is taken from the centre of its own frame, so movement shared by all fingers
  // does not count as a turn. Folding makes a step from 170 to -170 degrees a turn of 20, not
  // -340.
  float sum = 0;
  for (const Finger* f : fingers)
    sum += DeltaDegrees(ScreenAngleDegrees(f->lastScreenPosition - s.lastCenter),
                        ScreenAngleDegrees(f->screenPosition - s.center));
  return sum / static_cast<float>(fingers.size());
}

Vector3 TouchService::GetWorldDelta(const std::vector<Finger*>& fingers, float depth, Camera* camera) {
  if (fingers.empty()) return Vector3::zero;
  Spread s = SpreadOf(fingers);
  Camera* c = camera ? camera : Camera::main();
  // Without a camera the result is the centre's movement in pixels.
  if (!c) return Vector3(s.center - s.lastCenter);
  return c->ScreenToWorldPoint(s.center.x, s.center.y, depth) - c->ScreenToWorldPoint(s.lastCenter.x, s.lastCenter.y, depth);
}

}  // namespace engine
