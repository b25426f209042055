#include "app/screens/appstart/Controller_AppStart.h"

#include "platform/core/device/Application.h"

namespace KIVO {

void Controller_AppStart::OnOpen(const engine::Args& objects) {
  titleSceneConfig = ObjectArgOf<Core::Title::TitleSceneConfig>(objects, 0);
  if (Page_AppStart* page = page_AppStart()) page->SetVersionText(engine::Application::version());
}

void Controller_AppStart::OnClose() {
  if (titleSceneConfig) titleSceneConfig->SetTitleObjectInactive(false);
}

void Controller_AppStart::OnRefresh() {
  if (titleSceneConfig) titleSceneConfig->SetTitleObjectInactive(true);
}

}  // namespace KIVO
