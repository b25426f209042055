// The cards of a C chapter page: a lesson card per server lesson, paired by index with the chapter
// asset's lessons, whose tap opens the C lesson page; and the example-project card with its factory,
// which no page shows (its factory builds nothing). The widgets are assigned on the card templates
// "LearningCourse/CLanguage/Card_Lesson" and "LearningCourse/CLanguage/Card_Example".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "course/data/LearningCourseAssets.h"
#include "course/data/LearningCourseRecords.h"
#include "course/map/cards/CardBases.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/graphics/Graphic.h"

namespace LearningCourse::CLanguage {

class LessonCard : public ChapterCard {
 public:
  std::function<void()> onClickCard;
  engine::Ref<DesignSystem::CustomButton> btn_card;
  engine::Ref<engine::GameObject> gmo_active, gmo_inactive;
  engine::Ref<engine::GameObject> gmo_complete, gmo_uncomplete;
  engine::Ref<engine::GameObject> gmo_pro;
  engine::Ref<engine::GameObject> gmo_activeTheory, gmo_inactiveTheory;
  engine::Ref<engine::GameObject> gmo_activeExercise, gmo_inactiveExercise;
  engine::Ref<KIVO::Typography> txt_activeTitle, txt_inactiveTitle;
  bool shouldLocalizedText = false;
  bool isActive = false;
  bool isComplete = false;
  bool isPro = false;
  bool isTheory = false;

  bool ShouldLocalizedText() const { return shouldLocalizedText; }
  void SetShouldLocalizedText(bool value) { shouldLocalizedText = value; }
  // The active title's text.
  std::string Title() const;
  // Both titles: the localised text of value when shouldLocalizedText, else value as it is.
  void SetTitle(const std::string& value);
  bool IsActive() const { return isActive; }
  void SetIsActive(bool value);
  bool IsComplete() const { return isComplete; }
  void SetIsComplete(bool value);
  bool IsPro() const { return isPro; }
  void SetIsPro(bool value);
  bool IsTheory() const { return isTheory; }
  void SetIsTheory(bool value);

  // The localisation flag, pro, title, active, theory (all from the asset), then the record's completion.
  void SetCard(const Common::CLanguageLesson& lesson, const Common::LessonDTO& lessonDto) override;
  void UpdateCard(bool complete) override { SetIsComplete(complete); }
  // Stores the action; btn_card runs the stored action when set, whatever the card's active state.
  void SetCardClickAction(std::function<void()> action);

  void Fields(engine::FieldVisitor& v) override;

 private:
  bool clickWired_ = false;
};

class ExampleCard : public ChapterCard {
 public:
  engine::Event<> onClick;
  engine::Ref<engine::Image> img_thumbnail;
  engine::Ref<KIVO::Typography> txt_title;
  engine::Ref<engine::Transform> levels;  // its children are the level stars
  engine::Ref<engine::GameObject> gmo_complete, gmo_uncomplete;
  engine::Ref<engine::GameObject> gmo_lock;
  engine::Ref<engine::GameObject> gmo_pro;
  int level = 0;
  bool isComplete = false;
  bool isLock = false;
  bool isPro = false;

  int Level() const { return level; }
  // Stores the value and shows the first value stars; it hides none.
  void SetLevel(int value);
  std::string Title() const;
  void SetTitle(const std::string& value);
  std::shared_ptr<engine::Sprite> Thumbnail() const;
  void SetThumbnail(std::shared_ptr<engine::Sprite> sprite);
  bool IsComplete() const { return isComplete; }
  void SetIsComplete(bool value);
  bool IsPro() const { return isPro; }
  void SetIsPro(bool value);
  bool IsLock() const { return isLock; }
  void SetIsLock(bool value);

  // An example card is not filled from a lesson: the call is logged as an error and changes nothing.
  void SetCard(const Common::CLanguageLesson& lesson, const Common::LessonDTO& lessonDto) override;
  void UpdateCard(bool complete) override { SetIsComplete(complete); }

  void Fields(engine::FieldVisitor& v) override;
};

class LessonCardFactory : public ChapterCardFactory {
 public:
  static constexpr const char* CARD_ADDRESS = "LearningCourse/CLanguage/Card_Lesson";

  // The lesson card template into cardPrefab (cached by the resource manager).
  engine::Task<> LoadCardPrefab();
  // One card per server lesson under this factory's object, lesson i paired with asset lesson i; a
  // tap opens the C lesson page with [record id, asset title, chapter id, i]. Throws, building no
  // card, when the assets hold fewer lessons than the server lists or the template is missing.
  void CreateCard(const std::vector<Common::CLanguageLesson>& lessons, const std::vector<Common::LessonDTO>& lessonDtos,
                  int chapterId);
};

class ExampleCardFactory : public ChapterCardFactory {
 public:
  static constexpr const char* CARD_ADDRESS = "LearningCourse/CLanguage/Card_Example";

  engine::Task<> LoadCardPrefab();
  // Builds nothing: no example-project card is shown.
  void CreateCard(const std::vector<Common::CLanguageExampleProject>&, const std::vector<Common::CodingMission>&) {}
};

}  // namespace LearningCourse::CLanguage
