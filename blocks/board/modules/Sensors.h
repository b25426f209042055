// The sensor views of a block circuit: each answers the hub's current reading as block text. They
// have no resting state, so Stop leaves them alone.
#pragma once

#include <optional>
#include <string>

#include "blocks/board/BlockText.h"
#include "blocks/board/Module.h"
#include "blocks/board/hub/GlobalStateManager.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class PhotoresistorSensor : public Module {
 public:
  std::string AnalogRead() override { return BlockText::FromFloat(GlobalStateManager::Instance().LightSensorValue()); }
};

class SoilMoistureSensor : public Module {
 public:
  std::string AnalogRead() override {
    return BlockText::FromFloat(GlobalStateManager::Instance().MoistureSensorValue());
  }
};

class IRSensor : public Module {
 public:
  std::string AnalogRead() override { return BlockText::FromFloat(GlobalStateManager::Instance().IRSensorValue()); }
};

class UltrasonicSensor : public Module {
 public:
  std::optional<std::string> CustomRead() override {
    return BlockText::FromFloat(GlobalStateManager::Instance().UltraSensorValue());
  }
};

class DustSensor : public Module {
 public:
  std::string GetSensorValue() { return BlockText::FromFloat(GlobalStateManager::Instance().DustSensorValue()); }
};

class THSensor : public Module {
 public:
  // The temperature for "temp", the humidity for any other text.
  std::string GetSensorValue(const std::string& sensorType) {
    GlobalStateManager& hub = GlobalStateManager::Instance();
    return BlockText::FromFloat(sensorType == "temp" ? hub.TemperatureSensorValue() : hub.HumiditySensorValue());
  }
};

// A marker: its block node reads the hub's temperature itself.
class NonContactThermometer : public Module {};

}  // namespace KIVO
