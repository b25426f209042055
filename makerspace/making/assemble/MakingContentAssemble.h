// The making-content assembly page PAGE_MAKING_CONTENT_ASSEMBLE (27), opened with [project, list
// position] in "Scenes/MakingContentAssembleScene": it loads the project's step templates (the
// tutorial list until the project's tutorial is done), creates them all hidden and shows one at a
// time, moving the progress bar and playing the confetti and fades between steps. Back saves the
// position; after the last step the finished model is presented with the finish popup. A new page
// for every opening: its lists are only appended to.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/effects/FadeModule.h"
#include "app/ui/kit/button/CustomButton.h"
#include "course/data/ExploringContents.h"
#include "makerspace/making/progress/MakingProgressBar.h"
#include "makerspace/steps/base/MakingContentStep.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Template.h"

namespace KIVO {

class Page_MakingContentAssemble : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> button_back;
  std::function<void()> OnClickBack;

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
};

class Model_MakingContentAssemble : public Model {
 public:
  static constexpr const char* TUTORIAL_DONE_SUFFIX = "_tutorialDone";

  std::shared_ptr<ExploringContent::Common::ExploringContents> ExploringContent;
  std::vector<std::shared_ptr<engine::Template>> steps;  // the chosen list's templates, in order
  bool IsStepLoaded = false;

  void Initialize() override {}
  // The regular list once the tutorial is done (or when there is no tutorial list), else the
  // tutorial list; its templates load one after the other. A template that does not load fails it.
  static engine::Task<> SelectSteps(engine::Ref<Model_MakingContentAssemble> self);
  void SetTutorialDone() const;
};

class Controller_MakingContentAssemble : public Controller, public engine::Serializable {
 public:
  static constexpr const char* MAKING_SCENE = "Scenes/MakingContentAssembleScene";
  static constexpr const char* LOBBY_SCENE = "Scenes/Lobby";
  static constexpr const char* COMPLETED_SUFFIX = "Completed";
  static constexpr float FADE_SECONDS = 0.5f;

  engine::Ref<engine::GameObject> VFX;
  engine::Ref<MakingProgressBar> makingProgressBar;
  engine::Ref<engine::GameObject> loading;
  const float DEPTH = 13.0f;
  const float OFFSET_Y_PERCENTAGE = -0.2f;
  const float DURATION = 0.5f;
  const int MINI_STEP_INDEX = 100;
  std::vector<engine::Ref<MakingContentStep>> stepInstances;
  const int VFX_DURATION = 3000;
  const engine::Vector3 COMPLETE_ANGLE{-20, 25, 0};
  engine::Ref<engine::Transform> previousModelTransform;
  std::optional<FadeModule> fadeModule;
  bool isBackButtonClicked = false;
  bool shouldPlayCompleteAnim = false;
  int completeAnimCardIndex = 0;
  int currentStepIndex = 0;

  engine::Ref<Page_MakingContentAssemble> page_MakingContentAssemble;
  engine::Ref<Model_MakingContentAssemble> model_MakingContentAssemble;

  Frame* GetFrame() const override { return page_MakingContentAssemble.Get(); }
  void SetFrame(Frame* frame) override {
    page_MakingContentAssemble =
        engine::Ref<Page_MakingContentAssemble>(dynamic_cast<Page_MakingContentAssemble*>(frame));
  }
  Model* GetModel() const override { return model_MakingContentAssemble.Get(); }
  void SetModel(Model* model) override {
    model_MakingContentAssemble =
        engine::Ref<Model_MakingContentAssemble>(dynamic_cast<Model_MakingContentAssemble*>(model));
  }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  // Stops a step loading that is still under way: no step appears under a closed page.
  void OnClose() override { isClosed_ = true; }

  void OnClickBack();
  engine::Task<> InitializeSteps();
  engine::Task<> InstantiateStep();
  void InitializeProgressBar();
  void ShowStep();
  void UpdateProgressBar(int position);
  void OnEndStep();
  bool IsLastStep() const;
  engine::Task<> ShowNextStep();
  engine::Task<> CloseStep();

  void Fields(engine::FieldVisitor& v) override;

 private:
  MakingContentStep* StepAt(int position) const;
  void Complete(MakingContentStep* step);
  void PresentModel(engine::Transform* model);
  void StoreCompletion() const;
  void OpenFinishPopup();
  void Restart();
  void Exit();
  std::string ContentName() const;

  bool isClosed_ = false;
};

}  // namespace KIVO
