// kivo app: starts the app headless, as a learner's device, and drives it by commands, one a line,
// from standard input or a script file. The frame loop runs on the virtual clock (frames of 1/60 s)
// unless --realtime asks for the real one; on the virtual clock a frame waits a bounded real time
// while HTTP exchanges are out, so a reply from the in-process server is never outrun. Preferences,
// the cloud store and the gallery live in the user data folder (or --data-dir), as on a phone.
// --server DIR serves a fixture folder as every server of the run (by default the bundled learner
// fixture, none for no server). The README lists the commands;
// a bad command or path prints an error and the shell goes on.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "accounts/AccountScreens.h"
#include "app/common/Constants.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/startup/TitleScene.h"
#include "curriculum/CurriculumScreens.h"
#include "competition/CompetitionScreens.h"
#include "device/upload/ArduinoSketchUploader.h"
#include "board/modules/neopixel/NeoPixel.h"
#include "makerspace/MakerSpaceScreens.h"
#include "platform/assets/Assets.h"
#include "platform/bluetooth/SimulatedBoard.h"
#include "platform/assets/HttpContentSource.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/RealtimeDatabase.h"
#include "platform/core/device/Application.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Clock.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/audio/Audio.h"
#include "platform/device/media/DeviceCamera.h"
#include "platform/device/media/Gallery.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/device/video/VideoPlayer.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/usb/NativePlugin.h"
#include "platform/usb/UsbPluginFake.h"
#include "platform/web/WebViewDriver.h"
#include "platform/world/driver/WorldDriver.h"
#include "tools/kivo/Commands.h"
#include "tools/kivo/FixtureServer.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;

constexpr double FRAME_SECONDS = 1.0 / 60;
constexpr int MAX_FRAMES = 1'000'000;  // one command never runs the loop longer than this
// open and scene run frames until the screen or scene has arrived, at most this many.
constexpr int MAX_ARRIVAL_FRAMES = 600;

constexpr const char* COMMANDS =
    "frames N, wait SECONDS, tap PATH, type PATH TEXT, submit PATH, drag FROM TO [HOLD], touch PATH, fingers SCRIPT, back, "
    "open KEY [ARG ...], scene ADDRESS, screens, dump [PATH], log, sounds, server, network [on|off], "
    "pref KEY[=VALUE], web [send URL | raw TEXT | result FRAGMENT PAYLOAD | close], "
    "usb [print TEXT | plug | unplug], media [pick FILE | cancel], board, "
    "bt [add NAME ADDRESS | pick ADDRESS | send ADDRESS TEXT | off ADDRESS | drop ADDRESS], quit";

// Preference keys whose values are secrets: never printed, never in the log.
bool IsSecretKey(std::string_view key) {
  std::string lower(key);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("token") != std::string::npos || lower.find("password") != std::string::npos;
}

// A value written as an argument: a "quoted text" (\" and \\ escape), a whole number (an int, also
// read as an enumeration value), a number with a point (a float), true, false or none.
std::optional<engine::Box> ParseValue(const std::string& word) {
  if (word == "true") return engine::Box(true);
  if (word == "false") return engine::Box(false);
  if (word == "none") return engine::Box();
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
    std::string text;
    for (size_t i = 1; i + 1 < word.size(); ++i) {
      if (word[i] == '\\' && i + 2 < word.size()) ++i;
      text += word[i];
    }
    return engine::Box(text);
  }
  const char* end = word.data() + word.size();
  if (word.find('.') == std::string::npos) {
    int32_t n = 0;
    auto [ptr, ec] = std::from_chars(word.data(), end, n);
    if (ec == std::errc() && ptr == end && !word.empty()) return engine::Box(n);
    return std::nullopt;
  }
  float x = 0;
  auto [ptr, ec] = std::from_chars(word.data(), end, x);
  if (ec == std::errc() && ptr == end && std::isfinite(x)) return engine::Box(x);
  return std::nullopt;
}

// Splits an argument list into words; a "quoted text" is one word with its quotes.
std::optional<std::vector<std::string>> SplitArguments(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    std::string word;
    if (text[i] == '"') {
      word += text[i++];
      bool closed = false;
      while (i < text.size() && !closed) {
        if (text[i] == '\\' && i + 1 < text.size()) word += text[i++];
        else if (text[i] == '"') closed = true;
        word += text[i++];
      }
      if (!closed) return std::nullopt;
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t') word += text[i++];
    }
    words.push_back(word);
  }
  return words;
}

// The board on the USB port as the shell shows it: each upload reads the files it is handed, reports
// its progress by bytes and its result (printed by `usb`); a file that is missing or empty fails the
// upload, as a real flash would. Everything else is the plain stand-in.
class ShellUsbBoard : public engine::usb::UsbPluginFake {
 public:
  std::vector<std::string> uploadLines;

