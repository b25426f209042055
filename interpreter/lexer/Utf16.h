// Conversion between UTF-8 (files, logs, the console) and the interpreter's text unit, UTF-16 code
// units: string lengths, char values and LCD cells count 16-bit units. Malformed input never fails:
// each bad UTF-8 byte and each lone surrogate becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace CppInterpreter {

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

}  // namespace CppInterpreter
