#include "interpreter/values/ConvertibleParser.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "interpreter/values/Message.h"
#include "interpreter/values/NumberFormat.h"

namespace CppInterpreter {

namespace {

// Every integer source (up to 64 bits, signed or not) fits a 128-bit integer, so range tests need
// no casts that could overflow.
using Wide = __int128;

struct Range {
  Wide min;
  Wide max;
};

Range RangeOf(ObjectType target) {
  switch (target) {
    case ObjectType::CHAR_OBJ: return {0, 0xFFFF};
    case ObjectType::SHORT_OBJ: return {INT16_MIN, INT16_MAX};
    case ObjectType::INT_OBJ: return {INT32_MIN, INT32_MAX};
    case ObjectType::LONG_OBJ: return {INT64_MIN, INT64_MAX};
    case ObjectType::UCHAR_OBJ: return {0, UINT8_MAX};
    case ObjectType::USHORT_OBJ: return {0, UINT16_MAX};
    case ObjectType::UINT_OBJ: return {0, UINT32_MAX};
    default: return {0, UINT64_MAX};
  }
}

// A value known to lie in the target's range.
Object IntegerOfKind(ObjectType target, Wide v) {
  switch (target) {
    case ObjectType::CHAR_OBJ: return Char{static_cast<char16_t>(v)};
    case ObjectType::SHORT_OBJ: return Short{static_cast<int16_t>(v)};
    case ObjectType::INT_OBJ: return Int{static_cast<int32_t>(v)};
    case ObjectType::LONG_OBJ: return Long{static_cast<int64_t>(v)};
    case ObjectType::UCHAR_OBJ: return UChar{static_cast<uint8_t>(v)};
    case ObjectType::USHORT_OBJ: return UShort{static_cast<uint16_t>(v)};
    case ObjectType::UINT_OBJ: return UInt{static_cast<uint32_t>(v)};
    default: return ULong{static_cast<uint64_t>(v)};
  }
}

// The source as a message shows it: a character by its code, anything else as it prints.
std::u16string SourceText(const Object& value) {
  if (value.GetType() == ObjectType::CHAR_OBJ) return FormatInteger(value.AsChar());
  return value.Inspect();
}

Object OutOfRange(const Object& value, ObjectType target) {
  return MakeError(FormatMessage(u"value {0} is too large or too small for {1}", {SourceText(value), ToString(target)}));
}

Object NotConvertible(const Object& value, ObjectType target) {
  return MakeError(FormatMessage(u"{0} can not be converted to {1}", {ToString(value.GetType()), ToString(target)}));
}

// Rounds to the nearest 32-bit float; beyond the largest float by half a step or more is an
// infinity, as IEEE rounding gives, without relying on an out-of-range cast.
float ToFloat(double v) {
  constexpr double INFINITE_FROM = 0x1.ffffffp127;  // FLT_MAX plus half its last step
  if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
    float magnitude = std::fabs(v) >= INFINITE_FROM ? std::numeric_limits<float>::infinity() : FLT_MAX;
    return v > 0 ? magnitude : -magnitude;
  }
  return static_cast<float>(v);
}

// Bounds of a kind for an integral (floored) real: min <= x < maxPlusOne. The 64-bit maxima round
// up to a power of two as doubles, which the strict upper test handles exactly; NaN fails both.
struct RealBounds {
  double min;
  double maxPlusOne;
};

RealBounds RealBoundsOf(ObjectType target) {
  switch (target) {
    case ObjectType::CHAR_OBJ: return {0.0, 65536.0};
    case ObjectType::SHORT_OBJ: return {-32768.0, 32768.0};
    case ObjectType::INT_OBJ: return {-2147483648.0, 2147483648.0};
    case ObjectType::LONG_OBJ: return {-9223372036854775808.0, 9223372036854775808.0};
    case ObjectType::UCHAR_OBJ: return {0.0, 256.0};
    case ObjectType::USHORT_OBJ: return {0.0, 65536.0};
    case ObjectType::UINT_OBJ: return {0.0, 4294967296.0};
    default: return {0.0, 18446744073709551616.0};
  }
}

bool RealFits(double x, RealBounds bounds) { return x >= bounds.min && x < bounds.maxPlusOne; }

// An integral real already known to lie in [-2^63, 2^64), through 64-bit casts (a direct
// 128-bit conversion would be a slow library call).
Wide WideOf(double x) {
  if (x < 9223372036854775808.0) return static_cast<int64_t>(x);
  return static_cast<uint64_t>(x);
}

// The same for the other direction.
template <typename Real>
Real RealOf(Wide v) {
  if (v >= INT64_MIN && v <= INT64_MAX) return static_cast<Real>(static_cast<int64_t>(v));
  return static_cast<Real>(static_cast<uint64_t>(v));
}

Object FromReal(const Object& value, double source, ObjectType target) {
  switch (target) {
    case ObjectType::BOOLEAN_OBJ: return Boolean{source != 0};  // unfloored; NaN is not 0
    case ObjectType::FLOAT_OBJ: return Float{ToFloat(source)};
    case ObjectType::DOUBLE_OBJ: return Double{source};
    default: break;
  }
  double x = ConvertibleParser::GetFlooredValue(source);
  RealBounds bounds = RealBoundsOf(target);
  bool wrapsNegative = target == ObjectType::USHORT_OBJ || target == ObjectType::ULONG_OBJ;
  if (wrapsNegative && x < 0) {
    // -x taken to the unsigned kind, then negated modulo its width: -2 becomes 65534.
    if (!RealFits(-x, bounds)) return OutOfRange(value, target);
    Wide modulus = RangeOf(target).max + 1;
    return IntegerOfKind(target, (modulus - WideOf(-x)) % modulus);
  }
  if (!RealFits(x, bounds)) return OutOfRange(value, target);
  return IntegerOfKind(target, WideOf(x));
}

Object FromInteger(const Object& value, Wide source, ObjectType target) {
  ObjectType kind = value.GetType();
  switch (target) {
    case ObjectType::BOOLEAN_OBJ:
      if (kind == ObjectType::CHAR_OBJ) return NotConvertible(value, target);
      return Boolean{source != 0};
    case ObjectType::FLOAT_OBJ:
      if (kind == ObjectType::CHAR_OBJ) return NotConvertible(value, target);
      return Float{RealOf<float>(source)};
    case ObjectType::DOUBLE_OBJ:
      if (kind == ObjectType::CHAR_OBJ) return NotConvertible(value, target);
      return Double{RealOf<double>(source)};
    case ObjectType::CHAR_OBJ:
      if (kind == ObjectType::BOOLEAN_OBJ) return NotConvertible(value, target);
      break;
    default: break;
  }
  Range range = RangeOf(target);
  if (source < range.min || source > range.max) return OutOfRange(value, target);
  return IntegerOfKind(target, source);
}

Wide IntegerSource(const Object& value) {
  switch (value.GetType()) {
    case ObjectType::CHAR_OBJ: return value.AsChar();
    case ObjectType::SHORT_OBJ: return value.AsShort();
    case ObjectType::INT_OBJ: return value.AsInt();
    case ObjectType::LONG_OBJ: return value.AsLong();
    case ObjectType::UCHAR_OBJ: return value.AsUChar();
    case ObjectType::USHORT_OBJ: return value.AsUShort();
    case ObjectType::UINT_OBJ: return value.AsUInt();
    case ObjectType::ULONG_OBJ: return value.AsULong();
    case ObjectType::BOOLEAN_OBJ: return value.AsBoolean() ? 1 : 0;
    default: return 0;
  }
}

}  // namespace

double ConvertibleParser::GetFlooredValue(double value) { return std::floor(value); }

Object ConvertibleParser::Convert(const Object& value, ObjectType target) const {
  ObjectType kind = value.GetType();
  if (!IsConvertible(kind)) {
    return MakeError(FormatMessage(u"invalid conversion from '{0}' to '{1}'", {ToString(kind), ToString(target)}));
  }
  if (!IsConvertible(target)) {
    return MakeError(FormatMessage(u"can't parse to {0}, from {1}", {ToString(target), ToString(kind)}));
  }
  if (kind == target) return value;
  if (kind == ObjectType::FLOAT_OBJ) return FromReal(value, static_cast<double>(value.AsFloat()), target);
  if (kind == ObjectType::DOUBLE_OBJ) return FromReal(value, value.AsDouble(), target);
  return FromInteger(value, IntegerSource(value), target);
}

}  // namespace CppInterpreter
