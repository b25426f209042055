#include "interpreter/values/NumberFormat.h"

#include <cmath>
#include <cstdint>

#include "interpreter/lexer/Utf16.h"
#include "platform/core/text/Culture.h"
#include "platform/core/text/TextFormat.h"

namespace CppInterpreter {

namespace {

// The engine's general format in the invariant culture; a printed real also keeps the sign of zero.
std::u16string FormatGeneral(double value, int precision) {
  if (value == 0 && std::signbit(value)) return u"-0";
  return ToUtf16(engine::text::General(value, precision, engine::Culture::Invariant()));
}

}  // namespace

std::u16string FormatFloat(float value) { return FormatGeneral(static_cast<double>(value), 7); }
std::u16string FormatDouble(double value) { return FormatGeneral(value, 15); }

std::u16string FormatInteger(int64_t value) { return ToUtf16(std::to_string(value)); }
std::u16string FormatUnsigned(uint64_t value) { return ToUtf16(std::to_string(value)); }

}  // namespace CppInterpreter
