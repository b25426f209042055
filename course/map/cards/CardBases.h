// The small card bases of the C chapter pages and the practice cards: a chapter card copies itself
// under a parent, its factory holds the copies and the template, and a card creator makes a content
// card of one content type.
#pragma once

#include <memory>
#include <vector>

#include "course/data/LearningCourseAssets.h"
#include "course/data/LearningCourseEnums.h"
#include "course/data/LearningCourseRecords.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Template.h"

namespace engine {
class Transform;
}

namespace LearningCourse {

class ChapterCard;

class IChapterCard {
 public:
  virtual ~IChapterCard() = default;
  virtual ChapterCard* InitCard(engine::Transform* parent) = 0;
  virtual void SetCard(const Common::CLanguageLesson& lesson, const Common::LessonDTO& lessonDto) = 0;
  virtual void UpdateCard(bool isComplete) = 0;
};

class ChapterCard : public engine::Behaviour, public engine::Serializable, public IChapterCard {
 public:
  // A copy of this card's own object under parent; its ChapterCard, or none when the copy fails.
  ChapterCard* InitCard(engine::Transform* parent) override;
  void Fields(engine::FieldVisitor&) override {}
};

class ChapterCardFactory : public engine::Behaviour, public engine::Serializable {
 public:
  std::vector<engine::Ref<ChapterCard>> ChapterCards;
  std::shared_ptr<engine::Template> cardPrefab;
  void Fields(engine::FieldVisitor& v) override;
};

// The base of the content cards; it has no behaviour of its own.
class Card : public engine::Behaviour, public engine::Serializable {
 public:
  void Fields(engine::FieldVisitor&) override {}
};

class ICardCreator {
 public:
  virtual ~ICardCreator() = default;
  virtual Card* CreateCard(const std::shared_ptr<engine::Template>& cardPrefab, engine::Transform* tr_parent) = 0;
};

class ICardCreatorFactory {
 public:
  virtual ~ICardCreatorFactory() = default;
  virtual std::unique_ptr<ICardCreator> CreateCardCreator(Common::ContentType cardContentType) = 0;
};

class CardCreatorFactory : public ICardCreatorFactory {};

}  // namespace LearningCourse
