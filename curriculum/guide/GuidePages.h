// The troubleshooting guide, opened by the unit player's Guide button on the popup stack with [unit key,
// curriculum key]: the start screen PAGE_GUIDE_MAIN (10), the checks PAGE_GUIDE_PROBLEM (11) with Yes
// to the next check and No to its solution PAGE_GUIDE_SOLUTION (12, [CurriculumSolution]), and after the
// last Yes the question form PAGE_GUIDE_QUESTION (13), which writes one "curriculumQuestion" document.
// Closing the checks or the question page, or a sent question, returns to the unit page refreshed.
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
#include "curriculum/guide/GuideData.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Slider.h"

namespace Curriculum {

inline constexpr const char* GUIDE_DATA_ADDRESS = "JsonFiles/CurriculumGuideData";
inline constexpr const char* GUIDE_IMAGES_ADDRESS = "Images/Curriculum/CurriculumGuideImages";
inline constexpr const char* QUESTION_COLLECTION = "curriculumQuestion";

// The unit and curriculum keys of a guide screen's arguments; a missing element leaves its key absent.
struct GuideKeys {
  std::optional<std::string> unitKey, curriculumKey;
  engine::Args ToArgs() const;
};

// ---- start screen ----

class Page_GuideMain : public KIVO::Frame {
 public:
  std::function<void()> OnClickClose, OnClickStart;
  engine::Ref<DesignSystem::CustomButton> button_close;  // "Btn_ic_none"
  engine::Ref<DesignSystem::CustomButton> button_start;  // "Button_Start"
  engine::Ref<engine::Text> txt_Description;             // "Text_Description"
  void Initialize() override;
};

class Controller_GuideMain : public KIVO::Controller {
 public:
  std::optional<std::string> unitKey, curriculumKey;

  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickClose();
  void OnClickStart();

 private:
  engine::Ref<Page_GuideMain> page_;
};

// ---- checks ----

class Page_GuideProblem : public KIVO::Frame {
 public:
  std::function<void()> OnClickClose, OnClickYes, OnClickNo;
  engine::Ref<DesignSystem::CustomButton> button_close, button_yes, button_no;
  engine::Ref<engine::Image> image_picture;
  engine::Ref<engine::Text> txt_problem;
  engine::Ref<engine::Slider> slider_progress;
  engine::Ref<engine::Text> txt_problemIndex;
  void Initialize() override;
};

class Model_GuideProblem : public KIVO::Model, public engine::Serializable {
 public:
  std::vector<CurriculumGuideData> CurriculumGuideDatas;
  int ProblemIndex = 0;
  int INITIALIZE_PORBLEM_INDEX = 0;  // from the page template
  std::shared_ptr<engine::SpriteAtlas> guideImages;
  std::optional<engine::Task<>> loadDataTask;

  void Fields(engine::FieldVisitor& v) override { v.Field("INITIALIZE_PORBLEM_INDEX", INITIALIZE_PORBLEM_INDEX); }
  void Initialize() override;
  // Loads and parses the guide data, then runs the callback; missing or unreadable data is logged and
  // leaves no checks.
  void LoadCurriculumGuideDatas(std::function<void()> callback);
  engine::Task<> LoadCurriculumGuideImages();
  std::shared_ptr<engine::Sprite> GetGuideImages(const std::string& name) const;
  bool IsImageLoadCompleted() const { return !loadDataTask || loadDataTask->IsCompleted(); }
};

class Controller_GuideProblem : public KIVO::Controller {
 public:
  std::optional<std::string> unitKey, curriculumKey;

  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override {}

  void OnClickClose();
  void OnClickYes() { SetNextProblem(); }
  void OnClickNo() { MoveToSolution(); }
  void SetNextProblem();
  void MoveToSolution();
  void SetFirstProblem();
  engine::Task<> SetProblemContents(int index);

 private:
  engine::Ref<Page_GuideProblem> page_;
  engine::Ref<Model_GuideProblem> model_;
};

// ---- solution ----

class Page_GuideSolution : public KIVO::Frame {
 public:
  std::function<void()> OnClickBack;
  engine::Ref<DesignSystem::CustomButton> button_back;  // "Button_Back"
  engine::Ref<engine::Image> image_picture;             // "Image_PictureFrame/Image_Picture"
  engine::Ref<engine::Text> txt_description;            // "Text_Description"
  void Initialize() override;
};

class Model_GuideSolution : public KIVO::Model {
 public:
  std::optional<Curriculum::CurriculumSolution> CurriculumSolution;  // the solution shown
  std::shared_ptr<engine::SpriteAtlas> guideImages;
  std::optional<engine::Task<>> loadDataTask;

  void Initialize() override;
  engine::Task<> LoadGuideImages();
  std::shared_ptr<engine::Sprite> GetGuideImages(const std::string& name) const;
  bool IsImageLoadCompleted() const { return !loadDataTask || loadDataTask->IsCompleted(); }
};

class Controller_GuideSolution : public KIVO::Controller {
 public:
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickBack();
  engine::Task<> SetGuideSolutionContents();

 private:
  engine::Ref<Page_GuideSolution> page_;
  engine::Ref<Model_GuideSolution> model_;
};

// ---- question ----

class Page_GuideQuestion : public KIVO::Frame {
 public:
  std::function<void()> OnClickBack, OnClickSubmit;
  engine::Ref<DesignSystem::CustomButton> button_back, button_submit;
  engine::Ref<engine::Text> txt_title, txt_description;
  engine::Ref<engine::InputField> inputField_question;  // "InputField_Question"
  engine::Ref<engine::GameObject> loadingCircle;        // "LoadingOverlay"
  void Initialize() override;
  void SetLoading(bool shown);
  bool IsLoading() const;
};

class Model_GuideQuestion : public KIVO::Model {
 public:
  void Initialize() override {}
  CurriculumQuestion CreateQuestion(std::string question, std::string curriculumKey, std::string unitKey) const;
  // Writes the record as a new document under a generated id that it carries in `id`; polls the write
  // once per frame, then runs onSuccess or onFailure.
  void UploadCurriculumQuestion(CurriculumQuestion question, std::function<void()> onSuccess,
                                std::function<void()> onFailure);
};

class Controller_GuideQuestion : public KIVO::Controller {
 public:
  std::optional<std::string> unitKey, curriculumKey;

  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickBack();
  void OnClickSubmit();
  void OnCompleteSubmitQuestion();

 private:
  engine::Ref<Page_GuideQuestion> page_;
  engine::Ref<Model_GuideQuestion> model_;
};

}  // namespace Curriculum
