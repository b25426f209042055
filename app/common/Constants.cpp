#include "app/common/Constants.h"

#include <utility>

namespace KIVO {
namespace {

std::string& ServerBase() {
  static std::string base;
  return base;
}

}  // namespace

std::string Path::BlockEditorUrl() { return Resolve(BLOCK_EDITOR_URL); }
std::string Path::CompiledFileDownloadUrl() { return Resolve(COMPILED_FILE_DOWNLOAD_URL); }

std::string Path::Resolve(std::string_view deployed) {
  const std::string& base = ServerBase();
  if (base.empty()) return std::string(deployed);
  return base.back() == '/' ? base : base + "/";
}

void Path::SetServerBaseUrl(std::string baseUrl) { ServerBase() = std::move(baseUrl); }
const std::string& Path::ServerBaseUrl() { return ServerBase(); }

}  // namespace KIVO
