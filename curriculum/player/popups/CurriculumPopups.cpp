/*
 * Drives three popups: a confirm dialog, a container that shows one tutorial child, and a message
 * overlay that can highlight a copy of a control. The frames hold linked widgets and callback
 * slots; the alert and guide controllers fill those slots in Initialize, and OnOpen then reads
 * positional arguments and sets the content. SetFrame, and SetModel for the guide, have to come
 * first, because the controllers return early without their frame. Closing goes through the
 * UIManager singleton, which closes the top of its own stack, so a controller does not name the
 * frame to be closed.
 */
#include "curriculum/player/popups/CurriculumPopups.h"

#include <optional>
#include <string>
#include <utility>

#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
// The container's children register wherever the container is linked.
#include "course/mission/BlockCodingMissionTutorial.h"
#include "curriculum/pages/blockcoding/BlockCodingTemplateTutorial.h"
#include "curriculum/pages/circuit/CircuitTutorials.h"
#include "curriculum/pages/quiz/QuizTemplateTutorial.h"
#include "curriculum/pages/simulation/SimulationTutorials.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/widgets/Button.h"

namespace Curriculum {

using KIVO::BindClick;
using KIVO::GameObjectExtension;
using TUTORIAL = KIVO::Enum::CURRICULUM_TEMPLATE_TUTORIAL;

// ---- alert ----

void Popup_CurriculumAlert::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  // The string is the name under which the visitor sees the sprite, so it has to match the name
  // used in the template data.
  v.Field("submittedSprite", submittedSprite);
}

void Popup_CurriculumAlert::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Window/Buttons/Button_OK", button_OK);
  GameObjectExtension::LinkComponent(root, "Window/Buttons/Button_Cancle", button_Cancle);
  GameObjectExtension::LinkComponent(root, "Window/Image_Icon", image_Icon);
  GameObjectExtension::LinkComponent(root, "Window/Text_Description", text_Description);
  GameObjectExtension::LinkComponent(root, "Window/Buttons/Button_OK/Image_Background/Text", text_OK);
  GameObjectExtension::LinkComponent(root, "Window/Buttons/Button_Cancle/Image_Background/Text", text_Cancle);
  // Taken before OnOpen can change the icon. Read later, it could pick up submittedSprite as the
  // default.
  if (image_Icon) unSubmittedSprite = image_Icon->sprite;
  BindClick(button_OK.Get(), this, &Popup_CurriculumAlert::OnClickOK);
  BindClick(button_Cancle.Get(), this, &Popup_CurriculumAlert::OnClickCancle);
}

void Controller_CurriculumAlert::SetFrame(KIVO::Frame* frame) {
  // A frame of another type casts to null, which turns Initialize and OnOpen into no-ops.
  popup_ = engine::Ref<Popup_CurriculumAlert>(dynamic_cast<Popup_CurriculumAlert*>(frame));
}

void Controller_CurriculumAlert::Initialize() {
  Popup_CurriculumAlert* popup = popup_.Get();
  if (!popup) return;
  // The closures look up ok_ and cancel_ at click time, so OnOpen can swap the actions without
  // wiring the buttons again. An empty action makes the click do nothing.
  engine::Ref<Controller_CurriculumAlert> self(this);
  popup->OnClickOK = [self] {
    if (self && self->ok_) self->ok_();
  };
  popup->OnClickCancle = [self] {
    if (self && self->cancel_) self->cancel_();
  };
}

void Controller_CurriculumAlert::OnOpen(const engine::Args& objects) {
  Popup_CurriculumAlert* popup = popup_.Get();
  if (!popup) return;
  const bool submitted = ArgOf<bool>(objects, 0).value_or(false);
  if (popup->image_Icon) popup->image_Icon->sprite = submitted ? popup->submittedSprite : popup->unSubmittedSprite;
  if (popup->text_Description) popup->text_Description->text = ArgOf<std::string>(objects, 1).value_or("");
  // Both actions are replaced on each opening, with null if none is given, so an action from an
  // earlier opening cannot run.
  ok_ = ArgOf<engine::Box::Action>(objects, 2).value_or(nullptr);
  cancel_ = ArgOf<engine::Box::Action>(objects, 3).value_or(nullptr);
  if (popup->text_OK) popup->text_OK->text = ArgOf<std::string>(objects, 4).value_or("");
  if (popup->text_Cancle) popup->text_Cancle->text = ArgOf<std::string>(objects, 5).value_or("");
}

