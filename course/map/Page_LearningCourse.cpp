/*
 * Shows the header of the chosen course and passes button taps to the actions that the controller
 * sets. Fields ties the template's widgets to the members, Initialize binds the buttons, and
 * SetPagebyCourseID then restyles the page for one course. Apart from the buttons handed to
 * BindClick, a widget is checked before use, so a template without it just loses that part.
 */
#include "course/map/Page_LearningCourse.h"

#include "app/ui/palette/KIVOColor.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"

namespace LearningCourse {

using KIVO::KIVOColor;
using KIVO::UtilMethod;

void Page_LearningCourse::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("tr_stepContents", tr_stepContents);
  v.Field("gmo_courseReleased", gmo_courseReleased);
  v.Field("button_back", button_back);
  v.Field("button_selectCourse", button_selectCourse);
  v.Field("button_viewMore", button_viewMore);
  v.Field("img_courseLevel", img_courseLevel);
  v.Field("txt_courseLevel", txt_courseLevel);
  v.Field("txt_courseTitle", txt_courseTitle);
}

void Page_LearningCourse::Initialize() {
  KIVO::BindClick(button_back.Get(), this, &Page_LearningCourse::OnClickBack);
  KIVO::BindClick(button_selectCourse.Get(), this, &Page_LearningCourse::OnClickSelectCourse);
  KIVO::BindClick(button_viewMore.Get(), this, &Page_LearningCourse::OnClickViewMore);
}

// Every id other than BLOCK_CODING, NONE_SELECTED included, gets the advanced look and the C
// title.
void Page_LearningCourse::SetPagebyCourseID(Common::LearningCourseEnum id) {
  const bool block = id == Common::LearningCourseEnum::BLOCK_CODING;
  if (img_courseLevel) img_courseLevel->color = block ? KIVOColor::warning_100() : KIVOColor::primary_100();
  if (txt_courseLevel) {
    txt_courseLevel->color = block ? KIVOColor::warning_700() : KIVOColor::primary_700();
    txt_courseLevel->text = UtilMethod::GetLocalizedText(block ? "text_basic" : "text_advanced");
  }
  if (txt_courseTitle)
    txt_courseTitle->text = UtilMethod::GetLocalizedText(block ? "text_arduino_learning_block_coding" : "text_learning_arduino_with_C");
  // The two are opposites: block coding shows gmo_courseReleased and hides the view-more button,
  // other ids the reverse.
  if (gmo_courseReleased) gmo_courseReleased->SetActive(block);
  if (button_viewMore) button_viewMore->gameObject()->SetActive(!block);
}

void Page_LearningCourse::SetLastSiblingBtnViewMore() {
  if (button_viewMore) button_viewMore->transform()->SetAsLastSibling();
}

}  // namespace LearningCourse
