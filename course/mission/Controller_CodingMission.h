// The coding mission controller: opened with [mission asset (CodingSimulation), mission record
// (MissionData), step record (ChapterDTO), practice record (PracticeData), kit flag (bool)] behind the
// TEK overlay. Its set-up task builds the board (a copy of the asset's board template at the scene
// root, its input panels, the run of mission 0's sketch), wires the tutorial components and shows the
// mission state. OK leads to the sound popup, the first-time overlay or the tutorial script
// (script/MissionTutorialScript.cpp); the coding button hands the board to PAGE_CODING_SIMULATION once;
// a refresh builds a fresh board (the one before destroyed if it was never handed over) and asks the
// server for the mark. The model answers whether the practice's first mission is complete.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Model.h"
#include "board/core/Arduino.h"
#include "board/inputs/modules/InputModule.h"
#include "board/inputs/sources/InputSource.h"
#include "circuits/assembly3d/fingers/MoveCircuitFingers.h"
#include "course/data/LearningCourseAssets.h"
#include "course/data/LearningCourseRecords.h"
#include "course/mission/Page_CodingMission.h"
#include "course/mission/taps/MissionWidgets.h"
#include "course/mission/taps/TouchedInputModule.h"
#include "course/mission/tutorials/ModalTutorials.h"
#include "course/mission/tutorials/Tutorials.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"

namespace LearningCourse {

class Model_CodingMission : public KIVO::Model {
 public:
  void Initialize() override {}
  // The complete flag of mission 0 of the practice in the first PRACTICE link's list that holds it;
  // false when no link holds it or the practice has no mission.
  engine::Task<bool> GetCodingLectureComplete(Common::ChapterDTO chapterDto, int practiceId);
};

class Controller_CodingMission : public KIVO::Controller {
 public:
  using INPUT_DEVICE = KIVO::Enum::INPUT_DEVICE;

  static constexpr const char* VIEWED_EVENT = "viewed_learningCodingMission";
  static constexpr const char* FIRST_MISSION_EVENT = "viewed_FirstCodingMission";
  static constexpr const char* FIRST_TUTORIAL_KEY = "LearningCourseFirstTutorialDone";
  static constexpr const char* BACK_BUTTON_FIRST_TUTORIAL_KEY = "BackButtonFirstTutorialDone";
  static constexpr const char* RECORD_AUDIO = "android.permission.RECORD_AUDIO";
  static constexpr const char* LOBBY_SCENE = "Scenes/Lobby";

  std::vector<engine::Ref<Common::TouchedInputModule>> touchedInputModules;
  std::vector<engine::Ref<Simulation::InputModule>> inputModules;
  std::vector<engine::Ref<Tutorials::Tutorial>> uiTutorials;
  std::vector<engine::Ref<Tutorials::ModalTutorial>> modalTutorials;
  engine::Ref<Tutorials::ModuleHighlightTutorial> moduleTutorial;
  std::vector<engine::Ref<InputSourceContainer>> inputSourceContainers;
  engine::Ref<Circuit::MoveCircuitFingers> moveCircuitFingers;
  Common::MissionData apiData;
  std::shared_ptr<engine::Template> simulationObjectPrefab;
  engine::Ref<engine::GameObject> simulationObject;
  std::vector<Common::Missions> missions;
  std::shared_ptr<Common::CodingSimulation> data;
  engine::Ref<Simulation::Arduino> arduino;
  bool isMissionComplete = false;
  bool shouldPreviousTutorialStep = false;
  bool isKivoKit = false;
  engine::Ref<engine::Transform> initTransform;
  std::optional<Common::ChapterDTO> chapterDto;
  std::optional<Common::PracticeData> practice;
  int currentTutorialStepIndex = 0;

  Page_CodingMission* page_CodingMission() const { return page_.Get(); }
  Model_CodingMission* model_CodingMission() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& args) override;
  void OnRefresh() override;
  void OnClose() override;
  void OnDestroy() override;

  // The set-up task under the overlay; fails with a clear error when a required argument is missing.
  engine::Task<> InitializeSetting();
  // A new board object with its panels and tutorials, and mission 0's sketch started.
  engine::Task<> InitializeModeling();

  void OnClickOk();
  void OnClickCloseSoundInfoPopup();
  void OnClickCloseLearningCourseFirstTutorial();
  void OnClickCoding();
  void OnClickSerialMonitor();
  void OnClickToggleCircuit(bool isOn);
  void OnClickBack();

  // The tutorial script (script/MissionTutorialScript.cpp).
  void CheckPracticeTutorialHasKey();
  void PlayCurrentTutorialStep();
  void PlayNextTutorial();
  void PlayPreviousTutorialStep();
  bool IsPracticeTutorialDone(int practiceId) const;
  static bool IsModuleTutorialDone(INPUT_DEVICE device);
  void SetPracticeTutorialKey() const;
  static void SetModuleTutorialKey(INPUT_DEVICE device);
  static std::string PracticeTutorialKey(int practiceId);
  static std::string ModuleTutorialKey(INPUT_DEVICE device);

  template <class T>
  static void OnModalTutorial(const std::vector<engine::Ref<Tutorials::ModalTutorial>>& list, int index) {
    for (const engine::Ref<Tutorials::ModalTutorial>& entry : list)
      if (T* tutorial = dynamic_cast<T*>(entry.Get())) {
        tutorial->SetCurrentIndex(index);
        tutorial->OnCurrentTutorial();
        tutorial->SetIsDone(false);
      }
  }
  template <class T>
  static void OffModalTutorial(const std::vector<engine::Ref<Tutorials::ModalTutorial>>& list, int index) {
    for (const engine::Ref<Tutorials::ModalTutorial>& entry : list)
      if (T* tutorial = dynamic_cast<T*>(entry.Get())) {
        tutorial->SetCurrentIndex(index);
        tutorial->OffCurrentTutorial();
        tutorial->SetIsDone(true);
      }
  }

  // Whether the current board went to the coding simulation page (until the next board is built).
  bool BoardHandedOver() const { return boardHandedOver_; }

 private:
  // The first live tutorial component of class T on the screen.
  template <class T>
  T* FirstTutorial() const {
    for (const engine::Ref<Tutorials::Tutorial>& tutorial : uiTutorials)
      if (T* found = dynamic_cast<T*>(tutorial.Get())) return found;
    return nullptr;
  }
  bool ShouldSkip(const Common::TutorialInfo& info) const;
  void ShowTutorialStep(const Common::TutorialInfo& info);
  void ShowModalTutorial(const Common::TutorialInfo& info);
  void EndTutorialScript();
  void SetFingerControl(bool on) const;
  engine::Transform* ModuleTarget() const;
  void SendEvent(const char* name) const;
  // The board before a refresh's, never handed over: its template panels and itself destroyed.
  void DestroyUnhandedBoard();
  void StartTutorial() { CheckPracticeTutorialHasKey(); }
  engine::Task<> RefreshMissionState();

  engine::Ref<Page_CodingMission> page_;
  engine::Ref<Model_CodingMission> model_;
  std::string openError_;
  bool boardHandedOver_ = false;
  std::vector<engine::Ref<engine::GameObject>> templatePanels_;
};

}  // namespace LearningCourse
