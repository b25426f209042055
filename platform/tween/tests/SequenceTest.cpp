// Sequences, conflicting tweens on one property and tweens whose target is destroyed.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/tween/TweenTargets.h"
#include "platform/tween/tests/TweenTestSupport.h"

namespace engine::testing {
namespace {

using SequenceTimeline = TweenTest;

// Frames of 10 ms, so frame n ends at n x 10 ms.
constexpr double kFrame = 0.01;

// Logs each event with the frame it ran in, so a test can check both order and time.
struct Recorder {
  std::vector<std::string> events;
  std::function<void()> Note(std::string what) {
    // The callback keeps a pointer to this recorder, which must stay in place for as long as a
    // tween can still call it.
    return [this, what] { events.push_back(what + "@" + std::to_string(Time::frameCount())); };
  }
};

// Holds the variable by reference and has no target to end it, so the variable must outlive the
// running tween.
Tween Linear(float& v, float to, float seconds) {
  return tween::Float([&v] { return v; }, [&v](float x) { v = x; }, to, seconds).SetEase(Ease::LINEAR);
}

// The timeline runs a from 0 to 0.1 s with b joined at its start, then c from 0.1 to 0.2 s. The
// insert covers 0.15 to 0.2 s without moving anything else. Steps that fall on one frame run in
// timeline order, so a-end comes before c-start on frame 10.
TEST_F(SequenceTimeline, AppendJoinInsertAndCallbacksRunOnTime) {
  Recorder rec;
  float a = 0, b = 0, c = 0;
  Sequence seq = Sequence::Create();
  seq.Append(Linear(a, 1, 0.1f).OnStart(rec.Note("a-start")).OnComplete(rec.Note("a-end")));
  seq.Join(Linear(b, 1, 0.05f).OnComplete(rec.Note("b-end")));
  seq.Append(Linear(c, 1, 0.1f).OnStart(rec.Note("c-start")));
  seq.Insert(0.15f, Linear(b, 2, 0.05f).OnStart(rec.Note("i-start")).OnComplete(rec.Note("i-end")));
  seq.InsertCallback(0.03f, rec.Note("cb"));
  seq.AppendCallback(rec.Note("last"));
  seq.OnComplete(rec.Note("seq-end"));
  Loop::RunFrames(12, kFrame);
  // Frame 12 is 0.12 s, 0.02 s into the 0.1 s of c.
  EXPECT_NEAR(c, 0.2f, 1e-4);
  Loop::RunFrames(10, kFrame);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 2);
  EXPECT_FLOAT_EQ(c, 1);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"a-start@1", "cb@3", "b-end@5", "a-end@10", "c-start@10", "i-start@15",
                                                  "i-end@20", "last@20", "seq-end@20"}));
}

// Each case stops the sequence at 0.05 s, halfway through a. Completing has to play the whole rest
// at once, including the start of b, while a plain kill leaves b at 0.
TEST_F(SequenceTimeline, KillOrCompleteMidwayRunsTheRestOfTheCallbacksOnlyWhenCompleting) {
  struct Case {
    const char* name;
    std::function<void(Sequence&)> stop;
    std::vector<std::string> after;  // the callbacks the stop itself runs, in timeline order
    float b;
  };
  const std::vector<Case> cases = {
      {"Kill(false)", [](Sequence& s) { s.Kill(false); }, {}, 0},
      {"Kill(true)", [](Sequence& s) { s.Kill(true); }, {"a-end@5", "cb@5", "b-start@5", "b-end@5", "seq-end@5"}, 1},
      {"Complete", [](Sequence& s) { s.Complete(); }, {"a-end@5", "cb@5", "b-start@5", "b-end@5", "seq-end@5"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loop::Reset();
    Recorder rec;
    float a = 0, b = 0;
    Sequence seq = Sequence::Create();
    seq.Append(Linear(a, 1, 0.1f).OnStart(rec.Note("a-start")).OnComplete(rec.Note("a-end")));
    seq.AppendCallback(rec.Note("cb"));
    seq.Append(Linear(b, 1, 0.1f).OnStart(rec.Note("b-start")).OnComplete(rec.Note("b-end")));
    seq.OnComplete(rec.Note("seq-end"));
    Loop::RunFrames(5, kFrame);
    // Drops a-start, so only what the stop itself causes is compared.
    rec.events.clear();
    c.stop(seq);
    // Runs well past the 0.2 s timeline to show that nothing fires a second time.
    Loop::RunFrames(30, kFrame);
    EXPECT_EQ(rec.events, c.after);
    EXPECT_FLOAT_EQ(b, c.b);
    EXPECT_FALSE(seq.IsActive());
  }
}

// The prepended 0.05 s pushes the tween back to frame 5. It ends at 0.15 s, and the appended
// interval holds completion back until frame 20.
TEST_F(SequenceTimeline, IntervalsShiftTheTimeline) {
  Recorder rec;
  float a = 0;
  Sequence seq = Sequence::Create();
  seq.Append(Linear(a, 1, 0.1f).OnStart(rec.Note("a")));
  seq.PrependInterval(0.05f);
  seq.AppendInterval(0.05f);
  seq.OnComplete(rec.Note("end"));
  Loop::RunFrames(30, kFrame);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"a@5", "end@20"}));
}

