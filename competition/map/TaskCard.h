// One leg's card in the mission list: the two places' names and icons and a check mark.
#pragma once

#include "app/ui/kit/text/Typography.h"
#include "competition/map/VoltiadMatchAssets.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/ui/graphics/Graphic.h"

namespace Voltiad::Common {

class TaskCard : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::GameObject> gmo_checkOn;
  engine::Ref<engine::GameObject> gmo_checkOff;
  engine::Ref<KIVO::Typography> txt_startPoint;
  engine::Ref<KIVO::Typography> txt_endPoint;
  engine::Ref<engine::Image> img_startIcon;
  engine::Ref<engine::Image> img_endIcon;
  int taskId = 0;

  bool IsComplete() const { return isComplete; }
  // Also shows the check mark for the value.
  void SetIsComplete(bool value);
  void SetTask(const TaskLocation& start, const TaskLocation& end);
  // True shows the check-on object and hides the check-off one; false the reverse.
  void Complete(bool value);

  void Fields(engine::FieldVisitor& v) override;

 private:
  bool isComplete = false;
};

}  // namespace Voltiad::Common
