// The tutorial steps on the game page's overlay: message steps, pointing steps with their copies and
// pointer, a step that names no control, and a refresh in the middle of a tutorial.
#include "games/travel/screens/tests/TravelScreens.h"

#include "app/util/UtilMethod.h"

namespace KIVO::testing {
namespace {

// Plays tutorials on the game page and checks what the overlay shows after each tap. Text and
// Point build the steps of a tutorial file, UseTutorials stores them, and Play opens the round
// they belong to. A message step goes on with a tap on the overlay. A pointing step puts copies of
// controls on the overlay and waits for a tap on the command's copy, which also does the work of
// the original button. After the last step the overlay hides and the page's own buttons work
// again.
nlohmann::json Text(const std::string& key) { return {{"type", "text"}, {"contents", {key}}}; }
// The first path is the control to show, the second the one whose tap goes on. When both are the
// same the pointer sits on the guide copy, otherwise on the event copy.
nlohmann::json Point(const std::string& guide, const std::string& event) {
  return {{"type", "cursor"}, {"contents", {guide, event}}};
}

class TravelTutorial : public TravelScreens {
 protected:
  // The shipped rounds with the second one open.
  Page_AlgorithmTravelGame* OpenSecondRound() {
    // The record marks round index 0 as cleared, which opens card 1. It has to be stored before
    // Enter, because the scene reads it.
    Progress(0, {3});
    Enter();
    return Play(1);
  }
  static bool OverlayShown() { return Shown(Game()->btn_overlay); }
  static bool CursorShown() { return Shown(Game()->go_tutorialCursor); }
  static std::string Message() {
    // A hidden popup may still hold old text, so a marker is returned and stale text cannot pass
    // for a shown message.
    return Shown(Game()->go_tutorialPopup) ? Game()->txt_tutorialMessage->text : std::string("(hidden)");
  }
};

TEST_F(TravelTutorial, TheThreeStepsOfTheSecondRoundPlayOneByOne) {
  Page_AlgorithmTravelGame* game = OpenSecondRound();
  ASSERT_TRUE(OverlayShown());
  EXPECT_EQ(Message(), UtilMethod::GetLocalizedText("text_AlgorithmTravel_Tutorial_2_1"));
  EXPECT_FALSE(CursorShown());

  ASSERT_EQ(Tap("btn_overlay"), "");
  EXPECT_TRUE(CursorShown());
  EXPECT_EQ(Message(), "(hidden)");
  ASSERT_TRUE(game->GuideTargetClone);
  EXPECT_EQ(game->GuideTargetClone->transform()->parent(), game->btn_overlay->transform());
  EXPECT_EQ(game->GuideTargetClone->transform()->position(), game->btn_blockForward->transform()->position());
  EXPECT_EQ(game->go_tutorialCursor->transform()->position(), game->GuideTargetClone->transform()->position());

  // The overlay itself takes this tap. A pointing step ignores it: the pointer stays and no block
  // is added.
  ASSERT_EQ(Tap("btn_overlay"), "") << "beside the copy";
  EXPECT_TRUE(CursorShown());
  EXPECT_EQ(Count(AREA::MAIN), 0);

  // The tap on the copy adds a forward block as the original button would, and moves on to the
  // next step, which drops the copy.
  ASSERT_EQ(Tap("btn_overlay/btn_blockForward(Clone)"), "");
  ASSERT_EQ(Count(AREA::MAIN), 1);
  EXPECT_EQ(TheModel().BlocksOf(AREA::MAIN)[0]->Code(), CODE::FORWARD);
  EXPECT_FALSE(game->GuideTargetClone);
  EXPECT_FALSE(CursorShown());
  EXPECT_EQ(Message(), UtilMethod::GetLocalizedText("text_AlgorithmTravel_Tutorial_2_2"));

  ASSERT_EQ(Tap("btn_overlay"), "");
  EXPECT_FALSE(OverlayShown());
  EXPECT_FALSE(CursorShown());
  EXPECT_EQ(Ui().currentFlowIndex, 0);
  EXPECT_EQ(Tap("btn_blockForward"), "") << "the page is free again";
  EXPECT_EQ(Count(AREA::MAIN), 2);
}

TEST_F(TravelTutorial, ThePointerBobsToTwentyFiveAndBackForEver) {
  Page_AlgorithmTravelGame* game = OpenSecondRound();
  ASSERT_EQ(Tap("btn_overlay"), "");
  ASSERT_TRUE(CursorShown());
  auto* picture = dynamic_cast<engine::RectTransform*>(game->go_tutorialCursor->transform()->GetChild(0));
  ASSERT_NE(picture, nullptr);
  // Over two seconds and again after them: it swings between 0 and 25, a swing each 0.35 s.
  for (int round = 0; round < 2; ++round) {
    float low = 1e9f, high = -1e9f;
    int turns = 0;
    float last = picture->anchoredPosition.y, direction = 0;
    engine::Loop::RunUntil(
        [&] {
          const float y = picture->anchoredPosition.y;
          low = std::min(low, y);
          high = std::max(high, y);
          // An unchanged height keeps the last direction, so a standstill at the end of a swing is
          // not counted as a turn.
          const float now = y > last ? 1.0f : y < last ? -1.0f : direction;
          if (direction != 0 && now != direction) ++turns;
          direction = now;
          last = y;
          // The condition is never met, so the run goes on to its limit and covers the whole time
          // span.
          return false;
        },
        120);
    EXPECT_NEAR(low, 0, 1) << round;
    EXPECT_NEAR(high, 25, 1) << round;
    // Two seconds hold 2 / 0.35, about 5.7 swings, so five or six turns are due, depending on
    // where the pass begins; the lower bound of four leaves some room.
    EXPECT_GE(turns, 4) << round;
    EXPECT_LE(turns, 6) << round;
  }
}

TEST_F(TravelTutorial, ARoundWithoutStepsShowsNoOverlay) {
  Enter();
  Play(0);
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(Tap("btn_blockForward"), "");
}

TEST_F(TravelTutorial, ATwoPathStepCopiesBothAndOnlyTheCommandCopyGoesOn) {
  UseTutorials({{"round", "1"}, {"flows", {Point("img_mainArea", "btn_blockJump"), Text("text_AlgorithmTravel_Tutorial_2_2")}}});
  Enter();
  Page_AlgorithmTravelGame* game = Play(0);
  ASSERT_TRUE(OverlayShown());
  ASSERT_TRUE(game->GuideTargetClone);
  ASSERT_TRUE(game->EventTargetClone);
  auto* guide = dynamic_cast<engine::RectTransform*>(game->GuideTargetClone->transform());
  auto* panel = dynamic_cast<engine::RectTransform*>(game->img_mainArea->transform());
  EXPECT_EQ(guide->rect().width, panel->rect().width);
  EXPECT_EQ(guide->rect().height, panel->rect().height);
  EXPECT_EQ(game->go_tutorialCursor->transform()->position(), game->EventTargetClone->transform()->position());

  // This taps a slot inside the panel's copy. The tap lands, as the empty result shows, but the
  // step does not go on.
  ASSERT_EQ(Tap("btn_overlay/img_mainArea(Clone)/go_mainGridAction/Area_Action(Clone)"), "");
  EXPECT_TRUE(game->GuideTargetClone) << "the guide copy does not go on";
  EXPECT_EQ(Ui().currentTutorialType, AlgorithmTravelUIController::TUTORIAL_TYPE::CURSOR);
  ASSERT_EQ(Tap("btn_overlay/btn_blockJump(Clone)"), "");
  EXPECT_EQ(TheModel().BlocksOf(AREA::MAIN)[0]->Code(), CODE::JUMP);
  EXPECT_FALSE(game->GuideTargetClone);
  EXPECT_FALSE(game->EventTargetClone);
  EXPECT_EQ(Message(), UtilMethod::GetLocalizedText("text_AlgorithmTravel_Tutorial_2_2"));
}

TEST(TravelCursorPivot, PutsThePointersTopEdgeOnTheTargetsBottomEdge) {
  // The first three cases follow x = 0.5 + (target pivot x - 0.5) * target width / pointer width
  // and y = 1 + target pivot y * target height / pointer height. The first gives y = 1 + 0.5 * 120
  // / 100 = 1.6, the second x = 0.5 - 0.5 * 200 / 80 = -0.75. The pointer without width gets (0.5,
  // 1) instead, where the formula for y would give 1.5.
  const struct {
    engine::Vector2 target, pivot, cursor, expected;
  } cases[] = {
      {{200, 120}, {0.5f, 0.5f}, {80, 100}, {0.5f, 1.6f}},
      {{200, 120}, {0, 0}, {80, 100}, {-0.75f, 1}},
      {{100, 50}, {1, 1}, {50, 50}, {1.5f, 2}},
      {{100, 50}, {0.5f, 0.5f}, {0, 50}, {0.5f, 1}},  // a pointer without width keeps its own
  };
  for (const auto& c : cases) {
    engine::Vector2 pivot = Page_AlgorithmTravelGame::CursorPivot(c.target, c.pivot, c.cursor);
    EXPECT_FLOAT_EQ(pivot.x, c.expected.x) << c.target.x << " " << c.pivot.x;
    EXPECT_FLOAT_EQ(pivot.y, c.expected.y) << c.target.y << " " << c.pivot.y;
  }
}

TEST_F(TravelTutorial, ALowTargetTurnsThePointerOverAndAHighOneDoesNot) {
  UseTutorials({{"round", "1"}, {"flows", {Point("btn_blockForward", "btn_blockForward"), Point("btn_back", "btn_back")}}});
  Enter();
  Page_AlgorithmTravelGame* game = Play(0);
  ASSERT_LT(game->btn_blockForward->transform()->position().y, Page_AlgorithmTravelGame::UPSIDE_Y_POSITION);
  // Turning the up vector shows the result whatever angles led to it: y is -1 upside down and 1
  // upright.
  EXPECT_NEAR((game->go_tutorialCursor->transform()->rotation() * engine::Vector3::up).y, -1, 1e-4) << "turned over";
  ASSERT_EQ(Tap("btn_overlay/btn_blockForward(Clone)"), "");
  ASSERT_GT(game->btn_back->transform()->position().y, Page_AlgorithmTravelGame::UPSIDE_Y_POSITION);
  // The pointer was upside down a step earlier, so this also shows that a high target sets the
  // rotation back.
  EXPECT_NEAR((game->go_tutorialCursor->transform()->rotation() * engine::Vector3::up).y, 1, 1e-4);
  auto* cursor = dynamic_cast<engine::RectTransform*>(game->go_tutorialCursor->transform());
  EXPECT_FLOAT_EQ(cursor->pivot.x, 0.5f);
  EXPECT_FLOAT_EQ(cursor->pivot.y, 120 * 0.5f / 100 + 1);
}

TEST_F(TravelTutorial, AStepThatNamesNoControlIsSkippedWithALogLine) {
  UseTutorials({{"round", "1"},
                {"flows", {Text("text_AlgorithmTravel_Tutorial_2_1"), Point("btn_missing", "btn_missing"),
                           Point("txt_stage", "txt_stage"), Text("text_AlgorithmTravel_Tutorial_2_2")}}});
  Enter();
  Play(0);
  // One tap passes both unusable steps and lands on the last message, so a bad entry does not hold
  // up the tutorial.
  ASSERT_EQ(Tap("btn_overlay"), "");
  EXPECT_EQ(Message(), UtilMethod::GetLocalizedText("text_AlgorithmTravel_Tutorial_2_2"));
  EXPECT_FALSE(CursorShown());
  EXPECT_TRUE(log.Contains("\"btn_missing\""));
  EXPECT_TRUE(log.Contains("\"txt_stage\"")) << "a control without a button";
  ASSERT_EQ(Tap("btn_overlay"), "");
  EXPECT_FALSE(OverlayShown());
}

TEST_F(TravelTutorial, ARefreshMidTutorialStartsAfreshOnAShownOverlayOrHidesIt) {
  Page_AlgorithmTravelGame* game = OpenSecondRound();
  ASSERT_EQ(Tap("btn_overlay"), "");
  ASSERT_TRUE(game->GuideTargetClone);
  game->OnRefresh();
  Seconds(0.1);
  EXPECT_TRUE(OverlayShown());
  EXPECT_FALSE(CursorShown());
  // Searches the scene by name instead of reading the page's field, so a copy that was let go but
  // not destroyed would still be found.
  EXPECT_EQ(engine::GameObject::Find("btn_blockForward(Clone)"), nullptr);
  EXPECT_EQ(Message(), UtilMethod::GetLocalizedText("text_AlgorithmTravel_Tutorial_2_1"));

  ASSERT_EQ(Tap("btn_overlay"), "");
  ASSERT_TRUE(CursorShown());
  TheModel().SetCurrentRoundIndex(0);  // as the next round would, a round without steps
  game->OnRefresh();
  Seconds(0.1);
  // Round index 0 has no steps, so the overlay left from the other round must be hidden, or it
  // would go on covering the page's buttons.
  EXPECT_FALSE(OverlayShown());
  EXPECT_FALSE(CursorShown());
  EXPECT_EQ(engine::GameObject::Find("btn_blockForward(Clone)"), nullptr);
  EXPECT_EQ(Tap("btn_blockForward"), "");
}

}  // namespace
}  // namespace KIVO::testing
