/*
 * Switches a card between the faces of its three content kinds and plays the change to a finished
 * state. An unlock call picks the face to show, and the completion calls then swap it for a
 * completed face or, for a simulation, fill a progress image. Completion comes in an immediate and
 * an animated form, and the animated one ends in the same setters for video and circuit. Titles
 * are stored as localization keys, so a language switch can look the text up again while the card
 * lives.
 */
#include "course/map/cards/LearningStepContentCard.h"

#include "app/util/UtilMethod.h"
#include "platform/core/device/Vibration.h"
#include "platform/device/i18n/Localization.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTargets.h"

namespace LearningCourse {

namespace {

// An empty reference is skipped, so a template without one of the faces still works with the
// setters below.
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// The strings are the keys that templates use to fill the members, so renaming one here also means
// changing the templates that set it.
void LearningStepContentCard::Fields(engine::FieldVisitor& v) {
  v.Field("img_thumbnail", img_thumbnail);
  v.Field("txt_title", txt_title);
  v.Field("img_circuit", img_circuit);
  v.Field("btn_card", btn_card);
  v.Field("gameObj_playVideo", gameObj_playVideo);
  v.Field("gameObj_circuit", gameObj_circuit);
  v.Field("gameObj_codingsimulation", gameObj_codingsimulation);
  v.Field("gameObj_playVideoComplete", gameObj_playVideoComplete);
  v.Field("gameObj_circuitComplete", gameObj_circuitComplete);
  v.Field("img_progress", img_progress);
  v.Field("grayScale", grayScale);
  v.Field("ROTATION_ANGLE", ROTATION_ANGLE);
  v.Field("titleLocalizationKey", titleLocalizationKey);
  v.Field("CardType", CardType);
}

void LearningStepContentCard::Awake() {
  engine::Ref<LearningStepContentCard> self(this);
  // The listener looks up OnClickCard when the tap comes, not here, so the owner can set it after
  // Awake or replace it later.
  if (btn_card)
    btn_card->onClick.AddListener([self] {
      if (self && self->OnClickCard) self->OnClickCard();
    });
  // The event is shared and outlives the card, hence the stored id for OnDestroy and the check of
  // self inside the callback.
  languageListener_ = engine::Localization::onLanguageChanged.AddListener([self] {
    if (self && self->txt_title) self->txt_title->text = KIVO::UtilMethod::GetLocalizedText(self->titleLocalizationKey);
  });
}

void LearningStepContentCard::OnDestroy() { engine::Localization::onLanguageChanged.RemoveListener(languageListener_); }

void LearningStepContentCard::SetStepContentCardThumbnail(std::shared_ptr<engine::Sprite> sprite) {
  if (img_thumbnail) img_thumbnail->sprite = std::move(sprite);
}

// The key is stored even when there is no text object.
void LearningStepContentCard::SetStepContentCardTitle(const std::string& key) {
  if (txt_title) txt_title->text = KIVO::UtilMethod::GetLocalizedText(key);
  titleLocalizationKey = key;
}

// Shows one of the three open faces and hides the other two. The completed faces are left as they
// are, and a value outside the three kinds changes nothing.
void LearningStepContentCard::SetStepContentCardUnLocked(CardKind cardType) {
  switch (cardType) {
    case CardKind::VIDEO: SetPlayVideoStepContentCardUnLocked(); break;
    case CardKind::CIRCUIT: SetCircuitStepContentCardUnLocked(); break;
    case CardKind::SIMULATION: SetSimulationStepContentCardUnLocked(); break;
  }
}

void LearningStepContentCard::SetPlayVideoStepContentCardUnLocked() {
  Show(gameObj_playVideo, true);
  Show(gameObj_circuit, false);
  Show(gameObj_codingsimulation, false);
}

void LearningStepContentCard::SetCircuitStepContentCardUnLocked() {
  Show(gameObj_playVideo, false);
  Show(gameObj_circuit, true);
  Show(gameObj_codingsimulation, false);
  SetImageAlphaCircuit(1);
}

void LearningStepContentCard::SetSimulationStepContentCardUnLocked() {
  Show(gameObj_playVideo, false);
  Show(gameObj_circuit, false);
  Show(gameObj_codingsimulation, true);
}

// Takes the place of the alpha channel alone, leaving the tint as it was: 1 is opaque, 0
// invisible.
void LearningStepContentCard::SetImageAlphaCircuit(int alpha) {
  if (img_circuit) img_circuit->color.a = static_cast<float>(alpha);
}

// The two faces are kept opposite: true hides the open face and shows the completed one, false
// does the reverse. Flip relies on this for both halves of its turn.
void LearningStepContentCard::SetPlayVideoCardComplete(bool isComplete) {
  Show(gameObj_playVideo, !isComplete);
  Show(gameObj_playVideoComplete, isComplete);
}

void LearningStepContentCard::SetCircuitCardComplete(bool isComplete) {
  Show(gameObj_circuit, !isComplete);
  Show(gameObj_circuitComplete, isComplete);
}

// A simulation has no completed face, so that kind passes through unchanged;
// SetSimulationCardComplete handles it.
void LearningStepContentCard::SetStepContentCardComplete(CardKind cardType) {
  if (cardType == CardKind::CIRCUIT) SetCircuitCardComplete(true);
  if (cardType == CardKind::VIDEO) SetPlayVideoCardComplete(true);
}

// White title and removed grey are applied whatever the progress; the value affects the fill
// alone.
void LearningStepContentCard::SetSimulationCardComplete(float progress) {
  Show(gameObj_codingsimulation, true);
  if (img_progress) img_progress->SetFillAmount(progress);
  if (txt_title) txt_title->color = engine::Color::white;
  if (grayScale) grayScale->UnApplyToImageGrayScale();
}

void LearningStepContentCard::SetStepContentCardCompleteAnimation(CardKind cardType) {
  if (cardType == CardKind::VIDEO) Flip(gameObj_playVideo, gameObj_playVideoComplete, &LearningStepContentCard::SetPlayVideoCardComplete);
  if (cardType == CardKind::CIRCUIT) Flip(gameObj_circuit, gameObj_circuitComplete, &LearningStepContentCard::SetCircuitCardComplete);
}

void LearningStepContentCard::Flip(const engine::Ref<engine::GameObject>& front, const engine::Ref<engine::GameObject>& completed,
                                   void (LearningStepContentCard::*show)(bool)) {
  // Both faces are needed, as the turn starts on one and ends on the other.
  if (!front || !completed) return;
  (this->*show)(false);
  engine::Ref<LearningStepContentCard> self(this);
  // The callback runs half a second later, when the card or the face may be gone, so it holds its
  // own references and tests them first.
  engine::Ref<engine::GameObject> back = completed;
  const engine::Vector3 angle = ROTATION_ANGLE;
  engine::Sequence flip = engine::Sequence::Create();
  flip.Append(engine::tween::LocalRotate(front->transform(), angle, 0.5f, engine::RotateMode::FAST_BEYOND_360));
  // The completed face is put at the angle where the open one stopped before it is shown. With 90
  // degrees about y, one face turns 0 to 90, the other takes over at 90 and turns back to 0.
  flip.AppendCallback([self, back, angle, show] {
    if (!self || !back) return;
    back->transform()->SetLocalEulerAngles(angle);
    (self.Get()->*show)(true);
  });
  flip.Append(engine::tween::LocalRotate(completed->transform(), engine::Vector3(0, 0, 0), 0.5f, engine::RotateMode::FAST));
  flip.SetTarget(this);
}

void LearningStepContentCard::SetSimulationCompleteAnimation(float endValue) {
  // Without the image nothing else happens either: no white title, no vibration.
  if (!img_progress) return;
  engine::Ref<LearningStepContentCard> self(this);
  // Linear, so the speed is steady: a fill from 0 to 0.6 stands at 0.3 after 0.75 s. The title and
  // grey change as it starts, the vibration comes once it ends.
  engine::tween::FillAmount(img_progress.Get(), endValue, 1.5f)
      .SetEase(engine::Ease::LINEAR)
      .OnStart([self] {
        if (!self) return;
        if (self->txt_title) self->txt_title->color = engine::Color::white;
        if (self->grayScale) self->grayScale->UnApplyToImageGrayScale();
      })
      .OnComplete([] { engine::Vibration::Vibrate(40); });
}

}  // namespace LearningCourse
