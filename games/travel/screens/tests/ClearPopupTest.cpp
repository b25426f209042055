// The clear popup: its text and star for the star count, and where next and replay lead.
#include "games/travel/screens/tests/TravelScreens.h"

#include "platform/device/i18n/Localize.h"

namespace KIVO::testing {
namespace {

using PLAY_SPEED = GameEnum::PLAY_SPEED;

// The helpers are static and read whatever popup is open at the moment, so they depend on the
// order in which a test opens and closes it.
class TravelClear : public TravelScreens {
 protected:
  // Builds forward, forward, interaction and runs it: the shipped first round's three-star program.
  static void ClearFirstRound() {
    // An ASSERT returns from this function only, which also means that it has to stay void.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(Tap("btn_blockForward"), "");
    ASSERT_EQ(Tap("btn_blockInteraction"), "");
    ASSERT_EQ(Tap("btn_controllState"), "");
    // The popup appears only after the runner has walked through the whole program, so the wait
    // has an explicit limit.
    ASSERT_TRUE(Until([] { return ClearPopup() != nullptr; }, 10));
  }
  // Compares the localization key and not the shown text, so that the choice of label is checked
  // apart from its translation. A popup must be open, as it is used without a null check.
  static std::string NextLabelKey() {
    engine::Localize* label = ClearPopup()->btn_next->txt_main->gameObject()->GetComponent<engine::Localize>();
    return label ? label->term : "";
  }
};

TEST_F(TravelClear, ThreeStarsArePerfectWithTheLitStarAndTwoAreGreat) {
  Start();
  const struct {
    int stars;
    const char* text;
    bool lit;
  } cases[] = {{3, "Perfect!", true}, {2, "Great!", false}};
  for (const auto& c : cases) {
    // The popup is opened directly with its arguments, without playing a round. The 4 is what
    // txt_stage must show.
    Manager().OpenPopupAsync(FRAME_KEY::POPUP_ALGORITHM_TRAVEL_CLEAR, engine::Args{c.stars, false, 4, nullptr, nullptr}).Forget();
    ASSERT_TRUE(Until([] { return ClearPopup() != nullptr; }));
    Popup_AlgorithmTravelClear* popup = ClearPopup();
    EXPECT_EQ(popup->txt_clear->text, c.text);
    EXPECT_EQ(popup->txt_stage->text, "4");
    EXPECT_EQ(popup->img_clearStar->sprite, c.lit ? popup->activateStarSprite : popup->deactivateStarSprite) << c.stars;
    EXPECT_EQ(NextLabelKey(), "button_next");
    EXPECT_EQ(popup->btn_next->txt_main->text, "Next");
    Manager().CloseFrame(false);
    // The old popup must be gone before the next case, or the wait above would be met at once by
    // the previous one.
    ASSERT_TRUE(Until([] { return ClearPopup() == nullptr; }));
  }
}

TEST_F(TravelClear, NextOnTheLastRoundLeavesForTheRefreshedCards) {
  // The second round has its goal at column 2, so the two forwards of ClearFirstRound lead from 0
  // to 2 and the interaction clears it. The first round's goal at column 4 would be out of reach
  // for that program.
  UseRounds({Round({"11111"}, At(0, 0), "Right", {At(4, 0)}), Round({"111"}, At(0, 0), "Right", {At(2, 0)})});
  UseTutorials(nlohmann::json::array());
  // Clearing round index 0 opens index 1, which is the last of the two.
  Progress(0, {5});
  Enter();
  Play(1);
  // Raising the speed first gives the later checks for NORMAL and a time scale of 1 something to
  // prove.
  ASSERT_EQ(Tap("btn_faster"), "");
  ClearFirstRound();
  EXPECT_EQ(ClearPopup()->txt_clear->text, "Perfect!");
  EXPECT_EQ(NextLabelKey(), "button_AlgorithmTravel_Back");
  EXPECT_EQ(ClearPopup()->btn_next->txt_main->text, "Back");
  ASSERT_EQ(Tap("btn_next"), "");
  ASSERT_TRUE(Until([] { return Level() != nullptr && ClearPopup() == nullptr; }));
  EXPECT_EQ(Manager().PageStack().size(), 1u) << "the hub beneath the cards";
  EXPECT_EQ(TheModel().CurrentState(), STATE::LEVEL_SELECT);
  EXPECT_EQ(TheModel().CurrentSpeed(), PLAY_SPEED::NORMAL);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  // This round had no clear before, and the third star is lit only for a count of 3, so the card
  // must have been updated after the clear.
  EXPECT_EQ(Level()->cards[1]->img_star[2]->sprite, Level()->cards[1]->_activeStarSprite) << "refreshed";
}

TEST_F(TravelClear, NextOnAnotherRoundShowsTheNextStageWithAnEmptyProgram) {
  Enter();
  Page_AlgorithmTravelGame* game = Play(0);
  ClearFirstRound();
  EXPECT_EQ(NextLabelKey(), "button_next");
  ASSERT_EQ(Tap("btn_next"), "");
  ASSERT_TRUE(Until([] { return ClearPopup() == nullptr; }));
  // The page must be the same object: the next round is loaded into the open page and no second
  // one is opened.
  EXPECT_EQ(Game(), game);
  EXPECT_EQ(game->txt_stage->text, "Stage 2");
  EXPECT_EQ(TheModel().CurrentRoundIndex(), 1);
  // The three blocks of the cleared round must not carry over into the next one.
  EXPECT_EQ(Count(AREA::MAIN), 0);
  EXPECT_EQ(TheModel().CurrentState(), STATE::READY);
}

TEST_F(TravelClear, ReplayKeepsTheRoundWithAnEmptyProgramInReady) {
  Enter();
  Page_AlgorithmTravelGame* game = Play(0);
  ClearFirstRound();
  // Press goes straight to the button, because the popup would take an ordinary tap.
  game->btn_back->Press();  // under the popup: back in CLEAR does nothing
  // Gives a wrong reaction time to show before the popup is checked.
  Seconds(0.1);
  EXPECT_NE(ClearPopup(), nullptr);
  EXPECT_EQ(TheModel().CurrentState(), STATE::CLEAR);
  ASSERT_EQ(Tap("btn_replay"), "");
  ASSERT_TRUE(Until([] { return ClearPopup() == nullptr; }));
  EXPECT_EQ(Game(), game);
  EXPECT_EQ(game->txt_stage->text, "Stage 1");
  EXPECT_EQ(TheModel().CurrentRoundIndex(), 0);
  EXPECT_EQ(Count(AREA::MAIN), 0);
  EXPECT_EQ(TheModel().CurrentState(), STATE::READY);
  EXPECT_TRUE(Shown(game->go_ready));
}

}  // namespace
}  // namespace KIVO::testing
