/*
 * Steps a block coding mission through its slides, each a circuit picture with a message. OnOpen
 * fills the model's sprites and messages from the record and draws slide 0; the buttons then move
 * currentIndex, and SetImageAndMessage redraws from it. ReportIfLast runs after a refresh or a
 * step forward, and on the last slide it brings up the reset button and reports completion. The
 * controller's Initialize needs its frame set already, since it hooks the button callbacks into
 * the view.
 */
#include "curriculum/pages/mission/BlockCodingMissionTemplate.h"

#include "app/common/Enum.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "curriculum/player/data/PageContract.h"
#include "platform/device/prefs/Prefs.h"

namespace Curriculum {

using KIVO::GameObjectExtension;

// ---- view ----

void SubPage_BlockCodingMissionTemplate::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Button_Next", button_Next);
  GameObjectExtension::LinkComponent(root, "Button_Prev", button_Prev);
  GameObjectExtension::LinkComponent(root, "Button_Reset", button_Reset);
  GameObjectExtension::LinkComponent(root, "Image_Circuit", image_Circuit);
  GameObjectExtension::LinkComponent(root, "Window_Description/Typography_Message", typography_Message);
  // Pointers to the members are passed, not the functions they hold, because the controller
  // assigns those in its own Initialize.
  KIVO::BindClick(button_Next.Get(), this, &SubPage_BlockCodingMissionTemplate::OnClickNext);
  KIVO::BindClick(button_Prev.Get(), this, &SubPage_BlockCodingMissionTemplate::OnClickPrevious);
  KIVO::BindClick(button_Reset.Get(), this, &SubPage_BlockCodingMissionTemplate::OnClickReset);
}

void SubPage_BlockCodingMissionTemplate::SetImage(std::shared_ptr<engine::Sprite> sprite) {
  if (image_Circuit) image_Circuit->sprite = std::move(sprite);
}

void SubPage_BlockCodingMissionTemplate::SetMessage(const std::string& text) {
  if (typography_Message) typography_Message->text = text;
}

// Compares by identity, so at most one button stays active. An empty reference hides all that are
// bound.
void SubPage_BlockCodingMissionTemplate::ShowOnly(const engine::Ref<DesignSystem::CustomButton>& shown) {
  for (const engine::Ref<DesignSystem::CustomButton>* button : {&button_Next, &button_Prev, &button_Reset})
    if (*button) (*button)->gameObject()->SetActive(button->Get() == shown.Get());
}

// ---- model ----

// The tutorial is due while the flag holds "false" or nothing; any other text means it was shown.
void Model_BlockCodingMissionTemplate::Initialize() {
  const std::string flag = engine::Prefs::GetString(TUTORIAL_KEY, "false");
  ShouldShowTutorial = flag == "false";
}

void Model_BlockCodingMissionTemplate::LoadImages() {
  // Emptied first, so opening again replaces the slides instead of adding to them. One entry is
  // pushed per path, which keeps each sprite at the index of its path.
  Sprites.clear();
  if (!TemplateData) return;
  for (const std::string& path : TemplateData->paths)
    Sprites.push_back(KIVO::ResourceManager::Instance()->Load<engine::Sprite>(path));
}

void Model_BlockCodingMissionTemplate::LocalizeMessages() {
  Messages.clear();
  if (!TemplateData) return;
  for (const std::string& key : TemplateData->explains) Messages.push_back(KIVO::UtilMethod::GetLocalizedText(key));
}

void Model_BlockCodingMissionTemplate::SaveTutorialCompleteData() {
  engine::Prefs::DeleteKey(TUTORIAL_KEY);
  engine::Prefs::SetString(TUTORIAL_KEY, "true");
  engine::Prefs::Save();
  // The stored flag is read only in Initialize, so this copy must change too, or the next refresh
  // would open the tutorial again.
  ShouldShowTutorial = false;
}

// ---- controller ----

void Controller_BlockCodingMissionTemplate::SetFrame(KIVO::Frame* frame) {
  // A frame of another type becomes null here, which is why the other methods test view_ before
  // use.
  view_ = engine::Ref<SubPage_BlockCodingMissionTemplate>(dynamic_cast<SubPage_BlockCodingMissionTemplate*>(frame));
}