  void OnCall(const engine::usb::NativeCall& call) override {
    if (call.method != "UploadArduino" && call.method != "UploadEsp8266" && call.method != "UploadEsp32")
      return UsbPluginFake::OnCall(call);
    uintmax_t bytes = 0;
    for (const engine::usb::NativeArg& arg : call.args) {
      const auto* path = std::get_if<std::string>(&arg);
      if (!path) continue;
      std::error_code ec;
      const uintmax_t size = fs::file_size(*path, ec);
      if (ec || size == 0) {
        uploadLines.push_back("usb upload: " + call.method + " has no file at " +
                              nlohmann::json(*path).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        uploadLines.push_back("usb upload: result_failed");
        return engine::usb::NativePlugin::Answer(UPLOAD_OBJECT, UPLOAD_METHOD, "result_failed");
      }
      bytes += size;
    }
    uploadLines.push_back("usb upload: " + call.method + " " + std::to_string(bytes) + " bytes: 25%, 50%, 75%, 100%");
    uploadLines.push_back("usb upload: result_success");
    UsbPluginFake::OnCall(call);
  }
};

class AppShell {
 public:
  AppShell(bool realtime, std::ostream& device) : realtime_(realtime), device_(device) {}

  void UseServer(FixtureServer* server) { server_ = server; }

  // Opens the saved state in the data folder. A store that cannot be opened there is kept in memory
  // for the run, with one error logged; a file that is not a store is left as it is.
  void OpenSavedState(const fs::path& dataDir, bool usable) {
    engine::Log::SetConsoleEnabled(false);
    const bool prefs = usable && engine::Prefs::Open(dataDir / "prefs.db");
    const bool cloud = usable && engine::cloud::Cloud::OpenStore(dataDir / "cloud.db");
    if (!prefs || !cloud) {
      const char* what = !prefs && !cloud ? "the preferences and the cloud store"
                         : !prefs         ? "the preferences"
                                          : "the cloud store";
      engine::Log::Error(std::string("This run keeps ") + what + " in memory: the data folder " + dataDir.string() +
                         " cannot hold them");
    }
    if (usable) engine::Gallery::SetStorageFolder(dataDir / "gallery");
  }

  void Start() {
    engine::Log::SetConsoleEnabled(false);
    // Run from outside the source tree, the shell still finds the app's own assets.
    if (!std::getenv("KIVO_ASSETS") && !std::getenv("KIVO_SOURCE_DIR") && !std::filesystem::exists("assets"))
      engine::Assets::SetRoot(KIVO_DEFAULT_ASSETS);
    if (realtime_) engine::Loop::SetClock(std::make_shared<engine::RealClock>());
    // The app's requests to the device, printed as they happen.
    engine::Application::SetUrlHandler([this](const std::string& url) { out_ << "open url: " << url << "\n"; });
    engine::Application::SetQuitHandler([this] {
      out_ << "app quit\n";
      quit_ = true;
    });
    KIVO::Core::StartApp();
    // The USB port of the device: a board that answers the upload and serial plugin's calls.
    usb_ = std::make_shared<ShellUsbBoard>();
    engine::usb::NativePlugin::Install(KIVO::ArduinoSketchUploader::ANDROID_JAVA_CLASS, usb_);
    // The camera and the photo library wait for the learner's answer (`media`).
    engine::DeviceCamera::Script().SetHolding(true);
    engine::Gallery::Script().SetHolding(true);
    RunFrames(1);
    Flush();
  }

  // Runs one command line; false once the shell should stop.
  bool Run(const std::string& line) {
    if (quit_) return false;
    std::istringstream words(line);
    std::string command;
    if (!(words >> command) || command[0] == '#') return true;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (command == "quit") return false;
    Dispatch(command, rest);
    Flush();
    return !quit_;
  }

 private:
  void Dispatch(const std::string& command, const std::string& rest) {
    if (command == "frames") return Frames(rest);
    if (command == "wait") return Wait(rest);
    if (command == "tap") return Report(engine::ui::Click(rest));
    if (command == "type") return TypeInto(rest);
    // The Enter key in an input field: the field keeps its text and raises its submit.
    if (command == "submit") return Report(engine::ui::Type(rest, "", true));
    if (command == "drag") return Drag(rest);
    if (command == "touch") return Report(engine::ui::TapWorld(std::string_view(rest)));
    if (command == "fingers") return Report(engine::ui::Fingers(rest));
    if (command == "back") return engine::ui::Back();
    if (command == "open") return Open(rest);
    if (command == "scene") return LoadScene(rest);
    if (command == "screens") return Screens();
    if (command == "dump") return Dump(rest);
    if (command == "log") return PrintLog();
    if (command == "sounds") return Sounds();
    if (command == "server") return Server();
    if (command == "network") return Network(rest);
    if (command == "pref") return Pref(rest);
    if (command == "web") return Web(rest);
    if (command == "usb") return Usb(rest);
    if (command == "bt") return Bt(rest);
    if (command == "media") return Media(rest);
    if (command == "board") return Board(rest);
    // Quoted with control bytes escaped, so a stray escape sequence is shown, not run by the terminal.
    Error("unknown command " + Quoted(command) + " (" + COMMANDS + ")");
  }

