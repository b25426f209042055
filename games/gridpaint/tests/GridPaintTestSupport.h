// Shared by the grid paint tests: the app started on the shipped assets (language pack in English),
// the scene "Scenes/CodingGame_GridPaint" loaded whole, blocks copied from its palette into the
// block list, and time run on the virtual clock in frames of 1/100 s.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/framework/UIManager.h"
#include "app/startup/TitleScene.h"
#include "blocks/runner/CourseState.h"
#include "blocks/runner/Execution.h"
#include "blocks/runner/widgets/Zones.h"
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
#include "games/gridpaint/PaintBlocks.h"
#include "games/gridpaint/PaintGameLevels.h"
#include "games/gridpaint/RunToggle.h"
#include "games/travel/screens/AlgorithmTravelClear.h"
#include "games/travel/screens/AlgorithmTravelGame.h"
#include "games/travel/screens/AlgorithmTravelInitializer.h"
#include "games/travel/screens/AlgorithmTravelLevel.h"
#include "games/gridpaint/MyPaint.h"
#include "platform/assets/Assets.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/i18n/Localization.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO::testing {

class GridPaintTest : public ::testing::Test {
 protected:
  static constexpr double FRAME = 0.01;

  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    Core::StartApp();
    ASSERT_TRUE(engine::Loop::RunUntil([] { return UIManager::Instance()->CurrentPage() != nullptr; }, 60));
    auto pack = std::static_pointer_cast<engine::TextAsset>(
        engine::Assets::LoadSync("Data/Common/LanguagePack", "", typeid(engine::TextAsset)));
    engine::Localization::ImportCsv(pack->text);
    engine::Localization::SetCurrentLanguage("English");
  }
  // The templates, bindings and runs log no error (an unresolved field or a missing child would).
  void TearDown() override {
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
    engine::Loop::Reset();
  }

  // Loads the game's scene as the shell's `scene` does, and lets its first frame pass.
  void LoadScene() {
    auto handle = engine::Assets::LoadSceneAsync("Scenes/CodingGame_GridPaint");
    ASSERT_TRUE(engine::Loop::RunUntil([&] { return handle.IsDone(); }, 60));
    ASSERT_NE(handle.Status(), engine::AsyncOperationStatus::FAILED);
    engine::Loop::Tick(FRAME);
    grid = MyPaint::Instance();
    runner = Execution::Instance();
    state = CourseState::Instance();
    zone = MainBlockZone::Instance();
    ASSERT_TRUE(grid && runner && state && zone);
    root = grid->transform()->parent()->gameObject();
  }

  engine::GameObject* Find(const std::string& path) const {
    engine::Transform* found = root->transform()->Find(path);
    return found ? found->gameObject() : nullptr;
  }
  // A copy of the palette's block of kind (BlockPaintColor, BlockNewLine, BlockColCondition,
  // BlockLineCondition) under parent, the list when none: what a drop from the palette leaves.
  engine::GameObject* Put(const std::string& kind, engine::Transform* parent = nullptr) {
    engine::GameObject* original = Find("Palette/" + kind + "/Block");
    EXPECT_NE(original, nullptr) << kind;
    if (!original) return nullptr;
    engine::GameObject* block = engine::Instantiate(original, parent ? parent : zone->Content());
    block->SetActive(true);
    return block;
  }
  static engine::Transform* Nested(engine::GameObject* condition) { return condition->transform()->Find("Content"); }

  engine::Color Cell(int index) const { return grid->grids[static_cast<size_t>(index)]->color; }
  void PaintAll(engine::Color color) const {
    for (auto& cell : grid->grids) cell->color = color;
  }
  static void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(std::lround(s / FRAME)); i < n; ++i) engine::Loop::Tick(FRAME);
  }
  // Ticks until the virtual clock has passed t seconds after since.
  static void Until(double since, double t) {
    while (engine::Time::time() - since < t - 1e-6) engine::Loop::Tick(FRAME);
  }

  engine::LogCapture log;
  MyPaint* grid = nullptr;
  Execution* runner = nullptr;
  CourseState* state = nullptr;
  MainBlockZone* zone = nullptr;
  engine::GameObject* root = nullptr;
};

}  // namespace KIVO::testing
