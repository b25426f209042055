// The interpreter's text unit is the UTF-16 code unit: string lengths, char values and LCD cells
// count 16-bit units. Conversion to and from UTF-8 (files, logs, the console) is the engine's codec;
// these forms give the same result, and take the ASCII runs of a text (nearly all of a sketch)
// many units at a time before handing the rest to the codec.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/text/Unicode.h"

namespace CppInterpreter {

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);
// ToUtf8(utf16) appended to out, without a string of its own.
void AppendUtf8(std::string& out, std::u16string_view utf16);

}  // namespace CppInterpreter
