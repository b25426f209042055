/*
 * Sets up the cards of a course: what a card shows for its step and what a tap on it does.
 * SetStepCard stores the tap action in OnClickCard as a closure that carries what it needs, so the
 * step stays alive as long as the card can open it. SetProgress passes the value to the base class
 * and, from COMPLETE_VALUE on, drops the card's muted look. Certificates choose their tap action
 * from the progress held at that moment, so SetProgress has to come before SetStepCard for them.
 */
#include "course/map/cards/StepCards.h"

#include <utility>

#include "app/framework/UIManager.h"
#include "app/util/UtilMethod.h"

namespace LearningCourse {

using KIVO::FRAME_KEY;
using KIVO::TOAST_CODE;
using KIVO::UIManager;
using KIVO::UtilMethod;
using LEARNING_STEP_STATE = KIVO::Enum::LEARNING_STEP_STATE;
using LOADING_TYPE = KIVO::Enum::LOADING_TYPE;
using StepPtr = std::shared_ptr<Common::LearningCourseStep>;

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void UnGray(const engine::Ref<KIVO::GrayScale>& grayScale) {
  if (grayScale) grayScale->UnApplyToImageGrayScale();
}

// The argument order, step then chapter, is what the page reads by position. Forget lets the page
// load without the tap waiting for it.
void OpenStepContents(const StepPtr& step, const Common::ChapterDTO& chapterData) {
  UIManager::Instance()
      ->OpenPageWithLoadingAsync(LOADING_TYPE::TEK, FRAME_KEY::PAGE_LEARNING_STEP_CONTENTS, {step, chapterData})
      .Forget();
}

}  // namespace

// ---- LearningStepCard ----

void LearningStepCard::Fields(engine::FieldVisitor& v) {
  // The base class adds its own fields first; without this call the shared ones would stay
  // unfilled.
  LearningCourseStepCard::Fields(v);
  v.Field("IsCompleted", IsCompleted);
  v.Field("gameObj_lock", gameObj_lock);
  v.Field("thumbnailGrayScale", thumbnailGrayScale);
}

void LearningStepCard::SetStepCard(const StepPtr& step, const Common::ChapterDTO& chapterData) {
  // A null step leaves the card as it was, with its old title and tap action.
  if (!step) return;
  SetStepCardFree(step, chapterData);
  SetCardTitle(step->name);
  SetColorHexagon(step->stepProgram);
}

// Opens the card without marking it completed; IsCompleted is set by SetStepCardComplete or at the
// end of a progress animation. Step and chapter are captured by value, so the tap doesn't depend
// on the caller's objects.
void LearningStepCard::SetStepCardFree(const StepPtr& step, const Common::ChapterDTO& chapterData) {
  SetStepCardUnLocked();
  OnClickCard = [step, chapterData] { OpenStepContents(step, chapterData); };
}

void LearningStepCard::SetStepCardUnLocked() { Show(gameObj_lock, false); }

void LearningStepCard::SetStepCardComplete() {
  Show(gameObj_lock, false);
  IsCompleted = true;
}

void LearningStepCard::SetProgress(float value) {
  LearningCourseStepCard::SetProgress(value);
  // Grey is lifted at 1 and not put back by a later, lower value.
  if (value >= COMPLETE_VALUE) UnGray(thumbnailGrayScale);
}

void LearningStepCard::SetProgressAnimation(float target) {
  engine::Ref<LearningStepCard> self(this);
  // The callback doesn't look at target: when a fill counts as complete is left to
  // SetCardProgressAnimation. The card may be destroyed during the half second, hence the test of
  // self.
  SetCardProgressAnimation(target, 0.5f, [self] {
    if (!self) return;
    UnGray(self->thumbnailGrayScale);
    self->IsCompleted = true;
  });
}

// ---- CLanguageStepCard ----

void CLanguageStepCard::Fields(engine::FieldVisitor& v) {
  LearningCourseStepCard::Fields(v);
  v.Field("IsCompleted", IsCompleted);
  v.Field("gmo_lock", gmo_lock);
  v.Field("gmo_addition", gmo_addition);
  v.Field("thumbnailGrayScale", thumbnailGrayScale);
}

