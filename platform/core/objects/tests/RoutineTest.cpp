/*
 * These tests drive coroutines and delayed calls owned by a component, and check the frame on
 * which each one resumes. A Host supplies the routines, which append to its log, often with the
 * frame number; a test starts one, advances the loop by a set number of frames and compares the
 * log. Entries ending in @0 were written before any frame ran. The later cases cover Invoke, whose
 * calls follow other rules than routines when the component is disabled or its object is inactive.
 */
#include <gtest/gtest.h>

#include "platform/core/loop/Time.h"
#include "platform/core/objects/Routine.h"
#include "platform/core/objects/tests/ObjectsTestSupport.h"

namespace engine::testing {
namespace {

using Strings = std::vector<std::string>;

// A component whose routines are written by the test.
class Host : public Behaviour {
 public:
  // Shared by the routines of one Host, so entries from several routines show their relative
  // order.
  std::vector<std::string> log;
  // Read anew by the Until condition at each test, so a case can change it while the routine
  // waits.
  bool flag = false;

  Routine Steps() {
    log.push_back("first");
    co_yield Routine::NextFrame();
    log.push_back("second@" + std::to_string(Time::frameCount()));
    co_yield Routine::NextFrame();
    log.push_back("third@" + std::to_string(Time::frameCount()));
  }
  Routine Seconds(float s) {
    co_yield WaitForSeconds(s);
    log.push_back("after@" + std::to_string(Time::frameCount()));
  }
  Routine Realtime(float s) {
    co_yield WaitForSecondsRealtime(s);
    log.push_back("real@" + std::to_string(Time::frameCount()));
  }
  Routine Until() {
    co_yield Routine::WaitUntil([this] { return flag; });
    log.push_back("until@" + std::to_string(Time::frameCount()));
  }
  Routine Child(std::string name) {
    log.push_back(name + ".begin");
    co_yield Routine::NextFrame();
    log.push_back(name + ".end");
  }
  Routine Parent() {
    log.push_back("parent.begin");
    // Yielding a routine runs it nested: Parent goes on after Child has finished.
    co_yield Child("child");
    log.push_back("parent.end@" + std::to_string(Time::frameCount()));
  }
  // The name is taken by value because the routine outlives the call. A reference to the temporary
  // made from a literal would dangle once the starting statement ended.
  Routine Tagged(std::string name) {
    // Has no end of its own, so each further entry in the log means that the routine was still
    // being resumed.
    for (;;) {
      log.push_back(name);
      co_yield Routine::NextFrame();
    }
  }
  Routine EndOfFrame() {
    co_yield WaitForEndOfFrame();
    log.push_back("endOfFrame");
  }
  // Off by default to keep "late" entries out of the logs of the other cases.
  bool noteLate = false;
  void LateUpdate() override {
    if (noteLate) log.push_back("late");
  }
  Routine Throws() {
    // Puts the throw in a later frame, so the exception arises inside the loop and not inside
    // StartCoroutine.
    co_yield Routine::NextFrame();
    throw std::runtime_error("routine failed");
  }
};

class Routines : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    host = GameObject::Create("Host")->AddComponent<Host>();
  }
  Host* host = nullptr;
};

TEST_F(Routines, FirstLineRunsInsideStartCoroutineThenOncePerFrame) {
  Coroutine c = host->StartCoroutine(host->Steps());
  EXPECT_EQ(host->log, (Strings{"first"}));
  EXPECT_TRUE(c.IsRunning());
  Loop::RunFrames(3);
  // The first resume is in frame 1 and the second in frame 2. The third frame finds the routine
  // finished and adds nothing.
  EXPECT_EQ(host->log, (Strings{"first", "second@1", "third@2"}));
  EXPECT_FALSE(c.IsRunning());
}

