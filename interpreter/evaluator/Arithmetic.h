// Arithmetic on the eleven numeric kinds. Both operands are read as numbers and brought to the
// computation type of the higher-ranked one (BOOLEAN < CHAR < UCHAR < SHORT < USHORT < INT < UINT
// < LONG < ULONG < FLOAT < DOUBLE): signed 32 bits up to INT, then unsigned 32 (UINT), signed 64
// (LONG), unsigned 64 (ULONG, where a negative value wraps), 32-bit and 64-bit floating point (a
// CHAR reads as its code). Integers wrap; integer division by 0 gives 0 and remainder by 0 the
// dividend; the most negative value divided by -1 stays itself and its remainder is 0; the
// floating remainder is fmod. Comparisons yield BOOLEAN.
#pragma once

#include <type_traits>

#include "interpreter/evaluator/Code.h"
#include "interpreter/values/Object.h"

namespace CppInterpreter {

// The result of op on two numeric values; op is not BinaryOp::OTHER.
Object NumberInfix(BinaryOp op, const Object& left, const Object& right);

// An INT or LONG value taken as a plain number, for integer-only walks that make no Objects.
struct Integral {
  int64_t value = 0;
  bool isLong = false;
};

inline bool IntegralOf(const Object& value, Integral& out) {
  if (value.GetType() == ObjectType::INT_OBJ) {
    out = Integral{value.AsInt(), false};
    return true;
  }
  if (value.GetType() == ObjectType::LONG_OBJ) {
    out = Integral{value.AsLong(), true};
    return true;
  }
  return false;
}

inline Object ObjectOf(Integral value) {
  if (value.isLong) return Long{value.value};
  return Int{static_cast<int32_t>(value.value)};
}

// ++ (step 1) or -- (step -1) of a stored INT or LONG in place, wrapping, with the value before in
// old; false, changing nothing, for any other kind.
inline bool IncrementInPlace(Object& stored, int64_t step, Integral& old) {
  if (!IntegralOf(stored, old)) return false;
  const uint64_t wide = static_cast<uint64_t>(old.value) + static_cast<uint64_t>(step);
  stored.SetIntegral(old.isLong ? static_cast<int64_t>(wide) : static_cast<int32_t>(static_cast<uint32_t>(wide)), old.isLong);
  return true;
}

// + - * / % in one integer type by the sketch rules: wrapping; / 0 gives 0 and % 0 the dividend;
// for signed types MIN / -1 gives MIN and % -1 gives 0. op is PLUS to REMAINDER.
template <typename T>
T IntegerArithmetic(BinaryOp op, T a, T b) {
  using U = std::make_unsigned_t<T>;
  const U ua = static_cast<U>(a);
  const U ub = static_cast<U>(b);
  switch (op) {
    case BinaryOp::PLUS: return static_cast<T>(static_cast<U>(ua + ub));
    case BinaryOp::MINUS: return static_cast<T>(static_cast<U>(ua - ub));
    case BinaryOp::MULTIPLY: return static_cast<T>(static_cast<U>(ua * ub));
    case BinaryOp::DIVIDE:
      if (b == 0) return 0;
      if constexpr (std::is_signed_v<T>) {
        if (b == -1) return static_cast<T>(static_cast<U>(U{0} - ua));
      }
      return static_cast<T>(a / b);
    default:  // REMAINDER
      if (b == 0) return a;
      if constexpr (std::is_signed_v<T>) {
        if (b == -1) return 0;
      }
      return static_cast<T>(a % b);
  }
}

// Two INT or LONG numbers combined in LONG when either is a LONG, else in INT.
inline Integral IntegralArithmetic(BinaryOp op, Integral left, Integral right) {
  const bool isLong = left.isLong || right.isLong;
  if (op <= BinaryOp::MULTIPLY) {
    // Wrapping in 64 bits and keeping the low 32 of an INT result is INT's own wrapping.
    const auto a = static_cast<uint64_t>(left.value);
    const auto b = static_cast<uint64_t>(right.value);
    const uint64_t wide = op == BinaryOp::PLUS ? a + b : op == BinaryOp::MINUS ? a - b : a * b;
    return {isLong ? static_cast<int64_t>(wide) : static_cast<int32_t>(static_cast<uint32_t>(wide)), isLong};
  }
  if (isLong) return {IntegerArithmetic<int64_t>(op, left.value, right.value), true};
  return {IntegerArithmetic<int32_t>(op, static_cast<int32_t>(left.value), static_cast<int32_t>(right.value)), false};
}

// < > == != of two INT or LONG numbers (both read as 64-bit values); op is LESS to NOT_EQUALS.
inline bool IntegralComparison(BinaryOp op, Integral left, Integral right) {
  switch (op) {
    case BinaryOp::LESS: return left.value < right.value;
    case BinaryOp::GREATER: return left.value > right.value;
    case BinaryOp::EQUALS: return left.value == right.value;
    default: return left.value != right.value;
  }
}

}  // namespace CppInterpreter
