// kivo app: starts the app headless and drives it by commands, one a line, from standard input or
// a script file. The frame loop runs on the virtual clock (frames of 1/60 s) unless --realtime asks
// for the real one. Commands: frames N, wait SECONDS, tap PATH, type PATH TEXT, back, screens,
// dump [PATH], log, web [send URL | raw TEXT | result FRAGMENT PAYLOAD | close], quit. The web
// commands play the page side of the newest web view. A bad command or path prints an error and
// the shell goes on.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/framework/UIManager.h"
#include "app/startup/TitleScene.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Clock.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/web/WebViewDriver.h"
#include "tools/kivo/Commands.h"

namespace kivo {
namespace {

constexpr double FRAME_SECONDS = 1.0 / 60;
constexpr int MAX_FRAMES = 1'000'000;  // one command never runs the loop longer than this

class AppShell {
 public:
  AppShell(bool realtime, std::ostream& out) : realtime_(realtime), out_(out) {}

  void Start() {
    engine::Log::SetConsoleEnabled(false);
    // Run from outside the source tree, the shell still finds the app's own assets.
    if (!std::getenv("KIVO_ASSETS") && !std::getenv("KIVO_SOURCE_DIR") && !std::filesystem::exists("assets"))
      engine::Assets::SetRoot(KIVO_DEFAULT_ASSETS);
    if (realtime_) engine::Loop::SetClock(std::make_shared<engine::RealClock>());
    KIVO::Core::StartApp();
    RunFrames(1);
  }

  // Runs one command line; false once the shell should stop.
  bool Run(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    if (!(words >> command) || command[0] == '#') return true;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (command == "quit") return false;
    if (command == "frames") return Frames(rest), true;
    if (command == "wait") return Wait(rest), true;
    if (command == "tap") return Report(engine::ui::Click(rest)), true;
    if (command == "type") return TypeInto(rest), true;
    if (command == "back") return engine::ui::Back(), true;
    if (command == "screens") return Screens(), true;
    if (command == "dump") return Dump(rest), true;
    if (command == "log") return PrintLog(), true;
    if (command == "web") return Web(rest), true;
    // Quoted with control bytes escaped, so a stray escape sequence is shown, not run by the terminal.
    Error("unknown command " + Quoted(command) + " (frames N, wait SECONDS, tap PATH, type PATH TEXT, back, screens, "
          "dump [PATH], log, web [send URL | raw TEXT | result FRAGMENT PAYLOAD | close], quit)");
    return true;
  }

