/*
 * Scans JSON text once, skipping strings and their escapes and counting open brackets, and stops
 * at the first one past the bound; bracket kinds are not matched.
 */
#include "platform/core/text/JsonDepth.h"

namespace engine {

bool JsonNestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > MAX_JSON_DEPTH) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace engine
