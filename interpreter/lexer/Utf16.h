// The interpreter's text unit is the UTF-16 code unit: string lengths, char values and LCD cells
// count 16-bit units. Conversion to and from UTF-8 (files, logs, the console) is the engine's codec.
#pragma once

#include "platform/core/text/Unicode.h"

namespace CppInterpreter {

using engine::text::ToUtf16;
using engine::text::ToUtf8;

}  // namespace CppInterpreter
