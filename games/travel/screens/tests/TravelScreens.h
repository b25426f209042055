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
#include "app/screens/Screens.h"
#include "app/screens/testing/ScreenFixture.h"
#include "games/GamesComponents.h"
#include "games/travel/screens/AlgorithmTravelClear.h"
#include "games/travel/screens/AlgorithmTravelGame.h"
#include "games/travel/screens/AlgorithmTravelInitializer.h"
#include "games/travel/screens/AlgorithmTravelLevel.h"
#include "games/travel/tests/TravelWorld.h"
#include "platform/core/loop/Time.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO::testing {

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
    record.RoundItems.assign(blocks.size(), 1);
    for (int32_t b : blocks) record.TotalBlocks += b;
    engine::Prefs::SetString(AlgorithmTravelUserData::PREFERENCE_KEY, record.ToJson());
  }
  void UseRounds(const nlohmann::json& rounds) {
    // A braced list of one round reads as the round itself.
    const nlohmann::json list = rounds.is_array() ? rounds : nlohmann::json::array({rounds});
    assets.Write("JsonFiles/Map.json", nlohmann::json({{"Rounds", list}}).dump());
  }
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
    Manager().OpenPageAsync(FRAME_KEY::PAGE_CODING_GAME_WORLD, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_CODING_GAME_WORLD) != nullptr; }));
    ResourceManager::Instance()->LoadSceneAsync(SCENE, nullptr).Forget();
  }
  // Loads the scene and waits until the cards are built and the overlay has gone.
  void Enter() {
    LoadScene();
    ASSERT_TRUE(Until([this] {
      Page_AlgorithmTravelLevel* page = Level();
      return page && !page->cards.empty() && !page->loader->activeSelf() && PopupKeys().empty() && !LoadingShown();
    })) << ::testing::PrintToString(log.Texts());
  }
  static bool LoadingShown() {
    Frame* overlay = Manager().LoadingPopup();
    return overlay && overlay->gameObject()->activeSelf();
  }
  static Page_AlgorithmTravelLevel* Level() { return dynamic_cast<Page_AlgorithmTravelLevel*>(Manager().CurrentPage()); }
  static Page_AlgorithmTravelGame* Game() { return dynamic_cast<Page_AlgorithmTravelGame*>(Manager().CurrentPage()); }
  static Popup_AlgorithmTravelClear* ClearPopup() {
    std::vector<Frame*> popups = Manager().PopupStack();
    return popups.empty() ? nullptr : dynamic_cast<Popup_AlgorithmTravelClear*>(popups.back());
  }
  static AlgorithmTravelInitializer* Start_() {
    engine::GameObject* start = engine::GameObject::Find("AlgorithmTravelStart");
    return start ? start->GetComponent<AlgorithmTravelInitializer>() : nullptr;
  }
  static AlgorithmTravelModel& TheModel() { return *Start_()->algorithmTravelModel; }
  static AlgorithmTravelUIController& Ui() { return *Start_()->uiController; }
  // A real tap through the event system; the failure message when the path cannot be tapped.
  static std::string Tap(const std::string& path) {
    engine::ui::Result result = engine::ui::Click(path);
    Seconds(0.05);
    return result.ok ? "" : result.message;
  }
  static std::string CardPath(int index) { return std::string(CARD_PATH) + "[" + std::to_string(index) + "]"; }
  // Taps card index and waits for the game page with its slots built.
  static Page_AlgorithmTravelGame* Play(int index) {
    EXPECT_EQ(Tap(CardPath(index) + "/btn_level"), "");
    EXPECT_TRUE(Until([] { return Game() && Game()->areaBlocks[GameEnum::AREA::MAIN].size() == 12; }));
    return Game();
  }
  static int Count(GameEnum::AREA area) { return static_cast<int>(TheModel().BlocksOf(area).size()); }
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
  template <class C>
  static bool Shown(const engine::Ref<C>& component) {
    return component && component->gameObject()->activeSelf();
  }
};

}  // namespace KIVO::testing
