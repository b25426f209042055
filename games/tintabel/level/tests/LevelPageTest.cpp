// The level page on a copy of the shipped assets whose level list the test writes, opened by the
// paint-by-code scene start over a probe hub; the game page is a probe that records its arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/resources/ResourceManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "games/hamburger/Controller_HamburgerRankingBoard.h"
#include "games/hamburger/HamburgerOrder.h"
#include "games/hamburger/HamburgerRecord.h"
#include "games/hamburger/Model_HamburgerGame.h"
#include "games/hamburger/Model_HamburgerRankingBoard.h"
#include "games/hamburger/Page_HamburgerRankingBoard.h"
#include "games/hamburger/screens/Controller_HamburgerGame.h"
#include "games/hamburger/screens/HamburgerBlocks.h"
#include "games/hamburger/screens/HamburgerIngredient.h"
#include "games/hamburger/screens/HamburgerLobby.h"
#include "games/hamburger/screens/HamburgerPopups.h"
#include "games/hamburger/screens/Page_HamburgerGame.h"
#include "games/tintabel/Controller_TintabelGame.h"
#include "games/tintabel/MissionCanvas.h"
#include "games/tintabel/Model_TintabelGame.h"
#include "games/tintabel/Model_TintabelLevel.h"
#include "games/tintabel/MyCanvas.h"
#include "games/tintabel/NewColorBlock.h"
#include "games/tintabel/NewConditionBlock.h"
#include "games/tintabel/NewLoopBlock.h"
#include "games/tintabel/TintabelPopups.h"
#include "games/tintabel/Controller_TintabelTutorial.h"
#include "games/tintabel/editor/BlockDragAndDrop.h"
#include "games/tintabel/editor/BlockPads.h"
#include "games/tintabel/editor/BlockPalette.h"
#include "games/tintabel/editor/HighlightBlockInTintabel.h"
#include "games/tintabel/editor/Toolbox.h"
#include "games/tintabel/level/PaintGameInitializer.h"
#include "games/tintabel/game/Page_TintabelGame.h"
#include "games/tintabel/game/Subpage_TintabelTutorial.h"
#include "games/hub/Controller_CodingGameWorld.h"
#include "games/hub/Page_CodingGameWorld.h"
#include "games/travel/AlgorithmTravelCodeExecutionController.h"
#include "games/travel/AlgorithmTravelInGameView.h"
#include "games/travel/AlgorithmTravelItem.h"
#include "games/travel/AlgorithmTravelPlayer.h"
#include "games/gridpaint/MyPaint.h"
#include "games/gridpaint/PaintBlocks.h"
#include "games/gridpaint/PaintGameLevels.h"
#include "games/gridpaint/RunToggle.h"
#include "games/travel/screens/AlgorithmTravelClear.h"
#include "games/travel/screens/AlgorithmTravelGame.h"
#include "games/travel/screens/AlgorithmTravelInitializer.h"
#include "games/travel/screens/AlgorithmTravelLevel.h"
#include "games/tintabel/TintabelMapData.h"
#include "games/tintabel/level/Controller_TintabelLevel.h"
#include "games/tintabel/level/Page_TintabelLevel.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Scene.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO::testing {
namespace {

// Builds one level record as JSON text. Chapter and level vary while the map and block data stay
// fixed. The chapter is inserted without escaping, so it must contain no quotes or backslashes.
std::string Record(const std::string& chapter, int level) {
  return R"({"chapter": ")" + chapter + R"(", "level": )" + std::to_string(level) +
         R"(, "map": [1, 0], "blockCount": 2, "blockType": "color"})";
}
// Joins the records with a comma before each one except the first; no records give an empty array,
// which is still valid JSON.
std::string List(const std::vector<std::string>& records) {
  std::string text = R"({"TintabelMapData": [)";
  for (size_t i = 0; i < records.size(); ++i) text += (i ? ", " : "") + records[i];
  return text + "]}";
}
// Two chapter changes: sequence x 2, iteration x 2, condition.
const std::string FIVE = List({Record("sequence", 1), Record("sequence", 2), Record("iteration", 3),
                               Record("iteration", 4), Record("condition", 5)});

// Open has to succeed before Cards is used, because Cards reads the page pointer that Open fills.
class LevelPage : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // The probes stand in for the real pages; their names appear in the journal, as in
    // "Hub.OnRefresh", which the back button test looks for.
    templates->Add(FRAME_KEY::PAGE_CODING_GAME_WORLD, {.name = "Hub"});
    templates->Add(FRAME_KEY::PAGE_TINTABEL_GAME, {.name = "Game"});
  }
  // Starts on the list, the probe hub current, then loads the paint scene as the hub does, and
  // waits for the cards of the list.
  Page_TintabelLevel* Open(const std::string& list, size_t cards = 5) {
    // The list is written before the application starts, so the page's first load finds this
    // content.
    assets.Write("JsonFiles/TintabelMapData.json", list);
    Start();
    // The hub is opened first so that the level page has a page beneath it to return to.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_CODING_GAME_WORLD, {}).Forget();
    EXPECT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_CODING_GAME_WORLD) != nullptr; }));
    ResourceManager::Instance()->LoadSceneAsync("Scenes/CodingGame_PaintGame", nullptr).Forget();
    EXPECT_TRUE(Until([] { return dynamic_cast<Page_TintabelLevel*>(Manager().CurrentPage()) != nullptr; }))
        << ::testing::PrintToString(log.Texts());
    page = dynamic_cast<Page_TintabelLevel*>(Manager().CurrentPage());
    // Cards are built across several waits, so the count is polled until it reaches the expected
    // number. If the page did not appear this is skipped, and the caller's null check ends the
    // test.
    if (page) {
      EXPECT_TRUE(Until([&] { return Cards().size() == cards; })) << Cards().size();
    }
    return page;
  }
  // The loading popup, which covers the page, ends a second after the cards are built.
  void WaitForLoadingEnd() { EXPECT_TRUE(Until([] { return PopupKeys().empty(); })); }
  // The flag includes inactive objects. Results run through the grids from top to bottom, so index
  // 3 is the fourth record's card even though it sits in the second grid.
  std::vector<TintabelLevelCard*> Cards() const {
    return page->gameObject()->GetComponentsInChildren<TintabelLevelCard>(true);
  }
  static bool Interactable(TintabelLevelCard* card) { return card->button_card->interactable(); }

  Page_TintabelLevel* page = nullptr;
};