// Completion waits for an update even with no length to play, which leaves time to attach
// OnComplete after Create.
TEST_F(SequenceTimeline, EmptySequenceCompletesAtNextUpdate) {
  int done = 0;
  Sequence::Create().OnComplete([&] { ++done; });
  EXPECT_EQ(done, 0);
  Loop::Tick(kFrame);
  EXPECT_EQ(done, 1);
}

TEST_F(SequenceTimeline, EndlessRestartingSequenceRepeatsItsSteps) {
  float a = 0;
  int laps = 0;
  Sequence seq = Sequence::Create();
  seq.Append(Linear(a, 1, 0.05f)).AppendCallback([&] { ++laps; }).SetLoops(-1);
  // A lap is 5 frames, so 52 frames are ten laps and two frames of the next, where a is 2/5.
  Loop::RunFrames(52, kFrame);
  EXPECT_EQ(laps, 10);
  EXPECT_NEAR(a, 0.4f, 1e-4);
  EXPECT_TRUE(seq.IsPlaying());
}

// The older tween adds 5 per frame and stands at 25 when the newer one is made.
TEST_F(SequenceTimeline, NewestTweenOnAPropertyShowsAndOlderStillCompletes) {
  float v = 0;
  int olderDone = 0, newerDone = 0;
  Linear(v, 100, 0.2f).OnComplete([&] { ++olderDone; });
  Loop::RunFrames(5, kFrame);
  Linear(v, -100, 0.1f).OnComplete([&] { ++newerDone; });
  Loop::RunFrames(3, kFrame);
  // The newer tween took its start at its first update, after the older one wrote 30 in that frame,
  // and it writes after the older one every frame.
  EXPECT_NEAR(v, 30 + (-130) * 0.3f, 1e-3);
  // Brings the newer tween to its tenth and last frame, while the older one is at frame 15 of 20.
  Loop::RunFrames(7, kFrame);
  EXPECT_EQ(newerDone, 1);
  EXPECT_EQ(olderDone, 0);
  Loop::RunFrames(5, kFrame);
  EXPECT_EQ(olderDone, 1);
  EXPECT_FLOAT_EQ(v, 100);  // the older one, still running, wrote last
}

// The object goes three frames into tweens of ten. One tween runs alone and one inside a sequence,
// and neither may report completion.
TEST_F(SequenceTimeline, DestroyedTargetEndsSilently) {
  GameObject* go = GameObject::Create("Box");
  Transform* t = go->transform();
  int calls = 0;
  Tween alone = tween::Move(t, {10, 0, 0}, 0.1f).OnComplete([&] { ++calls; });
  // Awaiting differs from OnComplete here: the waiter is released when the target dies, so a
  // coroutine doesn't hang, although the callback never runs.
  Task<> waiting = alone.AwaitCompletion();
  Sequence seq = Sequence::Create();
  seq.Append(tween::Scale(t, 2.0f, 0.1f).OnComplete([&] { ++calls; }));
  Loop::RunFrames(3, kFrame);
  Object::Destroy(go);
  Loop::RunFrames(20, kFrame);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(alone.IsActive());
  EXPECT_TRUE(waiting.IsCompleted());
  alone.Kill(true);  // nothing left to call into
  alone.Complete();
  EXPECT_EQ(calls, 0);
}

TEST_F(SequenceTimeline, KillFromItsOwnCallbackRunsNoMoreCallbacks) {
  float a = 0;
  int after = 0, completed = 0;
  Sequence seq = Sequence::Create();
  // Kills the sequence from inside its own update. The next callback sits at the same time 0 and
  // would otherwise run in the same frame.
  seq.AppendCallback([&] { seq.Kill(); });
  seq.AppendCallback([&] { ++after; });
  seq.Append(Linear(a, 1, 0.05f));
  seq.OnComplete([&] { ++completed; });
  Loop::RunFrames(10, kFrame);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(a, 0);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTimeline, KillByTargetStopsItsTweensOnly) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  int done = 0;
  tween::Move(a->transform(), {1, 0, 0}, 0.1f).OnComplete([&] { ++done; });
  tween::Scale(a->transform(), 2.0f, 0.1f);
  tween::Move(b->transform(), {1, 0, 0}, 0.1f);
  // Given the game object, this finds tweens whose target is its transform. Completing them puts
  // the scale at 2 although no frame has run; both count, but only the move has a callback.
  EXPECT_EQ(Tweens::Kill(a, true), 2);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(a->transform()->localScale().x, 2);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  // Null matches nothing, even though the tween of b is still active.
  EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

}  // namespace
}  // namespace engine::testing
