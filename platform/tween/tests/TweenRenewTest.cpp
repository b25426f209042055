// Renewing a tween: the same values, frame by frame and bit for bit, as killing it and making a new one
// with the same settings, wherever in a frame the replacement happens.
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/tween/TweenTargets.h"
#include "platform/tween/tests/TweenTestSupport.h"

namespace engine::testing {
namespace {

using TweenRenew = TweenTest;

// Where in a frame the replacement happens.
enum class When {
  BETWEEN_FRAMES,      // outside any frame, before it
  IN_UPDATE,           // in the frame's update phase, before the tweens
  IN_TWEEN_UPDATE,     // from an earlier tween's step inside the tween update
  IN_OWN_COMPLETE,     // from the replaced tween's own OnComplete
};

struct Replace {
  int frame;      // the frame it happens in (or, between frames, before)
  When when;
  float jump;     // added to the value first, as new content moves a scroll view
};

struct RenewCase {
  std::string name;
  Ease ease = Ease::OUT_QUAD;
  float seconds = 0.5f;
  float delay = 0;
  bool unscaled = false;
  bool rival = false;  // a tween made after it on the same value, which a replaced tween writes after
  std::vector<double> frames;  // frame lengths in seconds
  std::vector<Replace> replaces;
};

struct Trace {
  std::vector<uint32_t> values;  // the value after each frame, as bits
  std::vector<int> completions;  // OnComplete calls up to each frame
  int liveTweens = 0;            // at the end, the trigger and a rival included
};

std::vector<double> Frames(int n, double dt) { return std::vector<double>(static_cast<size_t>(n), dt); }

Trace Play(const RenewCase& c, bool renew) {
  Loop::Reset();
  float value = 1;
  int completions = 0;
  Tween scroll;
  std::vector<Replace> due;
  auto make = [&] {
    return tween::Float([&] { return value; }, [&](float x) { value = x; }, 0, c.seconds)
        .SetEase(c.ease)
        .SetDelay(c.delay)
        .SetUpdate(c.unscaled);
  };
  std::function<void()> onComplete;
  auto replace = [&](float jump) {
    value += jump;
    if (renew && scroll.Renew()) return;
    scroll.Kill();
    scroll = make().OnComplete(onComplete);
  };
  auto replaceDue = [&](When when) {
    for (const Replace& r : c.replaces)
      if (r.when == when && r.frame == Time::frameCount()) replace(r.jump);
  };
  onComplete = [&] {
    ++completions;
    replaceDue(When::IN_OWN_COMPLETE);
  };
  // Made first, so that it steps before the replaced tween in every tween update.
  float ignored = 0;
  tween::Float([&] { return ignored; }, [&](float x) {
    ignored = x;
    replaceDue(When::IN_TWEEN_UPDATE);
  }, 1, 1000);
  scroll = make().OnComplete(onComplete);
  if (c.rival) tween::Float([&] { return value; }, [&](float x) { value = x; }, 5, 3).SetEase(Ease::LINEAR);
  auto handler = Loop::AddPhaseHandler(FramePhase::UPDATE, 0, [&] { replaceDue(When::IN_UPDATE); });

  Trace trace;
  for (size_t k = 0; k < c.frames.size(); ++k) {
    for (const Replace& r : c.replaces)
      if (r.when == When::BETWEEN_FRAMES && r.frame == static_cast<int>(k) + 1) replace(r.jump);
    Loop::Tick(c.frames[k]);
    trace.values.push_back(std::bit_cast<uint32_t>(value));
    trace.completions.push_back(completions);
  }
  Loop::RemovePhaseHandler(handler);
  trace.liveTweens = Tweens::ActiveCount();
  return trace;
}

TEST_F(TweenRenew, SameValuesEveryFrameAsKillingAndMakingANewOne) {
  std::vector<Replace> everyFrame;
  for (int f = 1; f <= 60; ++f) everyFrame.push_back({f, When::IN_UPDATE, 0.01f * static_cast<float>(f % 7)});
  std::vector<double> uneven;
  for (int f = 0; f < 80; ++f) uneven.push_back(0.003 + 0.0071 * (f % 5));

  const std::vector<RenewCase> cases = {
      {.name = "every frame, as a printing sketch does", .frames = Frames(90, 0.02), .replaces = everyFrame},
      {.name = "between frames, before the first and after completing",
       .frames = Frames(80, 0.02),
       .replaces = {{1, When::BETWEEN_FRAMES, 0.3f}, {12, When::BETWEEN_FRAMES, 0.2f}, {60, When::BETWEEN_FRAMES, 0.5f}}},
      {.name = "inside the tween update, from an earlier tween",
       .frames = Frames(70, 0.02),
       .replaces = {{5, When::IN_TWEEN_UPDATE, 0.4f}, {6, When::IN_TWEEN_UPDATE, 0}, {40, When::IN_TWEEN_UPDATE, 0.25f}}},
      {.name = "from its own OnComplete, twice",
       .frames = Frames(100, 0.02),
       .replaces = {{3, When::IN_UPDATE, 0.5f}, {28, When::IN_OWN_COMPLETE, 0.5f}, {54, When::IN_OWN_COMPLETE, 0.1f}}},
      {.name = "twice in one frame, and a rival tween on the value",
       .rival = true,
       .frames = Frames(60, 0.02),
       .replaces = {{2, When::IN_UPDATE, 0.1f}, {2, When::IN_UPDATE, 0.1f}, {9, When::BETWEEN_FRAMES, 0},
                    {9, When::IN_TWEEN_UPDATE, 0.2f}, {30, When::IN_UPDATE, 0.3f}}},
      {.name = "a delay, a linear ease and uneven frames",
       .ease = Ease::LINEAR,
       .seconds = 0.17f,
       .delay = 0.05f,
       .frames = uneven,
       .replaces = {{4, When::IN_UPDATE, 0.2f}, {5, When::IN_TWEEN_UPDATE, 0.1f}, {30, When::BETWEEN_FRAMES, 0.6f},
                    {31, When::IN_UPDATE, 0}}},
      {.name = "on unscaled time with a bouncing ease",
       .ease = Ease::OUT_BOUNCE,
       .unscaled = true,
       .frames = Frames(50, 1.0 / 60),
       .replaces = {{10, When::IN_UPDATE, 0.7f}, {20, When::IN_UPDATE, 0.7f}}},
  };
  for (const RenewCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Trace made = Play(c, false);
    const Trace renewed = Play(c, true);
    ASSERT_EQ(renewed.values.size(), made.values.size());
    for (size_t f = 0; f < made.values.size(); ++f) {
      ASSERT_EQ(renewed.values[f], made.values[f]) << "frame " << f + 1;
      ASSERT_EQ(renewed.completions[f], made.completions[f]) << "frame " << f + 1;
    }
    EXPECT_EQ(renewed.liveTweens, made.liveTweens);
  }
}

TEST_F(TweenRenew, RenewedTweenIsOneLiveTweenThatEndsAtItsEnd) {
  float v = 10;
  int completions = 0;
  Tween t = tween::Float([&] { return v; }, [&](float x) { v = x; }, 0, 0.1f).OnComplete([&] { ++completions; });
  Loop::RunFrames(3, 0.02);
  for (int k = 0; k < 20; ++k) {
    v += 1;
    ASSERT_TRUE(t.Renew());
    Loop::Tick(0.02);
  }
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  EXPECT_EQ(completions, 0);
  Loop::RunFrames(6, 0.02);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(t.IsActive());
  ASSERT_TRUE(t.Renew());  // after completing it plays again from where the value is
  v = 4;
  Loop::RunFrames(6, 0.02);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(v, 0);
}

TEST_F(TweenRenew, CutOffRunEndsItsAwaitAndTheNewRunWaitsAgain) {
  float v = 1;
  Tween t = tween::Float([&] { return v; }, [&](float x) { v = x; }, 0, 0.1f);
  Task<> first = t.AwaitCompletion();
  Loop::Tick(0.02);
  EXPECT_FALSE(first.IsCompleted());
  t.Renew();
  EXPECT_TRUE(first.IsCompleted());
  Task<> second = t.AwaitCompletion();
  Loop::Tick(0.02);
  EXPECT_FALSE(second.IsCompleted());
  Loop::RunFrames(6, 0.02);
  EXPECT_TRUE(second.IsCompleted());
}

TEST_F(TweenRenew, NothingToRenewWithoutATweenATargetOrOutsideASequence) {
  EXPECT_FALSE(Tween().Renew());

  auto* go = GameObject::Create("Panel");
  auto* rt = go->AddComponent<RectTransform>();
  Tween gone = tween::AnchorPosX(rt, 100, 0.2f);
  Object::Destroy(go);
  Loop::RunFrames(2, 0.02);
  EXPECT_FALSE(gone.Renew());
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  float v = 0;
  Tween inner = tween::Float([&] { return v; }, [&](float x) { v = x; }, 1, 0.1f);
  Sequence s = Sequence::Create();
  s.Append(inner);
  EXPECT_FALSE(inner.Renew());
}

TEST_F(TweenRenew, RenewedSequenceTakesItsTweensStartValuesAgain) {
  float v = 0;
  int calls = 0;
  Sequence s = Sequence::Create();
  s.Append(tween::Float([&] { return v; }, [&](float x) { v = x; }, 10, 0.1f).SetEase(Ease::LINEAR));
  s.AppendCallback([&] { ++calls; });
  Loop::RunFrames(10, 0.02);
  EXPECT_EQ(v, 10);
  EXPECT_EQ(calls, 1);
  v = 20;
  ASSERT_TRUE(s.Renew());
  Loop::RunFrames(3, 0.02);
  EXPECT_GT(v, 10);  // easing down from 20, not from the 0 it first started at
  EXPECT_LT(v, 20);
  Loop::RunFrames(10, 0.02);
  EXPECT_EQ(v, 10);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine::testing
