// The game page: slot limits, editing only in READY, the block counter, the function panel, the speed
// cycle and the mark on the executing slot.
#include "games/travel/screens/tests/TravelScreens.h"

namespace KIVO::testing {
namespace {

using PLAY_SPEED = GameEnum::PLAY_SPEED;

// A straight row of five tiles from column 0 to a goal at column 4, with its own block limits. The
// flag decides whether the function block is offered at all, and minimum is the target on the
// right side of the counter.
nlohmann::json Limited(int main, int function, bool withFunction, int minimum = 7) {
  nlohmann::json round = Round({"11111"}, At(0, 0), "Right", {At(4, 0)}, minimum);
  round["blockLimit"] = {{"main", main}, {"function", function}};
  round["activeCode"]["function"] = withFunction;
  return round;
}

class TravelGamePage : public TravelScreens {
 protected:
  // Slots beyond the limit exist but are inactive, so the number of entries in actionButtons would
  // not tell the limit.
  static int ShownSlots(AREA area) {
    int shown = 0;
    for (const auto& slot : Game()->actionButtons[area]) shown += slot->gameObject()->activeSelf() ? 1 : 0;
    return shown;
  }
  static engine::Color SlotColor(AREA area, int index) {
    return Game()->areaBlocks[area][static_cast<size_t>(index)]->_Image_Background->color;
  }
  // A hidden digit is written as "-", which makes it differ from a shown zero: {"-", "2", "-",
  // "3"} stands for 2 blocks against a target of 3.
  static std::vector<std::string> Digits() {
    std::vector<std::string> out;
    for (const auto& digit : Game()->blockCountTexts)
      out.push_back(digit->gameObject()->activeSelf() ? digit->text : "-");
    return out;
  }
};

TEST_F(TravelGamePage, MainLimitFourShowsFourSlotsAndAFifthTapAddsNothing) {
  UseRounds({Limited(4, 0, false)});
  Enter();
  Page_AlgorithmTravelGame* game = Play(0);
  EXPECT_EQ(ShownSlots(AREA::MAIN), 4);
  EXPECT_FALSE(game->actionButtons[AREA::MAIN][4]->gameObject()->activeSelf());
  // The fifth tap must still reach its button; what is refused is the block, so the count stays at
  // 4.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Tap("btn_blockForward"), "") << i;
  EXPECT_EQ(Count(AREA::MAIN), 4);
  EXPECT_TRUE(game->areaBlocks[AREA::MAIN][3]->_GameObject_IconArea->activeSelf());
}

TEST_F(TravelGamePage, RemovingASlotInReadyMovesTheLaterBlocksUp) {
  Enter();
  Page_AlgorithmTravelGame* game = Play(0);  // round 1: forward and interaction
  ASSERT_EQ(Tap("btn_blockForward"), "");
  ASSERT_EQ(Tap("btn_blockInteraction"), "");
  ASSERT_EQ(Tap("btn_blockForward"), "");
  // The path index counts from 0, so this removes the interaction between the two forwards.
  ASSERT_EQ(Tap("go_mainGridAction/Area_Action(Clone)[1]"), "");
  const auto& blocks = TheModel().BlocksOf(AREA::MAIN);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0]->Code(), CODE::FORWARD);
  EXPECT_EQ(blocks[1]->Code(), CODE::FORWARD);
  const auto& slots = game->areaBlocks[AREA::MAIN];
  EXPECT_EQ(slots[1]->_Image_Icon->sprite, TheModel().FowardSprite);
  EXPECT_TRUE(slots[1]->_GameObject_IconArea->activeSelf());
  // Two blocks remain after the removal, so the third slot has to lose its icon; without this
  // check a stale copy of the moved block would go unnoticed.
  EXPECT_FALSE(slots[2]->_GameObject_IconArea->activeSelf());
  EXPECT_EQ(Digits(), (std::vector<std::string>{"-", "2", "-", "3"}));
}

