// Timing of single tweens: when they end, eases, loops, delays, kills and time scale.
#include <cmath>
#include <vector>

#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/tween/TweenTargets.h"
#include "platform/tween/tests/TweenTestSupport.h"

namespace engine::testing {
namespace {

using TweenTiming = TweenTest;

TEST_F(TweenTiming, EndsOnFirstFrameAtOrPastDuration) {
  // The three rates cover both cases: at 30 and 60 fps a frame lands exactly on 0.3 s (frames 9
  // and 18), while at 144 fps frame 43 is at 0.2986 s and the tween has to wait for frame 44.
  for (int fps : {30, 60, 144}) {
    SCOPED_TRACE(fps);
    Loop::Reset();
    auto* rt = GameObject::Create("Panel")->AddComponent<RectTransform>();
    int completedFrame = -1;
    tween::AnchorPosX(rt, 300, 0.3f).OnComplete([&] { completedFrame = Time::frameCount(); });
    const double dt = 1.0 / fps;
    // Compared in whole microseconds, so that a floating-point error in 1.0 / fps can't move the
    // expected frame by one.
    int expected = 0;  // the first frame with elapsed >= 0.3 s; frame times add up exactly
    while (std::llround(expected * 1e6 / fps) < 300000) ++expected;
    // Stops one frame short of the expected one, to catch a tween that ends early.
    for (int i = 1; i < expected; ++i) {
      Loop::Tick(dt);
      ASSERT_EQ(completedFrame, -1) << "frame " << i;
    }
    Loop::Tick(dt);
    EXPECT_EQ(completedFrame, expected);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 300);
  }
}

TEST_F(TweenTiming, EasesMapEndsAndKnownPoints) {
  // Out-quad is 1 - (1 - t)^2, so 0.5 gives 1 - 0.25 = 0.75; in-quart is t^4, so 0.5 gives 0.0625.
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::OUT_QUAD, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::LINEAR, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::IN_QUART, 0.5f), 0.0625f);
  EXPECT_NEAR(EvaluateEase(Ease::OUT_SINE, 0.5f), std::sin(3.14159265f / 4), 1e-6);
  for (Ease e : {Ease::LINEAR, Ease::OUT_QUAD, Ease::OUT_SINE, Ease::OUT_CUBIC, Ease::OUT_QUART, Ease::IN_QUART,
                 Ease::IN_QUINT, Ease::OUT_EXPO, Ease::IN_OUT_BACK, Ease::OUT_ELASTIC, Ease::OUT_BOUNCE}) {
    SCOPED_TRACE(ToString(e));
    EXPECT_FLOAT_EQ(EvaluateEase(e, 0), 0);
    EXPECT_FLOAT_EQ(EvaluateEase(e, 1), 1);
    // A name has to parse back to its own ease, so two eases can't share a name.
    EXPECT_EQ(ParseEase(ToString(e)), e);
  }
  EXPECT_LT(EvaluateEase(Ease::IN_OUT_BACK, 0.1f), 0);  // backs off first
  EXPECT_FALSE(ParseEase("Wobble").has_value());
}

TEST_F(TweenTiming, DefaultEaseIsOutQuad) {
  float v = 0;
  tween::Float([&] { return v; }, [&](float x) { v = x; }, 100, 1.0f);
  // Half the time gives 0.75 of the way under out-quad, hence 75; a linear default would give 50.
  Loop::RunFrames(25, 0.02);  // 0.5 s
  EXPECT_NEAR(v, 75, 1e-3);
}

// One way to end a tween early and what it leaves behind. With viaComplete set, Complete() is
// called and completeFlag isn't read.
struct KillCase {
  const char* name;
  bool viaComplete;
  bool completeFlag;
  float value;
  int completions;
};

