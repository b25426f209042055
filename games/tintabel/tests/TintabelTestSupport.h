// Shared by the paint-by-code tests: the app started on the shipped assets (frame list, templates,
// language pack in English), instances of the shipped templates, and a game-page controller that
// counts its play action.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "app/framework/UIManager.h"
#include "app/startup/TitleScene.h"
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
#include "games/tintabel/MissionCanvas.h"
#include "games/tintabel/Model_TintabelGame.h"
#include "games/tintabel/Model_TintabelLevel.h"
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
#include "games/tintabel/Controller_TintabelGame.h"
#include "games/tintabel/MyCanvas.h"
#include "platform/assets/Assets.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/device/i18n/Localization.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace KIVO::testing {

// The play action counted, so a test sees the canvas stop a run.
class CountingGame : public Controller_TintabelGame {
 public:
  int plays = 0;
  void OnClickPlay() override { ++plays; }
};

class TintabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    Core::StartApp();
    ASSERT_TRUE(engine::Loop::RunUntil([] { return UIManager::Instance()->CurrentPage() != nullptr; }, 60));
    auto pack = std::static_pointer_cast<engine::TextAsset>(
        engine::Assets::LoadSync("Data/Common/LanguagePack", "", typeid(engine::TextAsset)));
    engine::Localization::ImportCsv(pack->text);
    engine::Localization::SetCurrentLanguage("English");
    game = engine::GameObject::Create("Page_TintabelGame")->AddComponent<CountingGame>();
  }
  // Templates, bindings and runs log no error (an unresolved field or a missing child would).
  void TearDown() override {
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), expectedErrors) << ::testing::PrintToString(log.Texts());
    engine::Loop::Reset();
  }

  // A new instance of the shipped template at address, under parent (the main canvas by default).
  static engine::GameObject* Make(const std::string& address, engine::Transform* parent = nullptr) {
    auto tpl = std::static_pointer_cast<engine::Template>(engine::Assets::LoadSync(address, "", typeid(engine::Template)));
    return engine::Instantiate(*tpl, parent ? parent : UIManager::Instance()->FrameParent());
  }
  // The player canvas sub-page, bound as the game page binds it.
  static Controller_MyCanvas* MakeMyCanvas() {
    engine::GameObject* page = Make("Prefabs/Tintabel/SubPage_MyCanvas");
    UIManager::Instance()->InitializeFrame(page->GetComponent<Frame>());
    return page->GetComponent<Controller_MyCanvas>();
  }
  static std::vector<FRAME_KEY> PopupKeys() {
    std::vector<FRAME_KEY> keys;
    for (Frame* popup : UIManager::Instance()->PopupStack())
      if (auto key = UIManager::Instance()->KeyOf(popup)) keys.push_back(*key);
    return keys;
  }
  static void Frames(int n) { engine::Loop::RunFrames(n); }

  CountingGame* game = nullptr;
  engine::LogCapture log;
  size_t expectedErrors = 0;  // errors a case provokes on purpose
};

}  // namespace KIVO::testing
