// The sensor-value hub: the one place where the current readings of the simulated and real sensors
// live. Sliders of the sensor panels and board messages write them; the sensor views, a few block nodes
// and the panels read them. Each reading raises its change event (the hub as sender) only when a write
// changes it; the three colour channels share one event. It also holds the instrument board's
// registered controller for the Bluetooth link. Readings persist for the whole run.
#pragma once

#include "app/framework/Singleton.h"
#include "blocks/board/hub/BopliControllerInterface.h"
#include "platform/core/events/Event.h"
#include "platform/core/events/EventArgs.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class GlobalStateManager : public Singleton<GlobalStateManager> {
 public:
  using ChangedEvent = engine::Event<GlobalStateManager*, const engine::EventArgs&>;

  virtual ~GlobalStateManager() = default;

  // Handlers run in subscription order, synchronously inside the write.
  ChangedEvent LightSensorValueChanged;
  ChangedEvent UltraSensorValueChanged;
  ChangedEvent DustSensorValueChanged;
  ChangedEvent MoistureSensorValueChanged;
  ChangedEvent HumiditySensorValueChanged;
  ChangedEvent TemperatureSensorValueChanged;
  ChangedEvent IRSensorValueChanged;
  ChangedEvent ColorSensorValueChanged;

  // Writing a value equal to the stored one raises nothing.
  float LightSensorValue() const { return lightSensorValue; }
  void SetLightSensorValue(float value);
  float UltraSensorValue() const { return ultraSensorValue; }
  void SetUltraSensorValue(float value);
  float DustSensorValue() const { return dustSensorValue; }
  void SetDustSensorValue(float value);
  float MoistureSensorValue() const { return moistureSensorValue; }
  void SetMoistureSensorValue(float value);
  float HumiditySensorValue() const { return humiditySensorValue; }
  void SetHumiditySensorValue(float value);
  float TemperatureSensorValue() const { return temperatureSensorValue; }
  void SetTemperatureSensorValue(float value);
  float IRSensorValue() const { return iRSensorValue; }
  void SetIRSensorValue(float value);
  float ColorSensorValueR() const { return colorSensorValueR; }
  void SetColorSensorValueR(float value);
  float ColorSensorValueG() const { return colorSensorValueG; }
  void SetColorSensorValueG(float value);
  float ColorSensorValueB() const { return colorSensorValueB; }
  void SetColorSensorValueB(float value);

  // Stored values without events.
  bool IsGameStarted() const { return isGameStarted; }
  void SetIsGameStarted(bool value) { isGameStarted = value; }
  int VelocityValue() const { return velocity; }
  void SetVelocityValue(int value) { velocity = value; }

  // The instrument board's controller; none once the registered one is destroyed.
  IBopliController* BopliController() const { return bopliController.Get(); }
  void SetBopliController(IBopliController* controller) { bopliController = controller; }
  // Forwards a type that differs from the last one applied (0 at first); nothing without a controller.
  void SetBopliControllerType(int type);
  // Hands a touch-pin message to the controller; nothing without one.
  void SendToBopliController(int pre, int cur);
  int CurrentType() const { return currentType; }

 protected:
  // The raisers, in slot order: each raises its event when it has a handler.
  virtual void OnLightSensorValueChanged(const engine::EventArgs& e);
  virtual void OnUltraSensorValueChanged(const engine::EventArgs& e);
  virtual void OnDustSensorValueChanged(const engine::EventArgs& e);
  virtual void OnMoistureSensorValueChanged(const engine::EventArgs& e);
  virtual void OnHumiditySensorValueChanged(const engine::EventArgs& e);
  virtual void OnTemperatureSensorValueChanged(const engine::EventArgs& e);
  virtual void OnIRSensorValueChanged(const engine::EventArgs& e);
  virtual void OnColorSensorValueChanged(const engine::EventArgs& e);

 private:
  void Raise(ChangedEvent& event, const engine::EventArgs& e);

  float lightSensorValue = 0;
  float ultraSensorValue = 0;
  float dustSensorValue = 0;
  float moistureSensorValue = 0;
  float humiditySensorValue = 0;
  float temperatureSensorValue = 0;
  float iRSensorValue = 0;
  float colorSensorValueR = 0, colorSensorValueG = 0, colorSensorValueB = 0;
  bool isGameStarted = false;
  int velocity = 0;
  engine::Ref<IBopliController> bopliController;
  int currentType = 0;
};

}  // namespace KIVO
