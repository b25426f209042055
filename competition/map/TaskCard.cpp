/*
 * Fills a card from two task locations and keeps its stored completion flag in step with two
 * alternative check objects. Both ends go through one helper, and an unset reference is passed
 * over silently.
 */
#include "competition/map/TaskCard.h"

#include "app/util/UtilMethod.h"

namespace Voltiad::Common {
namespace {

void ShowEnd(const TaskLocation& end, engine::Image* icon, KIVO::Typography* text) {
  const VoltiadTaskBaseData* base = end.taskBase.get();
  if (icon) {
    if (base && base->icon) {
      icon->sprite = base->icon;
      icon->gameObject()->SetActive(true);
    } else {
      // Hidden, so that a sprite from an earlier SetTask does not stay visible.
      icon->gameObject()->SetActive(false);
    }
  }
  if (text) text->text = base ? KIVO::UtilMethod::GetLocalizedText(base->name) : std::string();
}

}  // namespace

void TaskCard::SetIsComplete(bool value) {
  isComplete = value;
  Complete(value);
}

void TaskCard::SetTask(const TaskLocation& start, const TaskLocation& end) {
  ShowEnd(start, img_startIcon.Get(), txt_startPoint.Get());
  ShowEnd(end, img_endIcon.Get(), txt_endPoint.Get());
}

// Changes the picture only; IsComplete keeps its value unless SetIsComplete is used.
void TaskCard::Complete(bool value) {
  if (engine::GameObject* on = gmo_checkOn.Get()) on->SetActive(value);
  if (engine::GameObject* off = gmo_checkOff.Get()) off->SetActive(!value);
}

// Visits isComplete directly, so the check objects are not touched here.
void TaskCard::Fields(engine::FieldVisitor& v) {
  v.Field("gmo_checkOn", gmo_checkOn);
  v.Field("gmo_checkOff", gmo_checkOff);
  v.Field("txt_startPoint", txt_startPoint);
  v.Field("txt_endPoint", txt_endPoint);
  v.Field("img_startIcon", img_startIcon);
  v.Field("img_endIcon", img_endIcon);
  v.Field("taskId", taskId);
  v.Field("isComplete", isComplete);
}

}  // namespace Voltiad::Common
