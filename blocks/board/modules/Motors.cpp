// MotorFan and WaterPumpMotor.
#include "blocks/board/modules/Motors.h"

#include "blocks/board/Links.h"
#include "blocks/board/modules/ViewText.h"
#include "platform/core/loop/Time.h"

namespace KIVO {

bool MotorFan::Bind() {
  if (!bound_) {
    bound_ = true;
    if (engine::GameObject* picture = BlockLinks::LinkGameObject(transform(), "Option/Fan_fan"))
      fan_ = picture->transform();
  }
  return static_cast<bool>(fan_);
}

void MotorFan::SetSpeed(float value) {
  speed = value;
  ReportChange("speed " + ViewText::Number(speed));
}

void MotorFan::Operate(int value) {
  if (value < 0 || value >= static_cast<int>(speedValues.size()) || !IsAssembled()) return;
  SetSpeed(speedValues[static_cast<size_t>(value)]);
}

void MotorFan::OffModule() { SetSpeed(0); }

void MotorFan::Update() {
  if (speed <= 0) return;
  if (engine::Transform* picture = fan()) picture->Rotate(engine::Vector3(0, 0, speed * engine::Time::deltaTime()));
}

bool WaterPumpMotor::Bind() {
  if (!bound_) {
    bound_ = true;
    drops_ = BlockLinks::LinkGameObject(transform(), "Option/Water drops");
  }
  return static_cast<bool>(drops_);
}

void WaterPumpMotor::Start() {
  if (Bind()) drops_->SetActive(false);
}

void WaterPumpMotor::DigitalWrite(bool high) {
  if (!Bind()) return;
  drops_->SetActive(high);
  ReportChange(high ? "drops shown" : "drops hidden");
}

}  // namespace KIVO
