// Vibration, clipboard and permission stand-ins, reset between tests.
#include <map>
#include <utility>

#include "platform/core/device/Clipboard.h"
#include "platform/core/device/Permission.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/loop/ResetOnLoop.h"

namespace engine {
namespace {

struct DeviceState {
  std::vector<long> vibrations;
  std::function<void(long)> vibrationHandler;
  std::string clipboard;
  // Holds only the names that were set or granted; a name that is absent counts as granted.
  std::map<std::string, bool> authorized;
  bool grantOnRequest = true;
  std::vector<std::string> permissionRequests;
};

DeviceState& State() {
  static ResetOnLoop<DeviceState> state;
  return *state;
}

}  // namespace

void Vibration::Vibrate(long milliseconds) {
  // Recorded before the handler is called, so the request stays listed whether or not a handler is
  // set, and a handler reading requests() sees it last.
  State().vibrations.push_back(milliseconds);
  if (State().vibrationHandler) State().vibrationHandler(milliseconds);
}
const std::vector<long>& Vibration::requests() { return State().vibrations; }
void Vibration::SetHandler(std::function<void(long)> handler) { State().vibrationHandler = std::move(handler); }

void Clipboard::SetText(std::string text) { State().clipboard = std::move(text); }
const std::string& Clipboard::text() { return State().clipboard; }

bool Permission::HasUserAuthorizedPermission(const std::string& name) {
  // Uses find and not operator[], which would insert false for an unknown name and so turn a
  // granted permission into a denied one.
  auto it = State().authorized.find(name);
  return it == State().authorized.end() || it->second;
}

void Permission::RequestUserPermission(const std::string& name) {
  State().permissionRequests.push_back(name);
  // When requests are not granted the entry is left as it was: a name denied earlier stays denied,
  // and one that was never set still counts as granted.
  if (State().grantOnRequest) State().authorized[name] = true;
}

void Permission::SetAuthorized(const std::string& name, bool authorized) { State().authorized[name] = authorized; }
void Permission::SetGrantOnRequest(bool grant) { State().grantOnRequest = grant; }
const std::vector<std::string>& Permission::requests() { return State().permissionRequests; }

}  // namespace engine
