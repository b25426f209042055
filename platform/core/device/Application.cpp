// Application and system state, reset between tests.
#include "platform/core/device/Application.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <utility>

#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/objects/Scene.h"

namespace engine {
namespace {

// A variable that is set but empty counts as unset; otherwise an empty XDG_DATA_HOME would give
// "/kivo" at the filesystem root. With HOME=/home/u and no XDG_DATA_HOME the result is
// /home/u/.local/share/kivo; with neither, it is a path relative to the working directory.
std::string DefaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kivo";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kivo";
  return "kivo-data";
}

std::string HostSystem() {
  utsname name{};
  if (uname(&name) != 0) return "Linux";
  return std::string(name.sysname) + " " + name.release;
}

// The member initialisers are the defaults. DefaultDataPath and HostSystem run again for each
// AppState that is built, so the environment is read at that moment and not once per process.
struct AppState {
  std::string version = "0.1.0";
  bool isDevelopmentBuild = false;
  NetworkReachability reachability = NetworkReachability::LOCAL_AREA;
  std::string dataPath = DefaultDataPath();
  bool paused = false;
  std::vector<std::string> openedUrls;
  int appSettingsOpens = 0;
  int quits = 0;
  std::function<void(const std::string&)> urlHandler;
  std::function<void()> quitHandler;
  std::string deviceModel = "Headless PC";
  std::string operatingSystem = HostSystem();
};

// Getters hand out references into this state, so a caller that needs an old value after a setter
// or a reset must copy it first.
AppState& State() {
  static ResetOnLoop<AppState> state;
  return *state;
}

}  // namespace

const std::string& Application::version() { return State().version; }
bool Application::isDevelopmentBuild() { return State().isDevelopmentBuild; }
NetworkReachability Application::internetReachability() { return State().reachability; }
const std::string& Application::persistentDataPath() { return State().dataPath; }
bool Application::isPaused() { return State().paused; }

void Application::OpenURL(const std::string& url) {
  // Recorded before the handler runs, so a handler that reads openedUrls() finds its own URL last.
  // With no handler set the request is only recorded.
  State().openedUrls.push_back(url);
  if (State().urlHandler) State().urlHandler(url);
}

void Application::OpenAppSettings() { ++State().appSettingsOpens; }

void Application::Quit() {
  // Counted even when no handler is set; in that case the call simply returns and the program goes
  // on.
  ++State().quits;
  if (State().quitHandler) State().quitHandler();
}

void Application::SimulatePause(bool paused) {
  // Set before the components are told, so one that asks isPaused() inside OnApplicationPause gets
  // the new value. The old value is not compared: pausing twice notifies twice.
  State().paused = paused;
  SceneManager::SendApplicationPause(paused);
}

void Application::SetVersion(std::string version) { State().version = std::move(version); }
void Application::SetIsDevelopmentBuild(bool isDevelopment) { State().isDevelopmentBuild = isDevelopment; }
void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }
void Application::SetPersistentDataPath(std::string path) { State().dataPath = std::move(path); }

const std::vector<std::string>& Application::openedUrls() { return State().openedUrls; }
int Application::appSettingsOpenCount() { return State().appSettingsOpens; }
int Application::quitCount() { return State().quits; }

void Application::SetUrlHandler(std::function<void(const std::string&)> handler) {
  State().urlHandler = std::move(handler);
}
void Application::SetQuitHandler(std::function<void()> handler) { State().quitHandler = std::move(handler); }

const std::string& SystemInfo::deviceModel() { return State().deviceModel; }
const std::string& SystemInfo::operatingSystem() { return State().operatingSystem; }
void SystemInfo::SetDeviceModel(std::string model) { State().deviceModel = std::move(model); }
void SystemInfo::SetOperatingSystem(std::string system) { State().operatingSystem = std::move(system); }

}  // namespace engine
