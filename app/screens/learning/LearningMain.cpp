/*
 * Runs two screens, each as a view that links its scene objects and a controller that fills the
 * view's callbacks: a page with tabs and a sliding menu. A tab change goes from the toggle's
 * listener through OnClickSubPageToggles to the controller's OnClickMenuEvent, which consults the
 * model and then calls OnOpen, OnRefresh or OnClose on the sub-page's Frame. The controller takes
 * the current tab from the model's CurrentSubPage, not from the toggles. The page's Initialize has
 * to run before the controller's, which asks it for the sub-pages linked there.
 */
#include "app/screens/learning/LearningMain.h"

#include "app/framework/UIManager.h"
#include "app/popups/PopupCommon.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/log/Log.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {
namespace {

struct SubPagePaths {
  LEARNING_SUBPAGE_TYPE type;
  const char* toggle;
  const char* area;
};
// The page links its toggles and areas from these rows, and the controller initializes the
// sub-pages in this order. Paths are relative to the page's transform.
constexpr SubPagePaths SUB_PAGES[] = {
    {LEARNING_SUBPAGE_TYPE::CURRICULUM, "MenuArea/Layout_MenuTab/Toggle_Curriculum", "PanelArea/Area_Curriculum"},
    {LEARNING_SUBPAGE_TYPE::UNIT, "MenuArea/Layout_MenuTab/Toggle_Unit", "PanelArea/Area_Unit"},
};

UIManager& Screens() { return *UIManager::Instance(); }

}  // namespace

// ---- the learning hub ----

void Page_LearningMain::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "MenuArea/Button_Back", button_back);
  GameObjectExtension::LinkGameObject(transform(), "Image_DarkBackground", darkBackgroundObject);
  GameObjectExtension::LinkComponent(transform(), "Image_Foreground", image_foreground);
  Popups::BindClick(button_back.Get(), this, &Page_LearningMain::OnClickBack);
  engine::Ref<Page_LearningMain> self(this);
  for (const SubPagePaths& paths : SUB_PAGES) {
    GameObjectExtension::LinkComponent(transform(), paths.toggle, subpageToggles[paths.type]);
    GameObjectExtension::LinkGameObject(transform(), paths.area, subPageAreas_[paths.type]);
    GameObjectExtension::LinkComponent(transform(), paths.area, subPages[paths.type]);
    if (engine::Toggle* toggle = subpageToggles[paths.type].Get()) {
      const LEARNING_SUBPAGE_TYPE type = paths.type;
      // OnClickSubPageToggles is looked up at each change, not captured here, because the
      // controller sets it only later; a change before that does nothing.
      toggle->onValueChanged.AddListener([self, type](bool value) {
        if (self && self->OnClickSubPageToggles) self->OnClickSubPageToggles(value, type);
      });
    }
  }
}

void Page_LearningMain::OnDestroy() {
  // A fade still running would go on working on a foreground that is being destroyed.
  if (learningSequence) learningSequence->Kill();
}

void Page_LearningMain::SetSubPageToggle(LEARNING_SUBPAGE_TYPE type, bool state) {
  if (engine::Toggle* toggle = subpageToggles[type].Get()) toggle->SetIsOn(state);
}

void Page_LearningMain::SetSubPage(LEARNING_SUBPAGE_TYPE type, bool state) {
  if (engine::GameObject* area = subPageAreas_[type].Get()) area->SetActive(state);
}

Frame* Page_LearningMain::GetSubPage(LEARNING_SUBPAGE_TYPE type) const {
  auto it = subPages.find(type);
  return it == subPages.end() ? nullptr : it->second.Get();
}

void Page_LearningMain::playForegroundImageAnimation() {
  if (learningSequence) learningSequence->Kill();
  learningSequence = engine::Sequence::Create();
  if (engine::CanvasGroup* group = image_foreground.Get())
    learningSequence->Append(engine::tween::Fade(group, 0, FOREGROUND_FADE_SECONDS));
}

void Page_LearningMain::SetActiveDarkBackgroundImage(bool active) {
  if (darkBackgroundObject) darkBackgroundObject->SetActive(active);
}

