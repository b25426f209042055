// The unit player, PAGE_CURRICULUM_UNIT_MAIN (19), opened with [unit key, curriculum key, on-unit-complete
// action]: one sub-page per page record of the unit, created at once behind the loading overlay and
// shown one at a time, a section menu with one entry per "indicator" page, the page left stored per
// curriculum, the page flags and progress in "unitCompleteStatus" and "unitProgressStatus", and the
// learning-note check with its leave alerts. Not kept for reuse: each opening builds anew.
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
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "curriculum/player/data/TemplateFactory.h"
#include "curriculum/player/unit/CurriculumMenuButton.h"
#include "curriculum/player/unit/NoteLink.h"
#include "platform/assets/AssetTypes.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Toggle.h"

namespace Curriculum {

class Page_CurriculumUnitMain : public KIVO::Frame {
 public:
  static constexpr float ANIM_START_POS = -648;
  static constexpr float ANIM_LENGTH = 0.3f;

  std::function<void()> OnClickBackground, OnClickPrevSubPage, OnClickNextSubPage, OnClickSubmit, OnClickGuide,
      OnClickFinish;
  std::function<void(bool)> OnClickNavigation;

  engine::Ref<DesignSystem::CustomButton> button_background;  // "SubPageArea/Image_Background"
  engine::Ref<engine::GameObject> backgroundObject;
  engine::Ref<DesignSystem::CustomButton> button_preview, button_next, button_submit, button_guide, button_close;
  engine::Ref<engine::Toggle> toggle_navigation;            // "NavigationArea/Toggle_Navigation/Image_Circle"
  engine::Ref<engine::GameObject> defaultIcon;              // its "Image_Icon"
  engine::Ref<engine::Text> text_title, text_currentPageNumber, text_totalPageNumber;
  engine::Ref<engine::RectTransform> window_navigation;     // "SubPageArea/Window_Navigation"
  engine::Ref<engine::Transform> templateContainer;         // child i = page i
  engine::Ref<engine::Transform> buttonContainer;           // the menu entries

  void Initialize() override;
  void OnDestroy() override;

  void SetToggleState(bool open);
  void PlayNavigationWindowAnim(bool open);
  void SetCurrentSubPageName(const std::string& name);
  void SetCurrentPageIndex(int number);
  void SetLastPageIndex(int number);
  engine::GameObject* CreateTemplate(const engine::Template& original);
  CurriculumMenuButton* CreateMenu(const engine::Template& original);
  void SetTemplateState(int index, bool active);
  void SetPreviousButton(bool shown);
  void SetNextButton(bool shown);
  void SetFinishButton(bool shown);
  void SetGuideButton(bool shown);
};

class Model_CurriculumUnitMain : public KIVO::Model {
 public:
  static constexpr const char* MENU_BUTTON_ADDRESS = "Prefabs/Curriculum/Button_CurriculumMenu";
  static constexpr const char* MENU_ICONS_ADDRESS = "Images/Curriculum/MenuButtonImages";
  static constexpr const char* PROGRESS_COLLECTION = "unitProgressStatus";
  static constexpr const char* COMPLETE_COLLECTION = "unitCompleteStatus";
  static constexpr const char* NOTE_COLLECTION = "learningNote";

  std::unique_ptr<ITemplateDataFactory> templateDataFactory;
  std::vector<std::shared_ptr<CurriculumTemplateData>> TemplateDatas;
  std::vector<bool> TemplateProgressDatas;
  std::string UnitKey, CurriculumKey;
  std::shared_ptr<engine::Template> MenuButton;
  std::shared_ptr<engine::SpriteAtlas> menuIconImages;
  std::optional<engine::Task<>> loadDataTask;
  bool HasSubmitted = false;
  bool isCompleted = false;
  int32_t maxIndex = 0;
  std::optional<StudentSubmission> studentSubmission;
  std::optional<engine::cloud::CollectionReference> progressStatusReference, unitCompleteStatusReference;

  void Initialize() override;

  bool IsDataLoadCompleted() const;
  // The keys are stored: the progress read may be taken up.
  void SetKeys(std::string unitKey, std::string curriculumKey);

