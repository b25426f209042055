#include "app/screens/appstart/Page_AppStart.h"

#include "platform/core/log/Log.h"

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
  app_start_widgets::OnClick(btn_touchToStart.Get(), [self] {
    if (self && self->OnClickTapToStart) self->OnClickTapToStart();
  });
}

void Page_AppStart::SetVersionText(const std::string& version) {
  app_start_widgets::SetText(txt_version.Get(), "v" + version);
}

}  // namespace KIVO
