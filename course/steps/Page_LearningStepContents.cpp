/*
 * Joins the page's widgets to what the controller supplies: the two buttons are tied to the
 * callback members, and the title goes into its text widget. The title and banner steps do nothing
 * when their widget or template object is absent. A banner copy is switched on after it is made,
 * and its button opens the address built from the current app configuration.
 */
#include "course/steps/Page_LearningStepContents.h"

#include "app/network/AppConfig.h"
#include "app/util/BindClick.h"
#include "platform/core/device/Application.h"
#include "platform/templates/Instantiate.h"

namespace LearningCourse {

void Page_LearningStepContents::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("text_title", text_title);
  v.Field("button_back", button_back);
  v.Field("button_purchase", button_purchase);
  v.Field("tr_cardGroup", tr_cardGroup);
  v.Field("go_bannerCard", go_bannerCard);
}

void Page_LearningStepContents::Initialize() {
  KIVO::BindClick(button_back.Get(), this, &Page_LearningStepContents::OnClickBack);
  KIVO::BindClick(button_purchase.Get(), this, &Page_LearningStepContents::OnClickPurchase);
}

void Page_LearningStepContents::SetTitleText(const std::string& text) {
  if (text_title) text_title->text = text;
}

std::string Page_LearningStepContents::KitShopUrl() { return KIVO::AppConfig::Current()->kitShopHost + "/shop_view/?idx=6"; }

void Page_LearningStepContents::CreateBannerCard(engine::Transform* bannerParent) {
  if (!go_bannerCard) return;
  engine::GameObject* banner = engine::Instantiate(go_bannerCard.Get(), bannerParent);
  if (!banner) return;
  banner->SetActive(true);
  // The address is built at the tap, so it uses the configuration current at that moment.
  if (auto* button = banner->GetComponentInChildren<DesignSystem::CustomButton>(true))
    button->onClick.AddListener([] { engine::Application::OpenURL(KitShopUrl()); });
}

}  // namespace LearningCourse
