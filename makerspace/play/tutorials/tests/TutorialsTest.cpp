// The 3D hints on the virtual clock: the done-state table, the missing key, each kind's start and stop
// (stopping leaves other objects' tweens alone), the fade-in's twelve steps, the looping motions and
// the animations the templates' events drive.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "makerspace/play/tutorials/Tutorials.h"
#include "platform/camera/Camera.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/log/Log.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/ui/widgets/Button.h"

namespace KIVO {
namespace {

using engine::Vector2;
using engine::Vector3;
using engine::testing::MakeBox;
using engine::testing::MakeImageBox;

// Each hint is built by hand under a canvas page, and time moves only when a test ticks the loop.
// The tests therefore read positions, alphas and the stored done key at exact moments of a motion.
class TutorialTest : public engine::testing::UiTest {
 protected:
  // The crank stands 10 units straight ahead of the camera, so its screen point is the middle of
  // the screen, (960, 540). The positions expected in the tests below are offsets from that point.
  void SetUp() override {
    UiTest::SetUp();
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<engine::Camera>();
    world = engine::GameObject::Create("Crank");
    world->transform()->SetPosition({0, 0, 10});
    page = MakeBox("Page", root(), {1920, 1080});
    owner = MakeBox("PlayTarget", page, {1920, 1080});
  }
  // A hint object two levels below the canvas-scaled page, hidden as in a template.
  template <class T>
  T* Hint(const char* name = "Hint") {
    // The box is switched off before the component is added, so a hint counts as shown only once a
    // start has switched it on.
    engine::RectTransform* box = MakeBox(name, owner, {1920, 1080});
    box->gameObject()->SetActive(false);
    auto* hint = box->gameObject()->AddComponent<T>();
    return hint;
  }
  // The part is a child of the hint with an image of its own, so fades can be read from its colour
  // and taps can land on it.
  engine::RectTransform* Part(const char* name, engine::Component* hint, Vector2 at = {}) {
    return MakeImageBox(name, hint->transform(), {100, 100}, at);
  }
  // Runs the loop in frames of 10 ms: 0.36 becomes 36 ticks. Rounding matters because a product
  // that falls just below a whole number would otherwise lose a frame. Spans finer than 10 ms
  // can't be expressed, so tests that need them tick the loop themselves.
  static void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(std::lround(s * 100)); i < n; ++i) engine::Loop::Tick(0.01);
  }
  // Reads the object's own flag, not whether its parents are active too.
  static bool Shown(engine::Component* c) { return c->gameObject()->activeSelf(); }

  engine::RectTransform* page = nullptr;
  engine::RectTransform* owner = nullptr;
  engine::GameObject* world = nullptr;
  engine::LogCapture log;
};

// ---- the done-state ----

TEST_F(TutorialTest, TheStoredKeyDecidesWhetherAStartShows) {
  auto* hint = Hint<DragTutorial>();
  hint->tutorialKey = "drag";
  hint->dragFinger = engine::Ref<engine::RectTransform>(Part("finger", hint));
  // One row of the sequence: an action, then whether the hint is shown and whether the key is
  // stored after it.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool shown;
    bool stored;
  };
  // The rows share one hint and run in order, each from the state the row before left behind. The
  // third start is refused only because the second row stored the key, and the last row shows that
  // forcing skips the check without erasing the key.
  const Step steps[] = {
      {"absent: shown", [&] { hint->StartTutorial(false); }, true, false},
      {"StopTutorial: stored and hidden", [&] { hint->StopTutorial(); }, false, true},
      {"a second start: nothing", [&] { hint->StartTutorial(false); }, false, true},
      {"forced: shown, key kept", [&] { hint->StartTutorial(true); }, true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    Seconds(0.1);
    EXPECT_EQ(Shown(hint), step.shown);
    // The stored name is the hint's key with a fixed ending, so "drag" gives "dragTutorialIsDone".
    EXPECT_EQ(engine::Prefs::HasKey("dragTutorialIsDone"), step.stored);
    EXPECT_EQ(hint->IsTutorialDone(), step.stored);
  }
  EXPECT_EQ(engine::Prefs::GetInt("dragTutorialIsDone"), 1);
}

