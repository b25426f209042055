// The simulation road's tutorials in the curriculum tutorial popup: the board-select tutorial (child 4,
// SELECT_SIMULATION) and the simulation tutorial (child 5, SIMULATION), one "Button_Next" page each,
// and the six-step guide (child 7, which no value selects), each of whose contents has its own button.
#pragma once

#include <array>

#include "app/ui/kit/button/CustomButton.h"
#include "course/mission/BlockCodingMissionTutorial.h"
#include "curriculum/player/popups/StepTutorial.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace Curriculum {

class SubPage_SelectSimulationTutorial : public LearningCourse::OneButtonTutorialPage {};
class Controller_SelectSimulationTutorial
    : public LearningCourse::OneButtonTutorialController<SubPage_SelectSimulationTutorial> {};

class SubPage_SimulationTutorial : public LearningCourse::OneButtonTutorialPage {};
class Controller_SimulationTutorial : public LearningCourse::OneButtonTutorialController<SubPage_SimulationTutorial> {};

class SubPage_SimulationAndGuideTutorial : public StepTutorialPage {
 public:
  // In showing order, each content with the path of its button.
  static constexpr const char* CONTENTS[] = {"SelectInAppArduino", "SelectSimulation", "ClickUpload",
                                             "SensorMonitor",      "FisnishSimulation", "ProblemGuide"};
  static constexpr const char* BUTTONS[] = {
      "SelectInAppArduino/SelectBoardPopup/Button_Board", "SelectSimulation/Options/Button_Simulation",
      "ClickUpload/SelectBoardPopup/Button_Upload",       "SensorMonitor/Button_SensorMonitor",
      "FisnishSimulation/Button_StopSimulation",          "ProblemGuide/Button_Guide"};
  std::array<engine::Ref<DesignSystem::CustomButton>, 6> buttons;
  void Initialize() override;
};

// Its index is kept between openings, as the page keeps it from its creation.
class Controller_SimulationAndGuideTutorial : public StepTutorialController<SubPage_SimulationAndGuideTutorial> {
 public:
  Controller_SimulationAndGuideTutorial() : StepTutorialController(false) {}
};

}  // namespace Curriculum
