/*
 * Takes compiled file names, fetches the files into the data folder and passes their local paths
 * to the upload bridge. OnWebMessage starts one of three coroutines; Arduino and ESP8266 share
 * UploadOneFile, while ESP32 gathers four files. Each claims one app-wide slot, checks the names,
 * downloads, asks for the release on the compile service whether or not the downloads worked, and
 * only then raises the alert or calls the plugin. The component may be destroyed during a wait, so
 * after their first co_await these coroutines use only parameters, locals and static helpers, and
 * test the bridge reference again.
 */
#include "device/upload/CodeUploader.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cloud/AnalyticsManager.h"
#include "app/common/Constants.h"
#include "app/framework/UIManager.h"
#include "app/network/NetworkManager.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
#include "device/upload/ArduinoSketchUploader.h"
#include "device/upload/WebAPI.h"
#include "platform/core/device/Application.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlEncoding.h"

namespace KIVO {
namespace {

using engine::net::JoinUrl;

namespace fs = std::filesystem;

// The first four are fixed local names, so each upload overwrites the files of the one before. The
// two boot files have the same name on the server and in the data folder.
constexpr const char* ARDUINO_FILE = "arduino.ino.hex";
constexpr const char* ESP8266_FILE = "esp8266.ino.bin";
constexpr const char* ESP32_FILE = "esp32.ino.bin";
constexpr const char* ESP32_PARTITIONS_FILE = "esp32.ino.partitions.bin";
constexpr const char* BOOT_APP_FILE = "boot_app0.bin";
constexpr const char* BOOTLOADER_FILE = "bootloader_dio_80m.bin";
constexpr size_t MAX_FILE_NAME_BYTES = 255;

struct UploadState {
  bool isUploading = false;
};

UploadState& State() {
  static engine::ResetOnLoop<UploadState> state;
  return *state;
}

// Holds the app's one upload slot for the life of an upload's coroutine frame.
struct UploadSlot {
  UploadSlot() = default;
  UploadSlot(const UploadSlot&) = delete;
  UploadSlot& operator=(const UploadSlot&) = delete;
  // Runs on every way out of the coroutine, early co_return included. Create the slot only after
  // BeginUpload returned true: a refused upload that built one would free the slot of the running
  // upload. A copy would free it too early as well, hence the deleted copying.
  ~UploadSlot() { State().isUploading = false; }
};

bool WriteWhole(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may show only here; the state is read afterwards. A
  // file that could not be opened also gives false.
  out.close();
  return static_cast<bool>(out);
}

// The body goes to a temporary file beside the final one, which it replaces only once whole, so a
// failed download leaves any earlier file as it was.
engine::Task<std::optional<std::string>> Download(std::string url, std::string localPath, double timeoutSeconds) {
  engine::net::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = timeoutSeconds;
  engine::net::HttpResponse response = co_await engine::net::HttpClient::Send(std::move(request));
  // Both tests are needed: a finished exchange with status 404 can have a body too, which must not
  // be stored as a compiled file.
  if (response.result != engine::net::HttpResult::FINISHED || !response.IsSuccessStatus()) {
    engine::Log::Error("Compiled file download failed: " + url + " (" + engine::net::ToString(response.result) +
                       ", status " + std::to_string(response.status) +
                       (response.error.empty() ? "" : ", " + response.error) + ")");
    co_return std::nullopt;
  }
  const fs::path final(localPath);
  const fs::path temporary = fs::path(localPath + ".download");
  std::error_code error;
  // A failure here is not judged by itself: without the folder the write below fails, and rename
  // sets error anew.
  if (final.has_parent_path()) fs::create_directories(final.parent_path(), error);
  const bool written = WriteWhole(temporary, response.body);
  if (written) fs::rename(temporary, final, error);
  if (!written || error) {
    fs::remove(temporary, error);
    engine::Log::Error("Compiled file could not be written: " + localPath);
    co_return std::nullopt;
  }
  co_return localPath;
}

std::vector<std::string> ReleaseHeaders() {
  return {"Accept", "application/json", "Content-Type", "application/json"};
}

// For ESP32 the body is like {"mainFile":"a.bin","partitionFile":"b.bin"}; for the other boards a
// partition name is ignored. A failed request is logged and not reported to the caller, so the
// awaiting upload goes on.
engine::Task<> Release(CodeUploader::BOARD_TYPE boardType, std::string mainFileName,
                       std::optional<std::string> partitionFileName) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["mainFile"] = mainFileName;
  if (boardType == CodeUploader::BOARD_TYPE::ESP32 && partitionFileName) body["partitionFile"] = *partitionFileName;
  NetworkManager* network = NetworkManager::Instance();
  if (!network->Urls) {
    engine::Log::Error("The compiled files were not released: the URL list is not loaded");
    co_return;
  }
  const std::string url = JoinUrl(network->Urls->compileUrl(), CodeUploader::ToString(boardType));
  engine::net::HttpResponse response =
      co_await engine::net::HttpClient::Send(WebAPI::CreateApiDeleteRequest(url, body.dump(), ReleaseHeaders()));
  if (response.result != engine::net::HttpResult::FINISHED || !response.IsSuccessStatus())
    engine::Log::Error("Compiled file release failed: DELETE " + url + " (" + engine::net::ToString(response.result) +
                       ", status " + std::to_string(response.status) + ")");
}

// An ESP32 boot file: the local one when it exists, else downloaded once.
engine::Task<std::optional<std::string>> DownloadIfMissing(const char* name, double timeoutSeconds) {
  const std::string local = (fs::path(engine::Application::persistentDataPath()) / name).string();
  std::error_code error;
  // Only existence is tested, not content. Download renames a file into place last, so a file
  // found here was written whole. If the test itself fails it gives false, and the file is
  // fetched.
  if (fs::exists(local, error)) co_return local;
  co_return co_await Download(JoinUrl(Path::CompiledFileDownloadUrl(), std::string("esp32-boot/") + name), local,
                              timeoutSeconds);
}

// Called before the plugin gets the files, so the event records that the downloads succeeded, not
// that the board was written.
void SendUploadEvent(const std::string& boardId) {
  AnalyticsManager::Instance()->SendEventLog(CodeUploader::UPLOAD_SUCCESS_EVENT,
                                             AnalyticsManager::Parameter("boardId", boardId));
}

}  // namespace

