/*
 * Records analytics events twice: in an in-memory list that can be read back, and as rows of the
 * local store's analytics table. The LogEvent overloads all end in the one that takes a parameter
 * list, which checks the enabled flag, appends to the list and then writes the row. The user id
 * and properties live in the same state but are never written to the store, and they change even
 * while collection is off.
 */
#include "platform/cloud/Analytics.h"

#include <nlohmann/json.hpp>

#include "platform/cloud/CloudRuntime.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/ResetOnLoop.h"

namespace engine::cloud {
namespace {

struct AnalyticsState {
  bool enabled = true;
  std::vector<AnalyticsEvent> events;
  std::string userId;
  std::map<std::string, std::string> properties;
};

AnalyticsState& State() {
  static ResetOnLoop<AnalyticsState> state;
  return *state;
}

void Store(const AnalyticsEvent& event) {
  // Starting from an array stores an event without parameters as [] rather than null; one
  // parameter level = 3 gives [{"name":"level","value":3}].
  nlohmann::json params = nlohmann::json::array();
  for (const auto& p : event.parameters)
    std::visit([&](const auto& v) { params.push_back({{"name", p.name}, {"value", v}}); }, p.value);
  try {
    detail::Exec("INSERT INTO analytics(name, params) VALUES(?1, ?2)", {event.name, params.dump()});
  } catch (const CloudError& e) {
    Log::Warning("Analytics event not stored: " + e.message);
  }
}

}  // namespace

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) { State().enabled = enabled; }

void Analytics::LogEvent(const std::string& name) { LogEvent(name, std::vector<Parameter>{}); }

void Analytics::LogEvent(const std::string& name, const Parameter& parameter) {
  LogEvent(name, std::vector<Parameter>{parameter});
}

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  AnalyticsState& state = State();
  if (!state.enabled) return;
  // The list comes first, so an event the store refuses is still listed by events().
  state.events.push_back({name, parameters});
  Store(state.events.back());
}

void Analytics::SetUserId(const std::string& id) { State().userId = id; }

void Analytics::SetUserProperty(const std::string& name, std::optional<std::string> value) {
  if (value) {
    State().properties[name] = std::move(*value);
  } else {
    State().properties.erase(name);
  }
}

std::vector<AnalyticsEvent> Analytics::events() { return State().events; }
const std::string& Analytics::userId() { return State().userId; }
const std::map<std::string, std::string>& Analytics::userProperties() { return State().properties; }

}  // namespace engine::cloud