  // What a command printed reaches the device with every registered secret masked.
  void Flush() {
    device_ << engine::Log::Redact(out_.str()) << std::flush;
    out_.str("");
  }
  // An error repeats what was typed (a path, an argument): its control bytes are escaped, so a stray
  // escape sequence is shown, not run by the terminal.
  void Error(const std::string& message) { out_ << "error: " << Escaped(message) << "\n"; }
  static std::string Escaped(const std::string& text) {
    std::string shown;
    for (unsigned char c : text) {
      if (c >= 0x20 && c != 0x7f) {
        shown += char(c);
        continue;
      }
      static constexpr char HEX[] = "0123456789abcdef";
      shown += "\\x";
      shown += HEX[c >> 4];
      shown += HEX[c & 15];
    }
    return shown;
  }
  static std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  void Report(const engine::ui::Result& result) {
    if (!result) Error(result.message);
  }

  void RunFrames(int frames) {
    for (int i = 0; i < frames && !quit_; ++i) {
      if (!realtime_) {
        // A frame on the virtual clock first waits (bounded) for a reply the fixture still owes.
        engine::Loop::Tick(FRAME_SECONDS);
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(FRAME_SECONDS * 1e6)));
        engine::Loop::TickFromClock();
      }
      if (nextMedia_) AnswerPicker();
    }
  }

  // Runs frames until done() holds, at most MAX_ARRIVAL_FRAMES; whether it held.
  template <class Done>
  bool RunUntil(Done done) {
    for (int i = 0; i < MAX_ARRIVAL_FRAMES && !done() && !quit_; ++i) RunFrames(1);
    return done();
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
    while (engine::Time::realtimeSinceStartup() < until && frames++ < MAX_FRAMES && !quit_) RunFrames(1);
  }

  void TypeInto(const std::string& arg) {
    size_t space = arg.find(' ');
    if (arg.empty() || space == std::string::npos) return Error("type takes a path and a text");
    Report(engine::ui::Type(arg.substr(0, space), arg.substr(space + 1)));
  }

  // A path with spaces is written as a "quoted text".
  void Drag(const std::string& arg) {
    std::optional<std::vector<std::string>> words = SplitArguments(arg);
    double seconds = 0;
    if (!words || words->size() < 2 || words->size() > 3 || (words->size() == 3 && !ReadNumber((*words)[2], seconds)))
      return Error("drag takes two paths and a hold in seconds (default 0)");
    auto path = [](const std::string& word) {
      std::optional<engine::Box> text = word.front() == '"' ? ParseValue(word) : std::nullopt;
      return text ? text->Get<std::string>().value_or(word) : word;
    };
    Report(engine::ui::DragBetween(path((*words)[0]), path((*words)[1]), seconds));
  }

  void Open(const std::string& arg) {
    size_t space = arg.find(' ');
    std::string name = arg.substr(0, space);
    std::optional<KIVO::FRAME_KEY> key = KIVO::ParseFrameKey(name);
    if (!key) return Error("open takes a screen key (such as PAGE_APP_START), not \"" + name + "\"");
    std::optional<std::vector<std::string>> words =
        SplitArguments(space == std::string::npos ? std::string() : arg.substr(space + 1));
    if (!words) return Error("open: a quoted text is not closed");
    engine::Args args;
    for (const std::string& word : *words) {
      std::optional<engine::Box> value = ParseValue(word);
      if (!value)
        return Error("open: bad argument " + word +
                     " (a \"quoted text\", a whole number, a number with a point, true, false or none)");
      args.push_back(*value);
    }
    KIVO::UIManager* manager = KIVO::UIManager::Instance();
    engine::Task<> opening = *key == KIVO::FRAME_KEY::POPUP_TOAST ? manager->OpenToast(args)
                             : KIVO::IsPopupKey(*key)            ? manager->OpenPopupAsync(*key, args)
                                                                 : manager->OpenPageAsync(*key, args);
    opening.Forget();
    if (!RunUntil([&] { return opening.IsCompleted(); })) Error("open " + name + " has not arrived yet");
  }

  void LoadScene(const std::string& address) {
    if (address.empty()) return Error("scene takes a scene address");
    auto handle = engine::Assets::LoadSceneAsync(address);
    if (!RunUntil([&] { return handle.IsDone(); })) return Error("scene " + address + " has not arrived yet");
    if (handle.Status() != engine::AsyncOperationStatus::FAILED) {
      // The screens' canvas outlives scene loads and draws over the scene: the current page is switched
      // off under it, as a covered page is, or its buttons (the lobby's menu) take the scene's touches.
      if (KIVO::Frame* page = KIVO::UIManager::Instance()->CurrentPage()) page->SetCanvasEnabled(false);
      return;
    }
    try {
      std::rethrow_exception(handle.Exception());
    } catch (const std::exception& e) {
      Error(e.what());
    }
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
    if (path.empty()) {
      out_ << engine::ui::Dump();
      return;
    }
    std::string error;
    engine::GameObject* object = engine::ui::Resolve(path, &error);
    if (!object) return Error(error);
    out_ << engine::ui::Dump(*object);
  }

  // Every audio source in creation order, then the calls made of them since the last sounds.
  void Sounds() {
    std::vector<engine::AudioSource*> sources = engine::GameObject::FindObjectsOfType<engine::AudioSource>(true);
    std::sort(sources.begin(), sources.end(), [](const engine::AudioSource* a, const engine::AudioSource* b) {
      return a->GetInstanceID() < b->GetInstanceID();
    });
    auto onOff = [](bool on) { return on ? "on" : "off"; };
    for (const engine::AudioSource* s : sources) {
      out_ << s->gameObject()->name << " volume " << s->volume << " mute " << onOff(s->mute) << " loop "
           << onOff(s->loop) << " playing " << onOff(s->isPlaying()) << " clip "
           << (s->clip() ? s->clip()->name : "none") << "\n";
    }
    for (const engine::AudioCall& call : engine::AudioRecorder::Calls())
      out_ << call.source << " " << call.operation << " " << (call.clip.empty() ? "none" : call.clip) << "\n";
    engine::AudioRecorder::Clear();
  }

  void Server() {
    if (!server_) return Error("no server runs (start the shell with --server DIR)");
    for (const std::string& line : server_->TakeRequests()) out_ << line << "\n";
  }

  void Network(const std::string& arg) {
    using engine::NetworkReachability;
    if (arg == "on") return engine::Application::SetInternetReachability(NetworkReachability::LOCAL_AREA);
    if (arg == "off") return engine::Application::SetInternetReachability(NetworkReachability::NOT_REACHABLE);
    if (!arg.empty()) return Error("network takes on or off");
    bool reachable = engine::Application::internetReachability() != NetworkReachability::NOT_REACHABLE;
    out_ << "network " << (reachable ? "on" : "off") << "\n";
  }

  // pref KEY prints a stored preference; pref KEY=VALUE writes one (VALUE as open reads an argument;
  // none deletes the key) and prints it back once it is stored.
  void Pref(const std::string& arg) {
    size_t equals = arg.find('=');
    std::string key = arg.substr(0, equals);
    if (key.empty()) return Error("pref takes KEY or KEY=VALUE");
    if (equals != std::string::npos) {
      std::optional<engine::Box> value = ParseValue(arg.substr(equals + 1));
      if (!value || value->kind() == engine::Box::Kind::BOOL)
        return Error("pref " + key + "= takes a \"quoted text\", a whole number, a number with a point or none");
      if (value->isNull()) engine::Prefs::DeleteKey(key);
      if (auto text = value->Get<std::string>()) {
        if (IsSecretKey(key)) engine::Log::RegisterSecret(*text);
        engine::Prefs::SetString(key, *text);
      }
      if (auto n = value->Get<int32_t>()) engine::Prefs::SetInt(key, *n);
      if (auto x = value->Get<float>()) engine::Prefs::SetFloat(key, *x);
    }
    PrintPref(key);
  }

  void PrintPref(const std::string& key) {
    std::optional<engine::PrefType> type = engine::Prefs::Store().TypeOf(key);
    if (!type) {
      out_ << Escaped(key) << ": none\n";
      return;
    }
    std::string shown;
    switch (*type) {
      case engine::PrefType::STRING: {
        std::string text = engine::Prefs::GetString(key);
        if (IsSecretKey(key)) engine::Log::RegisterSecret(text);
        shown = "\"" + text + "\"";
        break;
      }
      case engine::PrefType::INT: shown = std::to_string(engine::Prefs::GetInt(key)); break;
      case engine::PrefType::FLOAT: {
        std::ostringstream number;
        number << engine::Prefs::GetFloat(key);
        shown = number.str();
        break;
      }
    }
    out_ << Escaped(key) << " = " << shown << "\n";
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
      return;
    }
    if (text.empty()) return Error("web " + action + " takes a text");
    // A text with blanks or quotes may be written as a "quoted text".
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
      if (std::optional<engine::Box> unquoted = ParseValue(text)) text = unquoted->Get<std::string>().value_or(text);
    if (action == "send") {
      WebViewDriver::SendMessageUrl(text, view);
    } else {
      WebViewDriver::SendRawMessage(text, view);
    }
  }

  // The board side of the USB port: the plugin's calls since the last `usb`, then the port's state;
  // `print` makes the board print, `plug` and `unplug` connect and remove it.
  void Usb(const std::string& arg) {
    size_t space = arg.find(' ');
    std::string action = arg.substr(0, space), text = space == std::string::npos ? "" : arg.substr(space + 1);
    if (action == "print") {
      if (text.empty()) return Error("usb print takes a text");
      if (!usb_->portOpen) return Error("usb print: the serial port is not open");
      return usb_->Print(text);
    }
    if (action == "plug" || action == "unplug") {
      usb_->boardConnected = action == "plug";
      return;
    }
    if (!action.empty()) return Error("usb takes print TEXT, plug or unplug");
    std::vector<engine::usb::NativeCall> calls = engine::usb::NativePlugin::calls();
    for (size_t i = usbSeen_; i < calls.size(); ++i) {
      out_ << "usb call: " << calls[i].method;
      for (size_t a = 0; a < calls[i].args.size(); ++a) {
        out_ << (a == 0 ? " " : ", ");
        if (const auto* n = std::get_if<int32_t>(&calls[i].args[a])) out_ << *n;
        else out_ << Quoted(std::get<std::string>(calls[i].args[a]));
      }
      out_ << "\n";
    }
    usbSeen_ = calls.size();
    for (const std::string& line : usb_->uploadLines) out_ << line << "\n";
    usb_->uploadLines.clear();
    out_ << "usb: board " << (usb_->boardConnected ? "plugged" : "unplugged") << ", port "
         << (usb_->portOpen ? "open" : "closed") << " at " << usb_->baudRate << " baud\n";
  }

  // The boards' side of Bluetooth: `add` puts a board within reach, `pick` is the system picker's
  // choice, `send` makes a linked board send a line now, `off` switches it off, `drop` ends its link;
  // bare `bt` lists each board with what it received.
  void Bt(const std::string& arg) {
    using engine::bluetooth::BluetoothSimulator;
    using engine::bluetooth::SimulatedBoard;
    size_t space = arg.find(' ');
    std::string action = arg.substr(0, space), rest = space == std::string::npos ? "" : arg.substr(space + 1);
    if (action.empty()) {
      std::vector<SimulatedBoard*> boards = BluetoothSimulator::Boards();
      if (boards.empty()) out_ << "bt: no boards\n";
      for (SimulatedBoard* board : boards) {
        out_ << "bt board: " << Quoted(board->name) << " " << board->address << ", " << (board->isOn() ? "on" : "off")
             << ", " << (board->isLinked() ? "linked" : "not linked") << "\n";
        for (const std::string& bytes : board->received) out_ << "  received " << Quoted(bytes) << "\n";
      }
      return;
    }
    if (action == "add") {
      size_t last = rest.rfind(' ');
      if (last == std::string::npos || last == 0) return Error("bt add takes a name and an address");
      std::string name = rest.substr(0, last), address = rest.substr(last + 1);
      if (BluetoothSimulator::Find(address)) return Error("bt add: a board has the address " + address);
      BluetoothSimulator::AddBoard(name, address);
      return;
    }
    if (action != "pick" && action != "send" && action != "off" && action != "drop")
      return Error("bt takes add NAME ADDRESS, pick ADDRESS, send ADDRESS TEXT, off ADDRESS or drop ADDRESS");
    size_t split = rest.find(' ');
    std::string address = rest.substr(0, split), text = split == std::string::npos ? "" : rest.substr(split + 1);
    SimulatedBoard* board = BluetoothSimulator::Find(address);
    if (!board) return Error("bt " + action + ": no board has the address " + Quoted(address));
    if (action == "pick") return BluetoothSimulator::PickOnShow(address);
    if (action == "off") return board->SwitchOff();
    if (action == "drop") {
      if (!board->isLinked()) return Error("bt drop: the board is not linked");
      return board->Drop();
    }
    if (text.empty()) return Error("bt send takes an address and a text");
    if (!board->isLinked()) return Error("bt send: the board is not linked");
    board->SendNow(text);
  }

  // The NeoPixel strips of the boards on the screen, in creation order: each pixel's shown colour, the
  // way the learner sees the lamp change.
  void Board(const std::string& arg) {
    if (!arg.empty()) return Error("board takes no argument");
    std::vector<Simulation::NeoPixel*> strips = engine::GameObject::FindObjectsOfType<Simulation::NeoPixel>();
    std::sort(strips.begin(), strips.end(), [](const Simulation::NeoPixel* a, const Simulation::NeoPixel* b) {
      return a->GetInstanceID() < b->GetInstanceID();
    });
    if (strips.empty()) out_ << "board: no strips\n";
    auto channel = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
    for (const Simulation::NeoPixel* strip : strips) {
      out_ << "board neopixel " << strip->gameObject()->name << ":";
      for (const auto& pixel : strip->pixels) {
        const std::optional<engine::Color> shown = pixel ? pixel->shownColor() : std::nullopt;
        char hex[8] = "#000000";
        if (shown) std::snprintf(hex, sizeof hex, "#%02X%02X%02X", channel(shown->r), channel(shown->g), channel(shown->b));
        out_ << " " << hex;
      }
      out_ << "\n";
    }
  }

  // The learner at the camera and the photo library: `pick FILE` answers the waiting picker (or else
  // the next one) with a PNG or JPEG picture or an MP4 video from the caller's folder, `cancel`
  // dismisses it; bare `media` prints the waiting request.
  void Media(const std::string& arg) {
    size_t space = arg.find(' ');
    std::string action = arg.substr(0, space), file = space == std::string::npos ? "" : arg.substr(space + 1);
    if (action.empty()) {
      const engine::MediaCall* call = PendingPicker();
      out_ << "media request: " << (call ? Describe(*call) : "none") << (nextMedia_ ? ", an answer waits for it" : "")
           << "\n";
      return;
    }
    if (action == "cancel") {
      if (!file.empty()) return Error("media cancel takes nothing");
      nextMedia_ = engine::MediaReply::Cancel();
    } else if (action == "pick") {
      if (file.size() >= 2 && file.front() == '"' && file.back() == '"')
        if (std::optional<engine::Box> unquoted = ParseValue(file)) file = unquoted->Get<std::string>().value_or(file);
      if (file.empty()) return Error("media pick takes a file");
      std::error_code ec;
      fs::path path = fs::absolute(file, ec);
      std::string problem = ec ? "cannot be found" : MediaProblem(path);
      if (!problem.empty()) return Error("media pick: " + Quoted(file) + " " + problem);
      nextMedia_ = engine::MediaReply::Path(path.string());
    } else {
      return Error("media takes pick FILE or cancel");
    }
    const bool waiting = PendingPicker() != nullptr;
    AnswerPicker();
    if (!waiting) out_ << "media: the next picker gets the answer\n";
  }

  static const engine::MediaCall* PendingPicker() {
    if (const engine::MediaCall* call = engine::DeviceCamera::Script().Pending()) return call;
    return engine::Gallery::Script().Pending();
  }

  static std::string Describe(const engine::MediaCall& call) {
    std::string text = call.operation;
    if (call.operation == "GetMixedMedia") {
      const bool images = call.mediaTypes & static_cast<int>(engine::MediaType::IMAGE);
      const bool videos = call.mediaTypes & static_cast<int>(engine::MediaType::VIDEO);
      text += images && videos ? " pictures or videos" : images ? " pictures" : videos ? " videos" : "";
      if (!call.title.empty()) text += " " + Quoted(call.title);
    }
    return text;
  }

  // Empty when the file is a PNG or JPEG picture or an MP4 video by its first bytes.
  static std::string MediaProblem(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return "is not a file";
    std::ifstream in(path, std::ios::binary);
    char head[12] = {};
    in.read(head, sizeof head);
    if (!in && in.gcount() == 0) return "cannot be read";
    const std::string bytes(head, static_cast<size_t>(in.gcount()));
    if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0 || bytes.rfind("\xFF\xD8\xFF", 0) == 0) return "";
    if (bytes.size() >= 8 && bytes.compare(4, 4, "ftyp") == 0) return "";
    return "is not a PNG or JPEG picture or an MP4 video";
  }

  void AnswerPicker() {
    engine::MediaScript& script =
        engine::DeviceCamera::Script().Pending() ? engine::DeviceCamera::Script() : engine::Gallery::Script();
    if (!nextMedia_ || !script.Pending()) return;
    const std::string operation = script.Pending()->operation;
    const bool picked = nextMedia_->kind == engine::MediaReply::Kind::PATH;
    if (script.Resolve(*nextMedia_)) out_ << "media: " << operation << (picked ? " answered" : " cancelled") << "\n";
    nextMedia_.reset();
  }

  void PrintLog() {
    for (const auto& line : log_.Lines()) {
      const char* level = line.level == engine::LogLevel::ERROR ? "error" : line.level == engine::LogLevel::WARNING ? "warning" : "info";
      out_ << "[" << level << "] " << line.text << "\n";
    }
    log_.Clear();
  }

  bool realtime_;
  std::ostream& device_;
  std::ostringstream out_;
  engine::LogCapture log_;
  FixtureServer* server_ = nullptr;
  std::shared_ptr<ShellUsbBoard> usb_;
  size_t usbSeen_ = 0;
  std::optional<engine::MediaReply> nextMedia_;  // `media` said before its picker opened
  bool quit_ = false;
};

