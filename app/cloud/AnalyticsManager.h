// The app's one door to the analytics service: named events with optional parameters (a name with
// a text or a whole number), and the user id with the user property "ministry". Calls go to the
// service when they are made; nothing waits for the cloud set-up. A scene singleton without state.
#pragma once

#include <string>
#include <vector>

#include "app/framework/Singleton.h"
#include "platform/cloud/Analytics.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/templates/Methods.h"

namespace KIVO {

class AnalyticsManager : public SingletonMono<AnalyticsManager> {
 public:
  static constexpr const char* kFullClassName = "KIVO.AnalyticsManager";
  using Parameter = engine::cloud::Parameter;

  void Initialize() {}
  void SendEventLog(const std::string& logName);
  void SendEventLog(const std::string& logName, const Parameter& parameter);
  void SendEventLog(const std::string& logName, const std::vector<Parameter>& parameters);
  // For a signed-in user: the analytics user id is its uid and "ministry" its ministry (no value
  // without one). A guest changes nothing, so an earlier account's id stays set.
  void SetUserId();
};

// Two fixed events that controls in screen templates log by method name.
class SendClickEventLog : public engine::Behaviour {
 public:
  void SendClickedInputDevice();
  void SendViewdInputDeviceTab();
};

}  // namespace KIVO
