// The analytics stand-in: events are recorded in order with their typed parameters (and kept in the
// local store), together with the user id and user properties. Calls take effect at once.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine::cloud {

struct Parameter {
  Parameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
  Parameter(std::string name, const char* value) : name(std::move(name)), value(std::string(value)) {}
  Parameter(std::string name, int64_t value) : name(std::move(name)), value(value) {}
  Parameter(std::string name, int value) : name(std::move(name)), value(static_cast<int64_t>(value)) {}
  std::string name;
  std::variant<std::string, int64_t> value;
  bool operator==(const Parameter&) const = default;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<Parameter> parameters;
};

class Analytics {
 public:
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const Parameter& parameter);
  static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
  static void SetUserId(const std::string& id);
  // none clears the property.
  static void SetUserProperty(const std::string& name, std::optional<std::string> value);

  // Inspection. Events are recorded only while collection is enabled (the default).
  static std::vector<AnalyticsEvent> events();
  static const std::string& userId();
  static const std::map<std::string, std::string>& userProperties();
};

}  // namespace engine::cloud