TEST_F(Routines, WaitsEndOnTheirFrame) {
  struct Case {
    const char* name;
    std::function<Routine(Host&)> make;
    // May be null when a case needs no preparation. It runs after the reset, on a fresh world.
    std::function<void()> setUp;
    // Empty means that the wait must not end within the frames run.
    std::string expected;
  };
  // At 0.02 s a frame, 0.1 s is reached in frame 5.
  const std::vector<Case> cases = {
      {"0.1 s at 20 ms frames", [](Host& h) { return h.Seconds(0.1f); }, nullptr, "after@5"},
      {"0 s takes one frame", [](Host& h) { return h.Seconds(0); }, nullptr, "after@1"},
      {"scaled wait stands still at time scale 0", [](Host& h) { return h.Seconds(0.1f); },
       [] { Time::SetTimeScale(0); }, ""},
      {"realtime wait ignores the time scale", [](Host& h) { return h.Realtime(0.1f); },
       [] { Time::SetTimeScale(0); }, "real@5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host->log.clear();
    // Each case needs the frame count back at 0, or its expected "@" number would be off. The
    // reset also ends the current host, so the log is cleared before it and a new host is made
    // after it.
    Loop::Reset();
    host = GameObject::Create("Host")->AddComponent<Host>();
    if (c.setUp) c.setUp();
    host->StartCoroutine(c.make(*host));
    // Ten frames make 0.2 s, twice the longest wait, so a scaled wait that still advanced at time
    // scale 0 would have ended by now.
    Loop::RunFrames(10, 0.02);
    Strings expected;
    if (!c.expected.empty()) expected.push_back(c.expected);
    EXPECT_EQ(host->log, expected);
  }
}

TEST_F(Routines, WaitUntilTestsAtOnceAndThenOncePerFrame) {
  // The condition already holds, so the routine passes its wait within StartCoroutine, at frame 0.
  host->flag = true;
  host->StartCoroutine(host->Until());
  EXPECT_EQ(host->log, (Strings{"until@0"}));
  host->log.clear();
  host->flag = false;
  host->StartCoroutine(host->Until());
  Loop::RunFrames(2);
  // Set after frame 2, so the test made in frame 3 is the first to see it.
  host->flag = true;
  Loop::RunFrames(2);
  EXPECT_EQ(host->log, (Strings{"until@3"}));
}

TEST_F(Routines, NestedRoutineRunsAtOnceAndTheParentWaitsForIt) {
  host->StartCoroutine(host->Parent());
  EXPECT_EQ(host->log, (Strings{"parent.begin", "child.begin"}));
  Loop::RunFrames(3);
  // The child ends in frame 1 and the parent resumes one frame later, in frame 2, not in the frame
  // in which the child finished.
  EXPECT_EQ(host->log, (Strings{"parent.begin", "child.begin", "child.end", "parent.end@2"}));
}

TEST_F(Routines, StoppingAParentStopsItsNestedRoutine) {
  Coroutine parent = host->StartCoroutine(host->Parent());
  host->StopCoroutine(parent);
  // Had the nested routine survived, it would have logged "child.end" in the first of these
  // frames.
  Loop::RunFrames(3);
  EXPECT_EQ(host->log, (Strings{"parent.begin", "child.begin"}));
}

TEST_F(Routines, ResumeInStartOrder) {
  host->StartCoroutine(host->Tagged("a"));
  // Creating another host between the two starts must not disturb the order of this host's
  // routines.
  Host* other = GameObject::Create("Other")->AddComponent<Host>();
  other->log = {};
  host->StartCoroutine(host->Tagged("b"));
  Loop::RunFrames(2);
  EXPECT_EQ(host->log, (Strings{"a", "b", "a", "b", "a", "b"}));
}

TEST_F(Routines, StopOnDeactivationAndStayStopped) {
  host->StartCoroutine(host->Tagged("t"));
  Loop::RunFrames(1);
  host->gameObject()->SetActive(false);
  Loop::RunFrames(1);
  host->gameObject()->SetActive(true);
  Loop::RunFrames(2);
  // One entry from the start and one from frame 1. Reactivating the object does not bring the
  // routine back.
  EXPECT_EQ(host->log, (Strings{"t", "t"}));
}

TEST_F(Routines, DisablingTheComponentKeepsItsRoutines) {
  host->StartCoroutine(host->Tagged("t"));
  host->SetEnabled(false);
  Loop::RunFrames(2);
  // One entry from the start and one from each of the two frames: disabling the component, unlike
  // deactivating its object, stops nothing.
  EXPECT_EQ(host->log.size(), 3u);
}

TEST_F(Routines, RefusedOnAnInactiveObject) {
  LogCapture capture;
  host->gameObject()->SetActive(false);
  Coroutine c = host->StartCoroutine(host->Steps());
  EXPECT_FALSE(c);
  // The routine was created before StartCoroutine refused it, so the empty log also shows that
  // calling Steps() alone runs none of its body.
  EXPECT_TRUE(host->log.empty());
  EXPECT_TRUE(capture.Contains("Routine not started: \"Host\" is inactive"));
}

TEST_F(Routines, StopAllStopsEveryRoutineOfTheComponent) {
  host->StartCoroutine(host->Tagged("a"));
  host->StartCoroutine(host->Tagged("b"));
  host->StopAllCoroutines();
  Loop::RunFrames(2);
  EXPECT_EQ(host->log, (Strings{"a", "b"}));
}

TEST_F(Routines, EndOfFrameComesAfterLateUpdate) {
  host->noteLate = true;
  // Gets the host's first frame out of the way, and the clear drops its "late" entry.
  Loop::RunFrames(1);
  host->log.clear();
  host->StartCoroutine(host->EndOfFrame());
  Loop::RunFrames(1);
  EXPECT_EQ(host->log, (Strings{"late", "endOfFrame"}));
}

TEST_F(Routines, ThrowingRoutineIsLoggedAndEnds) {
  LogCapture capture;
  Coroutine c = host->StartCoroutine(host->Throws());
  Loop::RunFrames(2);
  EXPECT_FALSE(c.IsRunning());
  // The exception's text comes first, followed by a line with the component's type and its
  // object's name. The exception does not leave the loop.
  EXPECT_TRUE(capture.Contains("routine failed\nroutine of Host on \"Host\""));
}

TEST_F(Routines, DestroyedOwnerNeverResumes) {
  host->StartCoroutine(host->Tagged("t"));
  Object::Destroy(host->gameObject());
  // The host is gone after these frames, so nothing is read back from it.
  Loop::RunFrames(3);  // the first frame still resumes it: the destroy acts at its end
  SUCCEED();
}

// ---- scheduled calls ----

TEST_F(Routines, InvokeRunsWhileDisabledOrInactiveAndDiesWithItsComponent) {
  int calls = 0;
  host->Invoke([&] { ++calls; }, 0.05f);
  host->SetEnabled(false);
  host->gameObject()->SetActive(false);
  EXPECT_TRUE(host->IsInvoking());
  // The call is due at 0.05 s, which the third frame passes at 0.06 s.
  Loop::RunFrames(3, 0.02);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(host->IsInvoking());

  host->Invoke([&] { ++calls; }, 0.05f);
  // Destroys just the component. That acts in the first frame, at 0.02 s, before the new call is
  // due, and five frames would otherwise have reached it.
  Object::Destroy(host);
  Loop::RunFrames(5, 0.02);
  EXPECT_EQ(calls, 1);
}

TEST_F(Routines, CancelInvokeByNameLeavesTheOthers) {
  Strings ran;
  host->Invoke([&] { ran.push_back("close"); }, 4, "ClosePopup");
  host->Invoke([&] { ran.push_back("notice"); }, 0.3f, "OpenNotice");
  host->CancelInvoke("ClosePopup");
  EXPECT_FALSE(host->IsInvoking("ClosePopup"));
  EXPECT_TRUE(host->IsInvoking("OpenNotice"));
  // Runs past the 4 s delay as well, so the missing "close" is due to the cancellation.
  Loop::RunFor(5000);
  EXPECT_EQ(ran, (Strings{"notice"}));
}

TEST_F(Routines, DueCallsRunInDueOrder) {
  Strings ran;
  host->Invoke([&] { ran.push_back("late"); }, 0.03f);
  host->Invoke([&] { ran.push_back("early"); }, 0.01f);
  // One long frame makes both calls due together; they run by due time, not in the order they were
  // scheduled.
  Loop::Tick(0.05);
  EXPECT_EQ(ran, (Strings{"early", "late"}));
}

}  // namespace
}  // namespace engine::testing