 private:
  void Error(const std::string& message) { out_ << "error: " << message << "\n"; }
  static std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  void Report(const engine::ui::Result& result) {
    if (!result) Error(result.message);
  }

  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      if (!realtime_) {
        engine::Loop::Tick(FRAME_SECONDS);
        continue;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(FRAME_SECONDS * 1e6)));
      engine::Loop::TickFromClock();
    }
  }

  static bool ReadNumber(const std::string& text, double& value) {
    std::istringstream in(text);
    std::string extra;
    return (in >> value) && !(in >> extra) && value >= 0;
  }

  void Frames(const std::string& arg) {
    double n = 0;
    if (!ReadNumber(arg, n) || n != static_cast<int>(n) || n > MAX_FRAMES)
      return Error("frames takes a whole number of frames from 0 to " + std::to_string(MAX_FRAMES));
    RunFrames(static_cast<int>(n));
  }

  void Wait(const std::string& arg) {
    double seconds = 0;
    if (!ReadNumber(arg, seconds) || seconds * 60 > MAX_FRAMES)
      return Error("wait takes a number of seconds from 0 to " + std::to_string(MAX_FRAMES / 60));
    double until = engine::Time::realtimeSinceStartup() + seconds;
    int frames = 0;
    while (engine::Time::realtimeSinceStartup() < until && frames++ < MAX_FRAMES) RunFrames(1);
  }

  void TypeInto(const std::string& arg) {
    size_t space = arg.find(' ');
    if (arg.empty() || space == std::string::npos) return Error("type takes a path and a text");
    Report(engine::ui::Type(arg.substr(0, space), arg.substr(space + 1)));
  }

  void Screens() {
    KIVO::UIManager* manager = KIVO::UIManager::Instance();
    auto keys = [&](const std::vector<KIVO::Frame*>& frames) {
      std::string text;
      for (const KIVO::Frame* frame : frames) {
        auto key = manager->KeyOf(frame);
        text += " " + (key ? std::string(KIVO::ToString(*key)) : frame->gameObject()->name);
      }
      return text;
    };
    std::vector<KIVO::Frame*> pages = manager->PageStack();
    KIVO::Frame* current = manager->CurrentPage();
    if (current) pages.push_back(current);
    out_ << "pages:" << keys(pages) << "\n";
    out_ << "current:" << keys(current ? std::vector<KIVO::Frame*>{current} : std::vector<KIVO::Frame*>{}) << "\n";
    out_ << "popups:" << keys(manager->PopupStack()) << "\n";
    out_ << "toasts:" << keys(manager->ToastStack()) << "\n";
  }

  void Dump(const std::string& path) {
    std::string tree = engine::ui::Dump();
    if (path.empty()) {
      out_ << tree;
      return;
    }
    std::string error;
    if (!engine::ui::Resolve(path, &error)) return Error(error);
    std::string subtree = Subtree(tree, path);
    if (subtree.empty()) return Error("\"" + path + "\" is not on a canvas");
    out_ << subtree;
  }

  // The lines of the dump under the object at path (its own line first), de-indented.
  static std::string Subtree(const std::string& tree, const std::string& path) {
    std::vector<std::string> names;
    std::istringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) names.push_back(name);
    std::vector<std::pair<int, std::string>> lines;
    std::istringstream in(tree);
    for (std::string line; std::getline(in, line);) {
      size_t indent = line.find_first_not_of(' ');
      lines.emplace_back(static_cast<int>(indent), line.substr(indent));
    }
    auto named = [](const std::string& text, const std::string& name) {
      return text.rfind(name, 0) == 0 && (text.size() == name.size() || text[name.size()] == ' ');
    };
    for (size_t start = 0; start < lines.size(); ++start) {
      if (!named(lines[start].second, names[0])) continue;
      size_t at = start;
      bool found = true;
      for (size_t n = 1; n < names.size() && found; ++n) {
        found = false;
        for (size_t i = at + 1; i < lines.size() && lines[i].first > lines[at].first; ++i) {
          if (lines[i].first == lines[at].first + 2 && named(lines[i].second, names[n])) {
            at = i;
            found = true;
            break;
          }
        }
      }
      if (!found) continue;
      std::string out = lines[at].second + "\n";
      for (size_t i = at + 1; i < lines.size() && lines[i].first > lines[at].first; ++i)
        out += std::string(static_cast<size_t>(lines[i].first - lines[at].first), ' ') + lines[i].second + "\n";
      return out;
    }
    return {};
  }

  // The page side of the newest web view. Cookies are not printed: they carry sign-in tokens.
  void Web(const std::string& arg) {
    using engine::web::WebViewDriver;
    size_t space = arg.find(' ');
    std::string action = arg.substr(0, space), text = space == std::string::npos ? "" : arg.substr(space + 1);
    if (action == "result") {
      size_t split = text.find(' ');
      if (text.empty() || split == std::string::npos) return Error("web result takes a script fragment and a payload");
      return WebViewDriver::SetScriptResult(text.substr(0, split), text.substr(split + 1));
    }
    engine::web::WebView* view = WebViewDriver::current();
    if (action.empty()) {
      if (!view) {
        out_ << "web view: none\n";
        return;
      }
      out_ << "web view: " << (view->visible() ? "shown " : "hidden ") << view->url() << "\n";
      for (const auto& load : WebViewDriver::loads())
        if (load.view.Get() == view) out_ << "load: " << load.url << "\n";
      for (const auto& script : WebViewDriver::scripts())
        if (script.view.Get() == view) out_ << "script: " << script.script << "\n";
      return;
    }
    if (action != "send" && action != "raw" && action != "close")
      return Error("web takes send URL, raw TEXT, result FRAGMENT PAYLOAD or close");
    if (!view) return Error("no web view is open");
    if (action == "close") {
      out_ << "close: " << (WebViewDriver::RequestClose(view) ? "allowed" : "refused") << "\n";
    } else if (text.empty()) {
      Error("web " + action + " takes a text");
    } else if (action == "send") {
      WebViewDriver::SendMessageUrl(text, view);
    } else {
      WebViewDriver::SendRawMessage(text, view);
    }
  }

  void PrintLog() {
    for (const auto& line : log_.Lines()) {
      const char* level = line.level == engine::LogLevel::ERROR ? "error" : line.level == engine::LogLevel::WARNING ? "warning" : "info";
      out_ << "[" << level << "] " << line.text << "\n";
    }
    log_.Clear();
  }

  bool realtime_;
  std::ostream& out_;
  engine::LogCapture log_;
};

int RunApp(bool realtime, const std::string& scriptPath) {
  std::ifstream script;
  if (!scriptPath.empty()) {
    std::error_code error;
    // A directory opens as a stream on some systems and then reads as empty.
    if (!std::filesystem::is_directory(scriptPath, error)) script.open(scriptPath);
    if (!script.is_open() || !script) {
      std::cerr << "kivo app: cannot read the script " << scriptPath << "\n";
      return 2;
    }
  }
  std::istream& in = scriptPath.empty() ? std::cin : script;
  AppShell shell(realtime, std::cout);
  shell.Start();
  for (std::string line; std::getline(in, line);)
    if (!shell.Run(line)) break;
  engine::Loop::Reset();
  return 0;
}

}  // namespace

void AddAppCommand(CLI::App& app, CommandResult& result) {
  auto* cmd = app.add_subcommand("app", "Start the app headless and drive it by commands from standard input");
  auto realtime = std::make_shared<bool>(false);
  auto script = std::make_shared<std::string>();
  cmd->add_flag("--realtime", *realtime, "Run the frame loop on the real clock instead of the virtual one");
  cmd->add_option("--script", *script, "Read the commands from this file instead of standard input");
  cmd->callback([&result, realtime, script] { result.exitCode = RunApp(*realtime, *script); });
}

}  // namespace kivo
