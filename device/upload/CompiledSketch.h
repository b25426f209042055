// The sketch text that a web block editor generated, as the compiled-file server holds it, and its
// release on the compile service: what the simulation pages run on the virtual board.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/tasks/Task.h"

namespace KIVO::CompiledSketch {

// "{compiled-file base}/arduino/{name}", the name one escaped path segment.
std::string UrlOf(std::string_view fileName);
// The text at url, or none (logged).
engine::Task<std::optional<std::string>> Fetch(std::string url, double timeoutSeconds);
// DELETE "{compileUrl}/arduino" with {"mainFile": fileName}; its outcome is only logged.
engine::Task<> Release(std::string fileName);

}  // namespace KIVO::CompiledSketch