struct AppOptions {
  bool realtime = false;
  std::string script;
  std::string dataDir;
  std::string server;
  std::string screen;
  std::vector<std::string> prefs, prefInts, prefFloats;
};

// The device screen of --screen, "WIDTHxHEIGHT@DPI" (whole pixels and a positive density), so that a
// run can be a phone: the pages that come in a tablet and a phone form choose by its diagonal.
struct ScreenArg {
  int width = 0, height = 0;
  float dpi = 0;
};

std::optional<ScreenArg> ReadScreenArg(const std::string& text) {
  ScreenArg screen;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  auto [afterWidth, e1] = std::from_chars(at, end, screen.width);
  if (e1 != std::errc() || afterWidth == end || *afterWidth != 'x') return std::nullopt;
  auto [afterHeight, e2] = std::from_chars(afterWidth + 1, end, screen.height);
  if (e2 != std::errc() || afterHeight == end || *afterHeight != '@') return std::nullopt;
  auto [afterDpi, e3] = std::from_chars(afterHeight + 1, end, screen.dpi);
  if (e3 != std::errc() || afterDpi != end) return std::nullopt;
  if (screen.width <= 0 || screen.height <= 0 || !(screen.dpi > 0) || !std::isfinite(screen.dpi)) return std::nullopt;
  return screen;
}

