#include "curriculum/guide/GuidePages.h"

#include <exception>
#include <utility>

#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Waits.h"
#include "platform/ui/canvas/Layout.h"

namespace Curriculum {

using KIVO::BindClick;
using KIVO::GameObjectExtension;
using KIVO::UtilMethod;

namespace {

KIVO::UIManager& Manager() { return *KIVO::UIManager::Instance(); }

// The picture shows the sprite with its own proportions; a missing sprite leaves it empty.
void ShowPicture(engine::Image* image, std::shared_ptr<engine::Sprite> sprite) {
  if (!image) return;
  if (auto* fitter = image->gameObject()->GetComponent<engine::AspectRatioFitter>();
      fitter && sprite && sprite->rect.width > 0 && sprite->rect.height > 0)
    fitter->aspectRatio = sprite->rect.width / sprite->rect.height;
  image->sprite = std::move(sprite);
}

engine::Task<std::shared_ptr<engine::SpriteAtlas>> LoadGuideAtlas() {
  return KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::SpriteAtlas>(GUIDE_IMAGES_ADDRESS, true);
}

}  // namespace

engine::Args GuideKeys::ToArgs() const {
  return engine::Args{unitKey ? engine::Box(*unitKey) : engine::Box(nullptr),
                      curriculumKey ? engine::Box(*curriculumKey) : engine::Box(nullptr)};
}

// ---- start screen ----

void Page_GuideMain::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Btn_ic_none", button_close);
  GameObjectExtension::LinkComponent(transform(), "Button_Start", button_start);
  GameObjectExtension::LinkComponent(transform(), "Text_Description", txt_Description);
  BindClick(button_close.Get(), this, &Page_GuideMain::OnClickClose);
  BindClick(button_start.Get(), this, &Page_GuideMain::OnClickStart);
}

void Controller_GuideMain::SetFrame(KIVO::Frame* frame) {
  page_ = engine::Ref<Page_GuideMain>(dynamic_cast<Page_GuideMain*>(frame));
}

void Controller_GuideMain::Initialize() {
  if (!page_) return;
  engine::Ref<Controller_GuideMain> self(this);
  page_->OnClickClose = [self] {
    if (self) self->OnClickClose();
  };
  page_->OnClickStart = [self] {
    if (self) self->OnClickStart();
  };
}

void Controller_GuideMain::OnOpen(const engine::Args& objects) {
  unitKey = ArgOf<std::string>(objects, 0);
  curriculumKey = ArgOf<std::string>(objects, 1);
}

void Controller_GuideMain::OnClickClose() { Manager().CloseFrame(true); }

void Controller_GuideMain::OnClickStart() {
  const GuideKeys keys{unitKey, curriculumKey};
  Manager().CloseFrame(false);
  Manager().OpenPageAsync(KIVO::FRAME_KEY::PAGE_GUIDE_PROBLEM, keys.ToArgs()).Forget();
}

// ---- checks ----

void Page_GuideProblem::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Area_Problem/Btn_ic_none", button_close);
  GameObjectExtension::LinkComponent(root, "Area_Problem/Button_Yes", button_yes);
  GameObjectExtension::LinkComponent(root, "Area_Problem/Button_No", button_no);
  GameObjectExtension::LinkComponent(root, "Area_Problem/Image_Picture", image_picture);
  GameObjectExtension::LinkComponent(root, "Area_Problem/Text_Problem", txt_problem);
  GameObjectExtension::LinkComponent(root, "Area_Problem/Slider_Progress", slider_progress);
  GameObjectExtension::LinkComponent(root, "Area_Problem/Slider_Progress/Text_ProblemIndex", txt_problemIndex);
  BindClick(button_close.Get(), this, &Page_GuideProblem::OnClickClose);
  BindClick(button_yes.Get(), this, &Page_GuideProblem::OnClickYes);
  BindClick(button_no.Get(), this, &Page_GuideProblem::OnClickNo);
}

void Model_GuideProblem::Initialize() {
  ProblemIndex = INITIALIZE_PORBLEM_INDEX;
  loadDataTask = LoadCurriculumGuideImages();
}

