// The module information stand-in: its bindings, texts, picture and close, and its frame list.
#include "blocks/board/pictures/testing/ModuleInformationStandIn.h"

#include "app/framework/FrameData.h"
#include "app/framework/FrameTemplates.h"
#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/loop/Loop.h"

namespace KIVO {

// Gives tests a small module information popup and slips it into the frame list. The popup binds
// its widgets, its controller fills them from the open arguments and supplies the close action,
// and a wrapper around the normal frame templates adds the popup's entry.
// UseModuleInformationStandIn installs that wrapper and renews a screen manager that already
// exists.
void Popup_ModuleInformationStandIn::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Window/Header/Text_Title", text_moduleName);
  GameObjectExtension::LinkComponent(transform(), "Window/Body/Text_Information", text_moduleInformation);
  GameObjectExtension::LinkComponent(transform(), "Window/Body/Image_Module", image_moduleImage);
  GameObjectExtension::LinkComponent(transform(), "Window/Button_Close", button_close);
  // What is bound is the member, not a function held in it; the controller's Initialize supplies
  // that function.
  BindClick(button_close.Get(), this, &Popup_ModuleInformationStandIn::OnClickClose);
}

void Controller_ModuleInformationStandIn::Initialize() {
  SetCommonActions();
  if (Popup_ModuleInformationStandIn* popup = popup_ModuleInformationStandIn.Get())
    popup->OnClickClose = [] { UIManager::Instance()->CloseFrame(false); };
}

// Reads the arguments in the order the opener sends them: 0 title, 1 message, 2 picture. A missing
// text shows as empty.
void Controller_ModuleInformationStandIn::OnOpen(const engine::Args& objects) {
  Popup_ModuleInformationStandIn* popup = popup_ModuleInformationStandIn.Get();
  if (!popup) return;
  if (popup->text_moduleName) popup->text_moduleName->text = ArgOf<std::string>(objects, 0).value_or("");
  if (popup->text_moduleInformation)
    popup->text_moduleInformation->text = ArgOf<std::string>(objects, 1).value_or("");
  engine::Image* picture = ObjectArgOf<engine::Image>(objects, 2);
  // Just the sprite is taken over; with no picture the old sprite is cleared, so none stays from
  // an earlier opening.
  if (popup->image_moduleImage) popup->image_moduleImage->sprite = picture ? picture->sprite : nullptr;
}

namespace {

// The shipped frame list with the stand-in ahead of the shipped entry of key 71.
class StandInTemplates final : public FrameTemplates {
 public:
  engine::Task<std::shared_ptr<const Common::UI::FrameData>> LoadFrameData() override {
    engine::Task<std::shared_ptr<const Common::UI::FrameData>> loading = store_->LoadFrameData();
    std::shared_ptr<const Common::UI::FrameData> shipped = co_await loading;
    // The loaded list is shared and const, so the entry is added to a copy.
    auto data = std::make_shared<Common::UI::FrameData>(*shipped);
    // Key and address both go to the front of their lists, which moves the other entries by one in
    // each and keeps the two lists in step.
    data->keyList.insert(data->keyList.begin(), std::string(ToString(FRAME_KEY::POPUP_MODULE_INFORMATION)));
    data->frameList.insert(data->frameList.begin(), "blocks/pictures/Popup_ModuleInformationStandIn");
    co_return data;
  }
  engine::Task<engine::Ref<engine::GameObject>> Instantiate(std::string address,
                                                            engine::Ref<engine::Transform> parent) override {
    // Creating objects needs no change, so the call passes straight through to the wrapped
    // templates.
    return store_->Instantiate(std::move(address), std::move(parent));
  }

 private:
  std::unique_ptr<FrameTemplates> store_ = FromStore();
};

}  // namespace

void UseModuleInformationStandIn() {
  // The wrapper must be in place before the manager is renewed, or the new manager would read the
  // list without it.
  FrameTemplates::Set(std::make_unique<StandInTemplates>());
  // A screen manager made before reads the list again: it is replaced by a new one.
  if (UIManager::HasInstance()) {
    engine::Object::Destroy(UIManager::Instance()->gameObject());
    // One frame lets the destruction take effect before Instance is asked for a manager again.
    engine::Loop::RunFrames(1);
    UIManager::Instance();
  }
}

}  // namespace KIVO