// A preference given on the command line, as an earlier run would have left it.
struct PrefArg {
  std::string key;
  engine::Box value;
};

// Reads KEY=VALUE arguments of one kind; false with the problem printed. A value is never echoed:
// it may be a token.
bool ReadPrefArgs(const std::vector<std::string>& args, const char* flag, engine::Box::Kind kind,
                  std::vector<PrefArg>& out) {
  for (const std::string& arg : args) {
    size_t equals = arg.find('=');
    if (equals == 0 || equals == std::string::npos) {
      std::cerr << "error: " << flag << " takes KEY=VALUE\n";
      return false;
    }
    std::string key = arg.substr(0, equals), text = arg.substr(equals + 1);
    const char* end = text.data() + text.size();
    if (kind == engine::Box::Kind::STRING) {
      out.push_back({key, engine::Box(text)});
    } else if (kind == engine::Box::Kind::INT) {
      int32_t n = 0;
      auto [ptr, ec] = std::from_chars(text.data(), end, n);
      if (ec != std::errc() || ptr != end || text.empty()) {
        std::cerr << "error: " << flag << " " << key << "= takes a whole number\n";
        return false;
      }
      out.push_back({key, engine::Box(n)});
    } else {
      float x = 0;
      auto [ptr, ec] = std::from_chars(text.data(), end, x);
      if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(x)) {
        std::cerr << "error: " << flag << " " << key << "= takes a number\n";
        return false;
      }
      out.push_back({key, engine::Box(x)});
    }
  }
  return true;
}

