// The general number format of printed reals: the value rounded to 7 (32-bit) or 15 (64-bit)
// significant digits, no trailing zeros or point, a point as separator, and exponent form
// ("1E-05", "1.234568E+07") when the exponent is below -4 or reaches the digit count.
#pragma once

#include <string>

namespace CppInterpreter {

std::u16string FormatFloat(float value);
std::u16string FormatDouble(double value);
// Decimal text of an integer.
std::u16string FormatInteger(int64_t value);
std::u16string FormatUnsigned(uint64_t value);

}  // namespace CppInterpreter
