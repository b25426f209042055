// MotorFan and WaterPumpMotor.
#include "blocks/board/modules/Motors.h"

#include "app/util/GameObjectExtension.h"
#include "blocks/board/modules/ViewText.h"
#include "platform/core/loop/Time.h"

namespace KIVO {

// Drives the pictures of two motors, each of which looks up its child through Bind on first use
// and then keeps the reference. For the fan, Operate picks a speed, SetSpeed stores and reports
// it, and Update turns the picture while it is above zero.
bool MotorFan::Bind() {
  if (!bound_) {
    // Set before the lookup, so a missing child is searched for only once.
    bound_ = true;
    engine::GameObject* picture = nullptr;
    GameObjectExtension::LinkGameObject(transform(), "Option/Fan_fan", picture);
    if (picture) fan_ = picture->transform();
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

// Goes past Operate's assembled check, so an unassembled fan can still be stopped.
void MotorFan::OffModule() { SetSpeed(0); }

void MotorFan::Update() {
  if (speed <= 0) return;
  // At 800 degrees per second, a frame of 20 ms adds 16 degrees.
  if (engine::Transform* picture = fan()) picture->Rotate(engine::Vector3(0, 0, speed * engine::Time::deltaTime()));
}

bool WaterPumpMotor::Bind() {
  if (!bound_) {
    bound_ = true;
    GameObjectExtension::LinkGameObject(transform(), "Option/Water drops", drops_);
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