TEST_F(TutorialTest, AnEmptyKeyLogsStoresNothingAndShowsEveryTime) {
  auto* hint = Hint<DragTutorial>();
  // The second round proves that the stop in the first left nothing behind that would keep the
  // hint from showing.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    log.Clear();
    hint->StartTutorial(false);
    EXPECT_TRUE(Shown(hint));
    EXPECT_TRUE(log.Contains("string tutorialKey is not assigned"));
    // Cleared again so that the message found after the stop comes from the stop itself and not
    // from the start.
    log.Clear();
    hint->StopTutorial();
    EXPECT_FALSE(Shown(hint));
    EXPECT_TRUE(log.Contains("string tutorialKey is not assigned"));
    // This is the bare ending, the name that would be stored if the stop wrote a key with nothing
    // in front of it.
    EXPECT_FALSE(engine::Prefs::HasKey("TutorialIsDone"));
  }
}

// ---- stopping touches only the hint's own motion ----

TEST_F(TutorialTest, StoppingAHintLeavesAnUnrelatedTweenRunningToItsEnd) {
  // Stopping is wrapped in a function because the kinds share no usable base: ZoomoutTutorial is
  // not a Tutorial and is started by a method of its own.
  struct Kind {
    const char* name;
    // Builds and starts the hint, then returns the call that stops it. The returned function
    // copies the hint pointer, since the local variable is gone by the time it runs.
    std::function<std::function<void()>()> startAndGetStop;
  };
  const Kind kinds[] = {
      {"DragTutorial",
       [&] {
         auto* h = Hint<DragTutorial>("Drag");
         // Each stored kind has its own key, because every stop marks its key as done and an
         // unforced start with a done key shows nothing.
         h->tutorialKey = "k1";
         h->dragFinger = engine::Ref<engine::RectTransform>(Part("finger", h));
         h->StartTutorial(false);
         return std::function<void()>([h] { h->StopTutorial(); });
       }},
      {"PlayLaunchTutorial",
       [&] {
         auto* h = Hint<PlayLaunchTutorial>("Launch");
         h->tutorialKey = "k2";
         h->woodStick = engine::Ref<engine::Transform>(world->transform());
         h->playLaunchFinger = engine::Ref<engine::RectTransform>(Part("finger", h));
         h->StartTutorial(false);
         return std::function<void()>([h] { h->StopTutorial(); });
       }},
      {"PlayRotationTutorial",
       [&] {
         auto* h = Hint<PlayRotationTutorial>("Rotation");
         h->tutorialKey = "k3";
         h->lever = engine::Ref<engine::Transform>(world->transform());
         engine::RectTransform* finger = Part("finger", h);
         h->playRotationFinger = engine::Ref<engine::RectTransform>(finger);
         // Here the placed finger and the moved finger are one object, which is enough to set the
         // motion going. The fade-in test below separates them.
         h->playRotationFingerTransform = engine::Ref<engine::Transform>(finger);
         h->StartTutorial(false);
         return std::function<void()>([h] { h->StopTutorial(); });
       }},
      {"RotationTutorial",
       [&] {
         auto* h = Hint<RotationTutorial>("Turn");
         h->tutorialKey = "k4";
         h->rotationFinger = engine::Ref<engine::RectTransform>(Part("finger", h));
         h->StartTutorial(false);
         return std::function<void()>([h] { h->StopTutorial(); });
       }},
      {"ZoominTutorial",
       [&] {
         auto* h = Hint<ZoominTutorial>("Zoomin");
         h->tutorialKey = "k5";
         // The two finger images stay unassigned, so this hint has to start and stop with its
         // arrows alone.
         h->zoominLeftArrow = engine::Ref<engine::RectTransform>(Part("left", h));
         h->zoominRightArrow = engine::Ref<engine::RectTransform>(Part("right", h));
         h->StartTutorial(false);
         return std::function<void()>([h] { h->StopTutorial(); });
       }},
      {"ZoomoutTutorial",
       [&] {
         // Built without Hint() because this kind has no key to set and no shared start; its box
         // is active from the beginning.
         engine::RectTransform* box = MakeBox("Zoomout", owner, {1920, 1080});
         auto* h = box->gameObject()->AddComponent<ZoomoutTutorial>();
         h->zoomoutFinger = engine::Ref<engine::RectTransform>(MakeImageBox("finger", box, {100, 100}));
         h->zoomoutLeftArrow = engine::Ref<engine::RectTransform>(MakeImageBox("left", box, {100, 100}));
         h->zoomoutRightArrow = engine::Ref<engine::RectTransform>(MakeImageBox("right", box, {100, 100}));
         h->StartZoomoutTutorial();
         return std::function<void()>([h] { h->StopTutorial(); });
       }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // A fresh lid for each kind, so that one kind's result can't hide another's.
    engine::GameObject* lid = engine::GameObject::Create(std::string("Lid") + kind.name);
    bool completed = false;
    engine::tween::LocalRotate(lid->transform(), {0, 0, 0}, 1).ChangeStartValue(Vector3{40, 0, 0});
    // Both lid tweens last one second. The hint is stopped at 0.5 s, in the middle of them, and
    // the check comes at 1.1 s. If a stop ended tweens that aren't the hint's own, the lid would
    // stay short of 2 and completed would stay false.
    engine::tween::LocalMoveY(lid->transform(), 2, 1).OnComplete([&completed] { completed = true; });
    std::function<void()> stop = kind.startAndGetStop();
    Seconds(0.5);
    stop();
    Seconds(0.6);
    EXPECT_TRUE(completed);
    EXPECT_NEAR(lid->transform()->localPosition().y, 2, 1e-4);
  }
}

TEST_F(TutorialTest, AStoppedDragHintNoLongerMovesItsFinger) {
  auto* hint = Hint<DragTutorial>();
  hint->tutorialKey = "drag";
  engine::RectTransform* finger = Part("finger", hint);
  hint->dragFinger = engine::Ref<engine::RectTransform>(finger);
  hint->StartTutorial(false);
  // Stops in the middle of the drag, when a tween left running would still have some way to go and
  // would show up as movement.
  Seconds(0.75);
  hint->StopTutorial();
  // Read after the stop, so a change made by the stop itself is allowed; only later movement fails
  // the test.
  const Vector2 at = finger->anchoredPosition;
  Seconds(0.5);
  EXPECT_EQ(finger->anchoredPosition, at);
}

// ---- the crank and stick hints ----

struct Step {
  // Seconds from the start of the hint to the frame in which this alpha was first seen.
  double time;
  float alpha;
};

// The test samples every 5 ms, first through the fade and then through two passes of the path, and
// compares the finger with the place it had right after the start.
TEST_F(TutorialTest, TheFadeInTakesTwelveStepsThenTheRotationPathLoopsThroughItsPoints) {
  auto* hint = Hint<PlayRotationTutorial>();
  hint->tutorialKey = "crank";
  hint->lever = engine::Ref<engine::Transform>(world->transform());
  // The fade changes the image on fingerRoot while the path moves its child. With two objects, the
  // placing of the hint and the motion of the finger can be checked apart.
  engine::RectTransform* fingerRoot = Part("fingerRoot", hint);
  engine::RectTransform* finger = Part("finger", fingerRoot);
  hint->playRotationFinger = engine::Ref<engine::RectTransform>(fingerRoot);
  hint->playRotationFingerTransform = engine::Ref<engine::Transform>(finger);
  hint->playRotationArrow = engine::Ref<engine::RectTransform>(Part("arrow", hint));
  hint->playRotationRectangle = engine::Ref<engine::RectTransform>(Part("frame", hint));
  auto* fingerImage = fingerRoot->gameObject()->GetComponent<engine::Image>();
  // A colour that is neither white nor opaque, so the check for white further down can't pass by
  // default.
  fingerImage->color = engine::Color(1, 0, 0, 0.5f);

  const double start = engine::Time::time();
  hint->StartTutorial(false);
  // The path is relative to where the finger stands after placing, so this is read after the start
  // and before the first tick.
  const Vector3 p = finger->position();
  // (a, b): the crank's screen point; the page's scale is 1 on this 1920 × 1080 screen.
  EXPECT_NEAR(fingerRoot->anchoredPosition.x, 960 + 88, 1e-2);
  // With the crank at (960, 540), the finger root belongs at (1048, 377).
  EXPECT_NEAR(fingerRoot->anchoredPosition.y, 540 - 163, 1e-2);
  // Holds the alpha right after the start, then one entry for each change. Twelve entries thus
  // mean eleven changes, from 0.1 up to 1.1.
  std::vector<Step> steps{{0, fingerImage->color.a}};
  bool movedEarly = false;
  double loopStart = 0;  // the frame before the finger first moves: the path tween's first update
  // Twelve waits of about 0.03 s take some 0.36 s, so half a second covers the whole fade and the
  // first frames of the motion.
  while (engine::Time::time() - start < 0.5) {
    const double before = engine::Time::time();
    engine::Loop::Tick(0.005);
    if (fingerImage->color.a != steps.back().alpha) steps.push_back({engine::Time::time() - start, fingerImage->color.a});
    // The test against zero keeps the first movement only; later frames leave the value alone.
    if (!(finger->position() == p) && loopStart == 0) loopStart = before;
    if (steps.size() < 12 && !(finger->position() == p)) movedEarly = true;
  }
  ASSERT_EQ(steps.size(), 12u);
  EXPECT_EQ(fingerImage->color.r, 1) << "white";
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_NEAR(steps[i].alpha, 0.1f * static_cast<float>(i), 1e-5);
    // A frame lasts 5 ms, so a wait can be seen up to about one frame early or late; 0.006 allows
    // for that.
    EXPECT_NEAR(steps[i].time - steps[i - 1].time, 0.03, 0.006) << i;
  }
  // The last alpha lies above 1: eleven steps of 0.1 are added and the colour isn't clamped.
  EXPECT_NEAR(steps.back().alpha, 1.1f, 1e-5);
  EXPECT_FALSE(movedEarly) << "the motion starts after the twelfth wait";

  // The three path points as offsets from the finger's resting place p, not from one another.
  const Vector3 points[] = {p + Vector3{-129, -115, 0}, p + Vector3{-256, 9, 0}, p + Vector3{-172, 137, 0}};
  ASSERT_GT(loopStart, 0);
  for (int loop = 0; loop < 2; ++loop) {
    SCOPED_TRACE(loop);
    // Set anew for each pass, so the second pass has to reach all three points again by itself.
    // The order in which they are reached isn't checked.
    float nearest[3] = {1e9f, 1e9f, 1e9f};
    // A pass takes 1.5 s. The window closes 10 ms early, at 1.49 s and 2.99 s, so that even a last
    // tick running up to 5 ms over stays inside its own pass.
    const double end = loopStart + 1.5 * (loop + 1) - 0.01;
    while (engine::Time::time() < end) {
      engine::Loop::Tick(0.005);
      for (int i = 0; i < 3; ++i) nearest[i] = std::min(nearest[i], (finger->position() - points[i]).magnitude());
    }
    // The finger is seen only at frame times and may pass a point between two of them, hence a
    // distance of 12 units and not an exact hit.
    for (int i = 0; i < 3; ++i) EXPECT_LT(nearest[i], 12) << "point " << i;
  }
}

