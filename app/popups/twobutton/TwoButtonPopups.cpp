/*
 * Fills and wires four popups: a default one with an optional picture, one for a finish, one with
 * a text input and one with a time record. In each, the view's Initialize links its widgets by
 * child path and binds the buttons to callback members. The controller's OnOpen later turns the
 * untyped argument list into texts and actions and hands them to the view. The default and finish
 * popups close themselves where an action is missing, the text input leaves the callback empty,
 * and the time record sends its clicks through the controller, which holds the actions.
 */
#include "app/popups/twobutton/TwoButtonPopups.h"

#include <cmath>
#include <cstdio>

#include "app/framework/UIManager.h"
#include "app/popups/PopupCommon.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {
namespace {

using Action = Popups::Action;
using IMAGE_TYPE = Enum::POPUP_NILOTEK_IMAGE_TYPE;

// A reference that was never linked is passed over, so a template may lack the object.
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Binds every listed child path into its field.
template <class T>
void Link(engine::Transform* root, std::initializer_list<std::pair<const char*, engine::Ref<T>*>> links) {
  // Each pair carries a pointer to the view's field, so the link is written into the view itself.
  // Callers must name T, as it cannot be deduced from nested braces.
  for (auto [path, field] : links) GameObjectExtension::LinkComponent(root, path, *field);
}
void LinkObjects(engine::Transform* root,
                 std::initializer_list<std::pair<const char*, engine::Ref<engine::GameObject>*>> links) {
  for (auto [path, field] : links) GameObjectExtension::LinkGameObject(root, path, *field);
}

}  // namespace

// ---- default ----

void Popup_TwoBtnDefault::Initialize() {
  // The paths are relative to the popup's root and must match the names in its template; each
  // button's label lies beneath the button.
  engine::Transform* root = transform();
  Link<Typography>(root, {{"Window/txt_title", &txt_title},
                          {"Window/txt_message", &txt_message},
                          {"Window/btn_firstBtn/txt_firstBtnTxt", &txt_firstBtnTxt},
                          {"Window/btn_firstIconBtn/txt_firstIconBtnTxt", &txt_firstIconBtnTxt},
                          {"Window/btn_secondBtn/txt_secondBtnTxt", &txt_secondBtnTxt},
                          {"Window/btn_oneBtn/txt_oneBtnTxt", &txt_oneBtnTxt}});
  Link<DesignSystem::CustomButton>(root, {{"Window/btn_firstBtn", &btn_firstBtn},
                                          {"Window/btn_firstIconBtn", &btn_firstIconBtn},
                                          {"Window/btn_secondBtn", &btn_secondBtn},
                                          {"Window/btn_oneBtn", &btn_oneBtn}});
  LinkObjects(root, {{"Window/gmo_imageArea", &gmo_imageArea},
                     {"Window/gmo_imageArea/gmo_surprisedTek", &gmo_surprisedTek},
                     {"Window/gmo_imageArea/gmo_cryingNilo", &gmo_cryingNilo},
                     {"Window/gmo_imageArea/gmo_questionTek", &gmo_questionTek},
                     {"Window/gmo_imageArea/gmo_hypedNilo", &gmo_hypedNilo},
                     {"Window/gmo_imageArea/gmo_toolsTek", &gmo_toolsTek}});
  // Binding comes after linking, because it reads the button fields. It passes pointers to the
  // callback members, which are still empty here and are assigned by OnOpen at each opening.
  Popups::BindClick(btn_firstBtn.Get(), this, &Popup_TwoBtnDefault::onClickFirstBtn);
  Popups::BindClick(btn_firstIconBtn.Get(), this, &Popup_TwoBtnDefault::onClickFirstIconBtn);
  Popups::BindClick(btn_secondBtn.Get(), this, &Popup_TwoBtnDefault::onClickSecondBtn);
  Popups::BindClick(btn_oneBtn.Get(), this, &Popup_TwoBtnDefault::onClickOneBtn);
}

void Popup_TwoBtnDefault::SetTitle(const std::string& text) { Popups::SetText(txt_title, text); }
void Popup_TwoBtnDefault::SetMessage(const std::string& text) { Popups::SetText(txt_message, text); }
void Popup_TwoBtnDefault::SetFirstBtnLabel(const std::string& text) { Popups::SetText(txt_firstBtnTxt, text); }
void Popup_TwoBtnDefault::SetFirstIconBtnLabel(const std::string& text) { Popups::SetText(txt_firstIconBtnTxt, text); }
void Popup_TwoBtnDefault::SetSecondBtnLabel(const std::string& text) { Popups::SetText(txt_secondBtnTxt, text); }
void Popup_TwoBtnDefault::SetOneBtnLabe(const std::string& text) { Popups::SetText(txt_oneBtnTxt, text); }
void Popup_TwoBtnDefault::SetImageAreaActive(bool active) { Show(gmo_imageArea, active); }

