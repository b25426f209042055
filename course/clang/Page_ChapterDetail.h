// The C chapter pages: PAGE_CHAPTER_DETAIL (tablets, landscape) and PAGE_CHAPTER_DETAIL_PT (phones,
// portrait, with an empty placeholder card in the lesson grid). Back, the kit purchase button, the
// kit banner button and the chapter's title; the widgets are assigned on the templates and the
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

class Page_ChapterDetail : public KIVO::Frame {
 public:
  std::function<void()> OnClickBack;
  std::function<void()> OnClickKitPurchase;
  std::function<void()> OnClickAd;
  engine::Ref<DesignSystem::CustomButton> btn_back;
  engine::Ref<DesignSystem::CustomButton> btn_kitPurchase;
  engine::Ref<DesignSystem::CustomButton> btn_ad;
  engine::Ref<KIVO::Typography> txt_title;

  void Fields(engine::FieldVisitor& v) override;
  // Wires the three buttons to the three actions.
  void Initialize() override;
  // The title := the localised text of the key.
  void SetTextTitle(const std::string& text);

 protected:
  void ButtonFields(engine::FieldVisitor& v);
};

class Page_ChapterDetailPt : public Page_ChapterDetail {
 public:
  engine::Ref<engine::GameObject> gmo_emptyCard;  // in the lesson grid, beside the lesson cards

  void Fields(engine::FieldVisitor& v) override;
  void HideEmptyCard();
  // The placeholder follows the last lesson card.
  void SetLastSiblingEmptyCard();
};

}  // namespace LearningCourse