engine::Task<> Model_GuideProblem::LoadCurriculumGuideImages() {
  engine::Ref<Model_GuideProblem> self(this);
  engine::Task<std::shared_ptr<engine::SpriteAtlas>> load = LoadGuideAtlas();
  std::shared_ptr<engine::SpriteAtlas> atlas = co_await load;
  if (self) self->guideImages = std::move(atlas);
}

std::shared_ptr<engine::Sprite> Model_GuideProblem::GetGuideImages(const std::string& name) const {
  return guideImages ? guideImages->GetSprite(name) : nullptr;
}

void Model_GuideProblem::LoadCurriculumGuideDatas(std::function<void()> callback) {
  [](engine::Ref<Model_GuideProblem> self, std::function<void()> callback) -> engine::Task<> {
    try {
      engine::Task<std::shared_ptr<engine::TextAsset>> load =
          KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::TextAsset>(GUIDE_DATA_ADDRESS, true);
      std::shared_ptr<engine::TextAsset> asset = co_await load;
      if (!self) co_return;
      if (!asset) throw std::runtime_error("not a text asset");
      self->CurriculumGuideDatas = ParseGuideData(asset->text);
    } catch (const std::exception& error) {
      engine::Log::Exception(error, "The guide data cannot be read; the guide shows no check");
    }
    if (self && callback) callback();
  }(engine::Ref<Model_GuideProblem>(this), std::move(callback))
      .Forget();
}

void Controller_GuideProblem::SetFrame(KIVO::Frame* frame) {
  page_ = engine::Ref<Page_GuideProblem>(dynamic_cast<Page_GuideProblem*>(frame));
}

void Controller_GuideProblem::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_GuideProblem>(dynamic_cast<Model_GuideProblem*>(model));
}

void Controller_GuideProblem::Initialize() {
  if (!page_ || !model_) return;
  engine::Ref<Controller_GuideProblem> self(this);
  page_->OnClickClose = [self] {
    if (self) self->OnClickClose();
  };
  page_->OnClickYes = [self] {
    if (self) self->OnClickYes();
  };
  page_->OnClickNo = [self] {
    if (self) self->OnClickNo();
  };
  model_->LoadCurriculumGuideDatas([self] {
    if (self) self->SetFirstProblem();
  });
}

void Controller_GuideProblem::OnOpen(const engine::Args& objects) {
  unitKey = ArgOf<std::string>(objects, 0);
  curriculumKey = ArgOf<std::string>(objects, 1);
}

void Controller_GuideProblem::OnClickClose() { Manager().CloseFrame(true); }

void Controller_GuideProblem::SetFirstProblem() {
  if (!model_) return;
  const int n = static_cast<int>(model_->CurriculumGuideDatas.size());
  if (n == 0) return;
  if (model_->ProblemIndex < 0 || model_->ProblemIndex >= n) {
    engine::Log::Warning("The first guide check " + std::to_string(model_->ProblemIndex) +
                         " is not one of the checks; the guide starts at the first");
    model_->ProblemIndex = 0;
  }
  SetProblemContents(model_->ProblemIndex).Forget();
}

void Controller_GuideProblem::SetNextProblem() {
  if (!model_) return;
  const int n = static_cast<int>(model_->CurriculumGuideDatas.size());
  if (n == 0) return;  // no checks: Yes does nothing
  if (model_->ProblemIndex < n - 1) {
    ++model_->ProblemIndex;
    SetProblemContents(model_->ProblemIndex).Forget();
    return;
  }
  const GuideKeys keys{unitKey, curriculumKey};
  Manager().CloseFrame(false);
  Manager().OpenPageAsync(KIVO::FRAME_KEY::PAGE_GUIDE_QUESTION, keys.ToArgs()).Forget();
}

void Controller_GuideProblem::MoveToSolution() {
  if (!model_) return;
  const int i = model_->ProblemIndex;
  if (i < 0 || i >= static_cast<int>(model_->CurriculumGuideDatas.size())) return;
  Manager()
      .OpenPageAsync(KIVO::FRAME_KEY::PAGE_GUIDE_SOLUTION,
                     engine::Args{model_->CurriculumGuideDatas[static_cast<size_t>(i)].solution})
      .Forget();
}

