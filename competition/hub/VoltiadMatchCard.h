// A card of the match list and the creators that fill it by match type: a training card (dumbbell,
// warning colours, no date or lock) or a match card (locked while not started, its icon coloured by
// status, its start date, the not-started toast on a tap). The title re-localises on a language switch
// while the card lives.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/common/VoltiadMatchData.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/button/CustomTransition.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/templates/Template.h"
#include "platform/ui/graphics/Graphic.h"

namespace Voltiad {

// The title key of a match type ("" for an unknown type).
std::string MatchTitleKey(const std::string& type);
// "2023. 05. 01" from a date whose characters 0-3, 5-6 and 8-9 are year, month and day, with " ~"
// when hasPeriod; a text under 10 characters is shown as it is.
std::string MatchDateText(const std::string& date, bool hasPeriod);

class VoltiadMatchCard : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<::DesignSystem::CustomButton> btn_card, btn_enter;
  engine::Ref<engine::Image> img_dumbbell, img_lock, img_unLock, img_btnEnterBackground;
  engine::Ref<KIVO::Typography> txt_date, txt_title, txt_btnEntertxt;
  engine::Ref<KIVO::ColorTransition> colorTransitionButton, colorTransitionText;
  std::string title;
  std::function<void()> OnClickCard;

  void SetMatchLocked(bool isLock);
  void SetMatchIconColor(bool isProgress);
  void SetDate(const std::string& date, bool hasPeriod);
  void SetTitle(const std::string& key);
  void LocalizedTitle();
  void SetButtonEnter(std::function<void()> action);
  void SetTrainingMatch();

  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  std::optional<engine::ListenerId> languageListener_;
};

class IVoltiadCardCreator {
 public:
  virtual ~IVoltiadCardCreator() = default;
  virtual VoltiadMatchCard* CreateCard(const std::shared_ptr<engine::Template>& card, engine::Transform* parent,
                                       const VoltiadMatchData& match) = 0;
};

class MatchCardCreator : public IVoltiadCardCreator {
 public:
  VoltiadMatchCard* CreateCard(const std::shared_ptr<engine::Template>& card, engine::Transform* parent,
                               const VoltiadMatchData& match) override;
  // The toast for a card that has not started.
  static void CheckMatchStatus(bool isNotStarted);
};

class TraningCardCreator : public IVoltiadCardCreator {
 public:
  VoltiadMatchCard* CreateCard(const std::shared_ptr<engine::Template>& card, engine::Transform* parent,
                               const VoltiadMatchData& match) override;
};

class ITechCardCreatorFactory {
 public:
  virtual ~ITechCardCreatorFactory() = default;
  virtual std::unique_ptr<IVoltiadCardCreator> CreateCreator(const std::string& matchType) = 0;
};

class TechCardCreatorFactory : public ITechCardCreatorFactory {
 public:
  std::unique_ptr<IVoltiadCardCreator> CreateCreator(const std::string& matchType) override;
};

}  // namespace Voltiad
