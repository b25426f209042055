/*
 * Runs a short form on one page whose two text fields serve more than one step. The page turns
 * toggle and field events into a country code, two edit flags and the state of the next button;
 * two callbacks pass button presses to the controller. The controller moves an index through the
 * model's CurrentStep list, copies the fields into PersonalUser when a text step is left forwards,
 * and posts after the last one. SetStep disables the next button; a chosen country, two filled
 * fields or a step back enable it. While a post runs, sending_ blocks both directions.
 */
#include "competition/registration/VoltiadUserInfo.h"

#include <exception>
#include <vector>

#include "app/common/Enum.h"
#include "app/framework/UIManager.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/graphics/Graphic.h"

namespace Voltiad {
namespace {

using KIVO::FRAME_KEY;
using KIVO::KIVOColor;
using KIVO::UIManager;
using LOADING_TYPE = KIVO::Enum::LOADING_TYPE;

constexpr int STATUS_REGISTERED = 201;
constexpr int STATUS_ALREADY_REGISTERED = 409;
constexpr float SELECTED_BORDER = 3;

void SetLabel(const engine::Ref<KIVO::Typography>& label, const std::string& text) {
  if (label) label->text = text;
}

// The pictures on the toggle's children, in order.
std::vector<engine::Image*> PicturesUnder(engine::Toggle* toggle) {
  // The search can also return an Image on the toggle itself. It is left out, because
  // OnValueChangedToggle colours by position and would otherwise tint the toggle's own picture as
  // number 0.
  std::vector<engine::Image*> pictures;
  for (engine::Image* image : toggle->GetComponentsInChildren<engine::Image>(true))
    if (image->gameObject() != toggle->gameObject()) pictures.push_back(image);
  return pictures;
}

// Only a RoundedImage has a border to set. A field with a plain Image gets the colour alone, and a
// field with neither stays as it is.
void SetBackground(engine::InputField* field, engine::Color color, float border) {
  if (auto* background = field->GetComponent<engine::RoundedImage>()) {
    background->color = color;
    background->borderWidth = border;
  } else if (auto* image = field->GetComponent<engine::Image>()) {
    image->color = color;
  }
}

}  // namespace

// ---- page ----

void Page_VoltiadUserInfo::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("toggle_malaysia", toggle_malaysia);
  v.Field("toggle_korea", toggle_korea);
  v.Field("toggle_indonesia", toggle_indonesia);
  v.Field("btn_previous", btn_previous);
  v.Field("btn_next", btn_next);
  v.Field("txt_title", txt_title);
  v.Field("txt_btnLabel", txt_btnLabel);
  v.Field("txt_topInputLabel", txt_topInputLabel);
  v.Field("txt_bottomInputLabel", txt_bottomInputLabel);
  v.Field("txt_topPlaceholder", txt_topPlaceholder);
  v.Field("txt_bottomPlaceholder", txt_bottomPlaceholder);
  v.Field("inputField_top", inputField_top);
  v.Field("inputField_bottom", inputField_bottom);
  v.Field("gmo_nationSelectStep", gmo_nationSelectStep);
  v.Field("gmo_textInputStep", gmo_textInputStep);
}

void Page_VoltiadUserInfo::Initialize() {
  KIVO::BindClick(btn_previous.Get(), this, &Page_VoltiadUserInfo::OnClickPrevious);
  KIVO::BindClick(btn_next.Get(), this, &Page_VoltiadUserInfo::OnClickNext);
  // The listeners keep a Ref and test it on each call, so an event that comes after the page is
  // destroyed does nothing.
  engine::Ref<Page_VoltiadUserInfo> self(this);
  // The code paired with a toggle is what NationCode() later returns. InitializeSteps compares it
  // with "MY", so the two spellings must stay equal.
  for (auto [toggle, code] : {std::pair{toggle_malaysia, "MY"}, {toggle_korea, "KR"}, {toggle_indonesia, "ID"}}) {
    if (!toggle) continue;
    engine::Ref<engine::Toggle> ref = toggle;
    std::string nation = code;
    toggle->onValueChanged.AddListener([self, ref, nation](bool isOn) {
      if (!self || !ref) return;
      self->OnValueChangedToggle(ref.Get(), isOn);
      // Only switching on writes the code. When the choice moves from Korea to Malaysia, Korea's
      // "off" event leaves nationCode_ alone, so the order of the two events does not matter.
      if (isOn) self->nationCode_ = nation;
    });
  }
  for (engine::Ref<engine::InputField> field : {inputField_top, inputField_bottom}) {
    if (!field) continue;
    field->onSelect.AddListener([self, field](const std::string&) {
      if (self && field) self->OnSelectInputField(field.Get());
    });
    // The flag is written first because OnEndEditInputField reads both flags. With "Ann" ended on
    // top and only spaces below, they are true and false, and the next button stays disabled.
    field->onEndEdit.AddListener([self, field](const std::string& text) {
      if (!self || !field) return;
      (field == self->inputField_top ? self->isEndEditTop : self->isEndEditBottom) = !IsBlank(text);
      self->OnEndEditInputField(field.Get());
    });
  }
}

