/*
 * Carries out the page messages that the editor pages share and encodes their query values.
 * Arguments are read through ArgOf, which turns a missing one into empty text, so SignIn refuses a
 * message without its flag. Nothing is stored here; the functions act on the shared web view, UI
 * and user managers.
 */
#include "course/editor/EditorMessages.h"

#include "app/common/Enum.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/user/UserManager.h"
#include "app/webview/WebViewManager.h"
#include "platform/core/device/Application.h"
#include "platform/net/UrlEncoding.h"

namespace LearningCourse::EditorMessages {

std::string ArgOf(const engine::web::Message& message, const char* name) {
  auto it = message.Args.find(name);
  return it == message.Args.end() ? std::string() : it->second;
}

void OpenLink(const engine::web::Message& message) { engine::Application::OpenURL(ArgOf(message, "link")); }

bool SignIn(const engine::web::Message& message) {
  // The page's claim is not enough: a signed-in user stays where they are even when the message
  // says "true".
  if (ArgOf(message, "isAnonymous") != "true" || !KIVO::UserManager::Instance()->CurrentUser().IsAnonymous())
    return false;
  KIVO::WebViewManager::Instance()->HideWebView();
  KIVO::UIManager::Instance()
      ->OpenPageAsync(KIVO::FRAME_KEY::PAGE_APP_TITLE, {KIVO::Enum::ANONYMOUS_CLOSE_TYPE::REFRESH})
      .Forget();
  return true;
}

void CloseWithRefresh() {
  KIVO::UIManager* manager = KIVO::UIManager::Instance();
  manager->DestroyFrame(KIVO::FRAME_KEY::PAGE_SERIAL_MONITOR);
  manager->CloseFrame(true);
}

// For example, "a&b" becomes "a%26b" and stays one value.
std::string Query(std::string_view value) { return engine::net::EscapeQueryComponent(value); }

}  // namespace LearningCourse::EditorMessages