TEST_F(TravelGamePage, DuringARunCommandAndSlotTapsChangeNothingWhileSpeedWorks) {
  // The function area is enabled so that its overlay button is there to be tapped during the run.
  UseRounds({Limited(12, 12, true)});
  Enter();
  Page_AlgorithmTravelGame* game = Play(0);
  // Three forwards end on column 3, one short of the goal.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Tap("btn_blockForward"), "");
  ASSERT_EQ(Tap("btn_controllState"), "");
  ASSERT_EQ(TheModel().CurrentState(), STATE::PLAY);
  EXPECT_TRUE(Shown(game->go_play));
  EXPECT_FALSE(Shown(game->go_ready));
  // The taps arrive at their controls but must have no effect while the state is PLAY.
  EXPECT_EQ(Tap("btn_blockForward"), "");
  EXPECT_EQ(Tap("go_mainGridAction/Area_Action(Clone)[0]"), "");
  EXPECT_EQ(Tap("btn_overlayFunction"), "");
  EXPECT_EQ(Count(AREA::MAIN), 3);
  EXPECT_EQ(TheModel().CurrentArea(), AREA::MAIN);
  EXPECT_EQ(Tap("btn_faster"), "");
  EXPECT_EQ(TheModel().CurrentSpeed(), PLAY_SPEED::FASTER);
}

// Each case is a pair of two-digit numbers, blocks used and target. Only the tens digit of a pair
// may be hidden: "0010" keeps the 0 for no blocks and shows both digits of 10.
TEST_F(TravelGamePage, TheCounterHidesTheLeadingZeroOfEachPair) {
  Enter();
  Page_AlgorithmTravelGame* game = Play(0);
  const struct {
    const char* text;
    std::vector<std::string> digits;
  } cases[] = {{"0307", {"-", "3", "-", "7"}}, {"1210", {"1", "2", "1", "0"}}, {"0010", {"-", "0", "1", "0"}}};
  for (const auto& c : cases) {
    game->SetBlockCountText(c.text);
    EXPECT_EQ(Digits(), c.digits) << c.text;
  }
}

TEST_F(TravelGamePage, TheCounterCountsBothAreasAgainstTheTarget) {
  UseRounds({Limited(12, 12, true, 10)});
  Enter();
  Play(0);
  // Seven blocks in MAIN and five in FUNCTION make 12 against the target of 10, so the counter
  // goes past the target without being capped.
  for (int i = 0; i < 7; ++i) ASSERT_EQ(Tap("btn_blockForward"), "");
  ASSERT_EQ(Tap("btn_overlayFunction"), "");
  ASSERT_EQ(TheModel().CurrentArea(), AREA::FUNCTION);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Tap("btn_blockJump"), "");
  EXPECT_EQ(Count(AREA::FUNCTION), 5);
  EXPECT_EQ(Digits(), (std::vector<std::string>{"1", "2", "1", "0"}));
  // The overlay lies on the area that is not being edited, and a tap on it switches there.
  EXPECT_TRUE(Shown(Game()->btn_overlayMain));
  EXPECT_FALSE(Shown(Game()->btn_overlayFunction));
}

TEST_F(TravelGamePage, ARoundWithoutFunctionHidesThePanelAndTheButton) {
  UseRounds({Limited(6, 0, false), Limited(6, 6, true)});
  // A clear of the first round is needed to make the second one playable.
  Progress(0, {3});
  Enter();
  Page_AlgorithmTravelGame* game = Play(0);
  EXPECT_FALSE(Shown(game->img_functionArea));
  EXPECT_FALSE(Shown(game->btn_blockFunction));
  EXPECT_TRUE(Shown(game->btn_blockForward));
  EXPECT_EQ(game->txt_stage->text, "Stage 1");
  ASSERT_EQ(Tap("btn_back"), "");
  ASSERT_TRUE(Until([] { return Level() != nullptr; }));
  // The first page was closed on the way back, so the pointer has to be taken anew. Visiting the
  // round without a function first shows that the hidden panel comes back.
  game = Play(1);
  EXPECT_TRUE(Shown(game->img_functionArea));
  EXPECT_TRUE(Shown(game->btn_blockFunction));
  EXPECT_EQ(game->txt_stage->text, "Stage 2");
}

TEST_F(TravelGamePage, SpeedTapsCycleLabelIconAndTimeScale) {
  Enter();
  Page_AlgorithmTravelGame* game = Play(0);
  // The third tap wraps round to normal speed. The lit icon stands for both raised speeds, so only
  // the label and the scale tell x2 from x3.
  const struct {
    const char* label;
    bool on;
    float scale;
  } steps[] = {{"x2", true, 2}, {"x3", true, 3}, {"x1", false, 1}};
  for (const auto& step : steps) {
    ASSERT_EQ(Tap("btn_faster"), "");
    EXPECT_EQ(game->txt_faster->text, step.label);
    EXPECT_EQ(game->img_faster->sprite, step.on ? game->activeFasterSprite : game->deactiveFasterSprite) << step.label;
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), step.scale);
  }
}