// The data folder of the run: --data-dir (created 0700 when missing; its parent must exist) or the
// user data folder. usable is false when the user data folder cannot be made.
bool PrepareDataDir(const std::string& given, fs::path& dir, bool& usable) {
  usable = true;
  if (!given.empty()) {
    dir = given;
    std::error_code ec;
    if (fs::exists(dir, ec)) {
      if (fs::is_directory(dir, ec)) return true;
      std::cerr << "error: --data-dir " << given << " is not a folder\n";
      return false;
    }
    // Another run on the same folder may have made it a moment ago: then it is used as it is.
    const int made = ::mkdir(dir.c_str(), 0700) == 0 ? 0 : errno;
    if (made != 0 && !(made == EEXIST && fs::is_directory(dir, ec))) {
      std::cerr << "error: --data-dir " << given << " cannot be created: " << std::strerror(made) << "\n";
      return false;
    }
    return true;
  }
  dir = engine::Application::persistentDataPath();
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The folder holds the learner's token: this user's only.
  usable = !ec && fs::is_directory(dir, ec) && ::chmod(dir.c_str(), 0700) == 0;
  return true;
}

// Every library's components, so that any screen or scene the shell opens finds them: the libraries that
// nothing else stands on register those they stand on.
void RegisterAllComponents() {
  KIVO::RegisterAccountsComponents();
  KIVO::RegisterCurriculumComponents();
  KIVO::RegisterCompetitionComponents();
  KIVO::RegisterMakerSpaceComponents();
}

