// The block list runner on the virtual clock (frames of 0.05 s, a 1 s interval unless said): the
// executed positions and their times, loops, the empty-list alert, Stop, a second Execute, destroyed
// blocks, an endless loop, and the step stretching of delays, the buzzer and the MP3 player.
#include "blocks/runner/Execution.h"

#include "app/popups/alert/Alerts.h"
#include "blocks/runner/testing/BlockListFixture.h"
#include "platform/core/values/Random.h"

namespace KIVO::testing {
namespace {

using Status = CourseState::ExecutionStatus;

// Runs the block list against a live CourseState. Probe runs, status changes and watched
// highlights all land in the one journal, each with its virtual time. With the 1 s interval a run
// started at 0 reaches its first block at 1000.
class ExecutionTest : public BlockListTest {
 protected:
  void SetUp() override {
    BlockListTest::SetUp();
    state = engine::GameObject::Create("CourseState")->AddComponent<CourseState>();
    // Gives entries such as "status 0@7000", which mark the end of a run among the probes' notes.
    CourseState::ExecutionStatusChanged.AddListener([this](CourseState*, const ExecutionStatusChangedEventArgs& e) {
      journal.push_back("status " + std::to_string(static_cast<int>(e.ExecutionStatus)) + "@" +
                        std::to_string(ProbeBlock::NowMs()));
    });
    LoadEditor();
  }
  // Call this before Execute, which leaves the status alone. The closing change to Stop raises an
  // event only if the status was something else. Clearing the journal afterwards drops the "status
  // 1" entry made here.
  void Play() {
    state->SetCurrentExecutionStatus(Status::Play);
    journal.clear();
  }
  // Runs frames until the run routine has ended (at most limit seconds); the blocks watched note
  // in the journal each frame at which their highlight comes on.
  void RunToEnd(std::vector<engine::GameObject*> watched = {}, double limit = 30) {
    std::vector<bool> lit(watched.size(), false);
    // The limit keeps a run that never ends from hanging the test: 30 s are 600 frames. Reaching
    // it reports nothing by itself, so the caller's expectations have to notice.
    for (int i = 0; i < limit / 0.05 && runner->IsRunning(); ++i) {
      engine::Loop::Tick(0.05);
      for (size_t w = 0; w < watched.size(); ++w) {
        const bool now = Highlighted(watched[w]);
        // Only the change from unlit to lit is noted, so a block lit over many frames gives one
        // entry. It is written after the tick and so follows any probe note of the same frame.
        if (now && !lit[w]) journal.push_back(watched[w]->name + "@" + std::to_string(ProbeBlock::NowMs()));
        lit[w] = now;
      }
    }
  }
  // Null both when no popup is open and when the top one is of another type.
  Popup_AlertOneButton* TopAlert() const {
    auto popups = UIManager::Instance()->PopupStack();
    return popups.empty() ? nullptr : dynamic_cast<Popup_AlertOneButton*>(popups.back());
  }