TEST_F(TravelGamePage, TheExecutingSlotIsMarkedThroughAFunctionCallAndTheLastStaysMarkedUntilReset) {
  // The program makes one step in MAIN and two in FUNCTION, from column 0 to 3. It misses the goal
  // at 4 and so finishes in END, where the page stays open for the checks.
  UseRounds({Limited(12, 12, true, 3)});
  Enter();
  Page_AlgorithmTravelGame* game = Play(0);
  const engine::Color on = Page_AlgorithmTravelGame::HIGHLIGHT_BLOCK_COLOR;
  const engine::Color off = Page_AlgorithmTravelGame::ORIGINAL_BLOCK_COLOR;
  // Pins the two colours to fixed channel values, since the rest of the test only compares against
  // the page's own constants.
  EXPECT_EQ(on, engine::Color(1, 180 / 255.0f, 180 / 255.0f, 1));
  EXPECT_EQ(off, engine::Color(1, 109 / 255.0f, 111 / 255.0f, 1));
  ASSERT_EQ(Tap("btn_blockForward"), "");
  ASSERT_EQ(Tap("btn_blockFunction"), "");
  ASSERT_EQ(Tap("btn_overlayFunction"), "");
  ASSERT_EQ(Tap("btn_blockForward"), "");
  ASSERT_EQ(Tap("btn_blockForward"), "");
  ASSERT_EQ(Tap("btn_controllState"), "");
  // Collects each newly marked slot once: a slot that stays marked over several frames is not
  // added again while it is the last entry.
  std::vector<std::pair<AREA, int>> seen;
  ASSERT_TRUE(engine::Loop::RunUntil(
      [&] {
        // Three slots per area are scanned although the program fills two, so a mark that runs
        // past the last block would be found as well.
        for (AREA area : {AREA::MAIN, AREA::FUNCTION})
          for (int i = 0; i < 3; ++i)
            if (SlotColor(area, i) == on) {
              if (seen.empty() || seen.back() != std::make_pair(area, i)) seen.emplace_back(area, i);
              // Only one slot is marked at a time.
              for (AREA other : {AREA::MAIN, AREA::FUNCTION}) {
                for (int j = 0; j < 3; ++j) {
                  if (other != area || j != i) {
                    EXPECT_EQ(SlotColor(other, j), off);
                  }
                }
              }
            }
        return TheModel().CurrentState() == STATE::END;
      },
      60 * 10));
  // The call block itself is marked before the mark moves into the function area.
  EXPECT_EQ(seen, (std::vector<std::pair<AREA, int>>{{AREA::MAIN, 0}, {AREA::MAIN, 1}, {AREA::FUNCTION, 0}, {AREA::FUNCTION, 1}}));
  EXPECT_TRUE(Shown(game->go_end));
  // Time passes after the end, so a mark that is dropped with a delay would be noticed.
  Seconds(1);
  EXPECT_EQ(SlotColor(AREA::FUNCTION, 1), on);
  ASSERT_EQ(Tap("btn_reset"), "");
  EXPECT_EQ(SlotColor(AREA::FUNCTION, 1), off);
  EXPECT_EQ(Count(AREA::MAIN), 0);
  EXPECT_EQ(TheModel().CurrentState(), STATE::READY);
}

TEST_F(TravelGamePage, ClosingThePageClearsTheModelEvents) {
  Enter();
  Play(0);
  // Checked first, because the empty handlers below prove nothing unless one was set while the
  // page was open.
  EXPECT_TRUE(TheModel().OnStateChanged);
  ASSERT_EQ(Tap("btn_back"), "");
  ASSERT_TRUE(Until([] { return Level() != nullptr; }));
  // The model lives on after the page, so a handler left here could call into a page that no
  // longer exists.
  EXPECT_FALSE(TheModel().OnStateChanged);
  EXPECT_FALSE(TheModel().OnAreaChanged);
  EXPECT_FALSE(TheModel().OnSpeedChanged);
  EXPECT_FALSE(TheModel().OnBlocksChanged);
  EXPECT_EQ(TheModel().CurrentState(), STATE::LEVEL_SELECT);
}

}  // namespace
}  // namespace KIVO::testing