void Popup_TwoBtnDefault::SetImageNiloTek(IMAGE_TYPE type) {
  // A reused popup starts from no picture, so only this opening's picture shows.
  for (auto* picture : {&gmo_surprisedTek, &gmo_cryingNilo, &gmo_questionTek, &gmo_hypedNilo, &gmo_toolsTek})
    Show(*picture, false);
  switch (type) {
    // NONE needs its own case, or it would fall to the default and show a picture.
    case IMAGE_TYPE::NONE: break;
    case IMAGE_TYPE::CRYING_NILO: Show(gmo_cryingNilo, true); break;
    case IMAGE_TYPE::QUESTION_TEK: Show(gmo_questionTek, true); break;
    case IMAGE_TYPE::HYPED_NILO: Show(gmo_hypedNilo, true); break;
    case IMAGE_TYPE::TOOLS_TEK: Show(gmo_toolsTek, true); break;
    // Any value without a case of its own, even one outside the enum, shows this picture.
    default: Show(gmo_surprisedTek, true); break;
  }
}

// This and the two methods below each set all four buttons, so the layout does not depend on what
// an earlier opening left behind.
void Popup_TwoBtnDefault::SetUiOneBtn() {
  Popups::SetActive(btn_firstBtn, false);
  Popups::SetActive(btn_firstIconBtn, false);
  Popups::SetActive(btn_secondBtn, false);
  Popups::SetActive(btn_oneBtn, true);
}
void Popup_TwoBtnDefault::SetUiIconTwoBtn() {
  Popups::SetActive(btn_firstBtn, false);
  Popups::SetActive(btn_oneBtn, false);
  Popups::SetActive(btn_firstIconBtn, true);
  Popups::SetActive(btn_secondBtn, true);
}
void Popup_TwoBtnDefault::SetUiTwoBtn() {
  Popups::SetActive(btn_firstIconBtn, false);
  Popups::SetActive(btn_oneBtn, false);
  Popups::SetActive(btn_firstBtn, true);
  Popups::SetActive(btn_secondBtn, true);
}

// The entries are 0 title, 1 message, 2 first label, 3 second label, 4 first action, 5 second
// action, 6 picture and 7 the icon button flag. Whether entry 5 holds an action decides between
// one button and two.
void Controller_TwoBtnDefault::OnOpen(const engine::Args& given) {
  Popup_TwoBtnDefault* view = popup();
  if (!view) return;
  // The entries are read from this extended copy, while given still tells how many the caller
  // passed.
  const engine::Args objects = Popups::Extended(given, ARGUMENT_COUNT);
  auto text = [&](int index) { return ArgOf<std::string>(objects, index).value_or(""); };
  // The view keeps the closing action beyond this call, so it holds a Ref and does nothing once
  // the controller is gone.
  engine::Ref<Controller_TwoBtnDefault> self(this);
  Action closing = [self] {
    if (self) self->OnClickClose();
  };
  std::optional<Action> first = ArgOf<Action>(objects, 4);
  // An entry that is missing and one that holds an empty action are treated alike. An action from
  // the caller takes the place of closing; it is not run in addition to it.
  Action firstAction = first && *first ? *first : closing;
  std::optional<Action> second = ArgOf<Action>(objects, 5);
  IMAGE_TYPE picture = EnumArgOf<IMAGE_TYPE>(objects, 6).value_or(IMAGE_TYPE::NONE);
  // Tests the caller's own count: with seven entries the flag is not even read, and the plain
  // first button is used.
  bool iconButton = given.Size() >= 8 && ArgOf<bool>(objects, 7).value_or(false);

  // Without a picture the whole area is hidden, not just the pictures in it.
  view->SetImageAreaActive(picture != IMAGE_TYPE::NONE);
  view->SetTitle(text(0));
  view->SetMessage(text(1));
  view->SetImageNiloTek(picture);
  // Without a second action there is nothing for a second button to do, so label 3 is ignored. For
  // example, title, message, \"OK\", \"Cancel\" and one action give a single button \"OK\" that
  // runs that action.
  if (!second || !*second) {
    view->SetUiOneBtn();
    view->SetOneBtnLabe(text(2));
    view->onClickOneBtn = firstAction;
    return;
  }
  if (iconButton) {
    view->SetUiIconTwoBtn();
    view->SetFirstIconBtnLabel(text(2));
    // Only the first button of the chosen layout gets the action; its counterpart is hidden.
    view->onClickFirstIconBtn = firstAction;
  } else {
    view->SetUiTwoBtn();
    view->SetFirstBtnLabel(text(2));
    view->onClickFirstBtn = firstAction;
  }
  view->SetSecondBtnLabel(text(3));
  // Needs no fallback, since the check above has already returned for a missing or empty action.
  view->onClickSecondBtn = *second;
}