// The length of an MP4 video from its movie header ("mvhd"); none for anything else.
std::optional<double> Mp4Seconds(const std::string& bytes) {
  if (bytes.size() < 8 || bytes.compare(4, 4, "ftyp") != 0) return std::nullopt;
  const size_t box = bytes.find("mvhd");
  if (box == std::string::npos) return std::nullopt;
  auto number = [&](size_t at, int size) -> std::optional<uint64_t> {
    if (at + size > bytes.size()) return std::nullopt;
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  const size_t content = box + 4;
  if (content >= bytes.size()) return std::nullopt;
  const bool wide = bytes[content] == 1;
  std::optional<uint64_t> scale = number(content + (wide ? 20 : 12), 4);
  std::optional<uint64_t> duration = number(content + (wide ? 24 : 16), wide ? 8 : 4);
  if (!scale || !duration || *scale == 0) return std::nullopt;
  return static_cast<double>(*duration) / static_cast<double>(*scale);
}

std::optional<engine::VideoClipInfo> VideoFromServer(const FixtureServer& server, const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return std::nullopt;
  const size_t slash = url.find('/', scheme + 3);
  if (slash == std::string::npos) return std::nullopt;
  const std::string path = url.substr(slash, url.find_first_of("?#", slash) - slash);
  std::optional<std::string> bytes = server.Fetch(path);
  std::optional<double> seconds = bytes ? Mp4Seconds(*bytes) : std::nullopt;
  if (!seconds) return std::nullopt;
  engine::VideoClipInfo clip;
  clip.length = *seconds;
  return clip;
}

// The fixture folder that --server names: "none" for no server; without the option the learner
// fixture that ships beside the app's assets, so a first run reaches a working app.
std::string ServerFolder(const std::string& option) {
  if (option == "none") return "";
  if (!option.empty()) return option;
  return (fs::path(KIVO_DEFAULT_ASSETS).parent_path() / "tools" / "kivo" / "fixtures" / "learner").string();
}

int RunApp(const AppOptions& options) {
  RegisterAllComponents();
  std::vector<PrefArg> prefs;
  if (!ReadPrefArgs(options.prefs, "--pref", engine::Box::Kind::STRING, prefs) ||
      !ReadPrefArgs(options.prefInts, "--pref-int", engine::Box::Kind::INT, prefs) ||
      !ReadPrefArgs(options.prefFloats, "--pref-float", engine::Box::Kind::FLOAT, prefs))
    return 2;
  std::optional<ScreenArg> screen;
  if (!options.screen.empty() && !(screen = ReadScreenArg(options.screen))) {
    std::cerr << "error: --screen " << options.screen << " is not WIDTHxHEIGHT@DPI\n";
    return 2;
  }
  std::ifstream script;
  if (!options.script.empty()) {
    std::error_code error;
    // A directory opens as a stream on some systems and then reads as empty.
    if (!std::filesystem::is_directory(options.script, error)) script.open(options.script);
    if (!script.is_open() || !script) {
      std::cerr << "kivo app: cannot read the script " << options.script << "\n";
      return 2;
    }
  }
  // The guest's marker token is shown to everyone; every other token stays masked.
  engine::Log::RegisterPublic(std::string(KIVO::Const::ANONYMOUS));
  const std::string serverDir = ServerFolder(options.server);
  std::unique_ptr<FixtureServer> server;
  if (!serverDir.empty()) {
    std::string problem;
    server = FixtureServer::Load(serverDir, problem);
    if (!server) {
      std::cerr << "error: --server " << problem << "\n";
      return 2;
    }
    for (const std::string& bearer : server->bearers()) engine::Log::RegisterSecret(bearer);
  }
  fs::path dataDir;
  bool usable = true;
  if (!PrepareDataDir(options.dataDir, dataDir, usable)) return 2;
  engine::Application::SetPersistentDataPath(dataDir.string());

  std::istream& in = options.script.empty() ? std::cin : script;
  AppShell shell(options.realtime, std::cout);
  shell.OpenSavedState(dataDir, usable);
  for (const PrefArg& pref : prefs) {
    if (auto text = pref.value.Get<std::string>()) {
      if (IsSecretKey(pref.key)) engine::Log::RegisterSecret(*text);
      engine::Prefs::SetString(pref.key, *text);
    } else if (auto n = pref.value.Get<int32_t>()) {
      engine::Prefs::SetInt(pref.key, *n);
    } else if (auto x = pref.value.Get<float>()) {
      engine::Prefs::SetFloat(pref.key, *x);
    }
  }
  if (std::string token = engine::Prefs::GetString("UserToken"); !token.empty()) engine::Log::RegisterSecret(token);
  if (server) {
    if (!server->Start()) {
      std::cerr << "error: --server cannot listen on 127.0.0.1\n";
      return 2;
    }
    // The fixture stands in for every server of the run.
    KIVO::Path::SetServerBaseUrl(server->baseUrl());
    engine::Assets::SetContentSource(std::make_shared<engine::HttpContentSource>(server->baseUrl()));
    if (!server->realtime().empty()) engine::cloud::RealtimeDatabase::LoadFixture(server->realtime());
    // The player fetches a video it does not know from the fixture, by the URL's path, whatever its
    // host: the fixture stands in for the video server too.
    FixtureServer* fixture = server.get();
    engine::VideoPlayer::SetClipSource([fixture](const std::string& url) { return VideoFromServer(*fixture, url); });
    shell.UseServer(server.get());
    engine::Log::Info("The content server " + server->baseUrl() + " serves " + serverDir);
  }
  if (screen) {
    engine::Screen::SetResolution(screen->width, screen->height);
    engine::Screen::SetDpi(screen->dpi);
  }
  shell.Start();
  for (std::string line; std::getline(in, line);)
    if (!shell.Run(line)) break;
  engine::Loop::Reset();
  return 0;
}

}  // namespace

