// The fixture of the block-board tests: a fresh loop per test, the app's assets, and boards either
// loaded from assets/boards or built in code from the module templates of assets/blocks/modules.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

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
#include "platform/assets/Assets.h"
#include "platform/core/text/Culture.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace KIVO::testing {

class BlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    engine::Assets::SetRoot(std::string(KIVO_SOURCE_DIR) + "/assets");
  }
  void TearDown() override {
    engine::Loop::Reset();
    engine::Culture::SetCurrent("en-US");
  }

  static std::shared_ptr<engine::Template> TemplateAt(const std::string& address) {
    return std::static_pointer_cast<engine::Template>(engine::Assets::LoadSync(address, "", typeid(engine::Template)));
  }
  // An instance of a template of the assets, e.g. "boards/block-test-board" or "blocks/modules/LED".
  static engine::GameObject* Load(const std::string& address, engine::Transform* parent = nullptr) {
    auto original = TemplateAt(address);
    if (!original) return nullptr;
    return engine::Instantiate(*original, parent);
  }
  // The view T of a module template, instantiated on its own.
  template <class T>
  static T* LoadView(const std::string& view) {
    engine::GameObject* object = Load("blocks/modules/" + view);
    return object ? object->GetComponent<T>() : nullptr;
  }

  // A board built in code: the module views of the templates named, at the pins given (one view
  // may stand at several pins: name it at each).
  struct Wiring {
    std::map<int, std::string> digital;  // pin -> object name
    std::map<int, std::string> analog;
    int digitalCount = 14, analogCount = 6;
    std::map<std::string, std::string> views;  // object name -> template view
  };
  static Arduino* BuildBoard(const Wiring& wiring) {
    engine::GameObject* root = engine::GameObject::Create("CodeBoard");
    root->SetActive(false);
    auto* board = root->AddComponent<Arduino>();
    std::map<std::string, Module*> placed;
    for (const auto& [name, view] : wiring.views) {
      engine::GameObject* object = Load("blocks/modules/" + view, root->transform());
      object->name = name;
      placed[name] = object->GetComponent<Module>();
    }
    board->modules.assign(static_cast<size_t>(wiring.digitalCount), {});
    board->analogModules.assign(static_cast<size_t>(wiring.analogCount), {});
    for (const auto& [pin, name] : wiring.digital) board->modules[static_cast<size_t>(pin)] = placed.at(name);
    for (const auto& [pin, name] : wiring.analog) board->analogModules[static_cast<size_t>(pin)] = placed.at(name);
    root->SetActive(true);
    return board;
  }
  template <class T>
  static T* ViewNamed(Arduino* board, const std::string& name) {
    engine::Transform* found = board->transform()->Find(name);
    return found ? found->gameObject()->GetComponent<T>() : nullptr;
  }
};

}  // namespace KIVO::testing
