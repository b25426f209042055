// The algorithm travel screens on a copy of the shipped assets: the game's scene loaded as the games
// hub loads it, so its start object opens the round cards; helpers reach the pages, the model and
// the real taps of the UI driver.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio/AudioManager.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "app/popups/Popups.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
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
#include "games/tintabel/level/Controller_TintabelLevel.h"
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
#include "games/travel/tests/TravelWorld.h"
#include "platform/core/loop/Time.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO::testing {

// Runs the travel game's scene inside a test app and drives it with taps on real UI paths. A test
// first writes what the scene will read, such as progress, rounds or tutorials, then calls Enter
// to reach the round cards and Play to open one of them. From there it taps and looks at the page,
// the model or the UI controller. The static lookups keep no pointers: they ask the UI manager or
// search the scene at each call, so they follow page changes.
class TravelScreens : public ScreenWorld {
 protected:
  static constexpr const char* SCENE = "Scenes/CodingGame_AlgorithmTravel";
  static constexpr const char* CARD_PATH = "Base_Grid/AlgorithmTravelRoundCard(Clone)";

  // The games hub (a probe) is the page beneath the game's pages, as in the app.
  void SetUp() override {
    ScreenWorld::SetUp();
    templates->Add(FRAME_KEY::PAGE_CODING_GAME_WORLD, {.name = "Hub"});
  }
  void TearDown() override {
    // The time scale is set through a static call and so outlives the fixture; without the reset,
    // a test that changed it would alter the speed of the next one.
    engine::Time::SetTimeScale(1);
    ScreenWorld::TearDown();
  }
  // The stored progress the scene will read.
  void Progress(int clearRound, std::vector<int32_t> blocks) {
    if (!started) Start();
    AlgorithmTravelUserData record;
    record.userId = UserManager::Instance()->CurrentUser().uid;
    record.ClearRound = clearRound;
    record.RoundBlocks = blocks;
    // One item for each listed round, and the total is the sum of the blocks: Progress(0, {3})
    // stores RoundItems [1], RoundBlocks [3] and TotalBlocks 3.
    record.RoundItems.assign(blocks.size(), 1);
    for (int32_t b : blocks) record.TotalBlocks += b;
    engine::Prefs::SetString(AlgorithmTravelUserData::PREFERENCE_KEY, record.ToJson());
  }
  // Replaces the whole round file, so the scene sees the given rounds and none of the shipped
  // ones. Call it before the scene loads.
  void UseRounds(const nlohmann::json& rounds) {
    // A braced list of one round reads as the round itself.
    const nlohmann::json list = rounds.is_array() ? rounds : nlohmann::json::array({rounds});
    assets.Write("JsonFiles/Map.json", nlohmann::json({{"Rounds", list}}).dump());
  }
  // Wraps a lone entry as UseRounds does. Its "round" is one-based text while Play takes a
  // zero-based card index, so an entry for "1" shows up after Play(0).
  void UseTutorials(const nlohmann::json& tutorials) {
    const nlohmann::json list = tutorials.is_array() ? tutorials : nlohmann::json::array({tutorials});
    assets.Write("JsonFiles/Tutorial.json", nlohmann::json({{"Tutorials", list}}).dump());
  }
  // Loads the game's scene; the round cards open behind the Nilo overlay.
  void LoadScene() {
    if (!started) Start();
    AudioManager::Instance()->Initialize();
    engine::Task<> sounds = AudioManager::Instance()->LoadClips(AudioManager::Contents::GAME);
    ASSERT_TRUE(Until([&] { return sounds.IsCompleted(); }));
    // The hub must be open before the scene is asked for, or it would not lie beneath the pages
    // the scene opens.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_CODING_GAME_WORLD, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_CODING_GAME_WORLD) != nullptr; }));
    // Nothing here waits for this task, so the function returns while the scene may still be
    // loading; Enter does that waiting.
    ResourceManager::Instance()->LoadSceneAsync(SCENE, nullptr).Forget();
  }
  // Loads the scene and waits until the cards are built and the overlay has gone.
  void Enter() {
    LoadScene();
    // Cards alone are not enough, since the page's loader, a popup or the loading overlay could
    // still be up. The page is tested first because Level() is null until the card page is
    // current.
    ASSERT_TRUE(Until([this] {
      Page_AlgorithmTravelLevel* page = Level();
      return page && !page->cards.empty() && !page->loader->activeSelf() && PopupKeys().empty() && !LoadingShown();
    })) << ::testing::PrintToString(log.Texts());
  }
  static bool LoadingShown() {
    Frame* overlay = Manager().LoadingPopup();
    return overlay && overlay->gameObject()->activeSelf();
  }
  // Null while a page of another type, or none, is current, so Level and Game also serve as
  // conditions to wait on.
  static Page_AlgorithmTravelLevel* Level() { return dynamic_cast<Page_AlgorithmTravelLevel*>(Manager().CurrentPage()); }
  static Page_AlgorithmTravelGame* Game() { return dynamic_cast<Page_AlgorithmTravelGame*>(Manager().CurrentPage()); }
  static Popup_AlgorithmTravelClear* ClearPopup() {
    // Looks at the back of the stack alone, so a clear popup beneath another popup gives null,
    // just as an empty stack does.
    std::vector<Frame*> popups = Manager().PopupStack();
    return popups.empty() ? nullptr : dynamic_cast<Popup_AlgorithmTravelClear*>(popups.back());
  }
  static AlgorithmTravelInitializer* Start_() {
    engine::GameObject* start = engine::GameObject::Find("AlgorithmTravelStart");
    return start ? start->GetComponent<AlgorithmTravelInitializer>() : nullptr;
  }
  // Start_ is null until the start object exists, and TheModel and Ui do not check for that, so
  // call them after Enter has succeeded.
  static AlgorithmTravelModel& TheModel() { return *Start_()->algorithmTravelModel; }
  static AlgorithmTravelUIController& Ui() { return *Start_()->uiController; }
  // A real tap through the event system; the failure message when the path cannot be tapped.
  static std::string Tap(const std::string& path) {
    engine::ui::Result result = engine::ui::Click(path);
    // The short run gives the app time to react, so a test can look at the result right after Tap.
    // An empty string means success, hence the comparisons with "".
    Seconds(0.05);
    return result.ok ? "" : result.message;
  }
  // The number in brackets chooses among clones of one name: CardPath(1) ends in "(Clone)[1]", the
  // second card.
  static std::string CardPath(int index) { return std::string(CARD_PATH) + "[" + std::to_string(index) + "]"; }
  // Taps card index and waits for the game page with its slots built.
  static Page_AlgorithmTravelGame* Play(int index) {
    // EXPECT is used because a gtest ASSERT cannot leave a function that returns a value. After a
    // failure the result may therefore be null.
    EXPECT_EQ(Tap(CardPath(index) + "/btn_level"), "");
    // These are the slots on the page, which exist whether or not they hold a block; Count below
    // gives the blocks in the model's program.
    EXPECT_TRUE(Until([] { return Game() && Game()->areaBlocks[GameEnum::AREA::MAIN].size() == 12; }));
    return Game();
  }
  static int Count(GameEnum::AREA area) { return static_cast<int>(TheModel().BlocksOf(area).size()); }
  // An empty reference reads as not shown. The object's own flag is read, not those of its
  // parents.
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
  template <class C>
  static bool Shown(const engine::Ref<C>& component) {
    return component && component->gameObject()->activeSelf();
  }
};

}  // namespace KIVO::testing
