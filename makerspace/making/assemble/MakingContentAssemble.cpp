/*
 * Runs a making project step by step: the model picks and loads the step templates, and the
 * controller instantiates them hidden under itself and moves through them in order. A step reports
 * its end through OnEnd, which leads from OnEndStep through ShowNextStep and CloseStep back to
 * ShowStep, or to Complete after the last one. currentStepIndex is the shared cursor of that loop,
 * so it may change only between closing one step and showing the next. The page can go away during
 * a wait, so the coroutines hold a Ref and test it afterwards.
 */
#include "makerspace/making/assemble/MakingContentAssemble.h"

#include <algorithm>
#include <stdexcept>

#include "app/audio/AudioManager.h"
#include "app/common/Enum.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "makerspace/steps/base/AssembleStep.h"
#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Waits.h"
#include "platform/core/values/Box.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

using ExploringContent::Common::ExploringContents;

namespace {

AssembleStep* AsAssemble(MakingContentStep* step) { return dynamic_cast<AssembleStep*>(step); }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void Page_MakingContentAssemble::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("button_back", button_back);
}

void Page_MakingContentAssemble::Initialize() {
  BindClick(button_back.Get(), this, &Page_MakingContentAssemble::OnClickBack);
}

// Static and given a Ref because the model can disappear while a template loads; a member
// coroutine's this would then dangle. A missing project fails at once, and that exception travels
// through InitializeSteps to the loading overlay.
engine::Task<> Model_MakingContentAssemble::SelectSteps(engine::Ref<Model_MakingContentAssemble> self) {
  if (!self || !self->ExploringContent) throw std::runtime_error("the making page was opened without a project");
  const ExploringContents& project = *self->ExploringContent;
  // Only the key's presence counts, not its value: SetTutorialDone stores 0 under it.
  const bool isTutorialDone = engine::Prefs::HasKey(project.contentName + TUTORIAL_DONE_SUFFIX);
  // A project without a tutorial list would otherwise open on nothing.
  const std::vector<engine::AssetReference>& chosen =
      isTutorialDone || project.tutorialSteps.empty() ? project.steps : project.tutorialSteps;
  // Copied because the loop suspends at each load, and a reference into the project could dangle
  // if the model released it meanwhile.
  const std::vector<engine::AssetReference> references = chosen;
  for (const engine::AssetReference& reference : references) {
    engine::Task<std::shared_ptr<engine::Template>> load =
        ResourceManager::Instance()->LoadAssetAsync<engine::Template>(reference);
    std::shared_ptr<engine::Template> step = co_await load;
    if (!self) co_return;
    if (!step) throw std::runtime_error("the step template \"" + reference.assetGUID + "\" did not load");
    self->steps.push_back(std::move(step));
  }
  self->IsStepLoaded = true;
}

void Model_MakingContentAssemble::SetTutorialDone() const {
  if (ExploringContent) engine::Prefs::SetInt(ExploringContent->contentName + TUTORIAL_DONE_SUFFIX, 0);
}

void Controller_MakingContentAssemble::Fields(engine::FieldVisitor& v) {
  v.Field("VFX", VFX);
  v.Field("makingProgressBar", makingProgressBar);
  v.Field("loading", loading);
}

void Controller_MakingContentAssemble::Initialize() {
  Page_MakingContentAssemble* page = page_MakingContentAssemble.Get();
  if (!page) return;
  engine::Ref<Controller_MakingContentAssemble> self(this);
  // The page keeps this function, so it captures a Ref instead of this and does nothing once the
  // controller is gone.
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
}

// Empty when there is no model or project. Callers test for that before writing preferences, since
// the key would otherwise be the bare suffix.
std::string Controller_MakingContentAssemble::ContentName() const {
  const Model_MakingContentAssemble* model = model_MakingContentAssemble.Get();
  return model && model->ExploringContent ? model->ExploringContent->contentName : std::string();
}

void Controller_MakingContentAssemble::OnOpen(const engine::Args& objects) {
  // The project and start position must be in place before the loading is started below, which
  // reads both. Missing arguments become a null project, which SelectSteps rejects, and position
  // 0.
  if (Model_MakingContentAssemble* model = model_MakingContentAssemble.Get())
    model->ExploringContent = ArgOf<std::shared_ptr<ExploringContents>>(objects, 0).value_or(nullptr);
  currentStepIndex = objects.Get<int>(1).value_or(0);
  if (Page_MakingContentAssemble* page = page_MakingContentAssemble.Get()) fadeModule.emplace(page->Canvas());
  // The overlay closes the page on a failure; the learner is then sent back to the lobby's scene.
  UIManager::Instance()->OpenLoading(InitializeSteps(), nullptr, [] {
    ResourceManager::Instance()->LoadSceneAsync(LOBBY_SCENE, nullptr).Forget();
  });
  // Offset along world z, whichever way the camera faces: a camera at (0, 1, 10) puts the effect
  // at (0, 1, -10).
  if (engine::Camera* camera = engine::Camera::main(); camera && VFX)
    VFX->transform()->SetPosition(camera->transform()->position() + engine::Vector3(0, 0, -20));
}

