// Compile-and-upload: a scene component of every screen that hosts a web editor. It takes the names
// of the compiled files the editor page sends ("arduino", "esp8266", "esp32"), downloads them from
// the compiled-file server into the data folder, releases them on the compile service with a DELETE,
// records the analytics event and hands the local files to the upload plugin through the bridge.
// Downloads run one after another, each bounded by `downloadTimeoutSeconds`; a file reaches its final
// name only once whole. One upload runs at a time in the whole app, since they share the local files.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"
#include "platform/web/WebView.h"

namespace KIVO {

class ArduinoSketchUploader;

class CodeUploader : public engine::Behaviour, public engine::Serializable {
 public:
  enum class BOARD_TYPE { ARDUINO = 0, ESP8266 = 1, ESP32 = 2 };
  enum class ARDUINO_BOARD_ID : int32_t {
    ARDUINO_UNO = 0,
    ARDUINO_NANO328P_OLD = 1,
    ARDUINO_NANO328P = 2,
    ARDUINO_NANO168 = 3,
    ARDUINO_MEGA2560 = 4,
    ARDUINO_LEONARDO = 5,
  };
  static const char* ToString(BOARD_TYPE type);
  // The board id of the editor's board type text; an unlisted text is the Uno.
  static ARDUINO_BOARD_ID BoardIdOf(std::string_view arduinoBoardType);
  // A compiled-file name from the page: one plain file name (not empty, at most 255 bytes, no "/",
  // "\" or control character, neither "." nor "..").
  static bool IsPlainFileName(std::string_view name);

  static constexpr const char* UPLOAD_SUCCESS_EVENT = "viewed_uploadSuccess_codeEditor";
  static constexpr double DEFAULT_DOWNLOAD_TIMEOUT_SECONDS = 60;

  // A setting: the limit of each compiled-file download.
  double downloadTimeoutSeconds = DEFAULT_DOWNLOAD_TIMEOUT_SECONDS;

  // The three uploads; each completes once the plugin was called (or the upload ended without it).
  engine::Task<> UploadArduinoAsync(std::string fileName, std::string arduinoBoardType);
  engine::Task<> UploadEsp8266Async(std::string fileName);
  engine::Task<> UploadEsp32Async(std::string mainFileName, std::string partitionFileName);

  // GETs url into localPath through a temporary file in the same folder; the path, or none (logged).
  engine::Task<std::optional<std::string>> DownloadFile(std::string url, std::string localPath);
  // The release on the compile service; its outcome is only logged.
  engine::Task<> DeleteFileAtServer(BOARD_TYPE boardType, std::string mainFileName,
                                    std::optional<std::string> partitionFileName);
  // The plugin's success callback: the app shows nothing of its own.
  void OnRecieveUploadResult(bool isSuccess);
  void OpenNotAndroidPlatformPopup();

  // The bridge: the cached one, else the first in the scene, else a new kept "ArduinoSketchUploader".
  ArduinoSketchUploader* CachedArduinoSketchUploader();

  // The editor page's messages that start an upload ("arduino", "esp8266", "esp32"), started and not
  // awaited; false for any other message.
  bool OnWebMessage(const engine::web::Message& message);

  // Whether an upload runs anywhere in the app.
  static bool IsUploading();

  void Fields(engine::FieldVisitor& v) override { v.Field("downloadTimeoutSeconds", downloadTimeoutSeconds); }

  struct OneFileUpload;

 private:
  using HandOver = std::function<void(ArduinoSketchUploader&, const std::string& path, std::function<void(bool)>)>;
  engine::Task<> UploadOneFile(const OneFileUpload& kind, std::string fileName, std::string eventBoardId,
                               HandOver handOver);
  // Claims the one upload slot; false (logged) while another upload runs.
  static bool BeginUpload(std::string_view what);
  // False (alert, log) for a name that is not a plain file name.
  bool CheckFileName(std::string_view name);
  static std::string CompiledFileUrl(std::string_view folder, std::string_view fileName);
  static std::string LocalPath(std::string_view fileName);
  std::function<void(bool)> ResultCallback();

  engine::Ref<ArduinoSketchUploader> cachedArduinoSketchUploader;
};

}  // namespace KIVO