void Page_VoltiadUserInfo::OnValueChangedToggle(engine::Toggle* toggle, bool isOn) {
  std::vector<engine::Image*> pictures = PicturesUnder(toggle);
  auto* label = toggle->GetComponentInChildren<engine::Text>(true);
  // Four zeros make the first picture fully transparent, so it shows only on the chosen toggle.
  if (pictures.size() > 0) pictures[0]->color = isOn ? KIVOColor::gray_500() : engine::Color{0, 0, 0, 0};
  if (pictures.size() > 1) pictures[1]->color = KIVOColor::gray_200();
  if (label) label->color = isOn ? KIVOColor::gray_50() : KIVOColor::gray_600();
  // Switching off does not disable the button, since nationCode_ still holds the last country
  // chosen.
  if (isOn) SetButtonInteraction(true);
}

void Page_VoltiadUserInfo::OnSelectInputField(engine::InputField* field) {
  SetBackground(field, KIVOColor::info_500(), SELECTED_BORDER);
}

void Page_VoltiadUserInfo::OnEndEditInputField(engine::InputField* field) {
  SetBackground(field, KIVOColor::gray_50(), 0);
  SetButtonInteraction(isEndEditTop && isEndEditBottom);
}

void Page_VoltiadUserInfo::SetInputTextTop(std::string text) {
  if (inputField_top) inputField_top->SetText(std::move(text));
}

void Page_VoltiadUserInfo::SetInputTextBottom(std::string text) {
  if (inputField_bottom) inputField_bottom->SetText(std::move(text));
}

void Page_VoltiadUserInfo::SetStep(const UserInfoStep& step) {
  SetLabel(txt_title, step.Title);
  SetLabel(txt_btnLabel, step.BtnLabel);
  SetLabel(txt_topInputLabel, step.TopInputLabel);
  SetLabel(txt_bottomInputLabel, step.BottomInputLabel);
  SetLabel(txt_topPlaceholder, step.TopPlaceholder);
  SetLabel(txt_bottomPlaceholder, step.BottomPlaceholder);
  // The steps share the two fields, so old flags would count for the new step: after name and
  // school both are true, and ending just the IC number would enable the button.
  isEndEditTop = isEndEditBottom = false;
  SetButtonInteraction(false);
}

void Page_VoltiadUserInfo::ShowTextInput() {
  if (gmo_textInputStep) gmo_textInputStep->SetActive(true);
  if (gmo_nationSelectStep) gmo_nationSelectStep->SetActive(false);
}

void Page_VoltiadUserInfo::ShowNationSelect() {
  if (gmo_nationSelectStep) gmo_nationSelectStep->SetActive(true);
  if (gmo_textInputStep) gmo_textInputStep->SetActive(false);
}

void Page_VoltiadUserInfo::SetButtonInteraction(bool isInteractable) {
  if (btn_next) btn_next->SetInteractable(isInteractable);
}

// ---- controller ----

void Controller_VoltiadUserInfo::Initialize() {
  // SetFrame must have run before this; without a page no callback is set.
  Page_VoltiadUserInfo* page = page_.Get();
  if (!page) return;
  engine::Ref<Controller_VoltiadUserInfo> self(this);
  page->OnClickPrevious = [self] {
    if (self) self->GoToPreviousStep();
  };
  page->OnClickNext = [self] {
    if (self) self->GoToNextStep().Forget();
  };
}

void Controller_VoltiadUserInfo::OnOpen(const engine::Args& objects) {
  // The order is match data, asset, completion id, the same in which FinalizeStep hands them on. A
  // missing one becomes an empty VoltiadMatchData, null or -1.
  matchData = ArgOf<VoltiadMatchData>(objects, 0).value_or(VoltiadMatchData{});
  matchId = matchData.matchId;
  taskGroup = objects.Get<std::shared_ptr<Common::VoltiadMatch>>(1).value_or(nullptr);
  completionId = objects.Get<int>(2).value_or(-1);
  Model_VoltiadUserInfo* model = model_.Get();
  Page_VoltiadUserInfo* page = page_.Get();
  if (!model || !page) return;
  // Until a country is chosen only this step is known; InitializeSteps then replaces the list.
  model->CurrentStep.push_back(model->NationSelectionStep);
  if (const UserInfoStep* step = Current()) page->SetStep(*step);
}

// Gives null without a model or when the index is out of range. The pointer leads into
// CurrentStep, so it holds only until that list changes.
const UserInfoStep* Controller_VoltiadUserInfo::Current() const {
  Model_VoltiadUserInfo* model = model_.Get();
  if (!model || currentStepIndex < 0 || currentStepIndex >= static_cast<int>(model->CurrentStep.size())) return nullptr;
  return &model->CurrentStep[currentStepIndex];
}

