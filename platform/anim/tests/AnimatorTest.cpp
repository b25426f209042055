// Animator playback: normalised time, triggers, clip events, speed and rebinding.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Methods.h"

namespace engine::testing {

// Counts the calls that clip events make by method name, which is why both methods are registered
// below.
class LoadingMascot : public Behaviour {
 public:
  int ends = 0;
  int halfway = 0;
  void OnAnimationEnd() { ++ends; }
  void OnHalf() { ++halfway; }
};
KIVO_METHOD(LoadingMascot, OnAnimationEnd);
KIVO_METHOD(LoadingMascot, OnHalf);

namespace {

// Run sets no loop, so it keeps the default of true, and having no events it changes neither
// counter.
constexpr const char* CONTROLLER = R"({
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 0.5, "loop": true,
     "events": [{"time": 1.0, "method": "OnAnimationEnd"}, {"time": 0.5, "method": "OnHalf"}]},
    {"name": "Close", "length": 0.25, "loop": false, "events": [{"time": 1.0, "method": "OnAnimationEnd"}]},
    {"name": "Run", "length": 1.0}],
  "transitions": [{"from": "Idle", "to": "Close", "trigger": "OnEndLoading"},
                  {"from": "", "to": "Run", "trigger": "Run"}]
})";

class AnimatorPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Loop::Reset();
    GameObject* go = GameObject::Create("Mascot");
    // The object stays inactive until the controller is set, because Awake enters the default
    // state from it and the first test reads that state before any frame has run.
    go->SetActive(false);
    mascot = go->AddComponent<LoadingMascot>();
    animator = go->AddComponent<Animator>();
    animator->controller =
        std::static_pointer_cast<AnimatorController>(DataAssetRegistry::Load("AnimatorController", CONTROLLER));
    go->SetActive(true);
  }
  void TearDown() override { Loop::Reset(); }

  LoadingMascot* mascot = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorPlayback, NormalizedTimeGrowsByDeltaOverLength) {
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");
  // With a 0.5 s clip, 1, 10 and 45 frames give 0.04, 0.4 and 1.8; the last shows that the time
  // runs on past 1 instead of wrapping.
  for (int n : {1, 10, 45}) {
    SCOPED_TRACE(n);
    animator->Rebind();
    Loop::RunFrames(n, 0.02);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, n * 0.02f / 0.5f, 1e-4);
  }
  // Scaled time stands still, so the value stays at the 1.8 left by the last round.
  Time::SetTimeScale(0);
  Loop::RunFrames(10, 0.02);
  EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 45 * 0.02f / 0.5f, 1e-4);
}

TEST_F(AnimatorPlayback, EndEventFiresOncePerCycle) {
  // 24 frames make 0.48 s, or 0.96 of the clip, just short of the end event at 1.0.
  Loop::RunFrames(24, 0.02);
  EXPECT_EQ(mascot->ends, 0);
  EXPECT_EQ(mascot->halfway, 1);  // crossed 0.5 in frame 13
  Loop::Tick(0.02);  // 0.5 s: one cycle, ending in this frame
  EXPECT_EQ(mascot->ends, 1);
  EXPECT_EQ(mascot->halfway, 1);
  Loop::RunFrames(75, 0.02);  // four cycles in all
  EXPECT_EQ(mascot->ends, 4);
  EXPECT_EQ(mascot->halfway, 4);
  Loop::Tick(1.0);  // two cycles in one frame: each event once per cycle
  EXPECT_EQ(mascot->ends, 6);
}

TEST_F(AnimatorPlayback, TriggerChangesStateAndIsConsumed) {
  Loop::RunFrames(5, 0.02);
  animator->SetTrigger("Jump");  // no transition uses it: stays set, nothing happens
  animator->SetTrigger("OnEndLoading");
  // Advance takes the transition before it adds the frame's time, so Close already stands at 0.02
  // / 0.25 = 0.08 after this frame.
  Loop::Tick(0.02);
  AnimatorStateInfo info = animator->GetCurrentStateInfo();
  EXPECT_TRUE(info.IsName("Close"));
  EXPECT_NEAR(info.normalizedTime, 0.02f / 0.25f, 1e-4);
  // Close runs on to about 3.28, yet FireEvents stops a non-looping clip after cycle 0. Idle had
  // only reached 0.2, so the single end comes from Close.
  Loop::RunFrames(40, 0.02);  // a non-looping clip ends once
  EXPECT_EQ(mascot->ends, 1);
  animator->SetTrigger("Run");  // from any state
  Loop::Tick(0.02);
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Run"));
  animator->SetTrigger("Run");
  // Were the trigger still set, the any-state transition would leave Idle again in the next frame.
  animator->ResetTrigger("Run");
  animator->Play("Idle");
  Loop::Tick(0.02);
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimatorPlayback, RebindRestartsTheDefaultState) {
  animator->Play("Run", 0.5f);
  animator->SetFloat("speed", 2);
  Loop::RunFrames(10, 0.02);
  // Run lasts 1 s, so ten frames at double speed add 0.4 to the starting 0.5.
  EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.5f + 10 * 0.02f * 2, 1e-4);
  animator->Rebind();
  AnimatorStateInfo info = animator->GetCurrentStateInfo();
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_EQ(info.normalizedTime, 0);
  // GetFloat gives 0 for a parameter that is not set, while Advance then plays at speed 1.
  EXPECT_EQ(animator->GetFloat("speed"), 0);
}

TEST_F(AnimatorPlayback, NegativeSpeedPlaysBackAndUnknownStateIsLogged) {
  animator->Play("Run", 1.0f);
  animator->SetFloat("speed", -2);
  // 0.2 s at speed -2 takes 0.4 off the starting 1.0.
  Loop::RunFrames(10, 0.02);
  EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.6f, 1e-4);
  LogCapture log;
  // Play returns before it touches the state when the name is unknown, so Run goes on.
  animator->Play("Fly");
  EXPECT_TRUE(log.Contains("no state named Fly"));
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Run"));
}

TEST_F(AnimatorPlayback, DestroyedAnimatorStopsAndDisabledOneHolds) {
  // The animation phase skips disabled animators, so no time is added.
  animator->SetEnabled(false);
  Loop::RunFrames(10, 0.02);
  EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0);
  Object::Destroy(animator->gameObject());
  Loop::RunFrames(30, 0.02);  // the sanitizer build catches any late call
  SUCCEED();
}

}  // namespace
}  // namespace engine::testing
