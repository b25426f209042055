/*
 * Links the start page's widgets by name and gives the controller small setters for them.
 * Initialize has to run before the setters have an effect, as it fills the references they use.
 * The page moves one way, from showing progress to showing the tap button, and the tap itself is
 * passed to a callback that the page's owner assigns.
 */
#include "app/screens/appstart/Page_AppStart.h"

#include "app/popups/PopupCommon.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/util/GameObjectExtension.h"
#include "platform/tween/Tween.h"

namespace KIVO {

void Page_AppStart::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "btn_touchToStart", btn_touchToStart);
  GameObjectExtension::LinkComponent(transform(), "txt_version", txt_version);
  GameObjectExtension::LinkComponent(transform(), "txt_progress", txt_progress);
  GameObjectExtension::LinkComponent(transform(), "slider_progress", slider_progress);
  // The callback is bound as a pointer to the member, so OnClickTapToStart can be assigned after
  // Initialize has run.
  Popups::BindClick(btn_touchToStart.Get(), this, &Page_AppStart::OnClickTapToStart);
}

void Page_AppStart::SetVersionText(const std::string& version) { Popups::SetText(txt_version, "v" + version); }

void Page_AppStart::SetVersionTextColor() {
  if (txt_version) txt_version->color = KIVOColor::gray_100();
}

void Page_AppStart::SetProgressBar(bool active) { Popups::SetActive(slider_progress, active); }
void Page_AppStart::SetProgressTextActivate(bool active) { Popups::SetActive(txt_progress, active); }

void Page_AppStart::SetProgressSlider(float value) {
  // An unlinked slider is skipped, so progress can be reported without checking the template
  // first.
  if (slider_progress) slider_progress->SetValue(value);
}
void Page_AppStart::SetProgressText(const std::string& text) { Popups::SetText(txt_progress, text); }

void Page_AppStart::SetButtonTapToStartActive(bool) {
  Popups::SetActive(btn_touchToStart, true);
  SetVersionTextColor();
  SetProgressBar(false);
  SetProgressTextActivate(false);
}

void Page_AppStart::PlayOnLoadAnimation(std::function<void()> onComplete) {
  engine::Sequence::Create().OnComplete(std::move(onComplete));
}

}  // namespace KIVO