TEST_F(TweenTiming, KillRunsCallbacksOnlyWhenCompleting) {
  for (const KillCase& c : {KillCase{"Kill(false)", false, false, 25, 0}, KillCase{"Kill(true)", false, true, 100, 1},
                            KillCase{"Complete", true, false, 100, 1}}) {
    SCOPED_TRACE(c.name);
    Loop::Reset();
    float v = 0;
    int completions = 0;
    Tween t = tween::Float([&] { return v; }, [&](float x) { v = x; }, 100, 1.0f).SetEase(Ease::LINEAR);
    t.OnComplete([&] { ++completions; });
    // 0.25 s of a linear 1 s run puts the value at 25, which is where a plain kill must leave it.
    Loop::RunFrames(25, 0.01);
    if (c.viaComplete) {
      t.Complete();
    } else {
      t.Kill(c.completeFlag);
    }
    // Long enough to pass the original end, so a tween that was still running would reach 100 and
    // a second completion would be counted.
    Loop::RunFrames(100, 0.01);
    EXPECT_NEAR(v, c.value, 1e-3);
    EXPECT_EQ(completions, c.completions);
    EXPECT_FALSE(t.IsActive());
  }
}

// A loop type and the value expected once the third loop has ended.
struct LoopCase {
  LoopType type;
  float afterThree;
};

