// The app-start view's widget calls (see Page_AppStart.h for why they live apart).
#include <functional>
#include <string>

#include "platform/core/objects/GameObject.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"

namespace KIVO::app_start_widgets {

void OnClick(engine::GameObject* button, std::function<void()> fn) {
  if (engine::Button* b = button ? button->GetComponent<engine::Button>() : nullptr) b->onClick.AddListener(std::move(fn));
}

void SetText(engine::GameObject* label, const std::string& text) {
  if (engine::Text* t = label ? label->GetComponent<engine::Text>() : nullptr) t->text = text;
}

}  // namespace KIVO::app_start_widgets
