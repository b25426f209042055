// The 2D editor as the tests meet it: a circuit view with its four groups, its graph and command
// controller, an Arduino board named "Arduino" and a breadboard named "Breadboard" placed and
// initialised as the screen would, and a part list of every part template (inactive, as a list's
// templates are). Everything runs on the virtual clock; Step() runs one fixed step of the 2D physics.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "circuits/assembly3d/fingers/MoveCircuitFingers.h"
#include "circuits/editor2d/input/DraggingCircuitComponent.h"
#include "circuits/editor2d/model/Boards.h"
#include "circuits/editor2d/model/JumperWire.h"
#include "circuits/editor2d/model/JumperWireLine.h"
#include "circuits/editor2d/model/JumperWirePoint.h"
#include "circuits/editor2d/model/Parts.h"
#include "circuits/editor2d/model/Pin.h"
#include "circuits/assembly3d/input/AssemblingController.h"
#include "circuits/assembly3d/input/CameraHandler.h"
#include "circuits/assembly3d/input/InputController.h"
#include "circuits/assembly3d/input/MoveHandlers.h"
#include "circuits/assembly3d/page/Controller_3DSimulation.h"
#include "circuits/assembly3d/page/FreeCircuitAssembleData.h"
#include "circuits/assembly3d/page/Page_3DSimulation.h"
#include "circuits/assembly3d/page/SimulationPartsList.h"
#include "circuits/assembly3d/parts/CircuitComponent.h"
#include "circuits/assembly3d/parts/ColorSetter.h"
#include "circuits/assembly3d/parts/ScreenMarkers.h"
#include "circuits/assembly3d/parts/StaticCircuitComponent.h"
#include "circuits/assembly3d/settings/ColorSetting.h"
#include "circuits/assembly3d/settings/PotentiometerSetting.h"
#include "circuits/assembly3d/settings/ResistorSetting.h"
#include "circuits/lesson/page/Controller_CircuitAssemble.h"
#include "circuits/lesson/page/Model_CircuitAssemble.h"
#include "circuits/lesson/page/Page_CircuitAssemble.h"
#include "circuits/lesson/page/WiringInfoRow.h"
#include "circuits/lesson/players/AnimationPlayer.h"
#include "circuits/lesson/players/CircuitAnimationPlayer.h"
#include "circuits/lesson/players/CircuitAssemble.h"
#include "circuits/editor2d/page/Page_Simulator.h"
#include "circuits/editor2d/page/SceneHelpers.h"
#include "circuits/editor2d/page/SimulatorView.h"
#include "circuits/editor2d/commands/CircuitController.h"
#include "circuits/editor2d/commands/CircuitView.h"
#include "circuits/editor2d/model/CircuitGraphController.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/values/Random.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace Simulation_2D::testing {

inline std::shared_ptr<engine::Template> LoadTemplate(const std::string& address) {
  auto asset = engine::Assets::LoadSync("circuits/editor2d/" + address, "", typeid(engine::Template));
  return std::static_pointer_cast<engine::Template>(asset);
}

class CircuitEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
    engine::Assets::SetRoot(std::string(KIVO_SOURCE_DIR) + "/assets");
    engine::Random::InitState(32);
    engine::LogCapture log;
    engine::GameObject* root = engine::GameObject::Create("CircuitView");
    for (const char* group : {"SelectedComponent", "DeSelectedComponents", "RemovedComponents", "CreatedLines"})
      engine::GameObject::Create(group, root);
    root->transform()->Find("RemovedComponents")->gameObject()->SetActive(false);
    view = root->AddComponent<CircuitView>();
    view->_jumperWire = LoadTemplate("JumperWire");
    graph = std::make_unique<CircuitGraphController>(view);
    controller = std::make_unique<CircuitController>(view);
    view->SetCircuitGraphController(graph.get());
    controller->Initialize();
    arduino = PlaceBoard("Parts/Arduino", "Arduino", {-6, 0, 0});
    breadboard = PlaceBoard("Parts/Breadboard", "Breadboard", {5, 0, 0});
    partList = engine::GameObject::Create("PartList");
    partList->SetActive(false);
    for (const char* kind : {"Bluetooth", "Button", "Buzzer", "DCMotor", "DHTSensor", "DotMatrix", "IRSensor", "LCD",
                             "LED", "Neopixel", "Photoresistor", "Resistor", "RGBLED", "ServoMotor", "SoundSensor",
                             "UltrasonicSensor"})
      PartTemplate(kind);
    // Every template loads whole: no unknown component, field or asset.
    ASSERT_EQ(log.Count(engine::LogLevel::ERROR) + log.Count(engine::LogLevel::WARNING), 0u) << log.Texts().front();
  }
  void TearDown() override { engine::Loop::Reset(); }

 public:

  static void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine::Loop::Tick(0.02);
  }

  // A board as the screen places it: under "DeSelectedComponents", with the services and its pins.
  CircuitComponent* PlaceBoard(const std::string& address, const std::string& name, engine::Vector3 at) {
    engine::GameObject* board = engine::Instantiate(*LoadTemplate(address), view->deselectedGroup());
    board->name = name;
    board->transform()->SetPosition(at);
    auto* part = board->GetComponent<CircuitComponent>();
    part->SetServices(nullptr, controller.get(), graph.get());
    part->InitializePins();
    return part;
  }

  // The part list's template of a kind ("LED"), made once.
  CircuitComponent* PartTemplate(const std::string& kind) {
    auto& held = templates_[kind];
    if (!held) held = engine::Instantiate(*LoadTemplate("Parts/" + kind), partList->transform())->GetComponent<CircuitComponent>();
    return held;
  }

  // A part dragged out of the list: created through the create command, selected.
  CircuitComponent* CreatePart(const std::string& kind, const std::string& name = {}) {
    controller->SetCreateComponentCommand(PartTemplate(kind));
    CircuitComponent* part = view->SelectedComponent();
    if (part && !name.empty()) part->gameObject()->name = name;
    return part;
  }

  Pin* Hole(int number) const { return breadboard->pins.at(static_cast<size_t>(number)); }
  Pin* ArduinoPin(const std::string& name) const {
    for (Pin* pin : arduino->pins)
      if (pin->gameObject()->name == name) return pin;
    return nullptr;
  }

  // Moves the part so that its first leg sits on the breadboard hole, then runs a fixed step.
  void PutOnHole(CircuitComponent* part, int hole) {
    const engine::Vector3 offset = Hole(hole)->transform()->position() - part->pins.front()->transform()->position();
    part->Move(part->transform()->position() + offset);
    Step();
  }
  void MoveAway(CircuitComponent* part) {
    part->Move({0, 20, 0});
    Step();
  }

  // A committed wire between two pins, as releasing a new wire's end on a pin makes it.
  JumperWire* Wire(Pin* from, Pin* to) {
    JumperWire* wire = controller->RequestToCreateJumperWire(from);
    wire->SetEndPin(to);
    wire->endPoint()->SetPointPosition(to->transform()->position());
    controller->SetCreateLineCommand(wire);
    return wire;
  }

  CircuitView* view = nullptr;
  std::unique_ptr<CircuitGraphController> graph;
  std::unique_ptr<CircuitController> controller;
  CircuitComponent* arduino = nullptr;
  CircuitComponent* breadboard = nullptr;
  engine::GameObject* partList = nullptr;

 private:
  std::map<std::string, CircuitComponent*> templates_;
};

}  // namespace Simulation_2D::testing