TEST_F(TutorialTest, TheLaunchFingerLoopsDownFromBelowTheStick) {
  auto* hint = Hint<PlayLaunchTutorial>();
  hint->tutorialKey = "stick";
  hint->woodStick = engine::Ref<engine::Transform>(world->transform());
  engine::RectTransform* finger = Part("finger", hint);
  hint->playLaunchFinger = engine::Ref<engine::RectTransform>(finger);
  engine::RectTransform* arrow = Part("arrow", hint);
  engine::RectTransform* frame = Part("frame", hint);
  hint->playLaunchArrow = engine::Ref<engine::RectTransform>(arrow);
  hint->playLaunchRectangle = engine::Ref<engine::RectTransform>(frame);
  hint->StartTutorial(false);
  // The parts are placed by the start itself, so the places are exact before any tick. The finger
  // stands at (960, 467), 73 units below the stick's screen point.
  EXPECT_EQ(finger->anchoredPosition, (Vector2{960, 540 - 73}));
  EXPECT_EQ(arrow->anchoredPosition, (Vector2{960 - 19, 540 - 124}));
  EXPECT_EQ(frame->anchoredPosition, (Vector2{960 + 49, 540 + 123}));
  // Lets the fade-in run out, so that the frames counted below belong to the pull.
  Seconds(0.36);
  float lowest = 1e9f;
  bool restarted = false;
  // Follows the finger for 3.1 s, long enough to see both its lowest point and a restart.
  for (int i = 0; i < 310; ++i) {
    const float before = finger->anchoredPosition.y;
    engine::Loop::Tick(0.01);
    lowest = std::min(lowest, finger->anchoredPosition.y);
    // A rise of over 100 units within one 10 ms frame can only be a jump back to the top. A finger
    // that travelled back up smoothly would never set this.
    if (finger->anchoredPosition.y > before + 100) restarted = true;
  }
  // The pull covers 240 units, from 467 down to 227. The tolerance is there because no frame need
  // fall exactly on the end.
  EXPECT_NEAR(lowest, 540 - 73 - 240, 3);
  EXPECT_TRUE(restarted) << "the loop starts again from below the stick";
  EXPECT_EQ(finger->anchoredPosition.x, 960);
}

