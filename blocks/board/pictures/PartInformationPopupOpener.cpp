// The part-information button: its texts and the popup it opens.
#include "blocks/board/pictures/PartInformationPopupOpener.h"

#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"

namespace KIVO {

// Connects the button on the same object to a popup request. Awake finds the picture and
// subscribes to the click; a click then builds the part's texts afresh and passes them with the
// picture to the UI manager.
void PartInformationPopupOpener::Awake() {
  engine::Transform* parent = transform()->parent();
  engine::Transform* grandParent = parent ? parent->parent() : nullptr;
  if (engine::Transform* image = grandParent ? grandParent->Find("Image") : nullptr)
    _Image_Module = image->GetComponent<engine::Image>();
  if (auto* button = GetComponent<DesignSystem::CustomButton>()) {
    engine::Ref<PartInformationPopupOpener> self(this);
    // The listener holds a Ref and tests it at click time, so a click that outlives this component
    // does nothing.
    button->onClick.AddListener([self] {
      if (PartInformationPopupOpener* opener = self.Get()) opener->OnClickOpenPopup();
    });
  }
}

PartInformation PartInformationPopupOpener::GetPartInformation() const {
  // The member name completes both keys: PartName::LCD gives "title_module_LCD" and
  // "summary_module_LCD".
  const std::string part = ToString(arduinoPartName);
  return {UtilMethod::GetLocalizedText("title_module_" + part), UtilMethod::GetLocalizedText("summary_module_" + part),
          _Image_Module};
}

void PartInformationPopupOpener::OnClickOpenPopup() {
  PartInformation information = GetPartInformation();
  // The popup's arguments go by position: title, message, picture.
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_MODULE_INFORMATION,
                       engine::Args{information.partTitle, information.partMessage, information.partImage})
      .Forget();
}

}  // namespace KIVO
