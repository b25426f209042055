/*
 * Ties the template's widgets to the course selection page, passes taps on its back button and
 * toggle to the two actions set from outside, and swaps the highlighted and plain looks of both
 * panels.
 */
#include "course/map/select/Page_SelectCourse.h"

#include "app/util/BindClick.h"

namespace LearningCourse {

void Page_SelectCourse::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_back", btn_back);
  v.Field("toggle_blockCoding", toggle_blockCoding);
  v.Field("gmo_blockCodingHighlighted", gmo_blockCodingHighlighted);
  v.Field("gmo_blockCodingUnhighlighted", gmo_blockCodingUnhighlighted);
  v.Field("gmo_cLanguageHighlighted", gmo_cLanguageHighlighted);
  v.Field("gmo_cLanguageUnhighlighted", gmo_cLanguageUnhighlighted);
}

void Page_SelectCourse::Initialize() {
  KIVO::BindClick(btn_back.Get(), this, &Page_SelectCourse::OnClickBack);
  if (engine::Toggle* toggle = toggle_blockCoding.Get()) {
    // The listener holds a Ref and tests it on each change instead of relying on this. It also
    // reads OnClickPanelToggle only when the toggle changes, so the action may be set after
    // Initialize().
    engine::Ref<Page_SelectCourse> self(this);
    toggle->onValueChanged.AddListener([self](bool state) {
      if (self && self->OnClickPanelToggle) self->OnClickPanelToggle(state);
    });
  }
}

void Page_SelectCourse::SetPanelToggle(bool state) {
  auto show = [](const engine::Ref<engine::GameObject>& object, bool active) {
    // An object that is not assigned is skipped, and the others still switch.
    if (object) object->SetActive(active);
  };
  show(gmo_blockCodingHighlighted, state);
  show(gmo_blockCodingUnhighlighted, !state);
  show(gmo_cLanguageHighlighted, !state);
  show(gmo_cLanguageUnhighlighted, state);
}

}  // namespace LearningCourse
