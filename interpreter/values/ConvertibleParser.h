// Numeric conversion between the eleven convertible kinds (CHAR_OBJ to DOUBLE_OBJ). Used wherever a
// value takes a declared or computed kind: declarations and assignments, compound assignment,
// conditions, and host-function arguments. Two rules differ from C: reals are floored, not
// truncated, and integer targets are range-tested (an out-of-range value is an Error, not a wrap),
// except that negative reals wrap into USHORT_OBJ and ULONG_OBJ. NaN and infinities never fit an
// integer kind. The converter holds no state; every failure is an Error value.
#pragma once

#include "interpreter/values/Object.h"

namespace CppInterpreter {

class ConvertibleParser {
 public:
  ConvertibleParser() = default;

  // True exactly for the kinds 0 to 10.
  static bool IsConvertible(ObjectType type) { return IsNumericKind(type); }

  // The value converted to the target kind, or an Error. A number already of its kind (the
  // commonest case: a declaration, a parameter or a result of the kind it is given) is itself.
  Object ParseNumberType(const Object& value, ObjectType target) const {
    if (value.GetType() == target && IsConvertible(target)) return value;
    return Convert(value, target);
  }

  // The value as a plain number of its own numeric kind; anything else reads as the Int 0.
  static Object GetNumberObjectValue(const Object& value) {
    return value.IsNumeric() ? value : Object(Int{0});
  }

  // The largest integer not greater than the value.
  static double GetFlooredValue(double value);

 private:
  Object Convert(const Object& value, ObjectType target) const;
};

}  // namespace CppInterpreter