void Model_LearningMain::Initialize() {
  subPageFirstOpenings[LEARNING_SUBPAGE_TYPE::CURRICULUM] = true;
  subPageFirstOpenings[LEARNING_SUBPAGE_TYPE::UNIT] = true;
}

// A type without an entry counts as not yet opened, so its first choice leads to OnOpen and not to
// OnRefresh.
bool Model_LearningMain::IsFirstOpen(LEARNING_SUBPAGE_TYPE type) const {
  auto it = subPageFirstOpenings.find(type);
  return it == subPageFirstOpenings.end() || it->second;
}

void Controller_LearningMain::Initialize() {
  Page_LearningMain* view = page_LearningMain();
  if (!view) return;
  engine::Ref<Controller_LearningMain> self(this);
  view->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  view->OnClickSubPageToggles = [self](bool value, LEARNING_SUBPAGE_TYPE type) {
    if (self) self->OnClickMenuEvent(value, type);
  };
  for (const SubPagePaths& paths : SUB_PAGES) {
    if (Frame* subPage = view->GetSubPage(paths.type))
      Screens().InitializeFrame(subPage);
    else
      engine::Log::Warning(std::string("Controller_LearningMain: \"") + paths.area + "\" has no sub-page view yet");
  }
}

void Controller_LearningMain::OnOpen(const engine::Args&) {
  Page_LearningMain* view = page_LearningMain();
  Model_LearningMain* model = model_LearningMain();
  if (!view || !model) return;
  const LEARNING_SUBPAGE_TYPE current = model->CurrentSubPage;
  view->playForegroundImageAnimation();
  // Turning the toggle on can raise OnClickMenuEvent for this same tab; it returns at
  // IsEqualToOpenedSubPage, so the OpenSubPage call below stays the only opening.
  view->SetSubPageToggle(current, true);
  view->SetSubPage(current, true);
  // Cleared here too, since this opening bypasses OnClickMenuEvent: after starting on CURRICULUM
  // and visiting UNIT, a return to CURRICULUM then gives OnRefresh.
  model->SetFirstOpenState(current, false);
  OpenSubPage(view->GetSubPage(current), {});
}

void Controller_LearningMain::OnRefresh() {
  Page_LearningMain* view = page_LearningMain();
  Model_LearningMain* model = model_LearningMain();
  if (view && model) RefreshSubPage(view->GetSubPage(model->CurrentSubPage));
}

void Controller_LearningMain::OpenSubPage(Frame* subPage, const engine::Args& objects) {
  if (subPage && subPage->OnOpen) subPage->OnOpen(objects);
}

void Controller_LearningMain::RefreshSubPage(Frame* subPage) {
  if (subPage && subPage->OnRefresh) subPage->OnRefresh();
}

// Ends the sub-page that CurrentSubPage names without hiding its area; the hiding comes from the
// toggle that goes off. It must run before CurrentSubPage is changed, or the new sub-page would be
// closed.
void Controller_LearningMain::CloseCurrentSubPage() {
  Page_LearningMain* view = page_LearningMain();
  Model_LearningMain* model = model_LearningMain();
  if (!view || !model) return;
  Frame* subPage = view->GetSubPage(model->CurrentSubPage);
  if (subPage && subPage->OnClose) subPage->OnClose();
}

// Makes the next switch to this tab open it afresh; the sub-page itself is not called here.
void Controller_LearningMain::ResetSubPageOpeningState(LEARNING_SUBPAGE_TYPE type) {
  if (Model_LearningMain* model = model_LearningMain()) model->SetFirstOpenState(type, true);
}

void Controller_LearningMain::OnClickBack() { Screens().CloseFrame(true); }

// A switch from CURRICULUM to UNIT brings two events: (false, CURRICULUM) hides the old area and
// (true, UNIT) does the rest. Each shows or hides only its own area, so they may come in either
// order.
void Controller_LearningMain::OnClickMenuEvent(bool value, LEARNING_SUBPAGE_TYPE type) {
  Page_LearningMain* view = page_LearningMain();
  Model_LearningMain* model = model_LearningMain();
  if (!view || !model) return;
  if (!value) {
    view->SetSubPage(type, false);
    return;
  }
  if (model->IsEqualToOpenedSubPage(type)) return;
  CloseCurrentSubPage();
  model->CurrentSubPage = type;
  view->SetSubPage(type, true);
  if (!model->IsFirstOpen(type)) {
    RefreshSubPage(view->GetSubPage(type));
    return;
  }
  OpenSubPage(view->GetSubPage(type), {});
  model->SetFirstOpenState(type, false);
}