  engine::Task<> LoadTemplateData();
  engine::Task<> LoadMenuResources();
  void LoadProgressStatus(std::function<void()> callback);
  // Stores the page index, then merges the progress value; the on-unit-complete action runs first when
  // the unit is completed.
  void SaveProgressStatus(int currentPage, const std::function<void()>& onUnitComplete);
  void SavePageIndex(int index);
  int LoadPageIndex() const;
  void SetMaxIndex(int index) { maxIndex = std::max(maxIndex, index); }
  void SetUnitCompleted() { isCompleted = true; }
  std::string GetTemplateDataKey(int index) const;
  std::shared_ptr<engine::Sprite> GetMenuIconImage(const std::string& name) const;
  // The learning-note check as a routine; it always ends by running onResult.
  void CheckKivornoteSubmitted(std::function<void()> onResult, std::function<bool()> onCheck);
  std::optional<engine::cloud::Query> GetQueryForUserSubmission() const;
  // Merges the page flags; the callback runs when the write ends, succeeded or not.
  void SaveUnitCompletedStatus(std::function<void()> callback);
  void LoadUnitCompletedStatus(std::function<void(bool)> callback);

  bool progressReadFailed() const { return progressReadFailed_; }
  bool flagReadFailed() const { return flagReadFailed_; }

 private:
  static engine::Task<> ReadProgress(engine::Ref<Model_CurriculumUnitMain> self, std::function<void()> callback);
  static engine::Task<> ReadFlags(engine::Ref<Model_CurriculumUnitMain> self, std::function<void(bool)> callback);
  static engine::Task<> CheckHasKivornoteSubmitted(engine::Ref<Model_CurriculumUnitMain> self,
                                                   std::function<void()> onResult, std::function<bool()> onCheck);
  static engine::Task<> WriteFlags(std::string uid, engine::cloud::ValueMap fields, std::function<void()> callback);
  void FillFlags(std::vector<bool> stored);

  bool keysStored_ = false;
  bool progressReadFailed_ = false;
  bool flagReadFailed_ = false;
};

class Controller_CurriculumUnitMain : public KIVO::Controller {
 public:
  std::function<void()> SetUnitComplete;
  std::vector<engine::Ref<KIVO::Frame>> unitTemplates;
  std::vector<engine::Ref<CurriculumMenuButton>> menuButtons;
  std::vector<int32_t> indicatorTemplateIndex;  // per entry: its indicator page index + 1
  std::unique_ptr<ITemplateFactory> templateFactory;
  int32_t currentIndex = 0;
  bool isFinishClicked = false;

  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override;

  void OnClickNext();
  void OnClickPrevious();
  void OnClickMenu(int pageIndex);
  void OnClickNavigation(bool open);
  void OnClickBackground();
  void OnClickGuide();
  void OnClickFinish(const std::function<void()>& alertAction);
  void CurriculumAlertPopupOnSubmit();
  void CurriculumAlertPopupOnFinish();
  void OnCloseUnit();
  // The completion callback of page pageIndex: it flags that page while it is the one shown.
  void OnCompleteTemplate(int pageIndex, bool done);

  void SetMenuButtonCompleteState();
  // The entry of the section holding the page shown; none before the first indicator.
  std::optional<int> CurrentMenuEntry() const;
  static std::string GetTemplateName(const std::string& templateKey);

 private:
  static engine::Task<> Load(engine::Ref<Controller_CurriculumUnitMain> self);
  static engine::Task<> CreateTemplatePage(engine::Ref<Controller_CurriculumUnitMain> self, int index);
  static engine::Task<> CreateMenuButton(engine::Ref<Controller_CurriculumUnitMain> self, int index);
  void SetCompleteStatus(bool ok);
  void SetProgressStatus();
  void CloseCurrentTemplate();
  void ShowTargetTemplate(int target);
  void SetNavigationBarButtons();
  void MarkCurrentMenuEntry();
  void RunCurrentRefresh();
  void RunCurrentClose();
  bool IsBlockCodingPage() const;
  void OpenAlert(const std::string& message, std::function<void()> ok, std::function<void()> cancel,
                 const std::string& okLabel, const std::string& cancelLabel);
  void Stay();
  KIVO::Frame* Current() const;
  int PageCount() const;

  engine::Ref<Page_CurriculumUnitMain> page_;
  engine::Ref<Model_CurriculumUnitMain> model_;
  bool resumed_ = false;  // a page is shown
  bool closing_ = false;  // the close has started; a second one would close the page beneath
};

}  // namespace Curriculum
