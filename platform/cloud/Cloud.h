// The cloud services' entry point: the dependency check that makes their handles available, the
// local store they keep their data in (SQLite, one file per app profile; in memory until a file is
// opened), and the hooks that tests use to fail, delay or cancel any operation.
// Every call completes on a later frame on the main thread, never synchronously.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cloud/CloudError.h"
#include "platform/cloud/Value.h"
#include "platform/core/tasks/Task.h"

namespace engine::cloud {

enum class DependencyStatus { AVAILABLE, UNAVAILABLE };

enum class CloudOperation {
  CHECK_DEPENDENCIES,
  DOCUMENT_GET,
  DOCUMENT_SET,
  QUERY_GET,
  REALTIME_GET,
  PASSWORD_RESET,
  MEDIA_UPLOAD,
  MEDIA_FETCH,
  SIGN_IN,
};

struct StoredDocument {
  std::string collection;
  std::string id;
  ValueMap fields;
};

class Cloud {
 public:
  // AVAILABLE unless SetUnavailable is on; after AVAILABLE the handles are set.
  static Task<DependencyStatus> CheckAndFixDependenciesAsync();
  // True after a check reported AVAILABLE, and while the services are not unavailable.
  static bool IsReady();

  static void SetDatabaseUrl(std::string url);
  static const std::string& databaseUrl();

  // Opens (creating with mode 0600) the store file; false with an error logged if it cannot.
  static bool OpenStore(const std::filesystem::path& file);
  static void CloseStore();

  // Test hooks. A path pattern matches "collection/id" (or the realtime path, or the e-mail address);
  // "*" matches any run of characters. Hooks stay until ClearInjections or Loop::Reset.
  static void InjectFailure(CloudOperation op, std::string pathPattern, CloudError error);
  static void InjectDelayFrames(CloudOperation op, int frames);
  static void InjectDelayMs(CloudOperation op, int ms);
  static void InjectCancel(CloudOperation op, std::string pathPattern = "*");
  static void SetUnavailable(bool unavailable);
  static void ClearInjections();

  // Inspection: every stored document, ordered by collection and id.
  static std::vector<StoredDocument> documents();
};

}  // namespace engine::cloud