void Controller_TwoBtnDefault::OnClickClose() { UIManager::Instance()->CloseFrame(false); }

// ---- finish ----

void Popup_TwoBtnFinish::Initialize() {
  engine::Transform* root = transform();
  Link<Typography>(root, {{"Window/text_message", &text_message},
                          {"Window/button_firstBtn/text_firstBtnTxt", &text_firstBtnTxt},
                          {"Window/button_secondBtn/text_secondBtnTxt", &text_secondBtnTxt}});
  Link<DesignSystem::CustomButton>(root, {{"Window/button_firstBtn", &button_firstBtn},
                                          {"Window/button_secondBtn", &button_secondBtn}});
  LinkObjects(root, {{"Window/gameObj_nilo", &gameObj_nilo}, {"Window/gameObj_tek", &gameObj_tek}});
  // Linked for the open animation, which moves the window and not the popup's root.
  GameObjectExtension::LinkComponent(root, "Window", rectTransform_window);
  Popups::BindClick(button_firstBtn.Get(), this, &Popup_TwoBtnFinish::OnClickFirstBtn);
  Popups::BindClick(button_secondBtn.Get(), this, &Popup_TwoBtnFinish::OnClickSecondBtn);
}

void Popup_TwoBtnFinish::SetMessage(const std::string& text) { Popups::SetText(text_message, text); }
void Popup_TwoBtnFinish::SetFirstBtnLabel(const std::string& text) { Popups::SetText(text_firstBtnTxt, text); }
void Popup_TwoBtnFinish::SetSecondBtnLabel(const std::string& text) { Popups::SetText(text_secondBtnTxt, text); }

std::optional<engine::Sequence> Popup_TwoBtnFinish::PlayOpenAnimation() {
  // Without the window there is nothing to move, so the popup reports that it has no animation.
  if (!rectTransform_window) return std::nullopt;
  engine::Sequence sequence = engine::Sequence::Create();
  // Moves only y, to 90 within half a second; no start value is set here, so the slide begins
  // where the window stands.
  sequence.Append(engine::tween::AnchorPosY(rectTransform_window.Get(), 90, 0.5f));
  return sequence;
}

void Controller_TwoBtnFinish::OnOpen(const engine::Args& given) {
  Popup_TwoBtnFinish* view = popup();
  if (!view) return;
  const engine::Args objects = Popups::Extended(given, ARGUMENT_COUNT);
  engine::Ref<Controller_TwoBtnFinish> self(this);
  // Gives the caller's action or, if it is missing or empty, one that closes the popup. The return
  // type is written out because the two returns have different types, an Action and a lambda.
  auto actionAt = [&](int index) -> Action {
    std::optional<Action> action = ArgOf<Action>(objects, index);
    if (action && *action) return *action;
    return [self] {
      if (self) self->OnClickClose();
    };
  };
  view->SetMessage(ArgOf<std::string>(objects, 0).value_or(""));
  view->SetFirstBtnLabel(ArgOf<std::string>(objects, 1).value_or(""));
  view->SetSecondBtnLabel(ArgOf<std::string>(objects, 2).value_or(""));
  view->OnClickFirstBtn = actionAt(3);
  view->OnClickSecondBtn = actionAt(4);
  using SMALL = Enum::POPUP_NILOTEK_SMALL_IMAGE_TYPE;
  // A missing or unreadable kind counts as TEK; any other value than TEK shows the nilo picture.
  const bool tek = EnumArgOf<SMALL>(objects, 5).value_or(SMALL::TEK) == SMALL::TEK;
  // Both objects are set from the same flag, so one goes on as the other goes off, whatever was
  // shown before.
  Show(view->gameObj_tek, tek);
  Show(view->gameObj_nilo, !tek);
}

void Controller_TwoBtnFinish::OnClickClose() { UIManager::Instance()->CloseFrame(false); }

// ---- text input ----

