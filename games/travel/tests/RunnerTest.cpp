// The block program runner and the move rule, on the virtual clock.
#include <gtest/gtest.h>

#include "games/travel/tests/TravelWorld.h"
#include "platform/core/loop/Loop.h"

namespace KIVO::testing {
namespace {

class TravelRunner : public TravelWorld {
 protected:
  // The rounds must be written before Begin, which loads them. Round 0 has steps up at columns 2
  // and 3, round 1 is flat, and round 2 is three columns wide and five rows high.
  void SetUp() override {
    TravelWorld::SetUp();
    UseRounds({Round({"1123"}, At(0, 0), "Right", {At(3, 0)}), Round({"1111"}, At(0, 0), "Right", {At(3, 0)}),
               Round({"111", "111", "111", "111", "111"}, At(0, 2), "Up", {At(2, 4)})});
    Begin();
    StartRound(0);
  }
  // Runs until the state is END; the scaled and unscaled times it took.
  std::pair<float, float> TimeToEnd() {
    // Both clocks are read before the start is pressed, so the differences cover the whole run.
    // They part company when the time scale is not 1.
    const float scaled = engine::Time::time(), unscaled = engine::Time::unscaledTime();
    ui.ControllGameState();
    // The limit is counted in frames, 60 to a second, so 20 seconds. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    EXPECT_TRUE(engine::Loop::RunUntil([&] { return model.CurrentState() == STATE::END; }, 60 * 20));
    return {engine::Time::time() - scaled, engine::Time::unscaledTime() - unscaled};
  }
  std::vector<Position2D> MarkedCells() const {
    std::vector<Position2D> cells;
    for (const FakeGamePage::Mark& mark : page->marks) cells.push_back(mark.cell);
    return cells;
  }
};

// On the row 1123 the first FORWARD goes from column 0 to 1. The second meets a step up and stays,
// yet still uses its second. The two JUMPs climb to columns 2 and 3.
TEST_F(TravelRunner, EachBlockTakesOneSecondOfGameTimeAndTheMoveRuleDecidesTheCells) {
  Program({CODE::FORWARD, CODE::FORWARD, CODE::JUMP, CODE::JUMP});
  auto [scaled, unscaled] = TimeToEnd();
  EXPECT_NEAR(scaled, 4.0f, 0.02f);
  // Each mark records the cell before its block: the cells after the blocks are the next marks and the end.
  std::vector<Position2D> after = MarkedCells();
  // The marks hold columns 0, 1, 1, 2. Dropping the first and adding the final 3 gives 1, 1, 2, 3,
  // the column after each block.
  after.erase(after.begin());
  after.push_back(model.CurrentPosition);
  EXPECT_EQ(after, (std::vector<Position2D>{{1, 0}, {1, 0}, {2, 0}, {3, 0}}));
  // Lets the character's own movement settle before its transform is compared with the model's
  // cell.
  Seconds(0.6);
  EXPECT_EQ(Character()->transform()->position(), model.WorldPositionOf(Position2D(3, 0)));
  EXPECT_EQ(page->marks.back().index, 3) << "after END the last block stays marked";
}

// The run still takes four seconds of game time, and at a time scale of 2 that is two real
// seconds. The game-time tolerance is doubled because a frame of 1/60 s now covers 1/30 s of game
// time.
TEST_F(TravelRunner, AtTheFasterSpeedARunTakesHalfTheRealTime) {
  model.SetCurrentSpeed(GameEnum::PLAY_SPEED::FASTER);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2);
  Program({CODE::FORWARD, CODE::FORWARD, CODE::JUMP, CODE::JUMP});
  auto [scaled, unscaled] = TimeToEnd();
  EXPECT_NEAR(scaled, 4.0f, 0.04f);
  EXPECT_NEAR(unscaled, 2.0f, 0.02f);
  model.SetCurrentSpeed(GameEnum::PLAY_SPEED::FASTEST);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 3);
}

// An endX equal to x means that the block leaves the character where it is.
struct Move {
  const char* name;
  std::string row;
  int x;
  DIRECTION heading;
  CODE code;
  int endX;
};

