// The simulation page: a learner's block program (the xml of the unit project) run on the block board
// inside a circuit of "CurriculumCircuit/", every part shown assembled. The program starts 0.1 s after
// the page opens and again after each refresh, unless a run of this page is still going; Stop ends it
// and closes the page, the Sensor button slides in the sensor window. No screen key opens the page.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "blocks/board/panels/ModuleChapterSensorMonitorContainer.h"
#include "blocks/board/pictures/CircuitItem.h"
#include "blocks/nodes/OperatingEnvironment.h"
#include "blocks/reader/BlockReader.h"
#include "curriculum/hosts/BlockCodingTemplate.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Template.h"

namespace Curriculum {

class Page_Simulation : public KIVO::Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> button_stopSimulation;  // "Button_StopSimulation"
  engine::Ref<DesignSystem::CustomButton> button_sensorMonitor;   // "Button_SensorMonitor"
  engine::Ref<KIVO::ModuleChapterSensorMonitorContainer> sensorMonitorContainer;  // "SensorMonitorContainer"
  engine::Ref<engine::Transform> circuitArea;                     // "CircuitArea/Circuit"
  // Which child of the circuit template's root is placed; set by the template.
  int CIRCUIT_OBJECT_INDEX = 0;

  std::function<void()> OnClickStopSimulation;
  std::function<void()> OnClickSensorMonitor;

  void Initialize() override;
  // Places child CIRCUIT_OBJECT_INDEX of the template under the circuit area and lets the sensor window
  // keep the sliders of its parts; null (logged) when the template has no such child.
  engine::GameObject* CreateCircuit(const engine::Template& circuitTemplate);

  void Fields(engine::FieldVisitor& v) override {
    Frame::Fields(v);
    v.Field("CIRCUIT_OBJECT_INDEX", CIRCUIT_OBJECT_INDEX);
  }
};

class Model_Simulation : public KIVO::Model {
 public:
  static constexpr const char* TUTORIAL_KEY = "complete_simulation_tutorial";
  static constexpr const char* CIRCUIT_FOLDER = "CurriculumCircuit/";

  std::string circuitPath;
  std::optional<CurriculumUnitProject> UnitProject;
  bool ShouldShowTutorial = false;

  void Initialize() override {}
  void LoadCompleteTutorialData();
  void SaveTutorialCompleteData();
};

class Controller_Simulation : public KIVO::Controller {
 public:
  engine::Ref<Page_Simulation> page_Simulation;
  engine::Ref<Model_Simulation> model_Simulation;
  engine::Ref<KIVO::OperatingEnvironment> operatingEnvironment;
  std::unique_ptr<KIVO::BlockReader> blockReader;
  std::vector<engine::Ref<KIVO::CircuitItem>> circuitItems;
  std::optional<engine::Task<>> circuitLoadTask;

  KIVO::Frame* GetFrame() const override { return page_Simulation.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_Simulation.Get(); }
  void SetModel(KIVO::Model* m) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnRefresh() override;
  void OnDestroy() override;

  void OnClickStopSimulation();
  void OnClickSensorMonitor();
  // Starts the program; run by the timed call "PlaySimulating" only. Skipped while a run of this
  // page is still going.
  void PlaySimulating();
  engine::Task<> CreateBlocks();
  engine::Task<> LoadCircuitItems();
  // A run started and not yet ended.
  bool IsRunning() const { return running_; }

 private:
  void SchedulePlay();
  // Ends the page's run from outside: the flag lowered and, when a run was going, the status Stop.
  void EndRun();
  bool running_ = false;
};

}  // namespace Curriculum