void Popup_TwoBtnTextInput::Initialize() {
  engine::Transform* root = transform();
  Link<Typography>(root, {{"Window/txt_title", &txt_title},
                          {"Window/txt_explain", &txt_explain},
                          {"Window/inputField_main/txt_placeHolder", &txt_placeHolder},
                          {"Window/btn_ok/txt_ok", &txt_ok},
                          {"Window/btn_cancel/txt_cancel", &txt_cancel},
                          {"Window/txt_wrongText", &txt_wrongText}});
  Link<DesignSystem::CustomButton>(root, {{"Window/btn_ok", &btn_ok},
                                          {"Window/btn_cancel", &btn_cancel},
                                          {"Window/inputField_main/btn_reset", &btn_reset}});
  // The input field and the image whose border marks a wrong entry are on the same child.
  GameObjectExtension::LinkComponent(root, "Window/inputField_main", inputField_main);
  GameObjectExtension::LinkComponent(root, "Window/inputField_main", img_inputField);
  Popups::BindClick(btn_cancel.Get(), this, &Popup_TwoBtnTextInput::OnClickCancel);
  Popups::BindClick(btn_reset.Get(), this, &Popup_TwoBtnTextInput::OnClickReset);
  // OK is wired by hand because its callback takes an argument: the text is read at the moment of
  // the click, not when the listener is added.
  if (btn_ok) {
    engine::Ref<Popup_TwoBtnTextInput> self(this);
    btn_ok->onClick.AddListener([self] {
      if (self && self->OnClickOK) self->OnClickOK(self->EnteredText());
    });
  }
}

// An empty field yields the placeholder. With the placeholder \"My game\", OK passes \"My game\"
// if nothing was typed and \"A\" if \"A\" was, so the callback cannot tell an untouched field from
// one where the same text was typed.
std::string Popup_TwoBtnTextInput::EnteredText() const {
  std::string entered = inputField_main ? inputField_main->text() : "";
  if (!entered.empty()) return entered;
  return txt_placeHolder ? txt_placeHolder->text : "";
}

void Popup_TwoBtnTextInput::SetTitle(const std::string& text) { Popups::SetText(txt_title, text); }
void Popup_TwoBtnTextInput::SetExplain(const std::string& text) { Popups::SetText(txt_explain, text); }
void Popup_TwoBtnTextInput::SetPlaceHolder(const std::string& text) { Popups::SetText(txt_placeHolder, text); }
void Popup_TwoBtnTextInput::SetOkText(const std::string& text) { Popups::SetText(txt_ok, text); }
void Popup_TwoBtnTextInput::SetCancelText(const std::string& text) { Popups::SetText(txt_cancel, text); }

// Marks the entry as wrong in two independent places, the field's border and the line of text, so
// a template that lacks one still shows the other.
void Popup_TwoBtnTextInput::SetInputWrong(const std::string& text) {
  if (img_inputField) {
    img_inputField->borderWidth = 3;
    img_inputField->borderColor = KIVOColor::danger_500();
  }
  if (txt_wrongText) {
    // The line may be switched off in the template, so it is switched on before it is filled.
    txt_wrongText->gameObject()->SetActive(true);
    txt_wrongText->color = KIVOColor::danger_500();
    txt_wrongText->text = text;
  }
}

// Empties the input only; the placeholder stays, and EnteredText returns it from then on.
void Popup_TwoBtnTextInput::ResetText() {
  if (inputField_main) inputField_main->SetText("");
}

void Controller_TwoBtnTextInput::OnOpen(const engine::Args& objects) {
  Popup_TwoBtnTextInput* view = popup();
  if (!view) return;
  auto text = [&](int index) { return ArgOf<std::string>(objects, index).value_or(""); };
  view->SetTitle(text(0));
  view->SetExplain(text(1));
  view->SetPlaceHolder(text(2));
  // A missing action becomes an empty callback here, not one that closes the popup; the OK
  // listener tests for that before it calls.
  view->OnClickOK = ArgOf<Popups::TextAction>(objects, 3).value_or(nullptr);
  view->OnClickCancel = ArgOf<Action>(objects, 4).value_or(nullptr);
  // The two labels come as a pair: with six entries, entry 5 is ignored and both buttons get the
  // localized texts.
  if (objects.Size() >= 7) {
    view->SetOkText(text(5));
    view->SetCancelText(text(6));
  } else {
    view->SetOkText(UtilMethod::GetLocalizedText("button_ok"));
    view->SetCancelText(UtilMethod::GetLocalizedText("button_cancel"));
  }
  // The view stores a callback that refers to the view itself, so it goes through a Ref; the
  // controller is not needed for a reset.
  engine::Ref<Popup_TwoBtnTextInput> held(view);
  view->OnClickReset = [held] {
    if (held) held->ResetText();
  };
}

// ---- timer record ----