// FORWARD moves only onto the same level. JUMP moves one level up or down to a lower level, even
// three down, but not along the same level or two up. Water and the edge of the map stop both.
TEST_F(TravelRunner, TheMoveRule) {
  const Move moves[] = {
      {"forward on the same level", "11", 0, DIRECTION::RIGHT, CODE::FORWARD, 1},
      {"jump on the same level", "11", 0, DIRECTION::RIGHT, CODE::JUMP, 0},
      {"forward one up", "12", 0, DIRECTION::RIGHT, CODE::FORWARD, 0},
      {"jump one up", "12", 0, DIRECTION::RIGHT, CODE::JUMP, 1},
      {"forward one down", "21", 0, DIRECTION::RIGHT, CODE::FORWARD, 0},
      {"jump one down", "21", 0, DIRECTION::RIGHT, CODE::JUMP, 1},
      {"forward two up", "13", 0, DIRECTION::RIGHT, CODE::FORWARD, 0},
      {"jump two up", "13", 0, DIRECTION::RIGHT, CODE::JUMP, 0},
      {"forward three down", "41", 0, DIRECTION::RIGHT, CODE::FORWARD, 0},
      {"jump three down", "41", 0, DIRECTION::RIGHT, CODE::JUMP, 1},
      {"forward into water", "10", 0, DIRECTION::RIGHT, CODE::FORWARD, 0},
      {"jump into water", "10", 0, DIRECTION::RIGHT, CODE::JUMP, 0},
      {"forward off the edge", "11", 0, DIRECTION::LEFT, CODE::FORWARD, 0},
      {"jump off the edge", "21", 1, DIRECTION::RIGHT, CODE::JUMP, 1},
      {"forward leftwards", "11", 1, DIRECTION::LEFT, CODE::FORWARD, 0},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.name);
    // The method takes no arguments and works from the model, so each case sets the map, the cell,
    // the heading and the current block itself. No run is started and the 3D world is not rebuilt.
    model.MapData.map = {move.row};
    model.CurrentPosition = Position2D(move.x, 0);
    model.CurrentDirection = move.heading;
    Program({move.code});
    model.CurrentCodeIndex = 0;
    // The call both returns the new cell and stores it as CurrentPosition, so it must be made once
    // per block; a second call would move again.
    EXPECT_EQ(model.GetNextPositionDataByDirection(), Position2D(move.endX, 0));
    EXPECT_EQ(model.CurrentPosition, Position2D(move.endX, 0));
  }
}

// Heading up raises y, so two blocks lead from row 2 to row 4. The item stands in column 2, off
// the path, and the run ends in END.
TEST_F(TravelRunner, OnATallMapTheCharacterReachesTheUpperRows) {
  StartRound(2);
  Program({CODE::FORWARD, CODE::FORWARD});
  TimeToEnd();
  EXPECT_EQ(model.CurrentPosition, Position2D(0, 4));
}

// JUMP is left after the call, so the runner has to remember where to return to. FORWARD then
// leads to column 1 and JUMP climbs to column 2.
TEST_F(TravelRunner, ACallWithMoreToDoPushesOneWaypointAndTheNextBlockRunsInTheFrameOfTheReturn) {
  Program({CODE::FUNCTION, CODE::JUMP}, {CODE::FORWARD});
  TimeToEnd();
  EXPECT_EQ(runner->PushedWaypoints(), 1);
  ASSERT_EQ(page->marks.size(), 3u);
  EXPECT_EQ(page->marks[1].area, AREA::FUNCTION);
  EXPECT_EQ(page->marks[2].area, AREA::MAIN);
  EXPECT_EQ(page->marks[2].index, 1);
  EXPECT_NEAR(page->marks[1].time - page->marks[0].time, 1.0f / 60, 1e-3) << "a call takes one frame";
  EXPECT_NEAR(page->marks[2].time - page->marks[1].time, 1.0f, 1e-3) << "JUMP runs as the function returns";
  EXPECT_EQ(model.CurrentPosition, Position2D(2, 0));
}

