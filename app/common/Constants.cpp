/*
 * Keeps the run's server addresses in two function-local statics and works out the address to use
 * at each call. A content-server base wins over a deployed address, and that wins over the
 * built-in default.
 */
#include "app/common/Constants.h"

#include <utility>

namespace KIVO {
namespace {

std::string& ServerBase() {
  static std::string base;
  return base;
}

struct DeployedUrls {
  std::string blockEditor;
  std::string compiledFile;
};

DeployedUrls& Deployed() {
  static DeployedUrls urls;
  return urls;
}

}  // namespace

std::string Path::BlockEditorUrl() {
  const std::string& live = Deployed().blockEditor;
  // The view points into the static string and Resolve returns a copy, so the caller holds no
  // reference to it.
  return Resolve(live.empty() ? BLOCK_EDITOR_URL : std::string_view(live));
}
std::string Path::CompiledFileDownloadUrl() {
  const std::string& live = Deployed().compiledFile;
  return Resolve(live.empty() ? COMPILED_FILE_DOWNLOAD_URL : std::string_view(live));
}

void Path::SetDeployedUrls(std::string blockEditorUrl, std::string compiledFileDownloadUrl) {
  // Replaces both addresses together; an empty one falls back when it is read.
  Deployed() = {std::move(blockEditorUrl), std::move(compiledFileDownloadUrl)};
}

std::string Path::Resolve(std::string_view deployed) {
  const std::string& base = ServerBase();
  // With a base set, the argument is ignored altogether.
  if (base.empty()) return std::string(deployed);
  return base.back() == '/' ? base : base + "/";
}

void Path::SetServerBaseUrl(std::string baseUrl) { ServerBase() = std::move(baseUrl); }
const std::string& Path::ServerBaseUrl() { return ServerBase(); }

}  // namespace KIVO
