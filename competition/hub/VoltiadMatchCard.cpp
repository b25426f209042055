/*
 * Builds the cards of the match list from match records. The factory picks a creator by match
 * type, and the creator copies the template under the given parent, fills the copy and returns it,
 * or returns null when there is no usable template. The enter action is not set by the creators;
 * the caller adds it through SetButtonEnter. A card stores its title as a localisation key, so the
 * language listener it holds from Awake to OnDestroy can look the text up again.
 */
#include "competition/hub/VoltiadMatchCard.h"

#include "app/ui/palette/KIVOColor.h"
#include "app/util/UtilMethod.h"
#include "competition/common/CompetitionIds.h"
#include "platform/device/i18n/Localization.h"
#include "platform/templates/Instantiate.h"
#include "platform/core/log/Log.h"

namespace Voltiad {

using KIVO::KIVOColor;

std::string MatchTitleKey(const std::string& type) {
  if (type == Common::TYPE_TRAINING) return "text_training_match";
  if (type == Common::TYPE_SCHOOL) return "text_school_match";
  if (type == Common::TYPE_QUALIFYING) return "text_qualifying_match";
  if (type == Common::TYPE_STATE) return "text_state_match";
  if (type == Common::TYPE_FINAL) return "text_final_match";
  return "";
}

// The separators at positions 4 and 7 are skipped unchecked. The length test keeps substr from
// throwing on short text, which also goes without the suffix: "2023-5" stays "2023-5" even with
// hasPeriod.
std::string MatchDateText(const std::string& date, bool hasPeriod) {
  if (date.size() < 10) return date;
  std::string text = date.substr(0, 4) + ". " + date.substr(5, 2) + ". " + date.substr(8, 2);
  return hasPeriod ? text + " ~" : text;
}

// Shows exactly one of the two icons and blocks the enter button while locked. btn_card stays
// tappable, so a locked card can still explain itself.
void VoltiadMatchCard::SetMatchLocked(bool isLock) {
  if (img_lock) img_lock->gameObject()->SetActive(isLock);
  if (img_unLock) img_unLock->gameObject()->SetActive(!isLock);
  if (btn_enter) btn_enter->SetInteractable(!isLock);
}

// Grey covers both a match not yet started and one that is done.
void VoltiadMatchCard::SetMatchIconColor(bool isProgress) {
  if (img_unLock) img_unLock->color = isProgress ? KIVOColor::primary_400() : KIVOColor::gray_200();
}

void VoltiadMatchCard::SetDate(const std::string& date, bool hasPeriod) {
  if (txt_date) txt_date->text = MatchDateText(date, hasPeriod);
}

void VoltiadMatchCard::SetTitle(const std::string& key) {
  title = key;
  LocalizedTitle();
}

// An empty key clears the text without a lookup.
void VoltiadMatchCard::LocalizedTitle() {
  if (txt_title) txt_title->text = title.empty() ? std::string() : KIVO::UtilMethod::GetLocalizedText(title);
}

// Listeners add up, so a second call makes one press run both actions. An empty function is
// dropped here because invoking it would throw.
void VoltiadMatchCard::SetButtonEnter(std::function<void()> action) {
  if (btn_enter && action) btn_enter->onClick.AddListener(std::move(action));
}

void VoltiadMatchCard::SetTrainingMatch() {
  if (img_dumbbell) img_dumbbell->gameObject()->SetActive(true);
  if (img_lock) img_lock->gameObject()->SetActive(false);
  if (img_unLock) img_unLock->gameObject()->SetActive(false);
  if (txt_date) txt_date->gameObject()->SetActive(false);
  // The resting colour is set on the graphic and again as the transition's default below; change
  // both together.
  if (img_btnEnterBackground) img_btnEnterBackground->color = KIVOColor::warning_500();
  if (txt_btnEntertxt) txt_btnEntertxt->color = KIVOColor::warning_700();
  if (colorTransitionButton) {
    colorTransitionButton->defaultColor = KIVOColor::warning_500();
    colorTransitionButton->pressedColor = KIVOColor::warning_200();
  }
  if (colorTransitionText) {
    colorTransitionText->defaultColor = KIVOColor::warning_700();
    colorTransitionText->pressedColor = KIVOColor::warning_500();
  }
}

void VoltiadMatchCard::Awake() {
  engine::Ref<VoltiadMatchCard> self(this);
  languageListener_ = engine::Localization::onLanguageChanged.AddListener([self] {
    if (self) self->LocalizedTitle();
  });
  if (btn_card)
    btn_card->onClick.AddListener([self] {
      // The callback is read at tap time, so creators may assign it after Awake. A training card
      // leaves it empty and its tap does nothing.
      if (self && self->OnClickCard) self->OnClickCard();
    });
}

void VoltiadMatchCard::OnDestroy() {
  // The event is static and outlives the card, so the listener must go with it. The optional is
  // empty if Awake never ran.
  if (languageListener_) engine::Localization::onLanguageChanged.RemoveListener(*languageListener_);
  languageListener_.reset();
}

void VoltiadMatchCard::Fields(engine::FieldVisitor& v) {
  v.Field("btn_card", btn_card);
  v.Field("btn_enter", btn_enter);
  v.Field("img_dumbbell", img_dumbbell);
  v.Field("img_lock", img_lock);
  v.Field("img_unLock", img_unLock);
  v.Field("img_btnEnterBackground", img_btnEnterBackground);
  v.Field("txt_date", txt_date);
  v.Field("txt_title", txt_title);
  v.Field("txt_btnEntertxt", txt_btnEntertxt);
  v.Field("colorTransitionButton", colorTransitionButton);
  v.Field("colorTransitionText", colorTransitionText);
}

namespace {

VoltiadMatchCard* Copy(const std::shared_ptr<engine::Template>& card, engine::Transform* parent) {
  if (!card) return nullptr;
  engine::GameObject* copy = engine::Instantiate(*card, parent, false);
  VoltiadMatchCard* created = copy->GetComponent<VoltiadMatchCard>();
  if (!created) engine::Log::Error("The match-card template has no VoltiadMatchCard");
  return created;
}

}  // namespace

VoltiadMatchCard* MatchCardCreator::CreateCard(const std::shared_ptr<engine::Template>& card, engine::Transform* parent,
                                               const VoltiadMatchData& match) {
  VoltiadMatchCard* created = Copy(card, parent);
  if (!created) return nullptr;
  // The status is read once, here. A later change needs a new card.
  bool notStarted = match.status == Common::STATUS_NOT_STARTED;
  created->SetMatchLocked(notStarted);
  created->SetMatchIconColor(match.status == Common::STATUS_IN_PROGRESS);
  // The online final is shown as a single day, "2023. 09. 01", while other matches get the " ~" of
  // an open period.
  created->SetDate(match.startDate, match.matchId != Common::MatchId::onlineFinal);
  // Captures only the flag, since the match reference may be gone by the time of a tap.
  created->OnClickCard = [notStarted] { CheckMatchStatus(notStarted); };
  created->SetTitle(MatchTitleKey(match.type));
  return created;
}

void MatchCardCreator::CheckMatchStatus(bool isNotStarted) {
  if (isNotStarted)
    KIVO::UtilMethod::ShowToast(KIVO::UtilMethod::GetLocalizedText("text_voltiad_match_warning_no_game"),
                                KIVO::TOAST_CODE::INFO);
}

VoltiadMatchCard* TraningCardCreator::CreateCard(const std::shared_ptr<engine::Template>& card,
                                                 engine::Transform* parent, const VoltiadMatchData& match) {
  VoltiadMatchCard* created = Copy(card, parent);
  if (!created) return nullptr;
  created->SetTrainingMatch();
  created->SetTitle(MatchTitleKey(match.type));
  return created;
}

// Every type other than training gets a match card, even an unknown one, whose title is then
// empty.
std::unique_ptr<IVoltiadCardCreator> TechCardCreatorFactory::CreateCreator(const std::string& matchType) {
  if (matchType == Common::TYPE_TRAINING) return std::make_unique<TraningCardCreator>();
  return std::make_unique<MatchCardCreator>();
}

}  // namespace Voltiad
