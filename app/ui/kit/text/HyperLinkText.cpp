/*
 * Turns a click into a link lookup: Start collects the text and the camera, and the click handler
 * uses them to find the link under the pointer and act on its id.
 */
#include "app/ui/kit/text/HyperLinkText.h"

#include <string>

#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "platform/core/device/Application.h"
#include "platform/ui/events/Input.h"
#include "platform/core/values/Args.h"

namespace KIVO {

void HyperLinkText::Start() {
  canvas = engine::Ref<engine::Canvas>(GetComponentInParent<engine::Canvas>());
  const engine::Canvas* on = canvas.Get();
  // The camera stays empty for an overlay canvas and also when no parent canvas exists.
  camera = on && on->renderMode != engine::RenderMode::SCREEN_SPACE_OVERLAY ? on->worldCamera : engine::Ref<engine::Camera>();
  shownText = engine::Ref<engine::Text>(GetComponent<engine::Text>());
}

void HyperLinkText::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  const engine::Text* shown = shownText.Get();
  if (!shown) return;
  const engine::Vector3 pointer = engine::Input::mousePosition();
  const int link = shown->FindIntersectingLink({pointer.x, pointer.y}, camera.Get());
  // A negative index means the click hit the text outside its links.
  if (link < 0) return;
  const std::string id = shown->GetLinkID(link);
  if (id.find("//www") != std::string::npos) {
    engine::Application::OpenURL(id);
    return;
  }
  UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_TERMS_OF_USE, engine::Args{engine::Box(id)}).Forget();
}

}  // namespace KIVO
