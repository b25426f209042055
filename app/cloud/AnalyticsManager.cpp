/*
 * Passes events straight on to the analytics service and, for a signed-in user, the account's id
 * and ministry as well. The click handlers add no path of their own: they go through the same
 * singleton with fixed texts.
 */
#include "app/cloud/AnalyticsManager.h"

#include "app/user/UserManager.h"

namespace KIVO {

using engine::cloud::Analytics;

void AnalyticsManager::SendEventLog(const std::string& logName) { Analytics::LogEvent(logName); }

void AnalyticsManager::SendEventLog(const std::string& logName, const Parameter& parameter) {
  Analytics::LogEvent(logName, parameter);
}

void AnalyticsManager::SendEventLog(const std::string& logName, const std::vector<Parameter>& parameters) {
  Analytics::LogEvent(logName, parameters);
}

void AnalyticsManager::SetUserId() {
  const Data::User::User& user = UserManager::Instance()->CurrentUser();
  if (user.IsAnonymous()) return;
  Analytics::SetUserId(user.uid);
  // Also sent when the ministry is empty, so that an earlier account's value does not linger.
  Analytics::SetUserProperty("ministry", user.ministry);
}

void SendClickEventLog::SendClickedInputDevice() {
  AnalyticsManager::Instance()->SendEventLog("clicked_inputDevice");
}

// Templates find this method by its exact name, so a rename here breaks their link.
void SendClickEventLog::SendViewdInputDeviceTab() {
  AnalyticsManager::Instance()->SendEventLog("viewed_inputDeviceTab", AnalyticsManager::Parameter("fromWhere", "tabTouch"));
}

}  // namespace KIVO