void Controller_VoltiadUserInfo::InitializeSteps() {
  Model_VoltiadUserInfo* model = model_.Get();
  Page_VoltiadUserInfo* page = page_.Get();
  if (!model || !page) return;
  // Rebuilding from nothing lets a learner go back and change "MY" to "KR", which shrinks the list
  // from three steps to two. The country step stays at index 0, so currentStepIndex remains right.
  model->CurrentStep.clear();
  model->CurrentStep.push_back(model->NationSelectionStep);
  model->CurrentStep.push_back(model->NameSchoolStep);
  if (page->NationCode() == "MY") model->CurrentStep.push_back(model->IcNoStateStep);
}

// The page is not tested here because GoToNextStep has done so. SetStep comes last and so has the
// final say on the edit flags and the button.
void Controller_VoltiadUserInfo::Advance() {
  Page_VoltiadUserInfo* page = page_.Get();
  page->ShowTextInput();
  page->SetInputTextTop("");
  page->SetInputTextBottom("");
  ++currentStepIndex;
  if (const UserInfoStep* step = Current()) page->SetStep(*step);
}

engine::Task<> Controller_VoltiadUserInfo::GoToNextStep() {
  Model_VoltiadUserInfo* model = model_.Get();
  Page_VoltiadUserInfo* page = page_.Get();
  const UserInfoStep* step = Current();
  if (!model || !page || !step || sending_) co_return;
  switch (step->StepType) {
    case UserInfoStepType::NATION_SELECTION:
      // This clears the list that step points into, so step must not be read afterwards. It must
      // precede Advance, as the one-entry list from OnOpen has no index 1.
      InitializeSteps();
      model->PersonalUser.Nation = page->NationCode();
      Advance();
      co_return;
    case UserInfoStepType::INPUT_NAME_SCHOOL:
      model->PersonalUser.Name = page->InputTextTop();
      model->PersonalUser.SchoolName = page->InputTextBottom();
      // For "KR" the list holds 2 steps, 1 + 1 < 2 fails and the data is sent; for "MY" 1 + 1 < 3
      // holds and the IC step follows.
      if (currentStepIndex + 1 < static_cast<int>(model->CurrentStep.size())) {
        Advance();
        co_return;
      }
      break;
    case UserInfoStepType::INPUT_IC_NO_STATE:
      model->PersonalUser.IcNo = page->InputTextTop();
      model->PersonalUser.State = page->InputTextBottom();
      break;
  }
  engine::Task<> finishing = FinalizeStep();
  co_await finishing;
}

engine::Task<> Controller_VoltiadUserInfo::FinalizeStep() {
  Model_VoltiadUserInfo* model = model_.Get();
  if (!model || sending_) co_return;
  engine::Ref<Controller_VoltiadUserInfo> self(this);
  // Set before the request is made, so a press during the wait is ignored.
  sending_ = true;
  engine::Task<int> posting = matchId == Common::MatchId::onlineQualifying ? model->PostQualifyingUserInfo(matchId)
                                                                           : model->PostSchoolUserInfo(matchId);
  int status = 0;
  bool replied = true;
  try {
    status = co_await posting;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The registration was not sent: ") + e.what());
    replied = false;
  }
  // The screen may be gone once the reply arrives; no member can be touched then.
  if (!self) co_return;
  // Cleared before the outcome is judged, so a failed attempt can be repeated.
  self->sending_ = false;
  // A refused registration must not pass for a taken one; 409 means it was taken before.
  if (!replied || (status != STATUS_REGISTERED && status != STATUS_ALREADY_REGISTERED)) {
    KIVO::UtilMethod::ShowToast(KIVO::UtilMethod::GetLocalizedText("message_load_failed"), KIVO::TOAST_CODE::ERROR);
    co_return;
  }
  UIManager* manager = UIManager::Instance();
  manager
      ->OpenPageWithLoadingAsync(LOADING_TYPE::NILO, FRAME_KEY::PAGE_VOLTIAD_MATCH,
                                 {self->matchData, self->taskGroup, self->completionId})
      .Forget();
  // Comes after the arguments were read from this controller, and nothing below it uses the
  // controller again.
  manager->DestroyFrame(FRAME_KEY::PAGE_VOLTIAD_USER_INFO);
}

void Controller_VoltiadUserInfo::GoToPreviousStep() {
  Model_VoltiadUserInfo* model = model_.Get();
  Page_VoltiadUserInfo* page = page_.Get();
  const UserInfoStep* step = Current();
  if (!model || !page || !step || sending_) return;
  switch (step->StepType) {
    case UserInfoStepType::NATION_SELECTION:
      UIManager::Instance()->CloseFrame(false);
      return;
    case UserInfoStepType::INPUT_NAME_SCHOOL:
      page->ShowNationSelect();
      break;
    case UserInfoStepType::INPUT_IC_NO_STATE:
      page->ShowTextInput();
      // GoToNextStep stored both values before it advanced. An IC number or state typed but not
      // submitted is not kept.
      page->SetInputTextTop(model->PersonalUser.Name);
      page->SetInputTextBottom(model->PersonalUser.SchoolName);
      break;
  }
  --currentStepIndex;
  if (const UserInfoStep* previous = Current()) page->SetStep(*previous);
  // Must follow SetStep, which disables the button. The step returned to was completed before, so
  // no new edit is asked for.
  page->SetButtonInteraction(true);
}

}  // namespace Voltiad