void AddAppCommand(CLI::App& app, CommandResult& result) {
  auto* cmd = app.add_subcommand("app", "Start the app headless and drive it by commands from standard input");
  auto options = std::make_shared<AppOptions>();
  cmd->add_flag("--realtime", options->realtime, "Run the frame loop on the real clock instead of the virtual one");
  cmd->add_option("--script", options->script, "Read the commands from this file instead of standard input");
  cmd->add_option("--data-dir", options->dataDir,
                  "Keep the saved state (preferences, cloud store, gallery) in this folder (created 0700)");
  cmd->add_option("--pref", options->prefs, "Write a text preference KEY=VALUE before start-up (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cmd->add_option("--pref-int", options->prefInts, "Write a whole-number preference KEY=N before start-up (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cmd->add_option("--pref-float", options->prefFloats, "Write a number preference KEY=X before start-up (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cmd->add_option("--server", options->server,
                  "Serve this fixture folder (routes.json, files/, realtime.json) as every server of the run "
                  "(default: the bundled learner fixture; none: no server)");
  cmd->add_option("--screen", options->screen, "The device screen as WIDTHxHEIGHT@DPI (default 1920x1080@160)");
  cmd->callback([&result, options] { result.exitCode = RunApp(*options); });
}

}  // namespace kivo