engine::Task<> Controller_MakingContentAssemble::InitializeSteps() {
  engine::Ref<Controller_MakingContentAssemble> self(this);
  engine::Task<> select = Model_MakingContentAssemble::SelectSteps(model_MakingContentAssemble);
  co_await select;
  if (!self || self->isClosed_) co_return;
  engine::Task<> instantiate = self->InstantiateStep();
  co_await instantiate;
}

engine::Task<> Controller_MakingContentAssemble::InstantiateStep() {
  engine::Ref<Controller_MakingContentAssemble> self(this);
  engine::Ref<Model_MakingContentAssemble> model = model_MakingContentAssemble;
  // Already true when InitializeSteps calls this after SelectSteps. A destroyed model also ends
  // the wait, which would otherwise never finish.
  engine::Task<> loaded = engine::WaitUntil([model] { return !model || model->IsStepLoaded; });
  co_await loaded;
  Controller_MakingContentAssemble* controller = self.Get();
  if (!controller || controller->isClosed_ || !model) co_return;
  engine::Transform* pageObject = controller->transform();
  for (const std::shared_ptr<engine::Template>& stepTemplate : model->steps) {
    engine::GameObject* object = engine::Instantiate(*stepTemplate, pageObject);
    auto* step = object ? object->GetComponent<MakingContentStep>() : nullptr;
    if (!step) {
      if (object) engine::Object::Destroy(object);
      throw std::runtime_error("a step template has no making step on its root");
    }
    // Kept in template order, so a position means the same in stepInstances as in the model's
    // steps; IsLastStep relies on the two lengths matching.
    controller->stepInstances.emplace_back(step);
    // OnEndStep does not learn which step ended; it takes the one at currentStepIndex.
    step->OnEnd = [self] {
      if (self) self->OnEndStep();
    };
    object->SetActive(false);
  }
  if (controller->stepInstances.empty()) throw std::runtime_error("the project has no making steps");
  // A stored position outside the chosen list (the list may have changed since) starts over.
  const int count = static_cast<int>(controller->stepInstances.size());
  if (controller->currentStepIndex < 0 || controller->currentStepIndex >= count) controller->currentStepIndex = 0;
  if (MakingProgressBar* bar = controller->makingProgressBar.Get()) bar->gameObject()->SetActive(true);
  SetShown(controller->loading, false);
  controller->InitializeProgressBar();
}

// Null for a position out of range and for a step that has been destroyed, so callers may ask for
// the position before the first without checking.
MakingContentStep* Controller_MakingContentAssemble::StepAt(int position) const {
  if (position < 0 || position >= static_cast<int>(stepInstances.size())) return nullptr;
  return stepInstances[position].Get();
}

void Controller_MakingContentAssemble::InitializeProgressBar() {
  MakingContentStep* first = StepAt(0);
  MakingProgressBar* bar = makingProgressBar.Get();
  if (bar && first) {
    int count = 0;
    // Takes the highest index plus one as the number of main steps, leaving out mini steps with
    // index 100: indexes 0, 1, 1, 2 and 100 give 3.
    for (const engine::Ref<MakingContentStep>& step : stepInstances)
      if (step && step->StepIndex() < MINI_STEP_INDEX) count = std::max(count, step->StepIndex() + 1);
    bar->SetMaxNumbers(count);
    bar->SetStepName(first->StepTitle());
    bar->SetRightForStep(first->StepIndex());
    bar->Initialize();
  }
  ShowStep();
}

// The step's object is activated first, and the previous model and the card callback are handed
// over before Initialize, so that the step can use them there. The step's own UpdateProgressBar
// comes last and can override what the controller set.
void Controller_MakingContentAssemble::ShowStep() {
  MakingContentStep* step = StepAt(currentStepIndex);
  if (!step) return;
  step->gameObject()->SetActive(true);
  // Also after a step that faded out: a step shown under the opaque overlay would be worked in the dark.
  const engine::Image* overlay = fadeModule ? fadeModule->fadeImage() : nullptr;
  const bool isCovered = overlay && overlay->color.a > 0;
  if (fadeModule && (step->shouldFadeIn || isCovered)) fadeModule->FadeInReuse(FADE_SECONDS, engine::Ease::OUT_SINE);
  if (AssembleStep* assemble = AsAssemble(step)) {
    if (assemble->isContinueTransformation) assemble->SetPreviousTransformInfo(previousModelTransform.Get());
    // Used once, then cleared. If the next step is no AssembleStep, the request waits for the
    // first one that is.
    if (shouldPlayCompleteAnim) {
      assemble->SetCardInitialisedCallback(previousModelTransform.Get(), completeAnimCardIndex);
      shouldPlayCompleteAnim = false;
    }
  }
  step->Initialize();
  UpdateProgressBar(currentStepIndex);
  step->UpdateProgressBar();
}

