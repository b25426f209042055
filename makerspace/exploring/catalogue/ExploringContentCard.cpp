/*
 * Ties a catalogue card to its template parts and lets the controller fill it in. The setters pass
 * over a part that is absent, so a card lacking one still takes the rest.
 */
#include "makerspace/exploring/catalogue/ExploringContentCard.h"

#include "app/util/BindClick.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {

void ExploringContentCard::Fields(engine::FieldVisitor& v) {
  v.Field("img_content", img_content);
  v.Field("typography_title", typography_title);
}

void ExploringContentCard::Awake() {
  btn_card = engine::Ref<DesignSystem::CustomButton>(GetComponent<DesignSystem::CustomButton>());
  BindClick(btn_card.Get(), this, &ExploringContentCard::OnClickCard);
}

void ExploringContentCard::SetThumbnailImage(std::shared_ptr<engine::Sprite> sprite) {
  if (img_content) img_content->sprite = std::move(sprite);
}

void ExploringContentCard::SetTitle(const std::string& title) {
  if (typography_title) typography_title->text = title;
}

void ExploringContentCard::SetContentsAvailable() {
  if (img_content) img_content->gameObject()->SetActive(true);
  // btn_card is looked up in Awake, so a call before that leaves the button as it was.
  if (btn_card) btn_card->SetInteractable(true);
}

}  // namespace KIVO
