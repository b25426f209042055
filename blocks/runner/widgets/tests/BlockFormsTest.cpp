// The blocks' text forms and records, and the steps of the write, buzzer and curriculum blocks.
#include "blocks/runner/testing/BlockListFixture.h"
#include "blocks/runner/widgets/CurriculumBlocks.h"
#include "platform/core/values/Random.h"
#include "platform/ui/widgets/Dropdown.h"

namespace KIVO::testing {
namespace {

// Checks what blocks turn into and what they do: their upload text, their saved records and their
// steps against a board or a run. Each test starts with a freshly loaded editor, builds blocks
// through the fixture's helpers and compares the result with literal expectations. The text and
// record helpers go through the Block base, so one call serves every kind. The last test drives
// the runner by ticking the loop and reads the order and time of steps from the journal.
class BlockForms : public BlockListTest {
 protected:
  void SetUp() override {
    BlockListTest::SetUp();
    LoadEditor();
  }
  static std::string TextOf(engine::GameObject* block) { return block->GetComponent<Block>()->UploadData(); }
  static CodeBlockData RecordOf(engine::GameObject* block) {
    // A block without a record yields code -1, which matches no expected record, so the comparison
    // fails instead of reading an empty result.
    auto record = block->GetComponent<Block>()->GetSaveData();
    return record ? *record : CodeBlockData{-1, {}, {}};
  }
};

TEST_F(BlockForms, TheTextFormsOfTheBasicBlocks) {
  struct Case {
    const char* what;
    std::function<engine::GameObject*()> make;
    std::string text;
  };
  // In these rows a write or buzzer gives its code, then the pin minus 4, plus 8 when on: pin 7 on
  // is 3 + 8 = 11. A delay gives tenths of a second, so 0.25 becomes 2 and a text that is no
  // number 0. A loop opens with 1 and closes with 2 and its count minus 1, or 100 when infinite.
  const std::vector<Case> cases = {
      {"write pin 4 off", [&] { return AddWrite(4, false); }, "6_0_"},
      {"write pin 4 on", [&] { return AddWrite(4, true); }, "6_8_"},
      {"buzzer pin 7 on", [&] { return AddWrite(7, true, nullptr, "BlockBuzzer"); }, "7_11_"},
      {"buzzer pin 7 off", [&] { return AddWrite(7, false, nullptr, "BlockBuzzer"); }, "7_3_"},
      {"a delay of 0.25 s", [&] { return AddDelay("0.25"); }, "5_2_"},
      {"a delay of 1.5 s", [&] { return AddDelay("1.5"); }, "5_15_"},
      {"a delay that is no number", [&] { return AddDelay("soon"); }, "5_0_"},
      {"an infinite loop", [&] { return AddLoop("Infinite"); }, "1_2_100_"},
      {"a loop of 1", [&] { return AddLoop("1"); }, "1_2_0_"},
      {"a loop of 3 with a write and a delay",
       [&] {
         // Expected pieces: 1 opens, 6_9 is pin 5 on (1 + 8), 5_15 is 1.5 s, and 2_2 closes a loop
         // of 3.
         engine::GameObject* loop = AddLoop("3");
         AddWrite(5, true, ContentOf(loop));
         AddDelay("1.5", ContentOf(loop));
         return loop;
       },
       "1_6_9_5_15_2_2_"},
      {"a nested loop",
       [&] {
         // The inner loop closes with 2_100 before the outer loop's delay, 5_10, and the outer
         // then closes with 2_1, so the order shows the nesting.
         engine::GameObject* outer = AddLoop("2");
         engine::GameObject* inner = AddLoop("Infinite", ContentOf(outer));
         AddWrite(4, true, ContentOf(inner));
         AddDelay("1", ContentOf(outer));
         return outer;
       },
       "1_1_6_8_2_100_5_10_2_1_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The block is made here rather than in the table, so a failure while building it is also
    // reported under its case.
    EXPECT_EQ(TextOf(c.make()), c.text);
  }
}

TEST_F(BlockForms, TheRecordsOfTheBasicBlocksAndALoopsChildren) {
  engine::GameObject* write = AddWrite(6, true);
  // Chooses an option that does not follow from pin 6, which shows that the record stores the
  // selector's index and not the pin; the untouched buzzer below records 0.
  write->GetComponent<BlockWrite>()->_Dropdown_Pin->SetValue(2);
  EXPECT_EQ(RecordOf(write), (CodeBlockData{18, {"2", "true"}, {}}));
  EXPECT_EQ(RecordOf(AddWrite(4, false, nullptr, "BlockBuzzer")), (CodeBlockData{19, {"0", "false"}, {}}));
  EXPECT_EQ(RecordOf(AddDelay("0.25")), (CodeBlockData{17, {"0.25"}, {}}));
  engine::GameObject* loop = AddLoop("3");
  AddDelay("2", ContentOf(loop));
  AddWrite(4, false, ContentOf(loop));
  // The children must come in list order, the delay before the write, each as a full record of its
  // own.
  EXPECT_EQ(RecordOf(loop),
            (CodeBlockData{16, {"3"}, {CodeBlockData{17, {"2"}, {}}, CodeBlockData{18, {"0", "false"}, {}}}}));
}

TEST_F(BlockForms, LoadingARecordTakesItsParamsAndReadsMissingOnesAsEmptyTexts) {
  engine::GameObject* write = AddWrite(4, false);
  auto* block = write->GetComponent<BlockWrite>();
  engine::Dropdown* selector = block->_Dropdown_Pin.Get();
  ASSERT_NE(selector, nullptr) << "the selector on the pin label's parent";
  // Makes 0 to 3 the valid options for the cases below.
  selector->options.resize(4);
  struct Case {
    std::vector<std::string> param;
    int option;
    bool on;
  };
  // With four options, 9 falls back to 0 rather than to the last one, as do -1 and a text that is
  // no number. Only the exact text "true" switches on, so "TRUE" and a missing second text read as
  // off.
  for (const Case& c : std::vector<Case>{{{"9", "true"}, 0, true},
                                         {{"3", "false"}, 3, false},
                                         {{"2", "TRUE"}, 2, false},
                                         {{"-1", "true"}, 0, true},
                                         {{"x"}, 0, false},
                                         {{"1"}, 1, false},
                                         {{}, 0, false}}) {
    SCOPED_TRACE(::testing::PrintToString(c.param));
    // Starts from the opposite state, so the check passes only if loading really sets the toggle.
    block->toggle->SetIsOn(!c.on);
    block->SetLoadData({18, c.param, {}});
    EXPECT_EQ(selector->value(), c.option);
    EXPECT_EQ(block->toggle->isOn(), c.on);
  }

  engine::GameObject* loop = AddLoop("5");
  AddWrite(4, true, ContentOf(loop));
  loop->GetComponent<Block>()->SetLoadData({16, {"7"}, {CodeBlockData{17, {"1"}, {}}}});
  EXPECT_EQ(loop->GetComponent<BlockLoop>()->iterNum->text, "7");
  EXPECT_EQ(loop->GetComponent<Block>()->GetBlocksInChild().size(), 1u) << "children are not rebuilt";
  // A record without params must clear the 7 loaded just before, not leave it standing.
  loop->GetComponent<Block>()->SetLoadData({16, {}, {}});
  EXPECT_EQ(loop->GetComponent<BlockLoop>()->iterNum->text, "");
  engine::GameObject* wait = AddDelay("3");
  wait->GetComponent<Block>()->SetLoadData({17, {}, {}});
  EXPECT_EQ(wait->GetComponent<BlockDelay>()->delayNum->text, "");
}

TEST_F(BlockForms, WriteBlocksDriveTheBoardsModuleAndDoNothingWithoutOne) {
  engine::GameObject* write = AddWrite(5, true);
  engine::GameObject* far = AddWrite(40, true);
  write->GetComponent<Block>()->Execute();  // no board: nothing
  Wiring w;
  w.digital = {{5, "led"}};
  w.views = {{"led", "LED"}};
  Arduino* board = BuildBoard(w);
  auto* led = ViewNamed<LED>(board, "led");
  // No module is wired at pin 40, so the LED at pin 5 must stay off.
  far->GetComponent<Block>()->Execute();
  EXPECT_FALSE(led->isOn);
  write->GetComponent<Block>()->Execute();
  EXPECT_TRUE(led->isOn);
  write->GetComponent<BlockWrite>()->toggle->SetIsOn(false);
  write->GetComponent<Block>()->Execute();
  EXPECT_FALSE(led->isOn);
}

TEST_F(BlockForms, ABlocksColourFollowsTheRunOnlyWhileItsObjectIsActive) {
  engine::GameObject* write = AddWrite(5, true);
  auto* block = write->GetComponent<Block>();
  const engine::Color resting = block->originColor;
  EXPECT_TRUE(block->activeColor == engine::Color::FromBytes(113, 192, 255, 255));
  block->SetActiveColor(true);
  EXPECT_TRUE(block->image->color == block->activeColor);
  write->SetActive(false);
  // Ignored while the object is inactive, so the image keeps the active colour. Reactivating does
  // not bring the resting colour back by itself; the later call does.
  block->SetActiveColor(false);
  EXPECT_TRUE(block->image->color == block->activeColor);
  write->SetActive(true);
  block->SetActiveColor(false);
  EXPECT_TRUE(block->image->color == resting);
}

TEST_F(BlockForms, CurriculumBlocksMakeTheirArgumentsAndGuardTheirPins) {
  Wiring w;
  w.digital = {{3, "led"}};
  // Four digital pins, 0 to 3, so pin 9 lies outside while pin 3 is the last one inside.
  w.digitalCount = 4;
  w.views = {{"led", "LED"}};
  Arduino* board = BuildBoard(w);
  auto* led = ViewNamed<LED>(board, "led");
  auto* analog = engine::GameObject::Create("Write", List()->gameObject())->AddComponent<BlockAnalogWriteCurriculum>();
  EXPECT_EQ(analog->Arguments.size(), 2u);
  // Set after AddComponent, because waking the block has just filled the array with two empty
  // texts.
  analog->Arguments = {"on", "9"};
  analog->Execute();
  EXPECT_FALSE(led->isOn) << "a pin beyond the module array";
  analog->Arguments = {"on", "3"};
  analog->Execute();
  EXPECT_TRUE(led->isOn);
  analog->Arguments = {"off", "3"};
  analog->Execute();
  EXPECT_FALSE(led->isOn);
  EXPECT_EQ(engine::GameObject::Create("Wait")->AddComponent<BlockDelayCurriculum>()->Arguments.size(), 1u);
  EXPECT_EQ(engine::GameObject::Create("Loop")->AddComponent<BlockLoopCurriculum>()->Arguments.size(), 1u);
}

TEST_F(BlockForms, CurriculumDelaysAndLoopsStretchAndRepeatInARun) {
  engine::GameObject* loop = engine::GameObject::Create("Loop", List()->gameObject());
  loop->AddComponent<engine::RectTransform>();
  loop->AddComponent<engine::Image>();
  engine::GameObject::Create("Header", loop);
  engine::GameObject* content = engine::GameObject::Create("Content", loop);
  loop->AddComponent<BlockLoopCurriculum>()->Arguments = {"2"};
  AddProbe("body", content->transform());
  engine::GameObject::Create("Footer", loop)->AddComponent<BlockFooter>();
  auto* wait = engine::GameObject::Create("Wait", List()->gameObject())->AddComponent<BlockDelayCurriculum>();
  // Falls back to 1 second, which the expected times below rely on.
  wait->Arguments = {"not a number"};
  AddProbe("after");
  runner->Execute();
  // At most 400 ticks of 0.05 s, or 20 s of run time, so a loop that never ends fails the test
  // instead of hanging it.
  for (int i = 0; i < 400 && runner->IsRunning(); ++i) engine::Loop::Tick(0.05);
  // The two bodies lie one second apart, so the footer's jump back costs no step of its own.
  // Without the stretch, "after" would come at 5000.
  EXPECT_EQ(journal, (std::vector<std::string>{"body@2000", "body@3000", "after@6000"}))
      << "the loop header at 1 s, the wait at 4 s held for 1 + 1 s";

  engine::Random::InitState(5);
  const float drawn = engine::Random::Range(0.01f, 10.0f);
  // Seeding again makes the block's draw repeat the one above, provided nothing else draws in
  // between.
  engine::Random::InitState(5);
  zone->DeleteAllImmediately();
  // Lets the destroyed blocks go before the new run takes its blocks from the list.
  engine::Loop::Tick(0.05);
  auto* onlyWait = engine::GameObject::Create("Wait", List()->gameObject())->AddComponent<BlockDelayCurriculum>();
  onlyWait->Arguments = {"random"};
  runner->Execute();
  Seconds(1.0);
  // The normal step of 1 s plus the draw, so the interval lies between 1.01 and 11 s.
  EXPECT_NEAR(runner->intervalTime, 1 + drawn, 1e-4);
  // The stretched step may still have seconds to go, so the run is ended by hand.
  runner->Stop();
}

}  // namespace
}  // namespace KIVO::testing