void Controller_MakingContentAssemble::UpdateProgressBar(int position) {
  MakingContentStep* step = StepAt(position);
  MakingProgressBar* bar = makingProgressBar.Get();
  if (!step || !bar) return;
  bar->SetStepName(step->StepTitle());
  bar->SetStepIndex(step->StepIndex());
  bar->SetRightForStep(step->StepIndex());
  const MakingContentStep* before = StepAt(position - 1);
  // Advances the bar only when the index rises: for indexes 0, 0, 1 this happens at position 2,
  // not at 1. A mini step does not advance it, nor does a main step right after one, since 100 is
  // not below its index.
  if (position != 0 && step->StepIndex() != MINI_STEP_INDEX && before && before->StepIndex() < step->StepIndex())
    bar->SetToNext();
}

bool Controller_MakingContentAssemble::IsLastStep() const {
  const Model_MakingContentAssemble* model = model_MakingContentAssemble.Get();
  return model && static_cast<int>(model->steps.size()) == currentStepIndex + 1;
}

void Controller_MakingContentAssemble::OnEndStep() {
  MakingContentStep* step = StepAt(currentStepIndex);
  if (!step || isClosed_) return;
  if (IsLastStep()) {
    Complete(step);
    return;
  }
  if (AssembleStep* assemble = AsAssemble(step)) {
    previousModelTransform = assemble->targetModelingParent;
    if (engine::Transform* model = assemble->targetModelingParent.Get(); model && assemble->shouldCompleteAnimPlay) {
      model->SetParent(transform(), true);  // stays in place and visible when its step is hidden
      shouldPlayCompleteAnim = true;
      completeAnimCardIndex = assemble->cardAnimIndex;
    }
  }
  ShowNextStep().Forget();
}

engine::Task<> Controller_MakingContentAssemble::ShowNextStep() {
  engine::Ref<Controller_MakingContentAssemble> self(this);
  engine::Task<> closing = CloseStep();
  co_await closing;
  if (!self || self->isClosed_) co_return;
  // CloseStep looks the step up by this index, so it moves on only after the old step is hidden.
  ++self->currentStepIndex;
  self->ShowStep();
}

// Plays the optional confetti, then the optional fade-out, and hides the step last so that it
// stays active during both.
engine::Task<> Controller_MakingContentAssemble::CloseStep() {
  engine::Ref<Controller_MakingContentAssemble> self(this);
  engine::Ref<MakingContentStep> step = StepAt(currentStepIndex);
  if (!step) co_return;
  if (step->shouldPlayVFX) {
    SetShown(VFX, true);
    AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::MAKING_CONTENTS_CONFETTI);
    engine::Task<> effect = engine::Delay(VFX_DURATION);
    co_await effect;
    if (!self) co_return;
    SetShown(self->VFX, false);
  }
  if (step && step->shouldFadeOut && self->fadeModule) {
    // Shared with the fade's callback, which can outlive this coroutine; a local captured by
    // reference could dangle.
    auto faded = std::make_shared<bool>(false);
    self->fadeModule->OnComplete([faded] { *faded = true; }).FadeOutReuse(FADE_SECONDS, engine::Ease::OUT_SINE);
    engine::Task<> fading = engine::WaitUntil([faded] { return *faded; });
    co_await fading;
    if (!self) co_return;
    // Drops the callback so that a later fade-in on the same module does not call it.
    self->fadeModule->OnComplete(nullptr);
  }
  if (step) step->gameObject()->SetActive(false);
}

void Controller_MakingContentAssemble::Complete(MakingContentStep* step) {
  if (MakingProgressBar* bar = makingProgressBar.Get()) bar->gameObject()->SetActive(false);
  AssembleStep* assemble = AsAssemble(step);
  engine::Transform* model = assemble ? assemble->targetModelingParent.Get() : nullptr;
  // A last step of another kind still completes the project, without a model to present.
  if (model) {
    // Moved out of the step first, because CloseStep deactivates the step and would hide the model
    // with it. CloseStep is not awaited, so storing, presenting and the popup go ahead while its
    // effects run.
    model->SetParent(transform(), true);
    SetShown(VFX, true);
    AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::MAKING_CONTENTS_CONFETTI);
    CloseStep().Forget();
  }
  StoreCompletion();
  if (model) PresentModel(model);
  OpenFinishPopup();
}