void CLanguageStepCard::SetStepCard(const StepPtr& step, const Common::ChapterDTO&) {
  if (!step) return;
  // An addition gets its overlay and a toast and doesn't count as completed; the other states open
  // the chapter.
  if (step->stepState == LEARNING_STEP_STATE::ADDITION) {
    SetStepCardAddition();
  } else {
    SetStepCardFree(step);
  }
  SetCardTitle(step->name);
  SetColorHexagon(step->stepProgram);
}

void CLanguageStepCard::SetStepCardAddition() {
  Show(gmo_addition, true);
  OnClickCard = [] { UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_chapter_locked"), TOAST_CODE::INFO); };
}

void CLanguageStepCard::SetStepCardFree(const StepPtr& step) {
  // A C chapter that can be opened counts as completed at once, unlike a block step.
  SetStepCardComplete();
  OnClickCard = [step] {
    // Measured at the tap, so a changed resolution counts. The limit belongs to the tablet page:
    // 7.5 inches opens it, 7.49 the other one.
    const FRAME_KEY key = TABLET_INCH <= ScreenDiagonalInches() ? FRAME_KEY::PAGE_CHAPTER_DETAIL : FRAME_KEY::PAGE_CHAPTER_DETAIL_PT;
    UIManager::Instance()->OpenPageWithLoadingAsync(LOADING_TYPE::NILO, key, {step}).Forget();
  };
}

void CLanguageStepCard::SetStepCardUnLocked() { Show(gmo_lock, false); }

void CLanguageStepCard::SetStepCardComplete() {
  Show(gmo_lock, false);
  IsCompleted = true;
}

void CLanguageStepCard::SetProgress(float value) {
  LearningCourseStepCard::SetProgress(value);
  if (value >= COMPLETE_VALUE) UnGray(thumbnailGrayScale);
}

void CLanguageStepCard::SetProgressAnimation(float target) {
  engine::Ref<CLanguageStepCard> self(this);
  SetCardProgressAnimation(target, 0.5f, [self] {
    if (!self) return;
    UnGray(self->thumbnailGrayScale);
    self->IsCompleted = true;
  });
}

// ---- CertificationCard, CLanguageCertificationCard ----

void CertificationCard::Fields(engine::FieldVisitor& v) {
  LearningCourseStepCard::Fields(v);
  v.Field("StepProgram", StepProgram);
  v.Field("btn_question", btn_question);
  v.Field("grayScales", grayScales);
}

void CertificationCard::OnAwake() {
  // The question button is optional, as small templates may come without it.
  if (!btn_question) return;
  engine::Ref<CertificationCard> self(this);
  btn_question->onClick.AddListener([self] {
    if (self && self->OnClickQuestion) self->OnClickQuestion();
  });
}

void CertificationCard::SetStepCard(const StepPtr& step, const Common::ChapterDTO&) {
  if (!step) return;
  StepProgram = step->stepProgram;
  OnClickQuestion = [] { UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_CERTIFICATION_GUIDE, {}).Forget(); };
  engine::Ref<CertificationCard> self(this);
  // The choice is fixed here. A card set up at 0.5 keeps the notice even if its progress reaches 1
  // later, until SetStepCard runs again.
  if (AlwaysNameEntry() || progress >= COMPLETE_VALUE) {
    OnClickCard = [self] {
      if (self) self->OnClickActivationCertificate();
    };
  } else {
    OnClickCard = [self] {
      if (self) self->OnClickDeactivationCertificate();
    };
  }
  // WiresCardOnAwake returns false for certificates, so the button is connected here, once the
  // action has been chosen.
  SetCardButtonAction();
  SetCardTitle(step->name);
  SetColorHexagon(step->stepProgram);
}

void CertificationCard::OnClickActivationCertificate() {
  // Copied so that the confirm action doesn't need the card, which may be gone by the time a name
  // is entered.
  const KIVO::Enum::LEARNING_STEP_PROGRAM program = StepProgram;
  engine::Box::StringAction confirm = [program](std::string name) {
    // The name popup is closed before the certificate page opens; it would otherwise still be on
    // the popup stack.
    UIManager::Instance()->CloseFrame(false);
    UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_CERTIFICATION, {std::move(name), program}).Forget();
  };
  engine::Box::Action cancel = [] { UIManager::Instance()->CloseFrame(false); };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_TEXT_INPUT,
                       {UtilMethod::GetLocalizedText("text_blitzora_enterNameTitle"),
                        UtilMethod::GetLocalizedText("text_blitzora_enterNameExplain"),
                        UtilMethod::GetLocalizedText("text_name_placeHolder"), confirm, cancel})
      .Forget();
}