engine::Task<> Controller_GuideProblem::SetProblemContents(int index) {
  engine::Ref<Controller_GuideProblem> self(this);
  engine::Task<> images =
      engine::WaitUntil([self] { return !self || !self->model_ || self->model_->IsImageLoadCompleted(); });
  co_await images;
  if (!self || !self->model_ || !self->page_) co_return;
  Model_GuideProblem* model = self->model_.Get();
  Page_GuideProblem* page = self->page_.Get();
  const int n = static_cast<int>(model->CurriculumGuideDatas.size());
  if (index < 0 || index >= n) co_return;
  const CurriculumProblem& problem = model->CurriculumGuideDatas[static_cast<size_t>(index)].problem;
  if (page->txt_problem) page->txt_problem->text = UtilMethod::GetLocalizedText(problem.description);
  ShowPicture(page->image_picture.Get(), model->GetGuideImages(problem.image_name));
  if (page->txt_problemIndex) page->txt_problemIndex->text = std::to_string(index + 1) + "/" + std::to_string(n);
  if (page->slider_progress)
    page->slider_progress->SetValueWithoutNotify(static_cast<float>(index + 1) / static_cast<float>(n));
}

// ---- solution ----

void Page_GuideSolution::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Button_Back", button_back);
  GameObjectExtension::LinkComponent(transform(), "Image_PictureFrame/Image_Picture", image_picture);
  GameObjectExtension::LinkComponent(transform(), "Text_Description", txt_description);
  BindClick(button_back.Get(), this, &Page_GuideSolution::OnClickBack);
}

void Model_GuideSolution::Initialize() { loadDataTask = LoadGuideImages(); }

engine::Task<> Model_GuideSolution::LoadGuideImages() {
  engine::Ref<Model_GuideSolution> self(this);
  engine::Task<std::shared_ptr<engine::SpriteAtlas>> load = LoadGuideAtlas();
  std::shared_ptr<engine::SpriteAtlas> atlas = co_await load;
  if (self) self->guideImages = std::move(atlas);
}

std::shared_ptr<engine::Sprite> Model_GuideSolution::GetGuideImages(const std::string& name) const {
  return guideImages ? guideImages->GetSprite(name) : nullptr;
}

void Controller_GuideSolution::SetFrame(KIVO::Frame* frame) {
  page_ = engine::Ref<Page_GuideSolution>(dynamic_cast<Page_GuideSolution*>(frame));
}

void Controller_GuideSolution::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_GuideSolution>(dynamic_cast<Model_GuideSolution*>(model));
}

void Controller_GuideSolution::Initialize() {
  if (!page_) return;
  engine::Ref<Controller_GuideSolution> self(this);
  page_->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
}

void Controller_GuideSolution::OnOpen(const engine::Args& objects) {
  if (!model_) return;
  model_->CurriculumSolution = ArgOf<Curriculum::CurriculumSolution>(objects, 0);
  SetGuideSolutionContents().Forget();
}

void Controller_GuideSolution::OnClickBack() { Manager().CloseFrame(true); }

engine::Task<> Controller_GuideSolution::SetGuideSolutionContents() {
  engine::Ref<Controller_GuideSolution> self(this);
  engine::Task<> images =
      engine::WaitUntil([self] { return !self || !self->model_ || self->model_->IsImageLoadCompleted(); });
  co_await images;
  if (!self || !self->model_ || !self->page_ || !self->model_->CurriculumSolution) co_return;
  const Curriculum::CurriculumSolution& solution = *self->model_->CurriculumSolution;
  if (self->page_->txt_description)
    self->page_->txt_description->text = UtilMethod::GetLocalizedText(solution.description);
  ShowPicture(self->page_->image_picture.Get(), self->model_->GetGuideImages(solution.image_name));
}

// ---- question ----

void Page_GuideQuestion::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Button_Back", button_back);
  GameObjectExtension::LinkComponent(transform(), "Button_Submit", button_submit);
  GameObjectExtension::LinkComponent(transform(), "Text_Title", txt_title);
  GameObjectExtension::LinkComponent(transform(), "Text_Description", txt_description);
  GameObjectExtension::LinkComponent(transform(), "InputField_Question", inputField_question);
  GameObjectExtension::LinkGameObject(transform(), "LoadingOverlay", loadingCircle);
  BindClick(button_back.Get(), this, &Page_GuideQuestion::OnClickBack);
  BindClick(button_submit.Get(), this, &Page_GuideQuestion::OnClickSubmit);
}

