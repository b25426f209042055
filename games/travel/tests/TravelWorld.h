// The algorithm travel game's test world: the shipped assets with the round file replaced as a test
// needs, the model, the 3D world on a scene start object under an orthographic main camera, the runner
// and the page logic wired as the scene start wires them, and a probe for the clear popup.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio/AudioManager.h"
#include "app/framework/Frame.h"
#include "app/screens/testing/ScreenFixture.h"
#include "games/travel/AlgorithmTravelCodeExecutionController.h"
#include "games/travel/AlgorithmTravelInGameController.h"
#include "games/travel/AlgorithmTravelInGameView.h"
#include "games/travel/AlgorithmTravelModel.h"
#include "games/travel/AlgorithmTravelPlayer.h"
#include "games/travel/AlgorithmTravelUIController.h"
#include "platform/camera/Camera.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO::testing {

using CODE = GameEnum::CODE;
using AREA = GameEnum::AREA;
using STATE = GameEnum::STATE;
using DIRECTION = GameEnum::DIRECTION;

// The game page as the runner meets it: records the marks and where the character stood at each.
class FakeGamePage : public Frame, public IAlgorithmTravelGamePage {
 public:
  struct Mark {
    AREA area;
    int index;
    Position2D cell;
    float time;
  };
  AlgorithmTravelModel* model = nullptr;
  std::vector<Mark> marks;
  int refreshes = 0;
  void Initialize() override {}
  void HighlightBlock(AREA area, int index) override {
    marks.push_back({area, index, model ? model->CurrentPosition : Position2D(), engine::Time::time()});
  }
  void CancelHighlightCode(int, AREA) override {}
  void RefreshBlocks(const AlgorithmTravelModel&) override { ++refreshes; }
};

// One round object of the round file.
inline nlohmann::json Round(std::vector<std::string> map, nlohmann::json player, std::string direction,
                            nlohmann::json items, int minimum = 3) {
  return {{"chapter_key", "test"},
          {"round", 1},
          {"map", map},
          {"playerDirection", direction},
          {"player", player},
          {"items", items},
          {"blockLimit", {{"main", 12}, {"function", 12}}},
          {"activeCode",
           {{"forward", true}, {"left", true}, {"right", true}, {"jump", true}, {"interaction", true}, {"function", true}}},
          {"minimumBlockCount", minimum}};
}
inline nlohmann::json At(int x, int y) { return {{"x", x}, {"y", y}}; }

class TravelWorld : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    templates->Add(FRAME_KEY::POPUP_ALGORITHM_TRAVEL_CLEAR, {.name = "TravelClear"});
  }
  void UseRounds(const nlohmann::json& rounds) {
    assets.Write("JsonFiles/Map.json", nlohmann::json({{"Rounds", rounds}}).dump());
  }
  // Starts the world, loads the data and wires the game; with the 3D world unless told otherwise.
  void Begin(bool withWorld = true) {
    if (!started) Start();
    AudioManager::Instance()->Initialize();
    engine::Task<> sounds = AudioManager::Instance()->LoadClips(AudioManager::Contents::GAME);
    ASSERT_TRUE(Until([&] { return sounds.IsCompleted(); }));
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    root = engine::GameObject::Create("AlgorithmTravelStart");
    model.Initialize();
    bool loaded = false;
    engine::Task<> loading = model.LoadDatas([&] { loaded = true; });
    ASSERT_TRUE(Until([&] { return loaded || loading.IsFaulted(); }));
    ASSERT_TRUE(loaded) << ::testing::PrintToString(log.Texts());
    runner = root->AddComponent<AlgorithmTravelCodeExecutionController>();
    runner->algorithmTravelModel = &model;
    runner->uiController = &ui;
    ui.algorithmTravelModel = &model;
    ui.codeExecutionController = engine::Ref<AlgorithmTravelCodeExecutionController>(runner);
    page = engine::GameObject::Create("FakeGamePage")->AddComponent<FakeGamePage>();
    page->model = &model;
    ui.SetGamePage(page);
    if (!withWorld) return;
    world.algorithmTravelModel = &model;
    world.rootGameObject = engine::Ref<engine::GameObject>(root);
    world.codeExecutionController = engine::Ref<AlgorithmTravelCodeExecutionController>(runner);
    world.Initialize();
    runner->inGameController = &world;
    ASSERT_TRUE(Until([&] { return world.inGameView->IsPreparationOver(); }));
    ASSERT_TRUE(world.inGameView->IsPrepared()) << ::testing::PrintToString(log.Texts());
  }
  // As the round cards start a round.
  void StartRound(int index) {
    model.SetCurrentState(STATE::READY);
    model.SetCurrentRoundIndex(index);
    world.LoadRound();
    model.SetCurrentArea(AREA::MAIN);
    Seconds(0.1);
  }
  void Program(const std::vector<CODE>& main, const std::vector<CODE>& function = {}) {
    model.ClearBlocks();
    model.SetCurrentArea(AREA::FUNCTION);
    for (CODE code : function) model.Addblock(code);
    model.SetCurrentArea(AREA::MAIN);
    for (CODE code : main) model.Addblock(code);
  }
  // Presses start and runs until the run has ended (END or CLEAR), at most seconds of game time.
  bool RunToEnd(double seconds = 30) {
    ui.ControllGameState();
    return engine::Loop::RunUntil([&] { return model.CurrentState() == STATE::END || model.CurrentState() == STATE::CLEAR; },
                                  static_cast<int>(seconds * 60));
  }
  AlgorithmTravelPlayer* Character() const { return world.player.Get(); }

  AlgorithmTravelModel model;
  AlgorithmTravelInGameController world;
  AlgorithmTravelUIController ui;
  AlgorithmTravelCodeExecutionController* runner = nullptr;
  FakeGamePage* page = nullptr;
  engine::Camera* camera = nullptr;
  engine::GameObject* root = nullptr;
};

}  // namespace KIVO::testing