const char* CodeUploader::ToString(BOARD_TYPE type) {
  switch (type) {
    case BOARD_TYPE::ARDUINO: return "ARDUINO";
    case BOARD_TYPE::ESP8266: return "ESP8266";
    case BOARD_TYPE::ESP32: return "ESP32";
  }
  return "ARDUINO";
}

// Compares the whole text, case included: "arduinoNano328pOld" gives 1 and "arduinoNano328p" gives
// 2 whatever the table order, while "arduinouno" matches nothing and gives 0.
CodeUploader::ARDUINO_BOARD_ID CodeUploader::BoardIdOf(std::string_view arduinoBoardType) {
  static constexpr std::array<std::pair<std::string_view, ARDUINO_BOARD_ID>, 6> ids = {{
      {"arduinoUno", ARDUINO_BOARD_ID::ARDUINO_UNO},
      {"arduinoNano328pOld", ARDUINO_BOARD_ID::ARDUINO_NANO328P_OLD},
      {"arduinoNano328p", ARDUINO_BOARD_ID::ARDUINO_NANO328P},
      {"arduinoNano168", ARDUINO_BOARD_ID::ARDUINO_NANO168},
      {"arduinoMega2560", ARDUINO_BOARD_ID::ARDUINO_MEGA2560},
      {"arduinoLeonardo", ARDUINO_BOARD_ID::ARDUINO_LEONARDO},
  }};
  for (const auto& [text, id] : ids)
    if (text == arduinoBoardType) return id;
  return ARDUINO_BOARD_ID::ARDUINO_UNO;
}

bool CodeUploader::IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > MAX_FILE_NAME_BYTES || name == "." || name == "..") return false;
  // The unsigned type matters: bytes of UTF-8 letters, such as 0xC3, would be negative in a signed
  // char and fall under c < 0x20, refusing names with accents.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

bool CodeUploader::IsUploading() { return State().isUploading; }

// There is no suspension between test and claim, so no other coroutine of the loop can claim in
// between. After a true result the caller must create an UploadSlot, or the slot stays taken.
bool CodeUploader::BeginUpload(std::string_view what) {
  if (State().isUploading) {
    engine::Log::Warning("An upload runs already: the " + std::string(what) + " upload is refused");
    return false;
  }
  State().isUploading = true;
  return true;
}

bool CodeUploader::CheckFileName(std::string_view name) {
  if (IsPlainFileName(name)) return true;
  // Escaped for the log: the name may hold control characters.
  engine::Log::Error("Refused a compiled file name that is not a plain file name: \"" +
                     engine::net::EscapePathSegment(name) + "\"");
  if (ArduinoSketchUploader* bridge = CachedArduinoSketchUploader()) bridge->ShowNativeErrorAlert();
  return false;
}