// Checks the layout for several chapters, including the last record, which starts a chapter of its
// own.
TEST_F(LevelPage, EachChapterGetsAPlacardAboveAGridOfItsCards) {
  ASSERT_NE(Open(FIVE), nullptr);
  WaitForLoadingEnd();
  engine::Transform* content = page->content.Get();
  // Three headings and three grids; the first grid is the one from the template.
  ASSERT_EQ(content->childCount(), 6);
  const std::vector<std::string> titles = {"Sequence", "Iteration", "Condition"};
  const std::vector<std::vector<std::string>> labels = {{"1", "2"}, {"3", "4"}, {"5"}};
  for (int part = 0; part < 3; ++part) {
    SCOPED_TRACE(part);
    // Headings sit at the even places and grids at the odd ones: part 1 has its heading at child 2
    // and its grid at child 3.
    engine::GameObject* heading = content->GetChild(2 * part)->gameObject();
    ASSERT_NE(heading->GetComponent<TintabelPlacard>(), nullptr);
    EXPECT_EQ(heading->GetComponent<TintabelPlacard>()->text_chapter->text, titles[static_cast<size_t>(part)]);
    engine::Transform* grid = content->GetChild(2 * part + 1);
    EXPECT_EQ(grid->gameObject()->GetComponent<TintabelPlacard>(), nullptr);
    std::vector<std::string> shown;
    for (int i = 0; i < grid->childCount(); ++i)
      shown.push_back(grid->GetChild(i)->gameObject()->GetComponent<TintabelLevelCard>()->text_level->text);
    // Numbers run on across chapters, so the second grid starts at 3 and not at 1. An exact match
    // also shows that a copied grid kept none of the first grid's cards.
    EXPECT_EQ(shown, labels[static_cast<size_t>(part)]);
  }
}

// Covers the separate branch for a single record, which the loop over neighbouring pairs cannot
// handle.
TEST_F(LevelPage, AOneRecordListGivesOnePlacardAndOneCard) {
  ASSERT_NE(Open(List({Record("iteration", 9)}), 1), nullptr);
  engine::Transform* content = page->content.Get();
  ASSERT_EQ(content->childCount(), 2);
  // The heading being child 0 shows that it was moved above the template's grid.
  EXPECT_EQ(content->GetChild(0)->gameObject()->GetComponent<TintabelPlacard>()->text_chapter->text, "Iteration");
  EXPECT_EQ(content->GetChild(1)->childCount(), 1);
  ASSERT_EQ(Cards().size(), 1u);
  EXPECT_TRUE(Interactable(Cards()[0]));
}