void Controller_BlockCodingMissionTemplate::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_BlockCodingMissionTemplate>(dynamic_cast<Model_BlockCodingMissionTemplate*>(model));
}

void Controller_BlockCodingMissionTemplate::Initialize() {
  SubPage_BlockCodingMissionTemplate* view = view_.Get();
  if (!view) return;
  engine::Ref<Controller_BlockCodingMissionTemplate> self(this);
  // The view's callbacks hold a tested reference, so a click after the controller has gone is
  // ignored.
  view->OnClickNext = [self] {
    if (self) self->OnClickNext();
  };
  view->OnClickPrevious = [self] {
    if (self) self->OnClickPrevious();
  };
  view->OnClickReset = [self] {
    if (self) self->OnClickReset();
  };
}

void Controller_BlockCodingMissionTemplate::OnOpen(const engine::Args& objects) {
  Model_BlockCodingMissionTemplate* model = model_.Get();
  if (!model) return;
  model->TemplateData = RecordArgOf<BlockCodingMissionTemplateData>(*this, objects, 0);
  OnCompleted = CallbackArgOf(*this, objects, 1);
  // Both calls read TemplateData, so they come after it is set and before the first slide is
  // drawn. Completion is not reported here but at the refresh.
  model->LoadImages();
  model->LocalizeMessages();
  currentIndex = 0;
  SetImageAndMessage();
}

void Controller_BlockCodingMissionTemplate::OnRefresh() {
  Model_BlockCodingMissionTemplate* model = model_.Get();
  if (!model) return;
  if (model->ShouldShowTutorial) {
    KIVO::UIManager::Instance()
        ->OpenPopupAsync(KIVO::FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL,
                         {KIVO::Enum::CURRICULUM_TEMPLATE_TUTORIAL::BLOCK_CODING_MSSION})
        .Forget();
    // Done as soon as the popup is requested, without waiting for it to open or close.
    model->SaveTutorialCompleteData();
  }
  // A mission whose shown slide is the last is complete, so a one-slide mission completes too.
  ReportIfLast();
}

void Controller_BlockCodingMissionTemplate::OnClickNext() {
  Model_BlockCodingMissionTemplate* model = model_.Get();
  // With three slides, a click at index 1 moves to 2 and reports; at index 2 the test 2 + 1 >= 3
  // stops it.
  if (!model || currentIndex + 1 >= model->DataCount()) return;
  ++currentIndex;
  SetImageAndMessage();
  ReportIfLast();
}

void Controller_BlockCodingMissionTemplate::OnClickPrevious() {
  if (currentIndex <= 0) return;
  --currentIndex;
  SetImageAndMessage();
}

void Controller_BlockCodingMissionTemplate::OnClickReset() {
  currentIndex = 0;
  SetImageAndMessage();
  // Undoes the switch to the reset button that ReportIfLast made on the last slide.
  if (view_) view_->ShowNextButton();
}

void Controller_BlockCodingMissionTemplate::SetImageAndMessage() {
  Model_BlockCodingMissionTemplate* model = model_.Get();
  SubPage_BlockCodingMissionTemplate* view = view_.Get();
  // A mission without slides stops here too, since index 0 is not below a count of 0.
  if (!model || !view || currentIndex >= model->DataCount()) return;
  const auto index = static_cast<size_t>(currentIndex);
  // Sprites and messages are separate lists and either may be shorter than the slide count, so a
  // missing entry gives no picture or an empty message instead of a read past the end.
  view->SetImage(index < model->Sprites.size() ? model->Sprites[index] : nullptr);
  view->SetMessage(index < model->Messages.size() ? model->Messages[index] : "");
}

void Controller_BlockCodingMissionTemplate::ReportIfLast() {
  Model_BlockCodingMissionTemplate* model = model_.Get();
  // A mission with no slides never completes. With one slide, 0 + 1 equals the count at the first
  // refresh. A later refresh on the last slide reports again.
  if (!model || model->DataCount() == 0 || currentIndex + 1 != model->DataCount()) return;
  if (view_) view_->ShowResetButton();
  if (OnCompleted) OnCompleted(true);
}

}  // namespace Curriculum
