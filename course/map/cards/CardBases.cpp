/*
 * Clones a chapter card from its own live object, so the card serves as its own template, and
 * names the factory's fields for the visitor.
 */
#include "course/map/cards/CardBases.h"

#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"

namespace LearningCourse {

ChapterCard* ChapterCard::InitCard(engine::Transform* parent) {
  engine::GameObject* copy = engine::Instantiate(gameObject(), parent);
  return copy ? copy->GetComponent<ChapterCard>() : nullptr;
}

void ChapterCardFactory::Fields(engine::FieldVisitor& v) {
  v.Field("ChapterCards", ChapterCards);
  v.Field("cardPrefab", cardPrefab);
}

}  // namespace LearningCourse