// ---- tutorial container ----

namespace {
// Switches off the direct children only. They keep their places, so a tutorial value still works
// as a child index.
void HideChildren(engine::Transform* root) {
  for (int i = 0; i < root->childCount(); ++i) root->GetChild(i)->gameObject()->SetActive(false);
}
}  // namespace

void Controller_CurriculumUnitTutorial::SetFrame(KIVO::Frame* frame) {
  popup_ = engine::Ref<Popup_CurriculumUnitTutorial>(dynamic_cast<Popup_CurriculumUnitTutorial*>(frame));
}

void Controller_CurriculumUnitTutorial::OnOpen(const engine::Args& objects) {
  Popup_CurriculumUnitTutorial* popup = popup_.Get();
  if (!popup) return;
  // Everything goes off first, so a child left on by the template or an earlier opening does not
  // stay visible beside the chosen one.
  HideChildren(popup->transform());
  std::optional<TUTORIAL> value = EnumArgOf<TUTORIAL>(objects, 0);
  // An argument that yields no value becomes -1, which fails the range test below and appears in
  // the log line.
  const int index = value ? static_cast<int>(*value) : -1;
  // Only the enumeration's values select a child; the eighth child has no value of its own.
  const bool known = index >= static_cast<int>(TUTORIAL::CIRCUIT) && index <= static_cast<int>(TUTORIAL::QUIZ);
  engine::Transform* root = popup->transform();
  // The count is tested before GetChild, and a child without a Frame gives null too. Of eight
  // children, QUIZ selects child 6, while 7 is a valid child index but fails the range test.
  KIVO::Frame* tutorial = known && index < root->childCount() ? root->GetChild(index)->gameObject()->GetComponent<KIVO::Frame>() : nullptr;
  if (!tutorial) {
    engine::Log::Error("The curriculum tutorial " + std::to_string(index) +
                       (known ? " has no tutorial page" : " is no tutorial value") + "; it ends at once");
    // Failure takes the same way out as completion, so the user is not left with an empty
    // container on top.
    OnCompleteTutorial();
    return;
  }
  // Initialisation comes before OnOpen, because the page's links and click handlers have to exist
  // when it opens.
  KIVO::UIManager::Instance()->InitializeFrame(tutorial);
  tutorial->gameObject()->SetActive(true);
  engine::Ref<Controller_CurriculumUnitTutorial> self(this);
  engine::Box::Action complete = [self] {
    if (self) self->OnCompleteTutorial();
  };
  if (tutorial->OnOpen) tutorial->OnOpen(engine::Args{complete});
}

void Controller_CurriculumUnitTutorial::OnCompleteTutorial() {
  if (Popup_CurriculumUnitTutorial* popup = popup_.Get())
    HideChildren(popup->transform());
  // The true asks for the refresh of the screen below; the coach mark closes with false.
  KIVO::UIManager::Instance()->CloseFrame(true);
}

// ---- coach mark ----

void Popup_CurriculumGuide::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Window/Text_Message", text_Message);
  GameObjectExtension::LinkComponent(transform(), "Window/Button_Next", button_Next);
  GameObjectExtension::LinkComponent(transform(), "Button_Background", button_Background);
  BindClick(button_Next.Get(), this, &Popup_CurriculumGuide::OnClickNext);
  BindClick(button_Background.Get(), this, &Popup_CurriculumGuide::OnClickBackground);
}

void Controller_CurriculumGuide::SetFrame(KIVO::Frame* frame) {
  popup_ = engine::Ref<Popup_CurriculumGuide>(dynamic_cast<Popup_CurriculumGuide*>(frame));
}

void Controller_CurriculumGuide::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_CurriculumGuide>(dynamic_cast<Model_CurriculumGuide*>(model));
}

void Controller_CurriculumGuide::Initialize() {
  Popup_CurriculumGuide* popup = popup_.Get();
  if (!popup) return;
  engine::Ref<Controller_CurriculumGuide> self(this);
  popup->OnClickNext = [self] {
    if (self) self->OnClickNext();
  };
  popup->OnClickBackground = [self] {
    if (self) self->OnClickBackground();
  };
}

