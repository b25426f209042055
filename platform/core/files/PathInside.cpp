/*
 * Confines a name in two separate ways: StaysInside and JoinInside judge the text alone and never
 * touch the disk, while PassesALink looks at what exists there. A caller that must not follow
 * links needs both, since "linked/x.png" is a fine name even when "linked" is a link.
 */
#include "platform/core/files/PathInside.h"

namespace engine {

bool StaysInside(std::string_view relative) {
  if (relative.empty() || relative.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  for (;;) {
    size_t slash = relative.find('/', start);
    std::string_view part = relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // The empty part covers three cases at once: a leading slash ("/etc" starts with one), a
    // doubled slash ("a//b") and a trailing slash ("a/" ends with one).
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::optional<std::filesystem::path> JoinInside(const std::filesystem::path& folder, std::string_view relative) {
  if (!StaysInside(relative)) return std::nullopt;
  return folder / relative;
}

bool PassesALink(const std::filesystem::path& folder, std::string_view relative) {
  std::error_code ec;
  std::filesystem::path at = folder;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec))) return true;
  for (const std::filesystem::path& part : std::filesystem::path(relative)) {
    at /= part;
    // symlink_status describes the entry itself and does not follow it, so a link whose target is
    // missing is still found.
    const std::filesystem::file_status status = std::filesystem::symlink_status(at, ec);
    if (std::filesystem::is_symlink(status)) return true;
    // Nothing can exist below a missing entry, so the walk ends here; a new file in a plain folder
    // is thus reported as free of links.
    if (!std::filesystem::exists(status)) return false;
  }
  return false;
}

}  // namespace engine
