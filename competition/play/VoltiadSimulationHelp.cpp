/*
 * Shows the help pictures over the play screen and returns to it. The opener passes two flags,
 * read in OnOpen: whether the tutorial overlay is shown, and whether the coding tab was active.
 * Clicks pass from the page's callbacks to the controller, which closes the frame and, on Back,
 * may show the shared editor again.
 */
#include "competition/play/VoltiadSimulationHelp.h"

#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
#include "platform/device/i18n/Localization.h"

namespace Voltiad {
namespace {

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
  for (const auto& object : objects)
    if (object) object->SetActive(shown);
}

}  // namespace

void Page_VoltiadSimulationHelp::Initialize() {
  KIVO::BindClick(btn_back.Get(), this, &Page_VoltiadSimulationHelp::OnClickBack);
  KIVO::BindClick(btn_tutorialDone.Get(), this, &Page_VoltiadSimulationHelp::OnClickTutorialDone);
}

void Page_VoltiadSimulationHelp::SetTitle(const std::string& text) {
  if (txt_title) txt_title->text = text;
}

void Page_VoltiadSimulationHelp::SetTutorialWindow(bool shown) { SetAll(gmo_tutorialWindow, shown); }

// The two lists are switched in opposite directions, so pictures of one language never stay up
// with the other's.
void Page_VoltiadSimulationHelp::SetImageByLanguage(bool korean) {
  SetAll(gmo_images_kor, korean);
  SetAll(gmo_images_eng, !korean);
}

void Page_VoltiadSimulationHelp::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_back", btn_back);
  v.Field("btn_tutorialDone", btn_tutorialDone);
  v.Field("txt_title", txt_title);
  v.Field("gmo_tutorialWindow", gmo_tutorialWindow);
  v.Field("gmo_images_kor", gmo_images_kor);
  v.Field("gmo_images_eng", gmo_images_eng);
}

void Controller_VoltiadSimulationHelp::Initialize() {
  auto* page = dynamic_cast<Page_VoltiadSimulationHelp*>(GetFrame());
  if (!page) return;
  engine::Ref<Controller_VoltiadSimulationHelp> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickTutorialDone = [self] {
    if (self) self->OnClickTutorialDone();
  };
}

void Controller_VoltiadSimulationHelp::OnOpen(const engine::Args& objects) {
  // Stored before the page check, so OnClickBack has the right value even without a page.
  isCoding = ArgOf<bool>(objects, 1).value_or(false);
  auto* page = dynamic_cast<Page_VoltiadSimulationHelp*>(GetFrame());
  if (!page) return;
  page->SetTitle(KIVO::UtilMethod::GetLocalizedText("text_voltiad_help_title"));
  page->SetTutorialWindow(ArgOf<bool>(objects, 0).value_or(false));
  // Every language other than Korean gets the English pictures.
  page->SetImageByLanguage(engine::Localization::currentLanguage() == "Korean");
}

void Controller_VoltiadSimulationHelp::OnClickBack() {
  // Copied first, because closing the frame may end this controller's life.
  const bool showEditor = isCoding;
  KIVO::UIManager::Instance()->CloseFrame(false);
  if (showEditor) KIVO::WebViewManager::Instance()->ShowWebView();
}

// Does not show the editor, unlike Back: the play screen does that once its last tutorial window
// is confirmed.
void Controller_VoltiadSimulationHelp::OnClickTutorialDone() {
  if (auto* page = dynamic_cast<Page_VoltiadSimulationHelp*>(GetFrame())) page->SetTutorialWindow(false);
  KIVO::UIManager::Instance()->CloseFrame(false);
}

}  // namespace Voltiad