void Controller_CurriculumGuide::OnOpen(const engine::Args& objects) {
  if (!popup_ || !model_) return;
  model_->Messages = ArgOf<std::vector<std::string>>(objects, 0).value_or(std::vector<std::string>{});
  engine::GameObject* target = ObjectArgOf<engine::GameObject>(objects, 1);
  shouldGetEvent = ArgOf<bool>(objects, 2).value_or(false);
  // Reset before ShowMessage reads it, so reopening starts at the first message.
  currentTextIndex = 0;
  ShowMessage();
  // Without this, copies from earlier openings would pile up under the background. An opening
  // without a target ends with no highlight.
  if (highlight_) engine::Object::Destroy(highlight_.Get());
  highlight_.Reset();
  if (target) PlaceHighlight(target);
}

// Uses model_ without a test: OnOpen has checked it, and OnClickNext counts a missing model as
// zero messages and closes before getting here.
void Controller_CurriculumGuide::ShowMessage() {
  const std::vector<std::string>& messages = model_->Messages;
  if (popup_->text_Message)
    popup_->text_Message->text = currentTextIndex < static_cast<int32_t>(messages.size()) ? messages[currentTextIndex] : "";
}

void Controller_CurriculumGuide::PlaceHighlight(engine::GameObject* target) {
  engine::Transform* background = popup_->button_Background ? popup_->button_Background->transform() : popup_->transform();
  engine::GameObject* copy = engine::Instantiate(target, background, false);
  if (!copy) return;
  auto* from = dynamic_cast<engine::RectTransform*>(target->transform());
  auto* to = dynamic_cast<engine::RectTransform*>(copy->transform());
  if (from && to) {
    // With both anchors on one point, sizeDelta is the size itself: a 240 by 90 target gives a 240
    // by 90 copy, whatever the size of the new parent.
    const engine::Rect rect = from->rect();
    to->anchorMin = to->anchorMax = engine::Vector2{0.5f, 0.5f};
    to->sizeDelta = engine::Vector2{rect.width, rect.height};
  }
  // Set after the anchors, since changing those can move the copy. The two objects may have
  // different parents, so a local position would not carry over.
  copy->transform()->SetPosition(target->transform()->position());
  highlight_ = engine::Ref<engine::GameObject>(copy);
  // The copy's own clicks close the popup and, when asked, press the target once.
  engine::Ref<engine::GameObject> pressed(target);
  engine::Ref<Controller_CurriculumGuide> self(this);
  auto onTouch = [self, pressed] {
    if (!self) return;
    // Read before CloseFrame, so the close cannot affect the choice. The press comes last, so a
    // popup opened by the target is not the one this call closes.
    const bool press = self->shouldGetEvent;
    KIVO::UIManager::Instance()->CloseFrame(false);
    if (!press || !pressed) return;
    // The else keeps it to one press even if the target has both kinds of button.
    if (auto* custom = pressed->GetComponent<DesignSystem::CustomButton>())
      custom->onClick.Invoke();
    else if (auto* button = pressed->GetComponent<engine::Button>())
      button->onClick.Invoke();
  };
  if (auto* custom = copy->GetComponent<DesignSystem::CustomButton>()) {
    // A listener that came along with the copy would run on the touch as well, beside onTouch.
    custom->onClick.RemoveAllListeners();
    custom->onClick.AddListener(onTouch);
  } else if (auto* button = copy->GetComponent<engine::Button>()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(onTouch);
  } else {
    // A target without a button still gets a clickable copy, whose touch just closes the popup.
    copy->AddComponent<engine::Button>()->onClick.AddListener(onTouch);
  }
}

void Controller_CurriculumGuide::OnClickNext() {
  // With three messages, indices 0 and 1 advance, and at 2 the sum 2 + 1 reaches 3 and closes. An
  // empty list closes on the first Next.
  if (currentTextIndex + 1 >= static_cast<int32_t>(model_ ? model_->Messages.size() : 0)) {
    KIVO::UIManager::Instance()->CloseFrame(false);
    return;
  }
  ++currentTextIndex;
  ShowMessage();
}

// Ends the guide whatever messages remain, and does not press the target even if shouldGetEvent is
// set.
void Controller_CurriculumGuide::OnClickBackground() { KIVO::UIManager::Instance()->CloseFrame(false); }

}  // namespace Curriculum
