/*
 * Links the widgets of two popups by path, fills them from the arguments of each opening, and lets
 * their buttons close the frame. Each view binds its buttons to its own OnClickClose, which its
 * controller sets in Initialize. The tool-tip popup also keeps an optional close action from
 * OnOpen to OnClose, while the module popup supplies its own opening and closing animation.
 */
#include "curriculum/pages/circuit/CircuitPopups.h"

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/GameObject.h"
#include "platform/tween/TweenTargets.h"

namespace Curriculum {

using KIVO::GameObjectExtension;

// ---- tool-tip detail ----

void Popup_ToolTipDetail::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Window/Text_Explain", text_explain);
  GameObjectExtension::LinkComponent(transform(), "Window/Image_Explain", image_explain);
  GameObjectExtension::LinkComponent(transform(), "Window/Button_Close", button_close);
  KIVO::BindClick(button_close.Get(), this, &Popup_ToolTipDetail::OnClickClose);
}

void Controller_ToolTipDetail::Initialize() {
  if (Popup_ToolTipDetail* view = popup.Get()) view->OnClickClose = [] { KIVO::UIManager::Instance()->CloseFrame(false); };
}

// For "Servomotor" the text key is "explain_simulation_Servomotor" and the picture path
// "Images/SimulationToolTip/Servomotor". The close action is replaced on each opening, even by
// nothing, and is stored before the view is checked.
void Controller_ToolTipDetail::OnOpen(const engine::Args& objects) {
  const std::string part = ArgOf<std::string>(objects, 0).value_or("");
  OnCloseCallback = objects.size() >= 2 ? ArgOf<engine::Box::Action>(objects, 1).value_or(nullptr) : nullptr;
  if (model) model->partName = part;
  Popup_ToolTipDetail* view = popup.Get();
  if (!view) return;
  if (view->text_explain) view->text_explain->text = KIVO::UtilMethod::GetLocalizedText("explain_simulation_" + part);
  if (view->image_explain)
    view->image_explain->sprite =
        KIVO::ResourceManager::Instance()->Load<engine::Sprite>(std::string(Model_ToolTipDetail::IMAGE_FOLDER) + part);
}

void Controller_ToolTipDetail::OnClose() {
  // Taken first, so a popup that is opened again never runs an old close action.
  std::function<void()> callback = std::move(OnCloseCallback);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly, and before
  // the call, so that a new action set during the callback is kept.
  OnCloseCallback = nullptr;
  if (callback) callback();
}

// ---- module information ----

void Popup_ModuleInformation::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Window/Header/Text_Title", text_moduleName);
  GameObjectExtension::LinkComponent(transform(), "Window/Body/Text_Information", text_moduleInformation);
  GameObjectExtension::LinkComponent(transform(), "Window/Body/Image_Module", image_moduleImage);
  GameObjectExtension::LinkComponent(transform(), "Window/Button_Close", button_close);
  GameObjectExtension::LinkComponent(transform(), "Button_Background", button_background);
  // The same object is linked twice: as a button for its clicks, and as a game object so that
  // Animate can switch it.
  GameObjectExtension::LinkGameObject(transform(), "Button_Background", backgroundGameObject);
  GameObjectExtension::LinkComponent(transform(), "Window", canvasGroup);
  KIVO::BindClick(button_close.Get(), this, &Popup_ModuleInformation::OnClickClose);
  KIVO::BindClick(button_background.Get(), this, &Popup_ModuleInformation::OnClickClose);
}

// Opening scales the window from 0.75 to 0.95 and fades it from 0 to 1 in 0.15 seconds; closing
// does the reverse. The background goes off as closing starts, not when it ends. Without a canvas
// group the sequence stays empty.
std::optional<engine::Sequence> Popup_ModuleInformation::Animate(bool open) {
  if (backgroundGameObject) backgroundGameObject->SetActive(open);
  engine::Sequence sequence = engine::Sequence::Create();
  engine::CanvasGroup* window = canvasGroup.Get();
  if (!window) return sequence;
  // Scale and alpha are set outright first, so the tweens don't start from values left by an
  // earlier animation.
  window->transform()->SetLocalScale(open ? START_SCALE : END_SCALE);
  window->alpha = open ? 0.0f : 1.0f;
  sequence.Append(engine::tween::Scale(window->transform(), open ? END_SCALE : START_SCALE, DURATION));
  sequence.Join(engine::tween::Fade(window, open ? 1.0f : 0.0f, DURATION));
  return sequence;
}

std::optional<engine::Sequence> Popup_ModuleInformation::PlayOpenAnimation() { return Animate(true); }

std::optional<engine::Sequence> Popup_ModuleInformation::PlayCloseAnimation() { return Animate(false); }

void Controller_ModuleInformation::Initialize() {
  if (Popup_ModuleInformation* view = popup.Get())
    view->OnClickClose = [] { KIVO::UIManager::Instance()->CloseFrame(false); };
}

void Controller_ModuleInformation::OnOpen(const engine::Args& objects) {
  Popup_ModuleInformation* view = popup.Get();
  if (!view) return;
  if (view->text_moduleName) view->text_moduleName->text = ArgOf<std::string>(objects, 0).value_or("");
  if (view->text_moduleInformation) view->text_moduleInformation->text = ArgOf<std::string>(objects, 1).value_or("");
  // Only the sprite is taken from the caller's image. Without one the old sprite is cleared, so
  // the previous module's picture does not stay.
  engine::Image* picture = ObjectArgOf<engine::Image>(objects, 2);
  if (view->image_moduleImage) view->image_moduleImage->sprite = picture ? picture->sprite : nullptr;
}

}  // namespace Curriculum