// Folder "esp32" and name "a.bin" add "esp32/a.bin" to the base address. Only the name is escaped,
// so the slash after the folder stays a separator.
std::string CodeUploader::CompiledFileUrl(std::string_view folder, std::string_view fileName) {
  return JoinUrl(Path::CompiledFileDownloadUrl(),
                 std::string(folder) + "/" + engine::net::EscapePathSegment(fileName));
}

// Joins without a check, and an absolute name would replace the data folder. The uploads therefore
// pass the fixed names here and use the page's names only in URLs and the release.
std::string CodeUploader::LocalPath(std::string_view fileName) {
  return (fs::path(engine::Application::persistentDataPath()) / fileName).string();
}

engine::Task<std::optional<std::string>> CodeUploader::DownloadFile(std::string url, std::string localPath) {
  return Download(std::move(url), std::move(localPath), downloadTimeoutSeconds);
}

engine::Task<> CodeUploader::DeleteFileAtServer(BOARD_TYPE boardType, std::string mainFileName,
                                                std::optional<std::string> partitionFileName) {
  return Release(boardType, std::move(mainFileName), std::move(partitionFileName));
}

// The Arduino and ESP8266 uploads: one compiled file each, the same steps.
struct CodeUploader::OneFileUpload {
  const char* what;
  BOARD_TYPE boardType;
  const char* folder;
  const char* localFile;
};

namespace {
// UploadOneFile holds a reference to these across its waits, so they must outlive the coroutine; a
// temporary would not.
constexpr CodeUploader::OneFileUpload ARDUINO_UPLOAD = {"Arduino", CodeUploader::BOARD_TYPE::ARDUINO, "arduino",
                                                        ARDUINO_FILE};
constexpr CodeUploader::OneFileUpload ESP8266_UPLOAD = {"ESP8266", CodeUploader::BOARD_TYPE::ESP8266, "esp8266",
                                                        ESP8266_FILE};
}  // namespace

engine::Task<> CodeUploader::UploadOneFile(const OneFileUpload& kind, std::string fileName, std::string eventBoardId,
                                           HandOver handOver) {
  if (!BeginUpload(kind.what)) co_return;
  UploadSlot slot;
  if (!CheckFileName(fileName)) co_return;
  engine::Ref<ArduinoSketchUploader> bridge(CachedArduinoSketchUploader());
  // Made before the first wait, because ResultCallback needs this component alive.
  std::function<void(bool)> onResult = ResultCallback();
  std::optional<std::string> path =
      co_await Download(CompiledFileUrl(kind.folder, fileName), LocalPath(kind.localFile), downloadTimeoutSeconds);
  // Not conditional on path: the compile service is asked to drop the file after a failed download
  // too.
  co_await Release(kind.boardType, fileName, std::nullopt);
  // The reference is empty if the bridge was destroyed during the waits. This comes before the
  // path test because the alert itself needs the bridge.
  if (!bridge) co_return engine::Log::Error(std::string("The upload bridge is gone: the ") + kind.what + " upload ends");
  if (!path) co_return bridge->ShowNativeErrorAlert();
  SendUploadEvent(eventBoardId);
  handOver(*bridge.Get(), *path, std::move(onResult));
}

engine::Task<> CodeUploader::UploadArduinoAsync(std::string fileName, std::string arduinoBoardType) {
  // Worked out before the text is moved away. An unlisted "arduinoFoo" reaches the plugin as 0,
  // while the event still carries "arduinoFoo".
  const auto boardId = static_cast<int32_t>(BoardIdOf(arduinoBoardType));
  return UploadOneFile(ARDUINO_UPLOAD, std::move(fileName), std::move(arduinoBoardType),
                       [boardId](ArduinoSketchUploader& bridge, const std::string& path, std::function<void(bool)> done) {
                         bridge.UploadArduino(path, boardId, std::move(done));
                       });
}

engine::Task<> CodeUploader::UploadEsp8266Async(std::string fileName) {
  return UploadOneFile(ESP8266_UPLOAD, std::move(fileName), "Esp8266",
                       [](ArduinoSketchUploader& bridge, const std::string& path, std::function<void(bool)> done) {
                         bridge.UploadEsp8266(path, std::move(done));
                       });
}