TEST_F(TutorialTest, ATapOnTheCrankOrStickHintHidesItWithoutMarkingItDone) {
  auto* launch = Hint<PlayLaunchTutorial>("Launch");
  launch->tutorialKey = "stick";
  auto* rotation = Hint<PlayRotationTutorial>("Rotation");
  rotation->tutorialKey = "crank";
  // Neither hint has a 3D target or any of its parts assigned, so starting must also work with
  // those references empty.
  for (Tutorial* hint : std::initializer_list<Tutorial*>{launch, rotation}) {
    hint->StartTutorial(false);
    // The frame handles no taps itself; the hint above it does. It only has to be hit, so it is
    // made a raycast target.
    Part("frame", hint)->gameObject()->GetComponent<engine::Image>()->raycastTarget = true;
  }
  Seconds(0.1);
  // Rotation was created after Launch, so its frame lies on top at the same spot and is tapped
  // first.
  ASSERT_TRUE(engine::ui::Click("Rotation/frame"));
  ASSERT_TRUE(engine::ui::Click("Launch/frame"));
  EXPECT_FALSE(Shown(launch));
  EXPECT_FALSE(Shown(rotation));
  // The tap hides the hint without storing its key, so the next unforced start shows it again.
  EXPECT_FALSE(launch->IsTutorialDone());
  EXPECT_FALSE(rotation->IsTutorialDone());
}