TEST_F(TweenTiming, LoopsAreExactAfterThreeLoops) {
  // 0 -> 10 over 0.1 s, three loops, sampled at their ends.
  for (const LoopCase& c : {LoopCase{LoopType::RESTART, 10}, LoopCase{LoopType::YOYO, 10},
                            LoopCase{LoopType::INCREMENTAL, 30}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Loop::Reset();
    float v = 0;
    std::vector<float> loopEnds;
    tween::Float([&] { return v; }, [&](float x) { v = x; }, 10, 0.1f).SetEase(Ease::LINEAR).SetLoops(3, c.type);
    for (int frame = 1; frame <= 30; ++frame) {
      Loop::Tick(0.01);
      // Ten frames of 0.01 s make one loop, so frames 10, 20 and 30 are the loop ends.
      if (frame % 10 == 0) loopEnds.push_back(v);
    }
    // Restart ends each loop at 10, yoyo goes 0, 10, 0, 10, and incremental starts each loop where
    // the last one ended, giving 10, 20, 30.
    EXPECT_FLOAT_EQ(v, c.afterThree);
    if (c.type == LoopType::YOYO) {
      EXPECT_FLOAT_EQ(loopEnds[0], 10);
      EXPECT_FLOAT_EQ(loopEnds[1], 0);  // the second loop ran back
    }
  }
}

TEST_F(TweenTiming, EndlessLoopsStillRunAfterTen) {
  float v = 0;
  int completions = 0;
  Tween t = tween::Float([&] { return v; }, [&](float x) { v = x; }, 10, 0.1f)
                .SetEase(Ease::LINEAR)
                .SetLoops(-1, LoopType::YOYO)
                .OnComplete([&] { ++completions; });
  // After ten yoyo loops the value is back at 0 and the eleventh runs forwards, so half of it
  // gives 5.
  Loop::RunFrames(105, 0.01);  // ten and a half loops
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(completions, 0);
  EXPECT_NEAR(v, 5, 1e-3);
}

TEST_F(TweenTiming, DelayHoldsStartAndOnStart) {
  float v = 0;
  int startedAt = -1;
  tween::Float([&] { return v; }, [&](float x) { v = x; }, 10, 0.1f)
      .SetDelay(0.05f)
      .SetEase(Ease::LINEAR)
      .OnStart([&] { startedAt = Time::frameCount(); });
  // 0.04 s is still inside the 0.05 s delay, so neither the value nor OnStart may have moved.
  Loop::RunFrames(4, 0.01);
  EXPECT_EQ(startedAt, -1);
  EXPECT_EQ(v, 0);
  Loop::RunFrames(2, 0.01);
  // The delay is used up on frame 5; frame 6 then adds 0.01 s of the 0.1 s run, a tenth of the way
  // to 10.
  EXPECT_EQ(startedAt, 5);
  EXPECT_NEAR(v, 1, 1e-4);
}

TEST_F(TweenTiming, TimeScaleZeroFreezesOnlyScaledTweens) {
  float scaled = 0, unscaled = 0;
  tween::Float([&] { return scaled; }, [&](float x) { scaled = x; }, 1, 0.5f);
  tween::Float([&] { return unscaled; }, [&](float x) { unscaled = x; }, 1, 0.5f).SetUpdate(true);
  Time::SetTimeScale(0);
  // 1.2 s of unscaled time is more than twice the duration, while the scaled tween receives no
  // time at all.
  Loop::RunFrames(60, 0.02);
  EXPECT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(unscaled, 1);
}

TEST_F(TweenTiming, MadeDuringFrameStartsWithoutThatFramesTime) {
  float v = 0;
  auto id = Loop::AddPhaseHandler(FramePhase::UPDATE, 0, [&] {
    // The handler runs every frame, so this check keeps it from making a second tween on frame 2.
    if (Time::frameCount() == 1)
      tween::Float([&] { return v; }, [&](float x) { v = x; }, 10, 0.1f).SetEase(Ease::LINEAR);
  });
  // This frame is half the tween's duration; had it been counted, the value would be 5 here and 10
  // after the next one.
  Loop::Tick(0.05);
  EXPECT_EQ(v, 0);
  Loop::Tick(0.05);
  EXPECT_NEAR(v, 5, 1e-4);
  // The handler captures this test's local value by reference, so it must be gone before the test
  // returns.
  Loop::RemovePhaseHandler(id);
}

TEST_F(TweenTiming, PauseHoldsAndRestartReplays) {
  float v = 0;
  int completions = 0;
  Tween t = tween::Float([&] { return v; }, [&](float x) { v = x; }, 10, 0.1f).SetEase(Ease::LINEAR);
  t.OnComplete([&] { ++completions; });
  Loop::RunFrames(5, 0.01);
  t.Pause();
  // Twice the duration passes while paused, and none of it may count: the five frames after Play()
  // are exactly the missing half.
  Loop::RunFrames(20, 0.01);
  EXPECT_NEAR(v, 5, 1e-4);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Loop::RunFrames(5, 0.01);
  EXPECT_EQ(completions, 1);
  t.Restart();
  // Restart puts the start value back at once, without waiting for a frame, and works on a tween
  // that has already completed.
  EXPECT_NEAR(v, 0, 1e-4);
  Loop::RunFrames(10, 0.01);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTiming, ChangedStartAndEndAndRelative) {
  float v = 3;
  tween::Float([&] { return v; }, [&](float x) { v = x; }, 10, 0.1f).SetRelative().SetEase(Ease::LINEAR);
  Loop::RunFrames(10, 0.01);
  // Relative makes the end an offset from the start: 3 + 10 = 13.
  EXPECT_FLOAT_EQ(v, 13);
  Tween t = tween::Float([&] { return v; }, [&](float x) { v = x; }, 10, 0.1f).SetEase(Ease::LINEAR);
  // Both ends are replaced before the first step. Halfway from 0 to 20 is 10, whereas the original
  // run from 13 to 10 would be at 11.5.
  t.ChangeStartValue(0.0f).ChangeEndValue(20.0f);
  Loop::RunFrames(5, 0.01);
  EXPECT_NEAR(v, 10, 1e-4);
}

TEST_F(TweenTiming, ThrowingCallbackIsLoggedAndTweensGoOn) {
  LogCapture log;
  float a = 0, b = 0;
  tween::Float([&] { return a; }, [&](float x) { a = x; }, 1, 0.1f).OnComplete([] {
    throw std::runtime_error("boom");
  });
  tween::Float([&] { return b; }, [&](float x) { b = x; }, 1, 0.2f);
  // The first tween throws on frame 10 and the second needs all twenty frames, so it must survive
  // the exception by ten frames.
  Loop::RunFrames(20, 0.01);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(TweenTiming, AwaitCompletionEndsAtCompletionOrKill) {
  float v = 0;
  Tween done = tween::Float([&] { return v; }, [&](float x) { v = x; }, 1, 0.1f);
  Tween killed = tween::Float([&] { return v; }, [&](float x) { v = x; }, 1, 5.0f);
  Task<> a = done.AwaitCompletion();
  Task<> b = killed.AwaitCompletion();
  // 0.09 s, one frame short of the end. Both tweens write the same value, which doesn't matter
  // here because only the tasks are checked.
  Loop::RunFrames(9, 0.01);
  EXPECT_FALSE(a.IsCompleted());
  Loop::Tick(0.01);
  EXPECT_TRUE(a.IsCompleted());
  EXPECT_FALSE(b.IsCompleted());
  killed.Kill();
  // The kill ends the wait immediately, with no frame in between.
  EXPECT_TRUE(b.IsCompleted());
  // A handle without a tween gives a finished task, so awaiting it can't hang.
  EXPECT_TRUE(Tween().AwaitCompletion().IsCompleted());
}

}  // namespace
}  // namespace engine::testing