  CourseState* state = nullptr;
};

TEST_F(ExecutionTest, AListWithALoopOfThreeRunsEachBlockForOneIntervalAndTheFooterForNone) {
  AddProbe("w0");
  engine::GameObject* loop = AddLoop("3", nullptr, "loop1");
  AddProbe("w2", ContentOf(loop));
  AddProbe("w4");
  // The positions are w0 0, loop1 1, w2 2, the footer 3 and w4 4. At position 1 with two
  // descendants the loop fills the jump list of 1 + 2 = 3, and count 3 gives two pushes, hence
  // three passes of w2.
  std::vector<Block*> snapshot = zone->Blocks();
  ASSERT_EQ(snapshot.size(), 5u);
  EXPECT_TRUE(engine::IsExactType<BlockFooter>(snapshot[3]));
  engine::GameObject* footer = snapshot[3]->gameObject();

  Play();
  runner->Execute();
  EXPECT_EQ(state->CurrentExecutionStatus(), Status::Play) << "Execute leaves the status";
  RunToEnd({loop, footer});
  EXPECT_EQ(journal, (std::vector<std::string>{"w0@1000", "loop1@2000", "w2@3000", "w2@4000", "w2@5000",
                                               "w4@6000", "status 0@7000"}))
      << "the footer never lit";
  // The blocks taken before the run are checked again after it: all of them must be back in their
  // resting colour.
  for (Block* block : snapshot) EXPECT_FALSE(Highlighted(block->gameObject()));
}

TEST_F(ExecutionTest, LoopsOfCountZeroOneOrNoNumberRunTheirBodyOnce) {
  // PushesFor gives 0 for each of these texts ("x" reads as 0), so the footer has nothing to jump
  // with and the run goes straight on.
  for (const char* count : {"0", "1", "x"}) {
    SCOPED_TRACE(count);
    zone->DeleteAllImmediately();
    engine::Loop::Tick(0.05);
    AddProbe("body", ContentOf(AddLoop(count)));
    AddProbe("after");
    Play();
    runner->Execute();
    RunToEnd();
    // The clock runs on between the counts, so times are taken from the start of each run. The
    // header takes the first second and the body starts at the second, hence minus 2000: body@2050
    // means a start at 50.
    const long start = std::stol(journal.front().substr(journal.front().find('@') + 1)) - 2000;
    EXPECT_EQ(journal, (std::vector<std::string>{"body@" + std::to_string(start + 2000), "after@" + std::to_string(start + 3000),
                                                 "status 0@" + std::to_string(start + 4000)}));
  }
}

// The positions are outer 0, inner 1, p 2, inner footer 3 and outer footer 4. The inner loop's
// single push is used up after p's second pass. The outer jump then reaches the inner header
// again, whose Execute pushes anew, so p runs four times in all.
TEST_F(ExecutionTest, ANestedLoopRefillsItsFooterOnEveryPassOfTheOuterLoop) {
  engine::GameObject* outer = AddLoop("2", nullptr, "outer");
  engine::GameObject* inner = AddLoop("2", ContentOf(outer), "inner");
  AddProbe("p", ContentOf(inner));
  Play();
  runner->Execute();
  RunToEnd({outer, inner});
  EXPECT_EQ(journal, (std::vector<std::string>{"outer@1000", "inner@2000", "p@3000", "p@4000", "inner@5000", "p@6000",
                                               "p@7000", "status 0@8000"}));
}

TEST_F(ExecutionTest, AnEmptyListOpensTheAlertAfterOneIntervalAndItsOkStops) {
  Play();
  runner->Execute();
  Seconds(0.95);
  EXPECT_EQ(TopAlert(), nullptr);
  Seconds(0.1);
  // The popup may need more frames than the interval itself, so the clock runs on until it is on
  // top.
  engine::Loop::RunUntil([&] { return TopAlert() != nullptr; }, 60);
  Popup_AlertOneButton* alert = TopAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->text_title->text, "KIVO");
  EXPECT_EQ(alert->text_message->text, "There are no blocks.");
  EXPECT_EQ(alert->text_okButtonLabel->text, "OK");
  // The open alert alone does not end the Play status; pressing OK does.
  EXPECT_EQ(state->CurrentExecutionStatus(), Status::Play);
  alert->button_OK->Press();
  Seconds(0.1);
  EXPECT_EQ(state->CurrentExecutionStatus(), Status::Stop);
  EXPECT_TRUE(UIManager::Instance()->PopupStack().empty());
  EXPECT_EQ(journal.size(), 1u) << "one change";
  Seconds(2);
  EXPECT_FALSE(runner->IsRunning());
}

TEST_F(ExecutionTest, WithoutACourseStateTheEndAndTheAlertsOkChangeNothing) {
  engine::Object::Destroy(state->gameObject());
  engine::Loop::Tick(0.05);
  runner->Execute();
  Seconds(1.1);
  engine::Loop::RunUntil([&] { return TopAlert() != nullptr; }, 60);
  ASSERT_NE(TopAlert(), nullptr);
  TopAlert()->button_OK->Press();
  Seconds(0.1);
  EXPECT_TRUE(UIManager::Instance()->PopupStack().empty());
  AddProbe("w0");
  runner->Execute();
  RunToEnd();
  // No status entry follows the probe's note, and the run ended one interval after it, hence the
  // 1000 subtracted from the current time.
  EXPECT_EQ(journal.back(), "w0@" + std::to_string(ProbeBlock::NowMs() - 1000));
}

TEST_F(ExecutionTest, StopMidRunEndsTheRunAndRestsTheColoursLaterWithoutTouchingTheStatus) {
  engine::GameObject* w0 = AddProbe("w0");
  AddProbe("w1");
  Play();
  runner->Execute();
  // Halfway through the first step: w0 was lit at 1.0 s and w1 is not due before 2.0 s.
  Seconds(1.5);
  EXPECT_TRUE(Highlighted(w0));
  runner->Stop();
  EXPECT_FALSE(runner->IsRunning());
  Seconds(0.05);
  EXPECT_TRUE(Highlighted(w0)) << "still lit before 0.1 s";
  Seconds(0.1);
  EXPECT_FALSE(Highlighted(w0));
  Seconds(3);
  // Neither w1 nor a status entry appears: a stopped run reaches no further block and does not
  // report an end.
  EXPECT_EQ(journal, std::vector<std::string>{"w0@1000"});
  EXPECT_EQ(state->CurrentExecutionStatus(), Status::Play);
}

TEST_F(ExecutionTest, ExecuteDuringARunStopsItAndStartsAfresh) {
  AddProbe("w0");
  AddProbe("w1");
  Play();
  runner->Execute();
  Seconds(1.5);
  // The new run waits a full interval of its own, so w0 comes again at 1500 + 1000 = 2500. The
  // single status entry at the end shows that the first run closed without one.
  runner->Execute();
  RunToEnd();
  EXPECT_EQ(journal, (std::vector<std::string>{"w0@1000", "w0@2500", "w1@3500", "status 0@4500"}));
}

TEST_F(ExecutionTest, ABlockDestroyedDuringTheRunIsSkippedWithoutTime) {
  AddProbe("w0");
  engine::GameObject* w1 = AddProbe("w1");
  AddProbe("w2");
  Play();
  runner->Execute();
  Seconds(1.5);
  // w1 goes while w0's step is still running, so w2 moves into its slot at 2000 instead of 3000.
  engine::Object::Destroy(w1);
  RunToEnd();
  EXPECT_EQ(journal, (std::vector<std::string>{"w0@1000", "w2@2000", "status 0@3000"}));
}

TEST_F(ExecutionTest, AnEndlessLoopRunsPassAfterPassWithOneJumpRun) {
  // One step is now one frame, so each further pass of the one-block body takes exactly one tick.
  runner->interval = 0.05f;
  AddProbe("body", ContentOf(AddLoop("Infinite")));
  Play();
  runner->Execute();
  Seconds(0.2);  // header and the first pass
  // Loop 0, body 1, footer 2. This is a reference, so the later checks see the jumps taken in the
  // meantime.
  JumpList& footer = runner->jumpList[2];
  const long long pending = footer.size();
  // The first pass needs no jump; the passes at 0.15 and 0.2 s took one push each.
  EXPECT_EQ(pending, BlockLoop::INFINITE_PUSHES - 2) << "the header at 0.05 s, the body at 0.1, 0.15 and 0.2 s";
  Seconds(10);
  // The equal pushes are held as one run with a count, not as nearly a million entries. The 200
  // frames of 10 s take 200 from that count.
  EXPECT_EQ(footer.runCount(), 1u);
  EXPECT_EQ(footer.size(), pending - 200);
  EXPECT_TRUE(runner->IsRunning());
  runner->Stop();
}

TEST_F(ExecutionTest, ADelayOfTwoSecondsHoldsItsStepForThreeAndTheNextBlockForOne) {
  engine::GameObject* wait = AddDelay("2");
  engine::GameObject* next = AddProbe("next");
  Play();
  runner->Execute();
  std::vector<std::string> lit;
  bool waitLit = false, nextLit = false;
  for (int i = 0; i < 200 && runner->IsRunning(); ++i) {
    engine::Loop::Tick(0.05);
    // Notes both edges, unlike RunToEnd, because the length of the step is what counts. The word
    // comes from the previous state: a block that was lit has just gone off.
    if (Highlighted(wait) != waitLit) lit.push_back(std::string(waitLit ? "off" : "on") + " wait@" + std::to_string(ProbeBlock::NowMs()));
    if (Highlighted(next) != nextLit) lit.push_back(std::string(nextLit ? "off" : "on") + " next@" + std::to_string(ProbeBlock::NowMs()));
    waitLit = Highlighted(wait);
    nextLit = Highlighted(next);
    if (ProbeBlock::NowMs() == 3500) {
      EXPECT_FLOAT_EQ(runner->intervalTime, 1) << "back to base before the next step";
    }
  }
  EXPECT_EQ(lit, (std::vector<std::string>{"on wait@1000", "off wait@4000", "on next@4000", "off next@5000"}));
  EXPECT_FLOAT_EQ(runner->intervalTime, 1);
}

TEST_F(ExecutionTest, TheRandomMarkerWaitsADrawnTimeBetweenOneHundredthAndTenSeconds) {
  engine::Random::InitState(2024);
  const float expected = engine::Random::Range(0.01f, 10.0f);
  // Seeding again makes the block draw the same number as the line above. This holds only while
  // nothing else draws between here and the delay's step.
  engine::Random::InitState(2024);
  engine::GameObject* wait = AddDelay(BlockDelay::RANDOM_MARKER);
  // The text form reads the marker as 0 and draws nothing, so it does not disturb the sequence.
  EXPECT_EQ(wait->GetComponent<BlockDelay>()->UploadData(), "5_0_");
  AddProbe("next");
  Play();
  runner->Execute();
  RunToEnd();
  ASSERT_EQ(journal.size(), 2u);
  const long nextAt = std::stol(journal[0].substr(journal[0].find('@') + 1));
  EXPECT_GE(expected, 0.01f);
  EXPECT_LE(expected, 10.0f);
  // 1 s before the delay block, 1 s of its base step, then the drawn time. A step ends on a frame,
  // so the tolerance is one frame of 50 ms.
  EXPECT_NEAR(nextAt, 2000 + expected * 1000, 50);
}

TEST_F(ExecutionTest, ABuzzerNoteSoundsThroughItsLongerStepAndGoesOffAtItsEnd) {
  Wiring w;
  w.digital = {{8, "buzzer"}};
  w.views = {{"buzzer", "Buzzer"}};
  Arduino* board = BuildBoard(w);
  auto* buzzer = ViewNamed<Buzzer>(board, "buzzer");
  engine::GameObject* note = AddProbe("note");
  // Called at 1.0 s within the probe's step. The 500 lengthens that step by half a second, to 1.5
  // s, so it ends at 2.5 s.
  note->GetComponent<ProbeBlock>()->action = [buzzer] { buzzer->PlayTone(440, 500); };
  AddProbe("after");
  Play();
  runner->Execute();
  Seconds(1.05);
  EXPECT_TRUE(buzzer->IsOn());
  EXPECT_FLOAT_EQ(buzzer->Player()->pitch, 0.44f);
  EXPECT_FLOAT_EQ(runner->intervalTime, 1.5f);
  Seconds(1.0);  // t = 2.05: the base time has passed, the step has not
  EXPECT_FLOAT_EQ(runner->intervalTime, 1);
  EXPECT_TRUE(buzzer->IsOn());
  Seconds(0.5);  // t = 2.55: the step ended at 2.5
  EXPECT_FALSE(buzzer->IsOn());
  RunToEnd();
  EXPECT_EQ(journal, (std::vector<std::string>{"note@1000", "after@2500", "status 0@3500"}));
}

TEST_F(ExecutionTest, AnMp3PlayAtVolumeSixTenthsLastsItsStepAndStopsAtItsEnd) {
  Wiring w;
  w.digital = {{9, "mp3"}};
  w.views = {{"mp3", "MP3"}};
  Arduino* board = BuildBoard(w);
  auto* mp3 = ViewNamed<MP3>(board, "mp3");
  engine::GameObject* song = AddProbe("song");
  // The 2 adds two seconds to the base step of one, so the song's step runs from 1.0 to 4.0 s.
  song->GetComponent<ProbeBlock>()->action = [mp3] { mp3->Play(1, 2); };
  AddProbe("after");
  Play();
  runner->Execute();
  Seconds(1.05);
  EXPECT_TRUE(mp3->Player()->isPlaying());
  EXPECT_FLOAT_EQ(mp3->Player()->volume, 0.6f);
  EXPECT_FLOAT_EQ(runner->intervalTime, 3);
  // Now at 3.95 s, one frame before the step ends; the next wait crosses 4.0 s.
  Seconds(2.9);
  EXPECT_TRUE(mp3->Player()->isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(mp3->Player()->isPlaying());
  RunToEnd();
  EXPECT_EQ(journal, (std::vector<std::string>{"song@1000", "after@4000", "status 0@5000"}));
  EXPECT_FLOAT_EQ(runner->intervalTime, 1);
}

TEST_F(ExecutionTest, TheRunnerIsTheFirstLiveInstanceAndTheNextRegistersOnceItIsGone) {
  auto* second = engine::GameObject::Create("Second")->AddComponent<Execution>();
  EXPECT_EQ(Execution::Instance(), runner);
  // The runner is a component of the editor and goes with it, so the runner pointer must not be
  // used after this.
  engine::Object::Destroy(editor);
  engine::Loop::Tick(0.05);
  EXPECT_EQ(Execution::Instance(), nullptr);
  auto* third = engine::GameObject::Create("Third")->AddComponent<Execution>();
  EXPECT_EQ(Execution::Instance(), third);
  (void)second;
}

}  // namespace
}  // namespace KIVO::testing
