// ServoMotor: one turn at a time.
#include "blocks/board/modules/ServoMotor.h"

#include "platform/core/math/Mathf.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

void ServoMotor::SetHeadAngle(int angle) {
  engine::Transform* turned = head.Get();
  if (!turned) {
    LogTemplateFault("head is not set");
    return;
  }
  const int clamped = engine::Mathf::Clamp(angle, 0, 180);
  // The engine lets an older tween of the same rotation run on; it would finish at its own angle.
  turn_.Kill();
  turn_ = engine::tween::LocalRotate(turned, engine::Vector3(0, 0, static_cast<float>(clamped)), TURN_SECONDS);
  ReportChange("angle " + std::to_string(clamped));
}

}  // namespace KIVO
