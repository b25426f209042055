#include "interpreter/values/Message.h"

namespace CppInterpreter {

std::u16string FormatMessage(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments) {
  std::u16string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A placeholder is exactly "{d}" with d naming a given argument; anything else is literal text.
    if (pattern[i] == u'{' && i + 2 < pattern.size() && pattern[i + 2] == u'}' && pattern[i + 1] >= u'0' &&
        pattern[i + 1] <= u'9') {
      auto index = static_cast<size_t>(pattern[i + 1] - u'0');
      if (index < arguments.size()) {
        out += *(arguments.begin() + index);
        i += 2;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace CppInterpreter