// Nothing follows the call, so there is no place to return to and nothing is stored. RIGHT turns
// the heading from right to down.
TEST_F(TravelRunner, ACallInTheLastPositionPushesNothing) {
  Program({CODE::FUNCTION}, {CODE::FORWARD, CODE::RIGHT});
  TimeToEnd();
  EXPECT_EQ(runner->PushedWaypoints(), 0);
  EXPECT_EQ(model.CurrentPosition, Position2D(1, 0));
  EXPECT_EQ(model.CurrentDirection, DIRECTION::DOWN);
}

// The call to itself stands last, so the function can repeat without end and without a growing
// stack. After three blocks the character is in column 3; the fourth, running at 3.5 s, meets the
// edge and changes nothing.
TEST_F(TravelRunner, AFunctionThatEndsWithACallToItselfWalksOnWithoutPushing) {
  StartRound(1);
  Program({CODE::FUNCTION}, {CODE::FORWARD, CODE::FUNCTION});
  ui.ControllGameState();
  Seconds(3.5);
  EXPECT_EQ(model.CurrentState(), STATE::PLAY);
  EXPECT_EQ(model.CurrentPosition, Position2D(3, 0)) << "one block a second";
  EXPECT_EQ(runner->PushedWaypoints(), 0);
  // The same button stops a run that is in play, which is the only way out of a program without an
  // end.
  ui.ControllGameState();
  EXPECT_EQ(model.CurrentState(), STATE::READY);
}

// FORWARD is left after each call, so each call needs a return point. Repeats of the same one
// raise the count of a single entry, which keeps memory flat however long the program runs.
TEST_F(TravelRunner, AFunctionThatCallsItselfFirstRunsOnWithOneStackEntryUntilReset) {
  Program({CODE::FUNCTION}, {CODE::FUNCTION, CODE::FORWARD});
  ui.ControllGameState();
  size_t deepest = 0;
  for (int minute = 0; minute < 10; ++minute) {
    // Ten minutes in steps of 0.1 s are about 6000 frames at one call a frame, hence the lower
    // bound of 5000 on the count.
    engine::Loop::RunFor(60 * 1000, 0.1);
    deepest = std::max(deepest, runner->Waypoints().size());
  }
  EXPECT_EQ(model.CurrentState(), STATE::PLAY);
  EXPECT_EQ(deepest, 1u);
  EXPECT_GT(runner->Waypoints().front().count, 5000);
  EXPECT_EQ(model.CurrentPosition, Position2D(0, 0)) << "the call never reaches FORWARD";
  ui.ControllGameState();  // stop: a soft reset
  Seconds(0.1);
  EXPECT_EQ(model.CurrentState(), STATE::READY);
  EXPECT_FALSE(runner->IsRunning());
}

// The restart comes 0.7 s after the first start, while the first block's second would still be
// running. A leftover of the old run would add marks or shift the times, so exactly three marks at
// 0, 1 and 2 seconds are expected.
TEST_F(TravelRunner, AStopAndANewStartWithinASecondRunOnlyTheNewRun) {
  StartRound(1);
  Program({CODE::FORWARD, CODE::FORWARD, CODE::FORWARD});
  ui.ControllGameState();
  Seconds(0.5);
  ui.ControllGameState();  // stop: back to the start, the program kept
  EXPECT_EQ(model.CurrentState(), STATE::READY);
  EXPECT_EQ(model.CurrentPosition, Position2D(0, 0));
  // Cleared after the stop and before the pause, so a late mark from the stopped run would still
  // be counted.
  page->marks.clear();
  Seconds(0.2);
  ui.ControllGameState();
  ASSERT_TRUE(engine::Loop::RunUntil([&] { return model.CurrentState() == STATE::END; }, 60 * 10));
  ASSERT_EQ(page->marks.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(page->marks[i].index, i);
    EXPECT_NEAR(page->marks[i].time - page->marks[0].time, static_cast<float>(i), 1e-3);
  }
  EXPECT_EQ(model.CurrentPosition, Position2D(3, 0));
}