TEST_F(LevelPage, AnEmptyListCreatesNothing) {
  ASSERT_NE(Open(List({}), 0), nullptr);
  // The remaining child is the template's own grid, which exists before any card is made.
  EXPECT_EQ(page->content->childCount(), 1);
  EXPECT_TRUE(Cards().empty());
}

// With no progress stored, card 0 is open and the other four are locked. Each visible sign of that
// state is checked, as they are set separately.
TEST_F(LevelPage, OnFreshPreferencesOnlyTheFirstCardIsPlayable) {
  ASSERT_NE(Open(FIVE), nullptr);
  std::vector<TintabelLevelCard*> cards = Cards();
  ASSERT_EQ(cards.size(), 5u);
  for (size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(i);
    TintabelLevelCard* card = cards[i];
    const bool first = i == 0;
    EXPECT_EQ(Interactable(card), first);
    const engine::Color tint = card->image_egloo->color;
    // A playable card is tinted white and a locked one 0.2 in each colour channel.
    EXPECT_EQ(tint.r, first ? 1.0f : 0.2f);
    EXPECT_EQ(tint.g, first ? 1.0f : 0.2f);
    EXPECT_EQ(tint.b, first ? 1.0f : 0.2f);
    EXPECT_EQ(card->lockObject->activeSelf(), !first);
    // The number and the lock swap places: one is shown exactly when the other is hidden.
    EXPECT_EQ(card->text_level->gameObject()->activeSelf(), first);
    for (const engine::Ref<engine::Image>& star : card->starImageArray) EXPECT_EQ(star->sprite, card->inactiveStarSprite);
  }
  // Without these two checks the star comparison above would also pass if both sprites were
  // missing or were the same image.
  ASSERT_NE(cards[0]->inactiveStarSprite, nullptr);
  EXPECT_NE(cards[0]->activeStarSprite, cards[0]->inactiveStarSprite);
}

TEST_F(LevelPage, EarnedStarsShowAlsoOnALockedCard) {
  // The stored keys count from 1 and the cards from 0, so StarScore1 belongs to card 0 and
  // StarScore4 to card 3. They are set before opening because the stars are read while the cards
  // are built.
  engine::Prefs::SetInt("StarScore1", 2);
  engine::Prefs::SetInt("StarScore4", 3);
  ASSERT_NE(Open(FIVE), nullptr);
  std::vector<TintabelLevelCard*> cards = Cards();
  ASSERT_EQ(cards.size(), 5u);
  // Counts the stars that show the active sprite; each comparison adds 1 or 0.
  auto earned = [](TintabelLevelCard* card) {
    int n = 0;
    for (const engine::Ref<engine::Image>& star : card->starImageArray) n += star->sprite == card->activeStarSprite;
    return n;
  };
  EXPECT_EQ(earned(cards[0]), 2);
  // Card 3 is locked, and locking resets its stars, so a count of 3 proves that the score is
  // painted after the lock state.
  EXPECT_EQ(earned(cards[3]), 3);
  EXPECT_FALSE(Interactable(cards[3]));
}

TEST_F(LevelPage, ACardTapOpensTheGamePageWithTheListAndItsIndex) {
  // Clearing the first level unlocks the second, which is the card tapped here.
  engine::Prefs::SetInt("ClearState1", 1);
  ASSERT_NE(Open(FIVE), nullptr);
  // The loading popup covers the page, so a tap made earlier would not reach the card.
  WaitForLoadingEnd();
  ASSERT_TRUE(engine::ui::Click("GridLayout/TintabelLevelCard(Clone)[1]/Button_Card"));
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_TINTABEL_GAME) != nullptr; }));
  const engine::Args* args = ProbeArgs(FRAME_KEY::PAGE_TINTABEL_GAME);
  ASSERT_NE(args, nullptr);
  // The game page receives two arguments: the list at place 0 and the tapped index at place 1.
  ASSERT_EQ(args->Size(), 2);
  auto list = args->Get<std::vector<TintabelMapData>>(0);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 5u);
  // The last record is there too, so the whole list is passed on and not just the tapped level or
  // its chapter.
  EXPECT_EQ((*list)[4].chapter, "condition");
  // The index counts from 0, so the card labelled 2 sends 1. It is read back as int32_t, the type
  // the tap handler stores.
  EXPECT_EQ(args->Get<int32_t>(1), 1);
}

