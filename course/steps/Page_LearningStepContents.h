// The step contents page PAGE_LEARNING_STEP_CONTENTS: the step's title, back, the kit shop button
// and the column of group cards under tr_cardGroup. The widgets are assigned on the template; the
// controller sets the actions.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"

namespace LearningCourse {

class Page_LearningStepContents : public KIVO::Frame {
 public:
  std::function<void()> OnClickBack;
  std::function<void()> OnClickPurchase;
  engine::Ref<KIVO::Typography> text_title;
  engine::Ref<DesignSystem::CustomButton> button_back;
  engine::Ref<DesignSystem::CustomButton> button_purchase;
  engine::Ref<engine::Transform> tr_cardGroup;
  engine::Ref<engine::GameObject> go_bannerCard;

  engine::Transform* Tr_cardGroup() const { return tr_cardGroup.Get(); }

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
  void SetTitleText(const std::string& text);
  // A copy of the kit banner under bannerParent whose first button opens the kit shop; no flow of
  // the page calls it.
  void CreateBannerCard(engine::Transform* bannerParent);

  // The kit shop's product page: the configured shop host and "/shop_view/?idx=6".
  static std::string KitShopUrl();
};

}  // namespace LearningCourse
