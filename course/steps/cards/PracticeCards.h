// The cards of the step contents page and of the kit course: a group card per theory video or
// practice (title, stars, a row of practice cards) and the small practice card (icon, title, tap,
// completion mark), with the creators that instantiate and fill them and the factory that picks a
// creator by content type. Their behaviour is shared with the kit course and fixed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "course/map/cards/CardBases.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/graphics/Graphic.h"

namespace LearningCourse {

class PracticeCard : public Card {
 public:
  std::function<void()> OnClickCard;
  engine::Ref<engine::Image> img_content;
  engine::Ref<KIVO::Typography> txt_title;
  engine::Ref<engine::Image> img_isComplete;
  engine::Ref<DesignSystem::CustomButton> btn_card;

  // The button runs OnClickCard when one is set.
  void Initialize();
  void SetTitle(const std::string& cardTitle);
  // The image tinted with the colour's red, green and blue at alpha 0.1.
  void SetContentImage(std::shared_ptr<engine::Sprite> image, engine::Color color);
  // No value hides the mark; true colours it success green, false gray. A hidden mark stays hidden.
  void SetIsComplete(std::optional<bool> state);
  void SetCardAction(std::function<void()> onClickCard) { OnClickCard = std::move(onClickCard); }

  void Fields(engine::FieldVisitor& v) override;

 private:
  bool initialized_ = false;
};

class PracticeGroupCard : public Card {
 public:
  engine::Ref<engine::Transform> tr_practiceGroupParent;
  std::vector<engine::Ref<engine::GameObject>> go_stars;
  engine::Ref<KIVO::Typography> txt_title;
  engine::Ref<engine::GameObject> go_title;

  // Count 1 for a video group; for a practice its missions plus 1 with a circuit.
  void SetCard(const Common::PracticeDTO& practiceData);
  // Narrows a long title by the card count (see the width table in the .cpp).
  void SetCardTitle(const std::string& title, int missionNum);
  // Lights the first starNum stars (all of them when there are fewer); never turns one off.
  void SetStars(int starNum);
  void SetTitleLayoutParameters(engine::HorizontalLayoutGroup* layoutGroup, float width, engine::TextOverflowModes overflowMode);

  // The card count SetCard uses.
  static int CardCount(const Common::PracticeDTO& practiceData);

  void Fields(engine::FieldVisitor& v) override;
};

class IPracticeCardCreator {
 public:
  virtual ~IPracticeCardCreator() = default;
  virtual PracticeCard* CreatePracticeCard(const std::shared_ptr<engine::Template>& cardPrefab, engine::Transform* tr_parent,
                                           std::shared_ptr<engine::Sprite> image, const std::string& cardTitle,
                                           std::optional<bool> isComplete, engine::Color color) = 0;
};

class IPracticeGroupCardCreator {
 public:
  virtual ~IPracticeGroupCardCreator() = default;
  virtual PracticeGroupCard* CreatePracticeGroupCard(const std::shared_ptr<engine::Template>& cardPrefab,
                                                     engine::Transform* tr_parent, const Common::PracticeDTO& practiceData) = 0;
};

// Both creators give none when the template is missing or lacks its card component.
class PracticeCardCreator : public ICardCreator, public IPracticeCardCreator {
 public:
  PracticeCard* CreatePracticeCard(const std::shared_ptr<engine::Template>& cardPrefab, engine::Transform* tr_parent,
                                   std::shared_ptr<engine::Sprite> image, const std::string& cardTitle,
                                   std::optional<bool> isComplete, engine::Color color) override;
  Card* CreateCard(const std::shared_ptr<engine::Template>& cardPrefab, engine::Transform* tr_parent) override;
};

class PracticeGroupCardCreator : public ICardCreator, public IPracticeGroupCardCreator {
 public:
  PracticeGroupCard* CreatePracticeGroupCard(const std::shared_ptr<engine::Template>& cardPrefab, engine::Transform* tr_parent,
                                             const Common::PracticeDTO& practiceData) override;
  Card* CreateCard(const std::shared_ptr<engine::Template>& cardPrefab, engine::Transform* tr_parent) override;
};

// VIDEO and PRACTICE: a new practice card creator; PRACTICE_GROUP: a new group creator; else none.
class LearningCoursePracticeCardCreatorFactory : public CardCreatorFactory {
 public:
  std::unique_ptr<ICardCreator> CreateCardCreator(Common::ContentType cardContentType) override;
};

}  // namespace LearningCourse
