// The learning hub PAGE_LEARNING_MAIN: the curriculum and unit sub-pages (the curriculum's own screens,
// bound here with UIManager.InitializeFrame) behind a tab bar. The page opens a sub-page the first time
// its tab is chosen and each time the page opens on it, and refreshes it on later choices; the tab
// state lives in the model. A sub-page area without a view is logged and still shown and hidden.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include "app/common/Enum.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

using LEARNING_SUBPAGE_TYPE = Enum::LEARNING_SUBPAGE_TYPE;

class Page_LearningMain : public Frame {
 public:
  static constexpr float FOREGROUND_FADE_SECONDS = 1.0f;

  engine::Ref<DesignSystem::CustomButton> button_back;
  engine::Ref<engine::GameObject> darkBackgroundObject;
  engine::Ref<engine::CanvasGroup> image_foreground;
  std::map<LEARNING_SUBPAGE_TYPE, engine::Ref<engine::Toggle>> subpageToggles;
  std::map<LEARNING_SUBPAGE_TYPE, engine::Ref<Frame>> subPages;
  std::optional<engine::Sequence> learningSequence;
  std::function<void()> OnClickBack;
  std::function<void(bool, LEARNING_SUBPAGE_TYPE)> OnClickSubPageToggles;

  void Initialize() override;
  void OnDestroy() override;

  void SetSubPageToggle(LEARNING_SUBPAGE_TYPE type, bool state);
  void SetSubPage(LEARNING_SUBPAGE_TYPE type, bool state);
  Frame* GetSubPage(LEARNING_SUBPAGE_TYPE type) const;
  void playForegroundImageAnimation();
  void SetActiveDarkBackgroundImage(bool active);

 private:
  // The areas themselves, shown and hidden also while they carry no view.
  std::map<LEARNING_SUBPAGE_TYPE, engine::Ref<engine::GameObject>> subPageAreas_;
};

class Model_LearningMain : public Model {
 public:
  LEARNING_SUBPAGE_TYPE CurrentSubPage = LEARNING_SUBPAGE_TYPE::CURRICULUM;
  std::map<LEARNING_SUBPAGE_TYPE, bool> subPageFirstOpenings;

  void Initialize() override;
  void SetFirstOpenState(LEARNING_SUBPAGE_TYPE type, bool state) { subPageFirstOpenings[type] = state; }
  bool IsFirstOpen(LEARNING_SUBPAGE_TYPE type) const;
  bool IsEqualToOpenedSubPage(LEARNING_SUBPAGE_TYPE type) const { return type == CurrentSubPage; }
};

class Controller_LearningMain : public Controller {
 public:
  Page_LearningMain* page_LearningMain() const { return dynamic_cast<Page_LearningMain*>(GetFrame()); }
  Model_LearningMain* model_LearningMain() const { return dynamic_cast<Model_LearningMain*>(GetModel()); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override;

  void OpenSubPage(Frame* subPage, const engine::Args& objects);
  void RefreshSubPage(Frame* subPage);
  void CloseCurrentSubPage();
  void ResetSubPageOpeningState(LEARNING_SUBPAGE_TYPE type);
  void OnClickBack();
  void OnClickMenuEvent(bool value, LEARNING_SUBPAGE_TYPE type);
};

// The lobby's side menu, sliding in from the left: my page, customer service, notices and settings.
class Popup_IntegratedMenu : public Frame {
 public:
  static constexpr float OPEN_SECONDS = 0.3f;
  static constexpr float CLOSE_SECONDS = 0.25f;
  static constexpr float CLOSED_X = -1050;

  engine::Ref<DesignSystem::CustomButton> button_background;
  engine::Ref<DesignSystem::CustomButton> button_myPage;
  engine::Ref<DesignSystem::CustomButton> button_customerService;
  engine::Ref<DesignSystem::CustomButton> button_notice;
  engine::Ref<DesignSystem::CustomButton> button_setting;
  engine::Ref<engine::RectTransform> rct_window;
  std::function<void()> OnClickClose;
  std::function<void()> OnClickMyPage;
  std::function<void()> OnClickCustomerService;
  std::function<void()> OnClickNotice;
  std::function<void()> OnClickSetting;

  void Initialize() override;
  std::optional<engine::Sequence> PlayOpenAnimation() override;
  std::optional<engine::Sequence> PlayCloseAnimation() override;
};

class Controller_IntegratedMenu : public Controller {
 public:
  Popup_IntegratedMenu* popup_IntegratedMenu() const { return dynamic_cast<Popup_IntegratedMenu*>(GetFrame()); }

  void Initialize() override;
  void OnOpen(const engine::Args&) override {}
  void OnClose() override {}
};

}  // namespace KIVO