void Popup_TwoBtnTimerRecord::Initialize() {
  engine::Transform* root = transform();
  // The order hours, minutes, seconds must match the parts in SetTimerRecord, which fills the
  // fields by index.
  Link<Typography>(root, {{"Window/txt_timer/Text_Hours", &txt_timer[0]},
                          {"Window/txt_timer/Text_Minutes", &txt_timer[1]},
                          {"Window/txt_timer/Text_Seconds", &txt_timer[2]},
                          {"Window/btn_second/txt_secondBtn", &txt_secondBtn}});
  Link<DesignSystem::CustomButton>(root, {{"Window/btn_first", &btn_first},
                                          {"Window/btn_second", &btn_second},
                                          {"Window/btn_close", &btn_close}});
  Popups::BindClick(btn_first.Get(), this, &Popup_TwoBtnTimerRecord::OnClickFirst);
  Popups::BindClick(btn_second.Get(), this, &Popup_TwoBtnTimerRecord::OnClickSecond);
  Popups::BindClick(btn_close.Get(), this, &Popup_TwoBtnTimerRecord::OnClickClose);
}

// Drops the fraction, so 59.9 shows as 59 seconds. NaN and infinity are caught before the cast,
// since converting them to an integer is undefined.
void Popup_TwoBtnTimerRecord::SetTimerRecord(float seconds) {
  // A negative or unreadable time shows as 00:00:00 rather than as negative digits.
  const long long t = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
  // For 3725.9, t is 3725: hours are 1, minutes are 62 - 60 = 2 and seconds are 5, shown as
  // 01:02:05. Hours are not wrapped into days, so 360000 gives 100 hours.
  const long long hours = t / 3600;
  const long long parts[3] = {hours, t / 60 - hours * 60, t % 60};
  for (int i = 0; i < 3; ++i) {
    // Room for any long long: at most 19 digits, a sign and the terminator.
    char digits[24];
    // Two digits are the least width, not the greatest, so 100 hours keep their three digits.
    std::snprintf(digits, sizeof digits, "%02lld", parts[i]);
    Popups::SetText(txt_timer[static_cast<size_t>(i)], digits);
  }
}

void Popup_TwoBtnTimerRecord::SetSecondBtnText(const std::string& text) { Popups::SetText(txt_secondBtn, text); }

// The view's callbacks are set once and point to the controller's methods, which look up the
// current action at the click. OnOpen therefore only has to replace the stored actions.
void Controller_TwoBtnTimerRecord::Initialize() {
  Popup_TwoBtnTimerRecord* view = popup();
  if (!view) return;
  engine::Ref<Controller_TwoBtnTimerRecord> self(this);
  view->OnClickFirst = [self] {
    if (self) self->OnClickFirst();
  };
  view->OnClickSecond = [self] {
    if (self) self->OnClickSecond();
  };
  view->OnClickClose = [self] {
    if (self) self->OnClickClose();
  };
}

void Controller_TwoBtnTimerRecord::OnOpen(const engine::Args& objects) {
  Popup_TwoBtnTimerRecord* view = popup();
  if (!view) return;
  // A whole number of seconds is a number too.
  std::optional<float> time = objects.Get<float>(0);
  // Tried only when the float read gave nothing. Above 16777216 a float no longer holds every
  // whole number, so a larger count may be rounded.
  if (!time) {
    if (std::optional<int32_t> whole = objects.Get<int32_t>(0)) time = static_cast<float>(*whole);
  }
  // Called for its log message alone and its result is dropped; a null entry passes silently and
  // shows as zero.
  if (!time && !objects.IsNull(0)) ArgOf<float>(objects, 0);  // logs the wrong kind
  matchData = ArgOf<Voltiad::VoltiadMatchData>(objects, 1).value_or(Voltiad::VoltiadMatchData{});
  // A missing action clears the one from an earlier opening, so a reused popup does not run it
  // again.
  firstAction_ = ArgOf<Action>(objects, 2).value_or(nullptr);
  secondAction_ = ArgOf<Action>(objects, 3).value_or(nullptr);
  view->SetTimerRecord(time.value_or(0));
  view->SetSecondBtnText(ArgOf<std::string>(objects, 4).value_or(""));
}

// Without an action the click does nothing, and the popup stays open.
void Controller_TwoBtnTimerRecord::OnClickFirst() {
  if (firstAction_) firstAction_();
}
void Controller_TwoBtnTimerRecord::OnClickSecond() {
  if (secondAction_) secondAction_();
}
// Closes the whole popup stack, whereas the other controllers' OnClickClose closes a single frame.
void Controller_TwoBtnTimerRecord::OnClickClose() { UIManager::Instance()->CloseAllPopups(); }

}  // namespace KIVO
