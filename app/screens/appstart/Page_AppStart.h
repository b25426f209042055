// The view of the app-start page, the first screen: the tap-to-start button (hidden until start-up
// is complete), the version label and the download progress. This is the screen's shell; the checks
// it runs before the user can enter belong to its controller.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Frame.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class Page_AppStart : public Frame {
 public:
  // The widgets' objects, bound by child path.
  engine::Ref<engine::GameObject> btn_touchToStart;
  engine::Ref<engine::GameObject> txt_version;
  engine::Ref<engine::GameObject> txt_progress;
  engine::Ref<engine::GameObject> slider_progress;
  std::function<void()> OnClickTapToStart;

  void Initialize() override;
  // The version label shows "v" followed by the version.
  void SetVersionText(const std::string& version);
};

KIVO_COMPONENT(Page_AppStart);

}  // namespace KIVO