// ---- the slider hint ----

TEST_F(TutorialTest, TheSlideHintEndsWithinItsToleranceFromEitherSide) {
  // A target, the value the slider is moved to, and whether that move has to end the hint.
  struct Case {
    float target;
    float value;
    bool ends;
  };
  // The distance must be less than 0.005: exactly 0.005 from 0 goes on, 0.0049 ends. Around 0.5,
  // both 0.496 and 0.504 are 0.004 away and end it, while 0.49 is 0.01 away and doesn't.
  const Case cases[] = {{0, 0.005f, false}, {0, 0.0049f, true}, {0.5f, 0.496f, true}, {0.5f, 0.504f, true}, {0.5f, 0.49f, false}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << " " << c.value);
    auto* hint = Hint<SlideTutorial>();
    // A new key each round; otherwise the first round that ends would mark the key done and the
    // next start would show nothing.
    hint->tutorialKey = "slide" + std::to_string(round++);
    engine::RectTransform* bar = MakeImageBox("Slider", owner, {400, 40});
    auto* slider = bar->gameObject()->AddComponent<engine::Slider>();
    // At least 0.25 away from both targets, so starting the hint can't end it by itself.
    slider->SetValue(0.25f);
    auto* other = MakeImageBox("Other", owner, {40, 40})->gameObject()->AddComponent<engine::Button>();
    engine::RectTransform* mark = Part("indexer", hint);
    hint->targetSlider = engine::Ref<engine::Slider>(slider);
    hint->image_indexer = engine::Ref<engine::Image>(mark->gameObject()->GetComponent<engine::Image>());
    hint->BlockInteractabeObjects = {engine::Ref<engine::Selectable>(other)};
    hint->targetValue = c.target;
    // Counts how often onTutorialDone is raised, so a second raise is noticed as well as a missing
    // one.
    int done = 0;
    hint->onTutorialDone.AddListener([&done] { ++done; });
    hint->StartTutorial(false);
    // The widget is locked by the start itself, before any frame has run.
    EXPECT_FALSE(other->interactable());
    Seconds(0.2);
    EXPECT_LT(mark->gameObject()->GetComponent<engine::Image>()->color.a, 1) << "the mark flashes";
    // Everything that ends the hint happens inside this call, through the slider's value event, so
    // the checks below need no tick.
    slider->SetValue(c.value);
    EXPECT_EQ(done, c.ends ? 1 : 0);
    EXPECT_EQ(Shown(hint), !c.ends);
    EXPECT_EQ(other->interactable(), c.ends);
    EXPECT_EQ(hint->IsTutorialDone(), c.ends);
    if (c.ends) {
      // The value that ended the hint differs from the target, so this is a real change within the
      // tolerance and would count again if the hint were still listening.
      slider->SetValue(c.target);
      EXPECT_EQ(done, 1) << "no longer listening";
    }
  }
}

