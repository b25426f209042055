/*
 * Scans the paired lists in order; a first match at index 2 with only two templates gives null,
 * ignoring later duplicates.
 */
#include "app/framework/FrameData.h"

namespace KIVO::Common::UI {

const std::string* FrameData::GetFrameObject(FRAME_KEY key) const {
  std::string_view name = ToString(key);
  if (name.empty()) return nullptr;
  for (size_t i = 0; i < keyList.size(); ++i) {
    if (keyList[i] != name) continue;
    return i < frameList.size() ? &frameList[i] : nullptr;
  }
  return nullptr;
}

}  // namespace KIVO::Common::UI
