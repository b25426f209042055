// The fixture of the board-facing node tests: the program fixture with the app's assets, a block
// board from assets/boards (or built from module templates), the host's program run on it, and a
// timeline of the board's module changes on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <initializer_list>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "blocks/board/Arduino.h"
#include "blocks/board/modules/ArduinoLed.h"
#include "blocks/board/modules/ArduinoLight.h"
#include "blocks/board/modules/Buttons.h"
#include "blocks/board/modules/Buzzer.h"
#include "blocks/board/modules/DotMatrix.h"
#include "blocks/board/modules/LCD.h"
#include "blocks/board/modules/LED.h"
#include "blocks/board/modules/MP3.h"
#include "blocks/board/modules/Motors.h"
#include "blocks/board/modules/NeoPixel.h"
#include "blocks/board/modules/RGBLED.h"
#include "blocks/board/modules/Sensors.h"
#include "blocks/board/modules/ServoMotor.h"
#include "blocks/board/pictures/CircuitItem.h"
#include "blocks/runner/CourseState.h"
#include "blocks/runner/Execution.h"
#include "blocks/runner/pads/ColorPads.h"
#include "blocks/runner/pads/InputPads.h"
#include "blocks/runner/pads/ScreenWidgets.h"
#include "blocks/runner/widgets/Block.h"
#include "blocks/runner/widgets/CurriculumBlocks.h"
#include "blocks/runner/widgets/DragAndDrop.h"
#include "blocks/runner/widgets/Zones.h"
#include "blocks/board/dino/GoogleDinoGameController.h"
#include "blocks/board/panels/ColorSensorView.h"
#include "blocks/board/panels/ModuleChapterSensorMonitorContainer.h"
#include "blocks/board/panels/SensorValueSlider.h"
#include "blocks/board/panels/TimerIf.h"
#include "blocks/nodes/display/SimulationNeopixel.h"
#include "blocks/board/display/DisplayHelpers.h"
#include "blocks/board/instrument/BopliController.h"
#include "blocks/board/instrument/BopliTypePopup.h"
#include "blocks/board/kit/Kit.h"
#include "blocks/board/pictures/CircuitModuleItemContainer.h"
#include "blocks/board/pictures/ModuleItem.h"
#include "blocks/board/pictures/PartInformationPopupOpener.h"
#include "blocks/board/pictures/ToolTips.h"
#include "blocks/nodes/testing/ProgramFixture.h"
#include "blocks/program/BlockProgram.h"
#include "platform/assets/Assets.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace KIVO::testing {

class BoardProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    engine::Assets::SetRoot(std::string(KIVO_SOURCE_DIR) + "/assets");
    program = std::make_unique<BlockProgram>(*environment, reader);
  }
  void TearDown() override {
    StopRun();
    program.reset();
    ProgramTest::TearDown();
  }

  // An instance of an asset template ("boards/block-test-board", "blocks/modules/LED").
  static engine::GameObject* Load(const std::string& address, engine::Transform* parent = nullptr) {
    auto original =
        std::static_pointer_cast<engine::Template>(engine::Assets::LoadSync(address, "", typeid(engine::Template)));
    return original ? engine::Instantiate(*original, parent) : nullptr;
  }
  // A board of assets/boards, whose module changes go into the timeline.
  Arduino* UseBoard(const std::string& name) {
    engine::GameObject* object = Load("boards/" + name);
    board = object ? object->GetComponent<Arduino>() : nullptr;
    if (board) Watch();
    return board;
  }
  // A board built in code: each pin names a module template; the same object name at several pins
  // is one view there.
  struct Part {
    std::string name, view;
    std::vector<int> digital, analog;
  };
  Arduino* BuildBoard(const std::vector<Part>& parts, int digitalCount = 14, int analogCount = 6) {
    engine::GameObject* root = engine::GameObject::Create("CodeBoard");
    root->SetActive(false);
    board = root->AddComponent<Arduino>();
    board->modules.assign(static_cast<size_t>(digitalCount), {});
    board->analogModules.assign(static_cast<size_t>(analogCount), {});
    for (const Part& part : parts) {
      engine::GameObject* object = Load("blocks/modules/" + part.view, root->transform());
      object->name = part.name;
      Module* view = object->GetComponent<Module>();
      for (int pin : part.digital) board->modules[static_cast<size_t>(pin)] = view;
      for (int pin : part.analog) board->analogModules[static_cast<size_t>(pin)] = view;
    }
    root->SetActive(true);
    Watch();
    return board;
  }
  // The T on the part of that name (a loaded board keeps its parts under "Modules").
  template <class T>
  T* View(const std::string& name) const {
    engine::Transform* found = board->transform()->Find(name);
    if (!found) found = board->transform()->Find("Modules/" + name);
    return found ? found->gameObject()->GetComponent<T>() : nullptr;
  }

  // Starts the document on the board as the page would.
  void Run(const std::string& document) {
    (void)program->Start(document, board);
    ASSERT_NE(program->outcome(), BlockProgram::Outcome::READ_FAILED) << program->failure();
  }
  // 1 ms frames until the run has ended (or the budget is spent).
  void UntilEnd(int budgetMs = 10000) {
    for (int i = 0; i < budgetMs && program->IsRunning(); ++i) Frame();
    ASSERT_FALSE(program->IsRunning()) << "the run did not end within " << budgetMs << " ms";
    EXPECT_NE(program->outcome(), BlockProgram::Outcome::FAILED) << program->failure();
  }
  // Runs the set-up blocks to their end on 1 ms frames and leaves the run idling in its empty loop
  // (a stop would switch the board's outputs off); the ms the blocks took.
  int64_t RunSetUp(std::vector<std::string> blocks, int budgetMs = 10000) {
    StopRun();
    const int64_t start = NowMs();
    blocks.push_back(xml::Declare("int", DONE));
    Run(xml::Program(xml::Chain(blocks)));
    for (int i = 0; i < budgetMs && !environment->IsInitializedVarible(DONE); ++i) Frame();
    EXPECT_TRUE(environment->IsInitializedVarible(DONE)) << "the set-up did not end within " << budgetMs << " ms";
    return NowMs() - start;
  }
  // Stops a run that still goes and lets it end.
  void StopRun() {
    if (!program->IsRunning()) return;
    program->Stop();
    UntilEnd();
  }
  // The factory makes each type as the class named beside it.
  using Made = std::pair<const char*, const std::type_info*>;
  void ExpectMadeAs(std::initializer_list<Made> table) {
    for (const auto& [type, made] : table) {
      std::shared_ptr<Node> node = factory.CreateNode(type);
      ASSERT_TRUE(node) << type;
      EXPECT_EQ(typeid(*node), *made) << type;
    }
  }
  static int64_t NowMs() { return engine::Time::timeMicros() / 1000; }
  // The changes seen since the last call, one "t=MS what" each.
  std::vector<std::string> TakeChanges() { return std::exchange(changes, {}); }

  Arduino* board = nullptr;
  std::unique_ptr<BlockProgram> program;
  std::vector<std::string> changes;

 private:
  // Declared after the set-up blocks: they have all run.
  static constexpr const char* DONE = "setUpDone";
  void Watch() {
    board->moduleChanged.AddListener([this](const ModuleChange& change) {
      changes.push_back("t=" + std::to_string(NowMs()) + " " + change.module->gameObject()->name + " " + change.what);
    });
  }
};

}  // namespace KIVO::testing