// Both states arrive inside the button call, with no frame run in between, so listeners must cope
// with END straight after PLAY.
TEST_F(TravelRunner, AnEmptyMainAreaEndsAtOnceWithNoMark) {
  std::vector<STATE> states;
  model.OnStateChanged = [&](STATE s) { states.push_back(s); };
  Program({});
  ui.ControllGameState();
  EXPECT_EQ(states, (std::vector<STATE>{STATE::PLAY, STATE::END}));
  EXPECT_TRUE(page->marks.empty());
}

// Setting the index it already has must not be skipped as no change: it is how a round is
// restarted. The run and the count set by hand leave something to undo, and ClearItemCount is 1
// for the round's single item.
TEST_F(TravelRunner, ChoosingTheCurrentRoundAgainStartsItAfresh) {
  Program({CODE::FORWARD, CODE::RIGHT});
  TimeToEnd();
  model.CurrentItemCount = 1;
  model.SetCurrentRoundIndex(0);
  EXPECT_EQ(model.CurrentPosition, Position2D(0, 0));
  EXPECT_EQ(model.CurrentDirection, DIRECTION::RIGHT);
  EXPECT_EQ(model.CurrentItemCount, 0);
  EXPECT_EQ(model.CurrentCodeIndex, 0);
  EXPECT_EQ(model.ClearItemCount, 1);
}

TEST_F(TravelRunner, EventsAreSingleSlotsRaisedOnChangesOnly) {
  std::vector<GameEnum::PLAY_SPEED> speeds;
  std::vector<AREA> blockAreas;
  model.OnSpeedChanged = [&](GameEnum::PLAY_SPEED s) { speeds.push_back(s); };
  model.OnBlocksChanged = [&](AREA a) { blockAreas.push_back(a); };
  model.SetCurrentSpeed(GameEnum::PLAY_SPEED::FASTEST);
  model.SetCurrentSpeed(GameEnum::PLAY_SPEED::FASTEST);
  EXPECT_EQ(speeds.size(), 1u);
  // Changing the area alone does not raise OnBlocksChanged; only the added block does, and it
  // reports the area it went to.
  model.SetCurrentArea(AREA::FUNCTION);
  model.Addblock(CODE::JUMP);
  EXPECT_EQ(blockAreas, (std::vector<AREA>{AREA::FUNCTION}));
  EXPECT_EQ(model.BlocksOf(AREA::FUNCTION).size(), 1u);
  EXPECT_EQ(model.BlocksOf(AREA::FUNCTION)[0]->Code(), CODE::JUMP);
  model.OnSpeedChanged = nullptr;
  model.SetCurrentSpeed(GameEnum::PLAY_SPEED::NORMAL);  // an empty slot is fine
  // A value without a block of its own gives a FUNCTION block, not null.
  EXPECT_EQ(model.blockFactory->CreateBlock(static_cast<CODE>(9))->Code(), CODE::FUNCTION);
}

TEST_F(TravelRunner, ABlockTakesTheIconTheModelLoadedForItsCode) {
  ASSERT_NE(model.FowardSprite, nullptr);
  EXPECT_EQ(model.FowardSprite->name, "arrow");
  EXPECT_EQ(model.FunctionSprite->name, "function");
  const std::pair<CODE, std::shared_ptr<engine::Sprite>> icons[] = {
      {CODE::FORWARD, model.FowardSprite}, {CODE::RIGHT, model.RightSprite},           {CODE::LEFT, model.LeftSprite},
      {CODE::JUMP, model.JumpSprite},      {CODE::INTERACTION, model.InteractionSprite}, {CODE::FUNCTION, model.FunctionSprite}};
  // Shared pointers compare by address, so each block must hold the very sprite the model loaded
  // and not an equal copy.
  for (const auto& [code, icon] : icons) {
    std::unique_ptr<AlgorithmTravelBlock> block = model.blockFactory->CreateBlock(code);
    EXPECT_EQ(block->Code(), code);
    EXPECT_EQ(block->CodeSprite(), icon);
  }
}

}  // namespace
}  // namespace KIVO::testing
