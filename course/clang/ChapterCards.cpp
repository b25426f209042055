/*
 * Fills the lesson and example cards of a C language chapter and builds the lesson cards from a
 * template. A factory first loads its card template; for lessons, CreateCard then makes one card
 * per server entry, fills it from the chapter asset and the server data, and gives it a click
 * action that opens the lesson page. CreateCard throws if the template is not loaded, so
 * LoadCardPrefab has to finish first. The card setters store their value and update the objects
 * that show it, skipping references the template leaves unset.
 */
#include "course/clang/ChapterCards.h"

#include <stdexcept>
#include <utility>

#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/templates/Instantiate.h"

namespace LearningCourse::CLanguage {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetText(const engine::Ref<KIVO::Typography>& text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

// ---- LessonCard ----

void LessonCard::Fields(engine::FieldVisitor& v) {
  v.Field("btn_card", btn_card);
  v.Field("gmo_active", gmo_active);
  v.Field("gmo_inactive", gmo_inactive);
  v.Field("gmo_complete", gmo_complete);
  v.Field("gmo_uncomplete", gmo_uncomplete);
  v.Field("gmo_pro", gmo_pro);
  v.Field("gmo_activeTheory", gmo_activeTheory);
  v.Field("gmo_inactiveTheory", gmo_inactiveTheory);
  v.Field("gmo_activeExercise", gmo_activeExercise);
  v.Field("gmo_inactiveExercise", gmo_inactiveExercise);
  v.Field("txt_activeTitle", txt_activeTitle);
  v.Field("txt_inactiveTitle", txt_inactiveTitle);
  v.Field("shouldLocalizedText", shouldLocalizedText);
  // The flags are visited as plain members, so visiting them runs no setter and switches no
  // object.
  v.Field("isActive", isActive);
  v.Field("isComplete", isComplete);
  v.Field("isPro", isPro);
  v.Field("isTheory", isTheory);
}

// Returns the text on display, so for a localized title this is the translation and not the key
// given to SetTitle.
std::string LessonCard::Title() const { return txt_activeTitle ? txt_activeTitle->text : std::string(); }

void LessonCard::SetTitle(const std::string& value) {
  // The flag is read at the time of the call, so it has to be set before the title; changing it
  // later does not translate a title already shown.
  const std::string shown = shouldLocalizedText ? KIVO::UtilMethod::GetLocalizedText(value) : value;
  SetText(txt_activeTitle, shown);
  SetText(txt_inactiveTitle, shown);
}

void LessonCard::SetIsActive(bool value) {
  isActive = value;
  Show(gmo_active, value);
  Show(gmo_inactive, !value);
}

void LessonCard::SetIsComplete(bool value) {
  isComplete = value;
  Show(gmo_complete, value);
  Show(gmo_uncomplete, !value);
}

void LessonCard::SetIsPro(bool value) {
  isPro = value;
  Show(gmo_pro, value);
}

// Each kind has a mark for the active and for the inactive look. All four are set together, so
// this setter and SetIsActive can be called in either order.
void LessonCard::SetIsTheory(bool value) {
  isTheory = value;
  Show(gmo_activeTheory, value);
  Show(gmo_inactiveTheory, value);
  Show(gmo_activeExercise, !value);
  Show(gmo_inactiveExercise, !value);
}

void LessonCard::SetCard(const Common::CLanguageLesson& lesson, const Common::LessonDTO& lessonDto) {
  // Must come before SetTitle, which uses this flag to decide whether lesson.title is a key or
  // finished text.
  SetShouldLocalizedText(lesson.shouldLocalizedTitle);
  SetIsPro(lesson.isPro);
  SetTitle(lesson.title);
  SetIsActive(lesson.isActive);
  SetIsTheory(lesson.isTheory);
  // Completion is the one value here that comes from the server entry; the others come from the
  // chapter asset.
  SetIsComplete(lessonDto.isComplete);
}

// Without a button the action is stored but nothing is marked as wired, so a later call can still
// add the listener once btn_card is set.
void LessonCard::SetCardClickAction(std::function<void()> action) {
  onClickCard = std::move(action);
  // One listener for the card's life: a second action replaces the first instead of running beside it.
  if (clickWired_ || !btn_card) return;
  clickWired_ = true;
  engine::Ref<LessonCard> self(this);
  // The listener reads onClickCard at the moment of the click, which is how a replaced action
  // takes effect. The Ref check covers a card that has been destroyed, and an empty action is
  // ignored.
  btn_card->onClick.AddListener([self] {
    if (self && self->onClickCard) self->onClickCard();
  });
}

// ---- ExampleCard ----

void ExampleCard::Fields(engine::FieldVisitor& v) {
  v.Field("img_thumbnail", img_thumbnail);
  v.Field("txt_title", txt_title);
  v.Field("levels", levels);
  v.Field("gmo_complete", gmo_complete);
  v.Field("gmo_uncomplete", gmo_uncomplete);
  v.Field("gmo_lock", gmo_lock);
  v.Field("gmo_pro", gmo_pro);
  v.Field("level", level);
  v.Field("isComplete", isComplete);
  v.Field("isLock", isLock);
  v.Field("isPro", isPro);
}

void ExampleCard::SetLevel(int value) {
  level = value;
  if (!levels) return;
  // Both limits apply: a value of 5 over 3 children switches on children 0 to 2, and zero or a
  // negative value switches on none.
  for (int i = 0; i < value && i < levels->childCount(); ++i) levels->GetChild(i)->gameObject()->SetActive(true);
}

std::string ExampleCard::Title() const { return txt_title ? txt_title->text : std::string(); }
void ExampleCard::SetTitle(const std::string& value) { SetText(txt_title, value); }

std::shared_ptr<engine::Sprite> ExampleCard::Thumbnail() const { return img_thumbnail ? img_thumbnail->sprite : nullptr; }

void ExampleCard::SetThumbnail(std::shared_ptr<engine::Sprite> sprite) {
  if (img_thumbnail) img_thumbnail->sprite = std::move(sprite);
}

void ExampleCard::SetIsComplete(bool value) {
  isComplete = value;
  Show(gmo_complete, value);
  Show(gmo_uncomplete, !value);
}

void ExampleCard::SetIsPro(bool value) {
  isPro = value;
  Show(gmo_pro, value);
}

void ExampleCard::SetIsLock(bool value) {
  isLock = value;
  Show(gmo_lock, value);
}

void ExampleCard::SetCard(const Common::CLanguageLesson&, const Common::LessonDTO&) {
  engine::Log::Error("ExampleCard.SetCard is not implemented: an example card is not filled from a lesson.");
}

// ---- factories ----

engine::Task<> LessonCardFactory::LoadCardPrefab() {
  // The factory can be destroyed while the load is suspended, so it is held by a Ref and checked
  // before the template is stored.
  engine::Ref<LessonCardFactory> self(this);
  auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(CARD_ADDRESS, true);
  std::shared_ptr<engine::Template> prefab = co_await load;
  if (self) self->cardPrefab = std::move(prefab);
}

// Pairs lessons and server entries by position, so both lists must be in the same order. The
// server list sets the number of cards: with 5 lessons and 3 entries, 3 cards are made and the
// last two lessons are not shown.
void LessonCardFactory::CreateCard(const std::vector<Common::CLanguageLesson>& lessons,
                                   const std::vector<Common::LessonDTO>& lessonDtos, int chapterId) {
  // Checked before any card exists, because lessons[i] below would otherwise read past the end of
  // the shorter list.
  if (lessons.size() < lessonDtos.size())
    throw std::runtime_error("Chapter " + std::to_string(chapterId) + ": the server lists " + std::to_string(lessonDtos.size()) +
                             " lessons, the chapter asset " + std::to_string(lessons.size()) + ".");
  if (!cardPrefab) throw std::runtime_error(std::string("The lesson card template ") + CARD_ADDRESS + " is not loaded.");
  for (size_t i = 0; i < lessonDtos.size(); ++i) {
    engine::GameObject* object = engine::Instantiate(*cardPrefab, transform());
    LessonCard* card = object ? object->GetComponent<LessonCard>() : nullptr;
    if (!card) {
      // The new object is already under this transform, so it is destroyed before throwing;
      // otherwise an unfilled card would stay in the list.
      if (object) engine::Object::Destroy(object);
      throw std::runtime_error(std::string("The lesson card template ") + CARD_ADDRESS + " has no LessonCard.");
    }
    card->SetCard(lessons[i], lessonDtos[i]);
    // The click comes long after this call, so the action gets its own copies and not references
    // into the caller's lists.
    const int lessonId = lessonDtos[i].id;
    // This is the title as stored in the asset. For a localized lesson the page therefore receives
    // the key, not the translated text on the card.
    const std::string title = lessons[i].title;
    // The position is zero-based, so the first lesson opens with index 0.
    const int index = static_cast<int>(i);
    card->SetCardClickAction([lessonId, title, chapterId, index] {
      KIVO::UIManager::Instance()
          ->OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::NILO, KIVO::FRAME_KEY::PAGE_CODING_LESSON_PT,
                                     {lessonId, title, chapterId, index})
          .Forget();
    });
    ChapterCards.emplace_back(card);
  }
}

engine::Task<> ExampleCardFactory::LoadCardPrefab() {
  // As with the lesson cards, a template that arrives after the factory is gone is dropped.
  engine::Ref<ExampleCardFactory> self(this);
  auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(CARD_ADDRESS, true);
  std::shared_ptr<engine::Template> prefab = co_await load;
  if (self) self->cardPrefab = std::move(prefab);
}

}  // namespace LearningCourse::CLanguage
