/*
 * Reads an example project from JSON text and derives sprite names from picture paths.
 */
#include "curriculum/examples/ExampleProjectRecords.h"

#include "platform/core/log/Log.h"
#include "platform/core/text/JsonDepth.h"

namespace Curriculum {

std::optional<ExampleProjectContent> ExampleProjectContent::FromJson(std::string_view text) {
  try {
    return engine::ParseJson<nlohmann::json>(text).get<ExampleProjectContent>();
  } catch (const std::exception& e) {
    // Broken syntax and wrongly typed members both end here.
    engine::Log::Error(std::string("Not an example project: ") + e.what());
    return std::nullopt;
  }
}

std::string SpriteNameOf(std::string_view path) {
  // "a/led" and "led" give "led"; "a/" gives an empty name.
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace Curriculum
