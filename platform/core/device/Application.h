// The running app as feature code sees it: version, build kind, reachability, data path, and the
// requests it makes of the system (open a URL, open the app's settings, quit). Requests are
// recorded for tests; the shell performs them through the handlers it sets.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NOT_REACHABLE, CARRIER, LOCAL_AREA };

class Application {
 public:
  static const std::string& version();
  static bool isDevelopmentBuild();
  static NetworkReachability internetReachability();
  // Where the app keeps its files: $XDG_DATA_HOME/kivo, else ~/.local/share/kivo, unless set.
  static const std::string& persistentDataPath();
  static bool isPaused();

  // A browser address, "mailto:" link or store page.
  static void OpenURL(const std::string& url);
  static void OpenAppSettings();
  static void Quit();

  // Pauses or resumes the app: every active and enabled component hears OnApplicationPause.
  static void SimulatePause(bool paused);

  // Settable state.
  static void SetVersion(std::string version);
  static void SetIsDevelopmentBuild(bool isDevelopment);
  static void SetInternetReachability(NetworkReachability reachability);
  static void SetPersistentDataPath(std::string path);

  // What was asked, in order.
  static const std::vector<std::string>& openedUrls();
  static int appSettingsOpenCount();
  static int quitCount();

  // The shell performs the requests through these; none are set by default.
  static void SetUrlHandler(std::function<void(const std::string&)> handler);
  static void SetQuitHandler(std::function<void()> handler);
};

class SystemInfo {
 public:
  static const std::string& deviceModel();
  static const std::string& operatingSystem();  // e.g. "Linux 6.1.0"
  static void SetDeviceModel(std::string model);
  static void SetOperatingSystem(std::string system);
};

}  // namespace engine