void CertificationCard::OnClickDeactivationCertificate() {
  engine::Box::Action close = [] { UIManager::Instance()->CloseFrame(false); };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_DEFAULT,
                       {UtilMethod::GetLocalizedText("text_blitzora_incompleteTitle"),
                        UtilMethod::GetLocalizedText("text_blitzora_incompleteExplain"),
                        UtilMethod::GetLocalizedText("button_ok"), std::string(), close, nullptr,
                        KIVO::Enum::POPUP_NILOTEK_IMAGE_TYPE::SUPRISED_TEK})
      .Forget();
}

void CertificationCard::RemoveGrayScales() {
  for (const auto& grayScale : grayScales) UnGray(grayScale);
}

void CertificationCard::SetProgress(float value) {
  LearningCourseStepCard::SetProgress(value);
  if (value >= COMPLETE_VALUE) RemoveGrayScales();
}

// Takes 1 s, twice as long as the step cards, and clears the whole list of grey images at the end.
void CertificationCard::SetProgressAnimation(float target) {
  engine::Ref<CertificationCard> self(this);
  SetCardProgressAnimation(target, 1.0f, [self] {
    if (self) self->RemoveGrayScales();
  });
}

void CLanguageCertificationCard::SetProgress(float value) {
  // Calls the base class directly and so passes over the grey list of CertificationCard; this card
  // shows completion by tinting its thumbnail white.
  LearningCourseStepCard::SetProgress(value);
  if (value >= COMPLETE_VALUE) SetCardThumbnailColor(engine::Color::white);
}

// ---- CLanguageSkipCard ----

void CLanguageSkipCard::Fields(engine::FieldVisitor& v) {
  LearningCourseStepCard::Fields(v);
  v.Field("IsCompleted", IsCompleted);
  v.Field("gameObj_lock", gameObj_lock);
  v.Field("thumbnailGrayScale", thumbnailGrayScale);
}

// Ignores the picture, so the one from the template stays.
void CLanguageSkipCard::SetCardThumbnail(std::shared_ptr<engine::Sprite>) {}

void CLanguageSkipCard::SetStepCard(const StepPtr&, const Common::ChapterDTO&) {
  OnClickCard = [] { UtilMethod::ShowToast("개발중..", TOAST_CODE::WARNING); };
}

// Unlocked but greyed: the lock goes away while the material keeps the thumbnail muted until
// SetProgress reaches 1.
void CLanguageSkipCard::SetStepCardUnLocked(std::shared_ptr<engine::Material> material) {
  Show(gameObj_lock, false);
  if (thumbnailGrayScale) thumbnailGrayScale->ApplyToImageGrayScale(std::move(material));
}

void CLanguageSkipCard::SetStepCardComplete() {
  Show(gameObj_lock, false);
  IsCompleted = true;
}

void CLanguageSkipCard::SetStepCardFree(const StepPtr& step, const Common::ChapterDTO& chapterData) {
  SetStepCardUnLocked(grayMaterial);
  // Reads the stored progress, so a SetProgress call has to come first to count. At 1 the card is
  // marked completed; at 0.5, say, the first grayscale found among the children gets the material.
  if (progress >= COMPLETE_VALUE) {
    IsCompleted = true;
  } else if (auto* grayScale = GetComponentInChildren<KIVO::GrayScale>(true)) {
    grayScale->ApplyToImageGrayScale(grayMaterial);
  }
  OnClickCard = [step, chapterData] { OpenStepContents(step, chapterData); };
}

void CLanguageSkipCard::SetProgress(float value) {
  LearningCourseStepCard::SetProgress(value);
  if (value >= COMPLETE_VALUE) UnGray(thumbnailGrayScale);
}

}  // namespace LearningCourse
