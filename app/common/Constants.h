// The app's constant tables: language names (keys of the localisation table), template paths and
// shared constants.
#pragma once

#include <string>
#include <string_view>

namespace KIVO {

struct LANGUAGE {
  static constexpr std::string_view KOREAN = "Korean";
  static constexpr std::string_view ENGLISH = "English";
  static constexpr std::string_view RUSSIAN = "Russian";
  static constexpr std::string_view SPANISH = "Spanish";
  static constexpr std::string_view CHINESE = "Chinese";
  static constexpr std::string_view VIETNAMESE = "Vietnamese";
  static constexpr std::string_view JAPANESE = "Japanese";
  static constexpr std::string_view MALAYSIAN = "Malay";
  static constexpr std::string_view INDONESIAN = "Indonesian";
  static constexpr std::string_view HINDI = "Hindi";
  static constexpr std::string_view GERMAN = "German";
  static constexpr std::string_view FRENCH = "French";
  static constexpr std::string_view PORTUGUESE = "Portuguese";
};

struct Path {
  static constexpr std::string_view LEARNING_CURRICULUM_CARD = "Prefabs/Curriculum/Card_learn_curriculum";
  static constexpr std::string_view UNIT_CARD = "Prefabs/Curriculum/Card_unit";
  static constexpr std::string_view CURRICULUM_TOOLTIP = "Prefabs/KIVO_DesignSystem/Tooltip/Tooltip";
  // Deployment settings: the URL list asset gives the live values; these are the local defaults.
  static constexpr std::string_view BLOCK_EDITOR_URL = "http://127.0.0.1:8081/";
  static constexpr std::string_view COMPILED_FILE_DOWNLOAD_URL = "http://127.0.0.1:8082/";

  // The addresses to use: the deployed ones (the app configuration's, once loaded, else the
  // defaults above), or the content server's base URL (with a final "/") while one stands in for
  // every server of the run (kivo app --server).
  static std::string BlockEditorUrl();
  static std::string CompiledFileDownloadUrl();
  static std::string Resolve(std::string_view deployed);
  // The deployed addresses of the app configuration; an empty one keeps its default.
  static void SetDeployedUrls(std::string blockEditorUrl, std::string compiledFileDownloadUrl);
  // Empty restores the deployed addresses.
  static void SetServerBaseUrl(std::string baseUrl);
  static const std::string& ServerBaseUrl();
};

struct Const {
  static constexpr float CODE_SENDING_DELAY = 0.03f;  // seconds
  static constexpr float BLUETOOTH_CONNECTION_WAITING_TIME = 5.0f;  // seconds
  static constexpr int SHOW_MORE_COUNT = 9;
  static constexpr float PORTRAIT_MATCH_WIDTH_OR_HEIGHT = 0.585f;
  static constexpr std::string_view ANONYMOUS = "anonymous";  // the stored token of a guest
};

}  // namespace KIVO
