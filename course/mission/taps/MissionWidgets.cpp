/*
 * Puts state onto wired UI references: the setters change colours, texts and visibility, and skip
 * a reference that is empty. A tab toggle calls back into its controller, which flips the opposite
 * toggle and then restyles its own tab through a shared helper. The mission card binds its buttons
 * and a language listener in Awake and drops the listener in OnDestroy; it keeps the last
 * localization key so that its detail can be translated again. The scroll view looks up its
 * ScrollRect in Awake, so Awake has to run before Initialize can detach the bar.
 */
#include "course/mission/taps/MissionWidgets.h"

#include <type_traits>

#include "app/ui/palette/KIVOColor.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "platform/device/i18n/Localization.h"

namespace LearningCourse {

namespace {

template <class T>
void Show(const engine::Ref<T>& object, bool active) {
  if (!object) return;
  // A GameObject is switched directly, while a component is switched through the object that owns
  // it, so hiding a button or scrollbar hides its whole object.
  if constexpr (std::is_same_v<T, engine::GameObject>) {
    object->SetActive(active);
  } else {
    object->gameObject()->SetActive(active);
  }
}

void Style(KIVO::Typography* text, engine::Image* image, engine::GameObject* object, engine::Color textColor,
           engine::Color background, bool shown) {
  if (text) text->color = textColor;
  if (image) image->color = background;
  if (object) object->SetActive(shown);
}

}  // namespace

void ToggleTabJoystickController::Fields(engine::FieldVisitor& v) {
  v.Field("txt_joystick", txt_joystick);
  v.Field("txt_tactSwitch", txt_tactSwitch);
  v.Field("toggle_joystick", toggle_joystick);
  v.Field("toggle_tactSwitch", toggle_tactSwitch);
  v.Field("img_joystickBackground", img_joystickBackground);
  v.Field("img_tactSwitchBackground", img_tactSwitchBackground);
  v.Field("gmo_joystick", gmo_joystick);
  v.Field("gmo_tactswitch", gmo_tactswitch);
}

void ToggleTabJoystickController::OnEnable() {
  // The handlers capture a Ref instead of the raw this and test it on each call, so a toggle that
  // outlives this controller does nothing here.
  engine::Ref<ToggleTabJoystickController> self(this);
  if (toggle_joystick)
    toggle_joystick->onValueChanged.AddListener([self](bool isOn) {
      if (self) self->SetToggleJoystick(isOn);
    });
  if (toggle_tactSwitch)
    toggle_tactSwitch->onValueChanged.AddListener([self](bool isOn) {
      if (self) self->SetToggleTactSwitch(isOn);
    });
}

void ToggleTabJoystickController::SetToggleJoystick(bool isOn) {
  // Flipping the other toggle runs its handler, which in turn sets this toggle to isOn, the value
  // it already has. The exchange ends there only because SetIsOn raises no event for an unchanged
  // value; otherwise the two handlers would call each other without end.
  if (toggle_tactSwitch) toggle_tactSwitch->SetIsOn(!isOn);
  if (isOn) {
    SetOnState(txt_joystick.Get(), img_joystickBackground.Get(), gmo_joystick.Get());
  } else {
    SetOffState(txt_joystick.Get(), img_joystickBackground.Get(), gmo_joystick.Get());
  }
}

void ToggleTabJoystickController::SetToggleTactSwitch(bool isOn) {
  if (toggle_joystick) toggle_joystick->SetIsOn(!isOn);
  if (isOn) {
    SetOnState(txt_tactSwitch.Get(), img_tactSwitchBackground.Get(), gmo_tactswitch.Get());
  } else {
    SetOffState(txt_tactSwitch.Get(), img_tactSwitchBackground.Get(), gmo_tactswitch.Get());
  }
}

void ToggleTabJoystickController::SetOnState(KIVO::Typography* text, engine::Image* image, engine::GameObject* object) {
  Style(text, image, object, KIVO::KIVOColor::primary_500(), KIVO::KIVOColor::primary_100(), true);
}

void ToggleTabJoystickController::SetOffState(KIVO::Typography* text, engine::Image* image, engine::GameObject* object) {
  Style(text, image, object, KIVO::KIVOColor::gray_300(), KIVO::KIVOColor::gray_50(), false);
}

void MoodLamp::Fields(engine::FieldVisitor& v) {
  v.Field("gmo_acrylStand", gmo_acrylStand);
  v.Field("gmo_acrylPanel", gmo_acrylPanel);
}

void MoodLamp::OnClickToggleExterior(bool state) {
  Show(gmo_acrylStand, state);
  Show(gmo_acrylPanel, state);
}

void CodingMissionCard::Fields(engine::FieldVisitor& v) {
  v.Field("txt_missionDetail", txt_missionDetail);
  v.Field("txt_order", txt_order);
  v.Field("btn_play", btn_play);
  v.Field("btn_stop", btn_stop);
  v.Field("btn_coding", btn_coding);
  v.Field("gmo_complete", gmo_complete);
  v.Field("gmo_incomplete", gmo_incomplete);
  v.Field("missionLocalizationKey", missionLocalizationKey);
}

void CodingMissionCard::Awake() {
  // The binding names the member, not its present value, so an action assigned after Awake still
  // runs on a click.
  KIVO::BindClick(btn_play.Get(), this, &CodingMissionCard::OnClickPlay);
  KIVO::BindClick(btn_coding.Get(), this, &CodingMissionCard::OnClickCoding);
  KIVO::BindClick(btn_stop.Get(), this, &CodingMissionCard::OnClickStop);
  engine::Ref<CodingMissionCard> self(this);
  languageListener_ = engine::Localization::onLanguageChanged.AddListener([self] {
    // The key is read when the language changes, so the text follows the latest SetMissionDetail,
    // or the serialized key if that was not called.
    if (self && self->txt_missionDetail)
      self->txt_missionDetail->text = KIVO::UtilMethod::GetLocalizedText(self->missionLocalizationKey);
  });
}

void CodingMissionCard::OnDestroy() { engine::Localization::onLanguageChanged.RemoveListener(languageListener_); }

void CodingMissionCard::SetCardComplete() {
  Show(gmo_complete, true);
  Show(gmo_incomplete, false);
}

void CodingMissionCard::SetCardIncomplete() {
  Show(gmo_complete, false);
  Show(gmo_incomplete, true);
}

void CodingMissionCard::ShowPlayButton() {
  Show(btn_play, true);
  Show(btn_stop, false);
}

void CodingMissionCard::ShowStopButton() {
  Show(btn_play, false);
  Show(btn_stop, true);
}

void CodingMissionCard::SetMissionOrder(const std::string& text) {
  if (txt_order) txt_order->text = text;
}

void CodingMissionCard::SetMissionDetail(const std::string& key) {
  if (txt_missionDetail) txt_missionDetail->text = KIVO::UtilMethod::GetLocalizedText(key);
  // The key is kept even when there is no text to fill, as the language listener translates from
  // it later.
  missionLocalizationKey = key;
}

void CodingMissionScrollRect::Fields(engine::FieldVisitor& v) { v.Field("missionScrollbar", missionScrollbar); }

void CodingMissionScrollRect::Awake() { scrollrect = GetComponent<engine::ScrollRect>(); }

void CodingMissionScrollRect::Initialize(bool status) {
  // Detaching is one-way: a later Initialize(true) shows the bar's object again but does not
  // connect it to the scroll view.
  if (!status && scrollrect) scrollrect->verticalScrollbar = {};
  Show(missionScrollbar, status);
}

}  // namespace LearningCourse