void Page_GuideQuestion::SetLoading(bool shown) {
  if (loadingCircle) loadingCircle->SetActive(shown);
}

bool Page_GuideQuestion::IsLoading() const { return loadingCircle && loadingCircle->activeSelf(); }

CurriculumQuestion Model_GuideQuestion::CreateQuestion(std::string question, std::string curriculumKey,
                                                       std::string unitKey) const {
  CurriculumQuestion record;
  record.uid = KIVO::UserManager::Instance()->CurrentUser().uid;
  record.curriculumKey = std::move(curriculumKey);
  record.unitKey = std::move(unitKey);
  record.question = std::move(question);
  record.createDate = engine::cloud::Timestamp::Now();
  return record;
}

void Model_GuideQuestion::UploadCurriculumQuestion(CurriculumQuestion question, std::function<void()> onSuccess,
                                                   std::function<void()> onFailure) {
  [](CurriculumQuestion question, std::function<void()> onSuccess,
     std::function<void()> onFailure) -> engine::Task<> {
    engine::cloud::DocumentDatabase* database = engine::cloud::DocumentDatabase::DefaultInstance();
    if (!database) {
      engine::Log::Error("The guide question is not sent: the database is unavailable");
      if (onFailure) onFailure();
      co_return;
    }
    engine::cloud::DocumentReference document = database->Collection(QUESTION_COLLECTION).Document();
    question.id = document.Id();
    engine::Task<> write = document.SetAsync(question);
    engine::Task<> finished = engine::WaitUntil([write] { return write.IsCompleted(); });
    co_await finished;
    if (write.IsFaulted() || write.IsCanceled()) {
      engine::Log::Error("The guide question could not be written");
      if (onFailure) onFailure();
    } else if (onSuccess) {
      onSuccess();
    }
  }(std::move(question), std::move(onSuccess), std::move(onFailure))
      .Forget();
}

void Controller_GuideQuestion::SetFrame(KIVO::Frame* frame) {
  page_ = engine::Ref<Page_GuideQuestion>(dynamic_cast<Page_GuideQuestion*>(frame));
}

void Controller_GuideQuestion::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_GuideQuestion>(dynamic_cast<Model_GuideQuestion*>(model));
}

void Controller_GuideQuestion::Initialize() {
  if (!page_) return;
  engine::Ref<Controller_GuideQuestion> self(this);
  page_->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page_->OnClickSubmit = [self] {
    if (self) self->OnClickSubmit();
  };
}

void Controller_GuideQuestion::OnOpen(const engine::Args& objects) {
  unitKey = ArgOf<std::string>(objects, 0);
  curriculumKey = ArgOf<std::string>(objects, 1);
}

void Controller_GuideQuestion::OnClickBack() { Manager().CloseFrame(true); }

void Controller_GuideQuestion::OnClickSubmit() {
  if (!page_ || !model_ || page_->IsLoading()) return;  // one write at a time
  if (KIVO::UserManager::Instance()->CurrentUser().uid.empty()) {
    engine::Log::Warning("The guide question is not sent: no learner is signed in");
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_popup_submit_guideQuestion_error"),
                          KIVO::TOAST_CODE::ERROR);
    return;
  }
  page_->SetLoading(true);
  const std::string text = page_->inputField_question ? page_->inputField_question->text() : "";
  engine::Ref<Controller_GuideQuestion> self(this);
  model_->UploadCurriculumQuestion(
      model_->CreateQuestion(text, curriculumKey.value_or(""), unitKey.value_or("")),
      [self] {
        if (self) self->OnCompleteSubmitQuestion();
      },
      [self] {
        if (!self || !self->page_) return;
        self->page_->SetLoading(false);
        UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_popup_submit_guideQuestion_error"),
                              KIVO::TOAST_CODE::ERROR);
      });
}

void Controller_GuideQuestion::OnCompleteSubmitQuestion() {
  if (page_) page_->SetLoading(false);
  UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_popup_submit_guideQuestion_success"),
                        KIVO::TOAST_CODE::SUCCESS);
  Manager().CloseFrame(true);
}

}  // namespace Curriculum