// ---- the side menu ----

void Popup_IntegratedMenu::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Button_Background", button_background);
  GameObjectExtension::LinkComponent(transform(), "Window/MenusContainer/menu_home_MyPage", button_myPage);
  GameObjectExtension::LinkComponent(transform(), "Window/MenusContainer/menu_home_CustomerService", button_customerService);
  GameObjectExtension::LinkComponent(transform(), "Window/MenusContainer/menu_home_Notice", button_notice);
  GameObjectExtension::LinkComponent(transform(), "Window/MenusContainer/menu_home_Setting", button_setting);
  GameObjectExtension::LinkComponent(transform(), "Window", rct_window);
  Popups::BindClick(button_background.Get(), this, &Popup_IntegratedMenu::OnClickClose);
  Popups::BindClick(button_myPage.Get(), this, &Popup_IntegratedMenu::OnClickMyPage);
  Popups::BindClick(button_customerService.Get(), this, &Popup_IntegratedMenu::OnClickCustomerService);
  Popups::BindClick(button_notice.Get(), this, &Popup_IntegratedMenu::OnClickNotice);
  Popups::BindClick(button_setting.Get(), this, &Popup_IntegratedMenu::OnClickSetting);
}

// The start position is set by a callback when the sequence begins, with the width read then: a
// window 1000 wide is put at x -1000 and slides to 0 in 0.3 seconds. Without a window the result
// is an empty sequence, not nullopt.
std::optional<engine::Sequence> Popup_IntegratedMenu::PlayOpenAnimation() {
  Popups::SetActive(button_background, true);
  engine::Sequence sequence = engine::Sequence::Create();
  engine::RectTransform* window = rct_window.Get();
  if (!window) return sequence;
  engine::Ref<engine::RectTransform> panel(window);
  sequence.AppendCallback([panel] {
    if (panel) panel->anchoredPosition.x = -panel->rect().width;
  });
  sequence.Append(engine::tween::AnchorPosX(window, 0, OPEN_SECONDS));
  return sequence;
}

std::optional<engine::Sequence> Popup_IntegratedMenu::PlayCloseAnimation() {
  // An inactive background takes no clicks, so OnClickClose cannot fire again from it during the
  // slide out; PlayOpenAnimation turns it back on.
  Popups::SetActive(button_background, false);
  engine::Sequence sequence = engine::Sequence::Create();
  engine::RectTransform* window = rct_window.Get();
  if (!window) return sequence;
  engine::Ref<engine::RectTransform> panel(window);
  // Starts from 0 wherever the window stood, so a menu closed halfway through its opening jumps to
  // the open position before it slides to -1050.
  sequence.AppendCallback([panel] {
    if (panel) panel->anchoredPosition.x = 0;
  });
  sequence.Append(engine::tween::AnchorPosX(window, CLOSED_X, CLOSE_SECONDS));
  return sequence;
}

// The callbacks reach the screens through the UIManager singleton and capture nothing, so they
// need no check on the controller. The page buttons call no CloseFrame, because opening a page
// also closes the menu.
void Controller_IntegratedMenu::Initialize() {
  Popup_IntegratedMenu* view = popup_IntegratedMenu();
  if (!view) return;
  view->OnClickClose = [] { Screens().CloseFrame(false); };
  view->OnClickMyPage = [] { Screens().OpenPageAsync(FRAME_KEY::PAGE_MY_PAGE, {}).Forget(); };
  view->OnClickCustomerService = [] { Screens().OpenPageAsync(FRAME_KEY::PAGE_CUSTOMER_SERVICE, {}).Forget(); };
  view->OnClickNotice = [] {
    // Closed first, so that the notice ends up alone on the popup stack.
    Screens().CloseFrame(false);
    Screens().OpenPopupAsync(FRAME_KEY::POPUP_NOTICE, {}).Forget();
  };
  view->OnClickSetting = [] { Screens().OpenPageAsync(FRAME_KEY::PAGE_SETTING, {}).Forget(); };
}

}  // namespace KIVO