TEST_F(LevelPage, ALockedCardOpensNothing) {
  ASSERT_NE(Open(FIVE), nullptr);
  WaitForLoadingEnd();
  // The result of the click is left unchecked; what matters is that no game page has opened a
  // second later.
  engine::ui::Click("GridLayout/TintabelLevelCard(Clone)[1]/Button_Card");
  Seconds(1);
  EXPECT_EQ(OpenedProbe(FRAME_KEY::PAGE_TINTABEL_GAME), nullptr);
}

TEST_F(LevelPage, AClearStoredMeanwhileUnlocksTheNextCardOnRefresh) {
  ASSERT_NE(Open(FIVE), nullptr);
  // Progress is stored after the cards were built, as happens when a level is played. ClearState2
  // affects card 2, while StarScore2 affects card 1.
  engine::Prefs::SetInt("ClearState2", 1);
  engine::Prefs::SetInt("StarScore2", 1);
  // Still locked: stored progress reaches the cards when they are repainted, not when it is
  // written.
  EXPECT_FALSE(Interactable(Cards()[2]));
  page->OnRefresh();
  Seconds(0.5);
  std::vector<TintabelLevelCard*> cards = Cards();
  EXPECT_TRUE(Interactable(cards[2]));
  EXPECT_EQ(cards[1]->starImageArray[0]->sprite, cards[1]->activeStarSprite);
  // Level 3 has no stored clear, so the card after it stays locked.
  EXPECT_FALSE(Interactable(cards[3]));
  EXPECT_EQ(Cards().size(), 5u) << "a refresh builds no cards";
}

TEST_F(LevelPage, AShorterReloadedListUpdatesOnlyTheCardsItCovers) {
  ASSERT_NE(Open(FIVE), nullptr);
  engine::Prefs::SetInt("ClearState1", 1);
  // This would unlock card 4 if the refresh reached it, so the card staying locked shows where the
  // walk stopped.
  engine::Prefs::SetInt("ClearState4", 1);
  // A fresh file read: the cached asset is dropped with the rest.
  ResourceManager::Instance()->ReleaseAllAssets();
  // The new file must be in place before the refresh, which then walks min(5 cards, 2 records) = 2
  // cards.
  assets.Write("JsonFiles/TintabelMapData.json", List({Record("sequence", 1), Record("sequence", 2)}));
  page->OnRefresh();
  Seconds(0.5);
  std::vector<TintabelLevelCard*> cards = Cards();
  // The refresh removes no cards either: three of them now have no record behind them.
  ASSERT_EQ(cards.size(), 5u);
  EXPECT_TRUE(Interactable(cards[1]));
  EXPECT_FALSE(Interactable(cards[4])) << "a card past the reloaded list keeps its state";
}

// Goes through the whole click path, from the page's button listener to the handler that the
// controller assigned.
TEST_F(LevelPage, TheObjectiveButtonOpensItsPopup) {
  ASSERT_NE(Open(FIVE), nullptr);
  WaitForLoadingEnd();
  ASSERT_TRUE(engine::ui::Click("Area_Header/Button_LearningObjective"));
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TINTABEL_LEARNING_OBJECTIVE"; }));
}

TEST_F(LevelPage, BackLoadsTheLobbySceneAndReturnsToTheHubWithoutRefresh) {
  ASSERT_NE(Open(FIVE), nullptr);
  WaitForLoadingEnd();
  // Drops the calls journaled while opening, so the check at the end sees just those that follow
  // the back click.
  Journal().clear();
  ASSERT_TRUE(engine::ui::Click("Area_Header/Button_Back"));
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_CODING_GAME_WORLD) != nullptr; }));
  // The back handler starts the scene load without waiting for it, so the scene is polled apart
  // from the page.
  EXPECT_TRUE(Until([] { return engine::SceneManager::GetActiveScene() && engine::SceneManager::GetActiveScene()->name() == "Lobby"; }));
  // The controller closes its frame with false, and the hub must therefore come back without an
  // OnRefresh call.
  for (const std::string& call : Journal()) EXPECT_NE(call, "Hub.OnRefresh");
}

TEST_F(LevelPage, TheBackKeyDoesNothing) {
  ASSERT_NE(Open(FIVE), nullptr);
  WaitForLoadingEnd();
  // Sends the back key, which is separate from the page's own back button.
  engine::ui::Back();
  Seconds(0.5);
  // Compares with the pointer kept by Open, so a newly created level page would fail here as well.
  EXPECT_EQ(Manager().CurrentPage(), page);
}

}  // namespace
}  // namespace KIVO::testing
