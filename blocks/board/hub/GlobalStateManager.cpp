// GlobalStateManager: change-only writes, the raisers and the instrument controller's registration.
#include "blocks/board/hub/GlobalStateManager.h"

namespace KIVO {

namespace {
// Stores value and reports whether it changed.
bool Store(float& field, float value) {
  // The comparison is exact, with no tolerance, so the smallest difference counts as a change. NaN
  // never equals itself, so writing it reports a change each time.
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void GlobalStateManager::Raise(ChangedEvent& event, const engine::EventArgs& e) {
  if (event.listenerCount() > 0) event.Invoke(this, e);
}

void GlobalStateManager::SetLightSensorValue(float value) {
  // The field is written before the event is raised, so a listener that reads it back gets the new
  // value. The other setters keep the same order.
  if (Store(lightSensorValue, value)) OnLightSensorValueChanged(engine::EventArgs::Empty);
}
void GlobalStateManager::SetUltraSensorValue(float value) {
  if (Store(ultraSensorValue, value)) OnUltraSensorValueChanged(engine::EventArgs::Empty);
}
void GlobalStateManager::SetDustSensorValue(float value) {
  if (Store(dustSensorValue, value)) OnDustSensorValueChanged(engine::EventArgs::Empty);
}
void GlobalStateManager::SetMoistureSensorValue(float value) {
  if (Store(moistureSensorValue, value)) OnMoistureSensorValueChanged(engine::EventArgs::Empty);
}
void GlobalStateManager::SetHumiditySensorValue(float value) {
  if (Store(humiditySensorValue, value)) OnHumiditySensorValueChanged(engine::EventArgs::Empty);
}
void GlobalStateManager::SetTemperatureSensorValue(float value) {
  if (Store(temperatureSensorValue, value)) OnTemperatureSensorValueChanged(engine::EventArgs::Empty);
}
void GlobalStateManager::SetIRSensorValue(float value) {
  if (Store(iRSensorValue, value)) OnIRSensorValueChanged(engine::EventArgs::Empty);
}
void GlobalStateManager::SetColorSensorValueR(float value) {
  // The three colour channels share one event. Going from (0, 0, 0) to (10, 20, 30) through the
  // three setters raises it three times, and after the first only red is new, so a listener can
  // see a mixed colour in between.
  if (Store(colorSensorValueR, value)) OnColorSensorValueChanged(engine::EventArgs::Empty);
}
void GlobalStateManager::SetColorSensorValueG(float value) {
  if (Store(colorSensorValueG, value)) OnColorSensorValueChanged(engine::EventArgs::Empty);
}
void GlobalStateManager::SetColorSensorValueB(float value) {
  if (Store(colorSensorValueB, value)) OnColorSensorValueChanged(engine::EventArgs::Empty);
}

// The raisers do not compare anything; the change test sits in the setters. Calling one directly
// notifies the listeners even when the value is the same.
void GlobalStateManager::OnLightSensorValueChanged(const engine::EventArgs& e) { Raise(LightSensorValueChanged, e); }
void GlobalStateManager::OnUltraSensorValueChanged(const engine::EventArgs& e) { Raise(UltraSensorValueChanged, e); }
void GlobalStateManager::OnDustSensorValueChanged(const engine::EventArgs& e) { Raise(DustSensorValueChanged, e); }
void GlobalStateManager::OnMoistureSensorValueChanged(const engine::EventArgs& e) { Raise(MoistureSensorValueChanged, e); }
void GlobalStateManager::OnHumiditySensorValueChanged(const engine::EventArgs& e) { Raise(HumiditySensorValueChanged, e); }
void GlobalStateManager::OnTemperatureSensorValueChanged(const engine::EventArgs& e) { Raise(TemperatureSensorValueChanged, e); }
void GlobalStateManager::OnIRSensorValueChanged(const engine::EventArgs& e) { Raise(IRSensorValueChanged, e); }
void GlobalStateManager::OnColorSensorValueChanged(const engine::EventArgs& e) { Raise(ColorSensorValueChanged, e); }

void GlobalStateManager::SetBopliControllerType(int type) {
  IBopliController* controller = bopliController.Get();
  // With no controller the request is dropped and currentType stays as it was, so it is not taken
  // for a type already sent when it is asked for again later.
  if (!controller || type == currentType) return;
  // While SetType runs, currentType still holds the previous type.
  controller->SetType(type);
  currentType = type;
}

void GlobalStateManager::SendToBopliController(int pre, int cur) {
  // Unlike the type, a message is passed on without a change test, so equal pre and cur values
  // also reach the controller. With none registered the message is lost, not queued.
  if (IBopliController* controller = bopliController.Get()) controller->ReceiveValue(pre, cur);
}

}  // namespace KIVO