// For a project named robot this writes robot_tutorialDone and robotCompleted. The first makes
// SelectSteps choose the regular list from the next opening on, so Restart after the tutorial
// leads to the regular steps.
void Controller_MakingContentAssemble::StoreCompletion() const {
  if (const Model_MakingContentAssemble* model = model_MakingContentAssemble.Get()) model->SetTutorialDone();
  if (const std::string name = ContentName(); !name.empty()) engine::Prefs::SetString(name + COMPLETED_SUFFIX, "true");
}

void Controller_MakingContentAssemble::PresentModel(engine::Transform* model) {
  if (engine::Camera* camera = engine::Camera::main()) {
    // On a 1920 by 1080 screen the target is x 960 and y 0.8 * 540 = 432, at depth 13.
    const int halfWidth = engine::Screen::width() / 2;
    const int halfHeight = engine::Screen::height() / 2;
    const engine::Vector3 rest = camera->ScreenToWorldPoint(
        static_cast<float>(halfWidth), (1 + OFFSET_Y_PERCENTAGE) * static_cast<float>(halfHeight), DEPTH);
    engine::tween::Move(model, rest, DURATION);
  }
  engine::tween::Rotate(model, COMPLETE_ANGLE, DURATION);
  if (auto* examining = model->gameObject()->GetComponent<ExaminingTarget>()) examining->SetEnabled(false);
}

void Controller_MakingContentAssemble::OpenFinishPopup() {
  engine::Ref<Controller_MakingContentAssemble> self(this);
  engine::Box::Action restart = [self] {
    if (self) self->Restart();
  };
  engine::Box::Action exit = [self] {
    if (self) self->Exit();
  };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_FINISH,
                       engine::Args{UtilMethod::GetLocalizedText("text_finished_making"),
                                    UtilMethod::GetLocalizedText("message_tutorial_next"),
                                    UtilMethod::GetLocalizedText("text_exit"), restart, exit,
                                    Enum::POPUP_NILOTEK_SMALL_IMAGE_TYPE::NILO})
      .Forget();
}

void Controller_MakingContentAssemble::Restart() {
  const Model_MakingContentAssemble* model = model_MakingContentAssemble.Get();
  // Held as a shared pointer so that the scene callback needs no controller: it closes this page
  // before it opens the new one.
  std::shared_ptr<ExploringContents> project = model ? model->ExploringContent : nullptr;
  if (!project) return;
  // Behind a fresh overlay, so that the new page's loading always has one of its own.
  ResourceManager::Instance()
      ->LoadSceneAsync(MAKING_SCENE,
                       [project] {
                         engine::Prefs::SetInt(project->contentName + ExploringContents::PROGRESS_SUFFIX, 0);
                         UIManager* ui = UIManager::Instance();
                         ui->CloseAllPopups();
                         ui->CloseFrame(false);
                         ui->OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_MAKING_CONTENT_ASSEMBLE,
                                                      engine::Args{project, 0})
                             .Forget();
                       })
      .Forget();
}

void Controller_MakingContentAssemble::Exit() {
  ResourceManager::Instance()->LoadSceneAsync(LOBBY_SCENE, nullptr).Forget();
  UIManager* ui = UIManager::Instance();
  ui->CloseAllPopups();
  ui->CloseFrame(false);
}

// The flag keeps further clicks from opening a second popup. Answering no clears it; yes leaves it
// set, because the page is closing.
void Controller_MakingContentAssemble::OnClickBack() {
  if (isBackButtonClicked) return;
  isBackButtonClicked = true;
  engine::Ref<Controller_MakingContentAssemble> self(this);
  engine::Box::Action yes = [self] {
    if (!self) return;
    // Saves the position in the list, not the step's own StepIndex, since mini steps share one
    // index; OnOpen expects a list position as its second argument.
    if (const std::string name = self->ContentName(); !name.empty())
      engine::Prefs::SetInt(name + ExploringContents::PROGRESS_SUFFIX, self->currentStepIndex);
    UIManager* ui = UIManager::Instance();
    ui->CloseAllPopups();
    ResourceManager::Instance()->LoadSceneAsync(LOBBY_SCENE, nullptr).Forget();
    ui->CloseFrame(true);
  };
  engine::Box::Action no = [self] {
    if (self) self->isBackButtonClicked = false;
    UIManager::Instance()->CloseAllPopups();
  };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_DEFAULT,
                       engine::Args{UtilMethod::GetLocalizedText("text_save_step_title"), std::string(),
                                    UtilMethod::GetLocalizedText("button_yes"), UtilMethod::GetLocalizedText("button_no"),
                                    yes, no})
      .Forget();
}

}  // namespace KIVO
