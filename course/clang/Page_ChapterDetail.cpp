/*
 * Ties the chapter page's template fields and buttons to its members, and shows the title and the
 * phone layout's empty card. Clicks go to function members that the controller fills.
 */
#include "course/clang/Page_ChapterDetail.h"

#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"

namespace LearningCourse {

void Page_ChapterDetail::ButtonFields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_back", btn_back);
  v.Field("btn_kitPurchase", btn_kitPurchase);
  v.Field("btn_ad", btn_ad);
}

void Page_ChapterDetail::Fields(engine::FieldVisitor& v) {
  ButtonFields(v);
  v.Field("txt_title", txt_title);
}

void Page_ChapterDetail::Initialize() {
  KIVO::BindClick(btn_back.Get(), this, &Page_ChapterDetail::OnClickBack);
  KIVO::BindClick(btn_kitPurchase.Get(), this, &Page_ChapterDetail::OnClickKitPurchase);
  KIVO::BindClick(btn_ad.Get(), this, &Page_ChapterDetail::OnClickAd);
}

void Page_ChapterDetail::SetTextTitle(const std::string& text) {
  if (txt_title) txt_title->text = KIVO::UtilMethod::GetLocalizedText(text);
}

void Page_ChapterDetailPt::Fields(engine::FieldVisitor& v) {
  // The base Fields is not called, since it would visit txt_title before gmo_emptyCard.
  ButtonFields(v);
  v.Field("gmo_emptyCard", gmo_emptyCard);
  v.Field("txt_title", txt_title);
}

void Page_ChapterDetailPt::HideEmptyCard() {
  if (gmo_emptyCard) gmo_emptyCard->SetActive(false);
}

// This only changes the order among siblings; a card that HideEmptyCard has hidden stays hidden.
void Page_ChapterDetailPt::SetLastSiblingEmptyCard() {
  if (gmo_emptyCard) gmo_emptyCard->transform()->SetAsLastSibling();
}

}  // namespace LearningCourse
