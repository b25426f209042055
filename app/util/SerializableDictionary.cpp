/*
 * Words one warning for stored lists that differ in length, repeat a key, or both.
 */
#include "app/util/SerializableDictionary.h"

namespace AudioBase::detail {

void LogDamagedDictionary(size_t keyCount, size_t valueCount, const std::vector<size_t>& repeated) {
  std::string text = "SerializableDictionary: damaged stored lists:";
  if (keyCount != valueCount)
    text += " " + std::to_string(keyCount) + " keys and " + std::to_string(valueCount) + " values, the " +
            std::to_string(keyCount > valueCount ? keyCount - valueCount : valueCount - keyCount) +
            " unpaired dropped;";
  if (!repeated.empty()) {
    text += " repeated key at index";
    for (size_t i : repeated) text += " " + std::to_string(i);
    text += ", the first value kept;";
  }
  // Each part ends in ";", so this removes the last one. It relies on the caller reporting some
  // damage.
  text.pop_back();
  engine::Log::Warning(text);
}

}  // namespace AudioBase::detail