// ---- the switch and dice hints ----

TEST_F(TutorialTest, TheIndicatorFadesInThenNudgesForEverAndFadesOutOnAPress) {
  auto* hint = Hint<IndicatorWithArrowTutorial>();
  hint->tutorialKey = "switch";
  engine::RectTransform* parts[3];
  const char* names[3] = {"indicator", "arrow", "textBox"};
  // Each part gets its own follower of the same 3D object, and starts invisible so that the
  // fade-in can be seen.
  for (int i = 0; i < 3; ++i) {
    parts[i] = Part(names[i], hint);
    auto* rocater = parts[i]->gameObject()->AddComponent<UIRocaterWith3D>();
    rocater->target3dObject = engine::Ref<engine::Transform>(world->transform());
    rocater->isUIFollowObject = true;
    parts[i]->gameObject()->GetComponent<engine::Image>()->color.a = 0;
  }
  // Only the three rectangles are assigned; their images and followers are left for the hint to
  // find on the same objects.
  hint->indicator = engine::Ref<engine::RectTransform>(parts[0]);
  hint->arrow = engine::Ref<engine::RectTransform>(parts[1]);
  hint->textBox = engine::Ref<engine::RectTransform>(parts[2]);
  hint->fingerMoveVector = {0, -30, 0};
  hint->StartTutorial(false);
  // Gives the followers two frames to place the parts before the resting position is read.
  Seconds(0.02);
  const Vector3 at = parts[0]->position();
  EXPECT_NEAR(parts[0]->anchoredPosition.x, 960, 1e-2) << "placed over the 3D target";
  // Now 1.18 s after the start, just short of the 1.2 s fade. The next 0.04 s crosses its end.
  Seconds(1.16);
  EXPECT_EQ(parts[0]->position(), at) << "the nudge starts after the fade";
  Seconds(0.04);
  for (engine::RectTransform* part : parts) EXPECT_NEAR(part->gameObject()->GetComponent<engine::Image>()->color.a, 1, 1e-4);
  Seconds(0.47);
  // At 1.69 s the nudge has nearly reached its full 30 units downwards, so half a unit of slack is
  // enough.
  EXPECT_NEAR(parts[0]->position().y, at.y - 30, 0.5);
  hint->OnPointerDownAnimation();
  // Read straight after the press: the nudge has to end there, while the images take up to half a
  // second to fade out.
  const Vector3 stopped = parts[0]->position();
  Seconds(0.5);
  for (engine::RectTransform* part : parts) EXPECT_NEAR(part->gameObject()->GetComponent<engine::Image>()->color.a, 0, 1e-4);
  EXPECT_EQ(parts[0]->position(), stopped);
}

