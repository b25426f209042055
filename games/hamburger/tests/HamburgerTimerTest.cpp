/*
 * Drives HamburgerTimer with hand-made frames and checks what its observers are told, when, and in
 * which order. Observers write their calls into one shared event list, stamped with the shared
 * frame counter; the tests then filter that list by observer name and kind of call. The fixture
 * clears both and runs one frame first, so the list must be cleared again wherever a test wants to
 * look at later calls alone. Plain objects and scene components are both used as observers,
 * because scene components can be destroyed while subscribed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/hamburger/HamburgerTimer.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {
namespace {

// A quarter second is exact in binary, so summing it brings no rounding error and 480 frames make
// exactly 120 seconds.
constexpr double FRAME = 0.25;

struct Event {
  std::string who;
  std::string what;  // "next" or "completed"
  float value;
  // Value of CurrentFrame() when the call arrived, which lets a test measure a delay in frames.
  int frame;
};

// One list for the whole test program; SetUp empties it so events do not carry over between tests.
std::vector<Event>& Events() {
  static std::vector<Event> events;
  return events;
}
int& CurrentFrame() {
  static int frame = 0;
  return frame;
}

// An observer with no scene object behind it, living on the test's stack. The name is what tells
// its events apart in the shared list.
class PlainObserver : public IHamburgerTimerObserver {
 public:
  explicit PlainObserver(std::string name) : name(std::move(name)) {}
  void OnNext(float value) override { Events().push_back({name, "next", value, CurrentFrame()}); }
  void OnCompleted() override { Events().push_back({name, "completed", 0, CurrentFrame()}); }
  void OnError(std::exception_ptr) override {}
  std::string name;
};

// A scene object that observes the clock, as the order tiles do.
class SceneObserver : public engine::Behaviour, public IHamburgerTimerObserver {
 public:
  // The event carries the name of the game object, so each tile needs a name of its own to be
  // found by Of.
  void OnNext(float value) override { Events().push_back({gameObject()->name, "next", value, CurrentFrame()}); }
  void OnCompleted() override { Events().push_back({gameObject()->name, "completed", 0, CurrentFrame()}); }
  void OnError(std::exception_ptr) override {}
};

class HamburgerTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
    Events().clear();
    CurrentFrame() = 0;
    Frame();  // the clock reads the last frame's length
  }
  void TearDown() override { engine::Loop::Reset(); }

  static void Frame() {
    // Counted before the tick, so calls made during the tick carry the number of the frame they
    // happen in.
    ++CurrentFrame();
    engine::Loop::Tick(FRAME);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Returns copies in the order recorded, so the result stays valid after Events() is cleared.
  static std::vector<Event> Of(const std::string& who, const std::string& what) {
    std::vector<Event> found;
    for (const Event& e : Events())
      if (e.who == who && e.what == what) found.push_back(e);
    return found;
  }
  static SceneObserver* MakeSceneObserver(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<SceneObserver>();
  }
};

TEST_F(HamburgerTimerTest, CompletesOnceAtTheTickWhereTheFramesReachTheLengthAfterALastOnNextToEveryObserver) {
  HamburgerTimer timer;
  PlainObserver controller("controller"), creator("creator");
  SceneObserver* tile = MakeSceneObserver("tile");
  timer.Subscribe(&controller);
  timer.Subscribe(&creator);
  timer.Subscribe(tile);
  const int start = CurrentFrame();
  timer.StartTimer(120);
  // 120 seconds at 0.25 take 480 frames; the 20 frames beyond that would expose a late tick or a
  // second completion.
  Frames(500);

  for (const std::string who : {"controller", "creator", "tile"}) {
    SCOPED_TRACE(who);
    std::vector<Event> nexts = Of(who, "next");
    ASSERT_EQ(nexts.size(), 480u);
    EXPECT_FLOAT_EQ(nexts.front().value, 0.25f);
    EXPECT_EQ(nexts.back().value, 120.0f);
    std::vector<Event> completed = Of(who, "completed");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].frame - start, 480);
  }
  // Each tick reaches the observers in subscription order, and OnCompleted follows the last OnNext.
  const size_t n = Events().size();
  // For each of the three observers there are 480 OnNext calls and one OnCompleted, 1443 events
  // together. The last six are therefore the final round of OnNext followed by the round of
  // OnCompleted.
  ASSERT_EQ(n, 3u * 481);
  EXPECT_EQ(Events()[n - 6].who + Events()[n - 5].who + Events()[n - 4].who, "controllercreatortile");
  EXPECT_EQ(Events()[n - 6].what, "next");
  EXPECT_EQ(Events()[n - 3].who + Events()[n - 2].who + Events()[n - 1].who, "controllercreatortile");
  EXPECT_EQ(Events()[n - 1].what, "completed");
  EXPECT_FALSE(timer.IsRunning());
}

TEST_F(HamburgerTimerTest, StopTimerMidGameGivesOneMoreOnNextOfTheFrameTimeAndOneCompleted) {
  HamburgerTimer timer;
  PlainObserver creator("creator");
  timer.Subscribe(&creator);
  timer.StartTimer(120);
  Frames(40);
  // Cleared before the stop, so the two events expected below cover StopTimer itself and the
  // frames after it.
  Events().clear();
  timer.StopTimer();
  Frames(20);
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[0].what, "next");
  // After 40 frames the clock stood at 10 seconds. The last call reports 0.25 and not 10.25, so
  // stopping sets the elapsed time back to zero before the final tick.
  EXPECT_FLOAT_EQ(Events()[0].value, 0.25f);
  EXPECT_EQ(Events()[1].what, "completed");
}

TEST_F(HamburgerTimerTest, ARestartEndsTheEarlierLoopSoTheClockTicksOncePerFrame) {
  struct Case {
    const char* name;
    bool stopFirst;
  };
  for (const Case& c : {Case{"StartTimer right after StopTimer", true}, Case{"StartTimer while running", false}}) {
    SCOPED_TRACE(c.name);
    HamburgerTimer timer;
    PlainObserver creator("creator");
    timer.Subscribe(&creator);
    timer.StartTimer(120);
    Frames(10);
    Events().clear();
    if (c.stopFirst) timer.StopTimer();
    timer.StartTimer(120);
    Frames(10);
    std::vector<Event> nexts = Of("creator", "next");
    // Two loops running side by side would give 20 calls in these ten frames. The values climbing
    // from 0.25 to 2.5 also show that the restart counts from zero.
    ASSERT_EQ(nexts.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(nexts[i].value, 0.25f * (i + 1));
    // The replaced loop ends silently, even when StopTimer came first; a completion here would
    // tell the observers that the new game is over.
    EXPECT_TRUE(Of("creator", "completed").empty());
    Events().clear();
  }
}

TEST_F(HamburgerTimerTest, AnObserverAddedDuringAPassIsReachedInThatPass) {
  HamburgerTimer timer;
  PlainObserver late("late");
  struct Adder : IHamburgerTimerObserver {
    HamburgerTimer* timer;
    IHamburgerTimerObserver* late;
    bool added = false;
    void OnNext(float) override {
      // Subscribes while the timer is walking its observers, so the walk has to cope with a list
      // that grows under it. The flag keeps later ticks from subscribing the same observer again.
      if (!added) timer->Subscribe(late);
      added = true;
    }
    void OnCompleted() override {}
    void OnError(std::exception_ptr) override {}
  } adder;
  adder.timer = &timer;
  adder.late = &late;
  timer.Subscribe(&adder);
  timer.StartTimer(120);
  Frame();
  // One frame is run, so this call can come only from the pass in which the observer was added,
  // and it carries that pass's value.
  ASSERT_EQ(Of("late", "next").size(), 1u);
  EXPECT_FLOAT_EQ(Of("late", "next")[0].value, 0.25f);
}

TEST_F(HamburgerTimerTest, ADestroyedTileIsNeverCalledAndLeavesTheList) {
  HamburgerTimer timer;
  PlainObserver creator("creator");
  timer.Subscribe(&creator);
  std::vector<SceneObserver*> tiles;
  for (int i = 0; i < 3; ++i) {
    tiles.push_back(MakeSceneObserver("tile" + std::to_string(i)));
    timer.Subscribe(tiles.back());
  }
  timer.StartTimer(120);
  Frame();
  engine::Object::Destroy(tiles[1]->gameObject());
  Frame();  // the destroy takes effect at the end of this frame
  // Drops the calls made up to the frame of the destroy, in which the tile may still have been
  // reached.
  Events().clear();
  Frames(3);
  EXPECT_TRUE(Of("tile1", "next").empty());
  EXPECT_EQ(Of("tile0", "next").size(), 3u);
  EXPECT_EQ(Of("tile2", "next").size(), 3u);
  // The creator and the two surviving tiles are left; the destroyed tile dropped out without a
  // RemoveObserver call.
  EXPECT_EQ(timer.Observers().size(), 3u);

  timer.RemoveObserver(&creator);
  Events().clear();
  Frame();
  EXPECT_EQ(Of("creator", "next").size(), 0u);
}

TEST_F(HamburgerTimerTest, ALongFrameIsWaitedOutInWholeSeconds) {
  HamburgerTimer timer;
  PlainObserver creator("creator");
  timer.Subscribe(&creator);
  engine::Loop::Tick(1.5);  // the clock now waits 1000 ms before its next tick
  timer.StartTimer(120);
  engine::Loop::Tick(0.5);
  // Half a second after the start the one-second wait is not over, so nothing is reported yet.
  EXPECT_TRUE(Events().empty());
  engine::Loop::Tick(0.5);
  ASSERT_EQ(Of("creator", "next").size(), 1u);
  // The clock advances by the 1.5 seconds of the long frame, although it waited only 1 second
  // before this tick.
  EXPECT_FLOAT_EQ(Of("creator", "next")[0].value, 1.5f);
}

}  // namespace
}  // namespace KIVO
