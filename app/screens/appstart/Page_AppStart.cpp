#include "app/screens/appstart/Page_AppStart.h"

#include "platform/core/log/Log.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"

namespace KIVO {
namespace {

// A missing child is logged, never fatal: the view works with what its template has.
engine::GameObject* Child(engine::Transform* root, const char* path) {
  engine::Transform* child = root->Find(path);
  if (!child) engine::Log::Error(std::string("Page_AppStart: no child \"") + path + "\"");
  return child ? child->gameObject() : nullptr;
}

}  // namespace

void Page_AppStart::Initialize() {
  btn_touchToStart = Child(transform(), "btn_touchToStart");
  txt_version = Child(transform(), "txt_version");
  txt_progress = Child(transform(), "txt_progress");
  slider_progress = Child(transform(), "slider_progress");
  engine::Ref<Page_AppStart> self(this);
  if (engine::Button* button = btn_touchToStart ? btn_touchToStart->GetComponent<engine::Button>() : nullptr)
    button->onClick.AddListener([self] {
      if (self && self->OnClickTapToStart) self->OnClickTapToStart();
    });
}

void Page_AppStart::SetVersionText(const std::string& version) {
  if (engine::Text* label = txt_version ? txt_version->GetComponent<engine::Text>() : nullptr) label->text = "v" + version;
}

}  // namespace KIVO