TEST_F(TutorialTest, TheDiceHintShakesFingerAndWaveThenGrowsTheWaveOnAPress) {
  auto* hint = Hint<ShakeDiceTutorial>();
  hint->tutorialKey = "dice";
  hint->dice = engine::Ref<engine::Transform>(world->transform());
  engine::RectTransform* finger = Part("finger", hint);
  engine::RectTransform* frame = Part("frame", hint);
  engine::RectTransform* wave = Part("wave", hint);
  hint->shakeDiceFinger = engine::Ref<engine::RectTransform>(finger);
  hint->shakeDiceRectangle = engine::Ref<engine::RectTransform>(frame);
  hint->shakeDiceWave = engine::Ref<engine::RectTransform>(wave);
  hint->StartTutorial(false);
  const Vector3 w = wave->position();
  // The wave is placed 200 units above the dice's screen point, at 540 + 200 = 740.
  EXPECT_EQ(wave->anchoredPosition, (Vector2{960, 740}));
  EXPECT_EQ(finger->position(), (w + Vector3{100, -163, 0}));
  Seconds(0.5);
  // The finger first moves in from its starting offset to a spot 10 units below the wave's
  // starting place.
  EXPECT_NEAR((finger->position() - (w + Vector3{0, -10, 0})).magnitude(), 0, 1);
  Seconds(0.5);
  // Finger and wave then swing together, 200 units to the left by 1.0 s and 200 to the right by
  // about 1.5 s, both measured from the wave's starting place w.
  EXPECT_NEAR(finger->position().x, w.x - 200, 1);
  EXPECT_NEAR(wave->position().x, w.x - 200, 1);
  Seconds(0.49);
  EXPECT_NEAR(finger->position().x, w.x + 200, 1);
  EXPECT_NEAR(frame->gameObject()->GetComponent<engine::Image>()->color.a, 1, 0.3);

  hint->OnPointerDownAnimation();
  // Read after the press, which ends the shaking and at once puts the finger back 10 units below
  // the wave.
  const Vector3 w2 = wave->position();
  EXPECT_EQ(finger->position(), (w2 + Vector3{0, -10, 0}));
  EXPECT_EQ(wave->gameObject()->GetComponent<engine::Image>()->color.a, 1);
  Seconds(1.0);
  // Within a second the wave has doubled in size and the frame has faded, while finger and wave
  // stay until the touch is done.
  EXPECT_NEAR(wave->localScale().x, 2, 1e-3);
  EXPECT_NEAR(frame->gameObject()->GetComponent<engine::Image>()->color.a, 0, 1e-4);
  hint->OnTouchDone();
  Seconds(0.5);
  EXPECT_NEAR(finger->gameObject()->GetComponent<engine::Image>()->color.a, 0, 1e-4);
  EXPECT_NEAR(wave->gameObject()->GetComponent<engine::Image>()->color.a, 0, 1e-4);
}

// ---- the making steps' hints ----

TEST_F(TutorialTest, TheZoomInHintPlaysOncePerInstance) {
  auto* hint = Hint<ZoominTutorial>();
  hint->tutorialKey = "zoom";
  engine::RectTransform* left = Part("left", hint);
  hint->zoominLeftArrow = engine::Ref<engine::RectTransform>(left);
  hint->zoominRightArrow = engine::Ref<engine::RectTransform>(Part("right", hint));
  hint->StartTutorial(true);
  // One second takes the left arrow 100 units outwards, from its starting x of 264 to 164.
  Seconds(1.0);
  EXPECT_NEAR(left->anchoredPosition.x, 264 - 100, 1e-2);
  hint->StopTutorial();
  EXPECT_FALSE(hint->isPlay);
  // Forcing skips the stored key but not isPlay, which the stop has switched off for this
  // instance.
  hint->StartTutorial(true);
  EXPECT_FALSE(Shown(hint)) << "even forced, it never plays again";
}

TEST_F(TutorialTest, ASecondFoldStartBeginsAtTheFirstStartsX) {
  auto* hint = Hint<FoldTutorial>();
  hint->tutorialKey = "fold";
  hint->moveDistance = 100;
  hint->transform()->SetPosition({300, 200, 0});
  hint->StartTutorial(true);
  Seconds(0.5);
  // Already past the middle of the slide, so a second start that began from the current place
  // would be more than 50 units off the 300 expected below.
  EXPECT_GT(hint->transform()->position().x, 350);
  hint->StopTutorial();
  hint->StartTutorial(true);
  EXPECT_NEAR(hint->transform()->position().x, 300, 1e-3);
  Seconds(0.98);
  // 0.98 s into the second run the hint is within a unit of its far end, 300 + 100 = 400. Without
  // the remembered start, each restart would shift the whole slide further.
  EXPECT_NEAR(hint->transform()->position().x, 400, 1);
}

}  // namespace
}  // namespace KIVO
