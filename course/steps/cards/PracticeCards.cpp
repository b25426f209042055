/*
 * Builds practice cards and group cards from templates and fills them. The factory maps a content
 * type to a creator; the creator instantiates the template under the given parent, takes the card
 * component from the new object and hands it the data. A practice card's button is wired before
 * the card is filled, and its action can be set afterwards because the listener looks it up at
 * each tap. A group card works out its card count from the record first, since that count and the
 * length of the localised title together choose the title width.
 */
#include "course/steps/cards/PracticeCards.h"

#include <algorithm>

#include "app/ui/palette/KIVOColor.h"
#include "app/util/UtilMethod.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/text/Unicode.h"
#include "platform/templates/Instantiate.h"

namespace LearningCourse {

using Common::ContentType;
using KIVO::KIVOColor;

namespace {

constexpr float CONTENT_IMAGE_ALPHA = 0.1f;

// The title width table: the first row whose card count and title length match applies.
struct TitleWidthRow {
  bool (*matches)(int cards, size_t length);
  float width;
};
// The order matters because the rows overlap: one card with 120 units fits the first and the last
// row and gets 930. In effect the last row serves exactly three cards, and four or more cards
// match no row.
constexpr TitleWidthRow TITLE_WIDTHS[] = {
    {[](int cards, size_t length) { return cards <= 1 && length >= 34; }, 930},
    {[](int cards, size_t length) { return cards == 2 && length > 66; }, 1080},
    {[](int cards, size_t length) { return cards <= 3 && length >= 100; }, 1620},
};

template <class CardType>
CardType* InstantiateCard(const std::shared_ptr<engine::Template>& cardPrefab, engine::Transform* tr_parent) {
  if (!cardPrefab) return nullptr;
  engine::GameObject* object = engine::Instantiate(*cardPrefab, tr_parent);
  return object ? object->GetComponent<CardType>() : nullptr;
}

}  // namespace

// ---- PracticeCard ----

void PracticeCard::Fields(engine::FieldVisitor& v) {
  v.Field("img_content", img_content);
  v.Field("txt_title", txt_title);
  v.Field("img_isComplete", img_isComplete);
  v.Field("btn_card", btn_card);
}

void PracticeCard::Initialize() {
  // Without a button the flag stays false, so a later call can still bind; once bound, a repeated
  // call adds no second listener.
  if (initialized_ || !btn_card) return;
  initialized_ = true;
  // The listener tests this Ref before it reads the action, so a tap after the card is destroyed
  // runs nothing.
  engine::Ref<PracticeCard> self(this);
  btn_card->onClick.AddListener([self] {
    if (self && self->OnClickCard) self->OnClickCard();
  });
}

void PracticeCard::SetTitle(const std::string& cardTitle) {
  if (txt_title) txt_title->text = KIVO::UtilMethod::GetLocalizedText(cardTitle);
}

void PracticeCard::SetContentImage(std::shared_ptr<engine::Sprite> image, engine::Color color) {
  if (!img_content) return;
  img_content->sprite = std::move(image);
  // The caller's alpha is dropped: a colour with alpha 0.8 still ends at 0.1.
  img_content->color = engine::Color(color.r, color.g, color.b, CONTENT_IMAGE_ALPHA);
}

void PracticeCard::SetIsComplete(std::optional<bool> state) {
  if (!img_isComplete) return;
  if (!state) {
    img_isComplete->gameObject()->SetActive(false);
    return;
  }
  img_isComplete->color = *state ? KIVOColor::success_500() : KIVOColor::gray_200();
}

// ---- PracticeGroupCard ----

void PracticeGroupCard::Fields(engine::FieldVisitor& v) {
  v.Field("tr_practiceGroupParent", tr_practiceGroupParent);
  v.Field("go_stars", go_stars);
  v.Field("txt_title", txt_title);
  v.Field("go_title", go_title);
}

int PracticeGroupCard::CardCount(const Common::PracticeDTO& practiceData) {
  const auto* practice = dynamic_cast<const Common::PracticeData*>(&practiceData);
  // A record that is not PracticeData, such as a ChapterVideo, stands for a single card. A
  // practice with a circuit and three missions gives 4, one with neither gives 0.
  if (!practice) return 1;
  return static_cast<int>(practice->missions.size()) + (practice->circuitId ? 1 : 0);
}

void PracticeGroupCard::SetCard(const Common::PracticeDTO& practiceData) {
  SetCardTitle(KIVO::UtilMethod::GetLocalizedText(practiceData.title), CardCount(practiceData));
  SetStars(practiceData.difficulty);
}

void PracticeGroupCard::SetCardTitle(const std::string& title, int missionNum) {
  if (txt_title) txt_title->text = title;
  // The length is in UTF-16 units, not bytes: 34 Korean syllables take 102 UTF-8 bytes but count
  // as 34, just enough for the first row at one card.
  const size_t length = engine::text::ToUtf16(title).size();
  // With no matching row the width, the overflow mode and the layout group stay as they are.
  for (const TitleWidthRow& row : TITLE_WIDTHS) {
    if (!row.matches(missionNum, length)) continue;
    engine::HorizontalLayoutGroup* layout = go_title ? go_title->GetComponent<engine::HorizontalLayoutGroup>() : nullptr;
    SetTitleLayoutParameters(layout, row.width, engine::TextOverflowModes::ELLIPSIS);
    return;
  }
}

// A negative number is raised to 0 before the cast to size_t; -1 would otherwise become a huge
// unsigned value and light every star.
void PracticeGroupCard::SetStars(int starNum) {
  // A difficulty beyond the template's stars lights them all.
  const size_t lit = std::min(go_stars.size(), static_cast<size_t>(std::max(starNum, 0)));
  for (size_t i = 0; i < lit; ++i)
    if (go_stars[i]) go_stars[i]->SetActive(true);
}

void PracticeGroupCard::SetTitleLayoutParameters(engine::HorizontalLayoutGroup* layoutGroup, float width,
                                                 engine::TextOverflowModes overflowMode) {
  // The width and overflow mode below are applied even when there is no layout group.
  if (layoutGroup) {
    layoutGroup->childControlWidth = false;
    layoutGroup->childScaleWidth = true;
  }
  if (!txt_title) return;
  if (engine::RectTransform* rect = txt_title->rectTransform()) rect->sizeDelta.x = width;
  txt_title->overflowMode = overflowMode;
}

// ---- creators ----

Card* PracticeCardCreator::CreateCard(const std::shared_ptr<engine::Template>& cardPrefab, engine::Transform* tr_parent) {
  return InstantiateCard<PracticeCard>(cardPrefab, tr_parent);
}

PracticeCard* PracticeCardCreator::CreatePracticeCard(const std::shared_ptr<engine::Template>& cardPrefab,
                                                      engine::Transform* tr_parent, std::shared_ptr<engine::Sprite> image,
                                                      const std::string& cardTitle, std::optional<bool> isComplete,
                                                      engine::Color color) {
  // The cast holds because CreateCard makes a PracticeCard; an override in a derived creator must
  // keep to that type.
  auto* card = static_cast<PracticeCard*>(CreateCard(cardPrefab, tr_parent));
  if (!card) return nullptr;
  card->Initialize();
  card->SetTitle(cardTitle);
  card->SetContentImage(std::move(image), color);
  card->SetIsComplete(isComplete);
  return card;
}

Card* PracticeGroupCardCreator::CreateCard(const std::shared_ptr<engine::Template>& cardPrefab, engine::Transform* tr_parent) {
  return InstantiateCard<PracticeGroupCard>(cardPrefab, tr_parent);
}

PracticeGroupCard* PracticeGroupCardCreator::CreatePracticeGroupCard(const std::shared_ptr<engine::Template>& cardPrefab,
                                                                     engine::Transform* tr_parent,
                                                                     const Common::PracticeDTO& practiceData) {
  auto* card = static_cast<PracticeGroupCard*>(CreateCard(cardPrefab, tr_parent));
  if (card) card->SetCard(practiceData);
  return card;
}

std::unique_ptr<ICardCreator> LearningCoursePracticeCardCreatorFactory::CreateCardCreator(ContentType cardContentType) {
  switch (cardContentType) {
    case ContentType::VIDEO:
    case ContentType::PRACTICE: return std::make_unique<PracticeCardCreator>();
    case ContentType::PRACTICE_GROUP: return std::make_unique<PracticeGroupCardCreator>();
    // LESSON and values outside the enum end here, so callers must expect null.
    default: return nullptr;
  }
}

}  // namespace LearningCourse