engine::Task<> CodeUploader::UploadEsp32Async(std::string mainFileName, std::string partitionFileName) {
  if (!BeginUpload("ESP32")) co_return;
  UploadSlot slot;
  // The test stops at the first bad name, so two bad names raise one alert.
  if (!CheckFileName(mainFileName) || !CheckFileName(partitionFileName)) co_return;
  engine::Ref<ArduinoSketchUploader> bridge(CachedArduinoSketchUploader());
  std::function<void(bool)> onResult = ResultCallback();
  // Copied because the later downloads start after a wait, when the member may be gone with its
  // component.
  const double timeout = downloadTimeoutSeconds;
  // The boot files, once whole, are kept for good.
  std::optional<std::string> bootApp = co_await DownloadIfMissing(BOOT_APP_FILE, timeout);
  // The fetches run in turn, and a failed one does not skip the rest. The results are judged
  // together after the release, and one missing file is enough to end in the alert.
  std::optional<std::string> bootloader = co_await DownloadIfMissing(BOOTLOADER_FILE, timeout);
  std::optional<std::string> application =
      co_await Download(CompiledFileUrl("esp32", mainFileName), LocalPath(ESP32_FILE), timeout);
  std::optional<std::string> partitions =
      co_await Download(CompiledFileUrl("esp32", partitionFileName), LocalPath(ESP32_PARTITIONS_FILE), timeout);
  co_await Release(BOARD_TYPE::ESP32, mainFileName, partitionFileName);
  if (!bridge) co_return engine::Log::Error("The upload bridge is gone: the ESP32 upload ends");
  if (!bootApp || !bootloader || !application || !partitions) co_return bridge->ShowNativeErrorAlert();
  SendUploadEvent("Esp32");
  bridge->UploadEsp32(*bootApp, *bootloader, *application, *partitions,
                      onResult);
}

void CodeUploader::OnRecieveUploadResult(bool /*isSuccess*/) {}

// The bridge outlives the host screen, so its callback reaches this uploader only while it lives.
std::function<void(bool)> CodeUploader::ResultCallback() {
  return [self = engine::Ref<CodeUploader>(this)](bool isSuccess) {
    if (self) self->OnRecieveUploadResult(isSuccess);
  };
}

// The web view stays hidden while the alert is open; here only the button's callback shows it
// again, after closing all popups.
void CodeUploader::OpenNotAndroidPlatformPopup() {
  WebViewManager::Instance()->HideWebView();
  std::function<void()> ok = [] {
    UIManager::Instance()->CloseAllPopups();
    WebViewManager::Instance()->ShowWebView();
  };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_ALERT_ONE_BUTTON,
                       {std::string("KIVO"), UtilMethod::GetLocalizedText("message_popup_IOSHexFileUpload"), ok})
      .Forget();
}

ArduinoSketchUploader* CodeUploader::CachedArduinoSketchUploader() {
  // The reference is empty on first use and again after the bridge was destroyed, which leads to a
  // new search.
  if (ArduinoSketchUploader* cached = cachedArduinoSketchUploader.Get()) return cached;
  ArduinoSketchUploader* found = engine::GameObject::FindObjectOfType<ArduinoSketchUploader>();
  if (!found) {
    engine::GameObject* object = engine::GameObject::Create(ArduinoSketchUploader::OBJECT_NAME);
    found = object->AddComponent<ArduinoSketchUploader>();
    // Keeps the new bridge across scene loads, so a later screen finds it instead of making
    // another, and an answer arriving after the screen closed still has a receiver.
    engine::Object::DontDestroyOnLoad(object);
  }
  cachedArduinoSketchUploader = engine::Ref<ArduinoSketchUploader>(found);
  return found;
}

// True means the message was recognised, even if its upload is refused because another runs. A
// missing argument becomes an empty string: CheckFileName refuses it as a file name, and as a
// board type it gives ARDUINO_UNO.
bool CodeUploader::OnWebMessage(const engine::web::Message& message) {
  auto arg = [&](const char* name) {
    auto it = message.Args.find(name);
    return it == message.Args.end() ? std::string() : it->second;
  };
  if (message.Path == "arduino") UploadArduinoAsync(arg("mainFile"), arg("arduinoBoardType")).Forget();
  else if (message.Path == "esp8266") UploadEsp8266Async(arg("mainFile")).Forget();
  else if (message.Path == "esp32") UploadEsp32Async(arg("mainFile"), arg("partitionFile")).Forget();
  else return false;
  return true;
}

}  // namespace KIVO
