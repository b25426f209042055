// The round cards: stars and locks from the stored progress, the card reuse on a rebuild, the wait for
// a slow cloud read, a locked card's tap, and a back press while the data still loads.
#include "games/travel/screens/tests/TravelScreens.h"

#include "app/cloud/FirebaseManager.h"
#include "app/user/UserManager.h"
#include "platform/cloud/Cloud.h"

namespace KIVO::testing {
namespace {

namespace cloud = engine::cloud;

class TravelLevel : public TravelScreens {
 protected:
  // There is no range check: the card must already have been built.
  static std::shared_ptr<engine::Sprite> StarOf(int card, int star) {
    return Level()->cards[static_cast<size_t>(card)]->img_star[static_cast<size_t>(star)]->sprite;
  }
  // Writes one character per star, so "**." means the first two are lit. Comparing with the first
  // card's sprite works for every card because cards made from one template share the sprite.
  static std::string Stars(int card) {
    std::string out;
    for (int s = 0; s < 3; ++s) out += StarOf(card, s) == Level()->cards[0]->_activeStarSprite ? '*' : '.';
    return out;
  }
  static bool Locked(int card) { return Level()->cards[static_cast<size_t>(card)]->IsLocked(); }
  // A signed-in learner whose cloud reads end frames late.
  void SignInWithSlowCloud(int frames) {
    Start();
    FirebaseManager::Instance().Initialize();
    // The collection has to be available before a user is set, as the progress is read from it.
    ASSERT_TRUE(Until([] { return FirebaseManager::Instance().AlgorithmTravelUserCollection.has_value(); }));
    Data::User::User user;
    user.uid = "u1";
    UserManager::Instance()->SetCurrentUser(user);
    // The delay is set last and for document reads only, so the steps above run at normal speed.
    cloud::Cloud::InjectDelayFrames(cloud::CloudOperation::DOCUMENT_GET, frames);
  }
};

TEST_F(TravelLevel, ANewLearnerHasRoundOneOpenWithoutStarsAndEveryOtherCardLocked) {
  Enter();
  Page_AlgorithmTravelLevel* page = Level();
  // The shipped data has five rounds, and each of them must have a card.
  ASSERT_EQ(page->cards.size(), 5u);
  EXPECT_EQ(page->cards[0]->txt_round->text, "Round 1");
  EXPECT_EQ(page->cards[4]->txt_round->text, "Round 5");
  EXPECT_EQ(Stars(0), "...");
  EXPECT_FALSE(Locked(0));
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(Locked(i)) << i;

  // The lock lies over the card and takes the tap; a press that reaches the card still starts nothing.
  EXPECT_NE(Tap(CardPath(2) + "/btn_level"), "");
  // Press skips the search for the topmost control and thus reaches the handler, where the lock
  // test has to stop it.
  page->cards[2]->btn_level->Press();
  Seconds(0.5);
  EXPECT_EQ(Level(), page);
  EXPECT_EQ(TheModel().CurrentState(), GameEnum::STATE::LEVEL_SELECT);

  Page_AlgorithmTravelGame* game = Play(0);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(TheModel().CurrentRoundIndex(), 0);
  EXPECT_EQ(TheModel().CurrentState(), GameEnum::STATE::READY);
  EXPECT_TRUE(Sent("viewed_algorithmGamePlay"));
}

TEST_F(TravelLevel, AfterClearsOfTheFirstTwoRoundsTheirCardsShowStarsTheThirdIsOpenAndTheRestLocked) {
  // The last cleared index is 1, so index 2 is open and indices 3 and 4 are locked. Three blocks
  // at a minimum of 3 earn three stars, 12 blocks at a minimum of 9 earn two.
  Progress(1, {3, 12});  // round 1 at its minimum 3, round 2 above its minimum 9
  Enter();
  EXPECT_EQ(Stars(0), "***");
  EXPECT_EQ(Stars(1), "**.");
  EXPECT_EQ(Stars(2), "...");
  EXPECT_FALSE(Locked(0));
  EXPECT_FALSE(Locked(1));
  EXPECT_FALSE(Locked(2));
  EXPECT_TRUE(Locked(3));
  EXPECT_TRUE(Locked(4));
}

TEST_F(TravelLevel, ABetterClearTurnsTwoStarsIntoThreeOnReturn) {
  // Five blocks lie above the minimum of 3 and give two stars; the program built below has exactly
  // three blocks.
  Progress(0, {5});
  Enter();
  ASSERT_EQ(Stars(0), "**.");
  Play(0);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(Tap("btn_blockForward"), "");
  ASSERT_EQ(Tap("btn_blockInteraction"), "");
  ASSERT_EQ(Tap("btn_controllState"), "");
  ASSERT_TRUE(Until([] { return ClearPopup() != nullptr; }, 10));
  // Replay brings the round back to READY, because the back button does nothing in CLEAR.
  ASSERT_EQ(Tap("btn_replay"), "");
  ASSERT_TRUE(Until([] { return Game() && ClearPopup() == nullptr; }));
  ASSERT_EQ(Tap("btn_back"), "");
  ASSERT_TRUE(Until([] { return Level() != nullptr; }));
  EXPECT_EQ(Stars(0), "***");
  EXPECT_FALSE(Locked(1));
}

TEST_F(TravelLevel, ARebuildOfTenBuiltCardsCreatesNone) {
  nlohmann::json rounds = nlohmann::json::array();
  for (int i = 0; i < 10; ++i) rounds.push_back(Round({"111"}, At(0, 0), "Right", {At(2, 0)}));
  UseRounds(rounds);
  Enter();
  Page_AlgorithmTravelLevel* page = Level();
  ASSERT_EQ(page->cards.size(), 10u);
  std::vector<AlgorithmTravelGameRoundCard*> before;
  // Raw pointers are kept to compare identity: a rebuild that swapped in new cards with the same
  // labels would otherwise pass.
  for (const auto& card : page->cards) before.push_back(card.Get());
  page->OnRefresh();
  Seconds(0.1);
  ASSERT_EQ(page->cards.size(), 10u);
  // The child count also catches cards that were created under the grid without being entered in
  // the list.
  EXPECT_EQ(page->grid->childCount(), 10);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(page->cards[i].Get(), before[i]) << i;
  EXPECT_EQ(page->cards[9]->txt_round->text, "Round 10");
}

TEST_F(TravelLevel, WithASlowCloudReadTheCardsAndTheHiddenLoaderComeOnlyAfterIt) {
  SignInWithSlowCloud(30);
  LoadScene();
  ASSERT_TRUE(Until([] { return Level() != nullptr; }));
  Seconds(0.3);  // 18 frames: the read still runs
  // The page is already open, but no card may appear before the progress is known, or cleared
  // rounds would show up locked.
  EXPECT_TRUE(Level()->cards.empty());
  EXPECT_TRUE(Level()->loader->activeSelf());
  EXPECT_FALSE(TheModel().UserData.has_value());
  ASSERT_TRUE(Until([] { return !Level()->cards.empty(); }));
  EXPECT_TRUE(TheModel().UserData.has_value());
  EXPECT_FALSE(Level()->loader->activeSelf());
}

TEST_F(TravelLevel, ABackPressDuringTheLoadClosesThePageAndTheLateLoadTouchesNothing) {
  // The 60 frames leave enough time to press back while the read is still running.
  SignInWithSlowCloud(60);
  LoadScene();
  ASSERT_TRUE(Until([] { return Level() != nullptr && LoadingShown(); }));
  // The page lies over the overlay: its own back is what the learner reaches.
  ASSERT_EQ(Tap("Button_Back"), "");
  // Three seconds are about 180 frames, well beyond the delay, so the late read finishes within
  // this wait and its continuation meets the closed page.
  Seconds(3);
  EXPECT_EQ(Level(), nullptr);
  EXPECT_EQ(Start_(), nullptr);
  // A card left in the scene would mean that the load went on building after the page had closed.
  EXPECT_EQ(engine::GameObject::Find("AlgorithmTravelRoundCard(Clone)"), nullptr);
}

TEST_F(TravelLevel, BackLeavesForTheLobbyScene) {
  Enter();
  ASSERT_EQ(Tap("Button_Back"), "");
  // The start object belongs to the travel scene, so its disappearance shows that the scene itself
  // was left and not just the page.
  ASSERT_TRUE(Until([] { return Start_() == nullptr; }));
  EXPECT_NE(engine::GameObject::Find("LobbyIsland"), nullptr);
  EXPECT_NE(OpenedProbe(FRAME_KEY::PAGE_CODING_GAME_WORLD), nullptr);
}

}  // namespace
}  // namespace KIVO::testing
