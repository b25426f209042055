// Arithmetic on the eleven numeric kinds. Both operands are read as numbers and brought to the
// computation type of the higher-ranked one (BOOLEAN < CHAR < UCHAR < SHORT < USHORT < INT < UINT
// < LONG < ULONG < FLOAT < DOUBLE): signed 32 bits up to INT, then unsigned 32 (UINT), signed 64
// (LONG), unsigned 64 (ULONG, where a negative value wraps), 32-bit and 64-bit floating point (a
// CHAR reads as its code). Integers wrap; integer division by 0 gives 0 and remainder by 0 the
// dividend; the most negative value divided by -1 stays itself and its remainder is 0; the
// floating remainder is fmod. Comparisons yield BOOLEAN.
#pragma once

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

// + - * / % of two INT or LONG numbers by NumberInfix's rules (wrapping; / 0 gives 0, % 0 the
// dividend, MIN / -1 MIN, % -1 0), computed in LONG when either is a LONG.
inline Integral IntegralArithmetic(BinaryOp op, Integral left, Integral right) {
  if (left.isLong || right.isLong) {
    const int64_t a = left.value;
    const int64_t b = right.value;
    const uint64_t ua = static_cast<uint64_t>(a);
    const uint64_t ub = static_cast<uint64_t>(b);
    switch (op) {
      case BinaryOp::PLUS: return {static_cast<int64_t>(ua + ub), true};
      case BinaryOp::MINUS: return {static_cast<int64_t>(ua - ub), true};
      case BinaryOp::MULTIPLY: return {static_cast<int64_t>(ua * ub), true};
      case BinaryOp::DIVIDE:
        if (b == 0) return {0, true};
        if (b == -1) return {static_cast<int64_t>(uint64_t{0} - ua), true};
        return {a / b, true};
      default:  // REMAINDER
        if (b == 0) return {a, true};
        if (b == -1) return {0, true};
        return {a % b, true};
    }
  }
  const int32_t a = static_cast<int32_t>(left.value);
  const int32_t b = static_cast<int32_t>(right.value);
  const uint32_t ua = static_cast<uint32_t>(a);
  const uint32_t ub = static_cast<uint32_t>(b);
  switch (op) {
    case BinaryOp::PLUS: return {static_cast<int32_t>(ua + ub), false};
    case BinaryOp::MINUS: return {static_cast<int32_t>(ua - ub), false};
    case BinaryOp::MULTIPLY: return {static_cast<int32_t>(ua * ub), false};
    case BinaryOp::DIVIDE:
      if (b == 0) return {0, false};
      if (b == -1) return {static_cast<int32_t>(uint32_t{0} - ua), false};
      return {a / b, false};
    default:  // REMAINDER
      if (b == 0) return {a, false};
      if (b == -1) return {0, false};
      return {a % b, false};
  }
}

// The common case inline: + - * % < > == != on INT and LONG operands; the empty Object for
// anything else, which NumberInfix then computes.
inline Object IntegerInfixAtOnce(BinaryOp op, const Object& left, const Object& right) {
  ObjectType lk = left.GetType();
  ObjectType rk = right.GetType();
  if ((lk != ObjectType::INT_OBJ && lk != ObjectType::LONG_OBJ) || (rk != ObjectType::INT_OBJ && rk != ObjectType::LONG_OBJ)) {
    return Object();
  }
  if (lk == ObjectType::INT_OBJ && rk == ObjectType::INT_OBJ) {
    const uint32_t a = static_cast<uint32_t>(left.AsInt());
    const uint32_t b = static_cast<uint32_t>(right.AsInt());
    switch (op) {
      case BinaryOp::PLUS: return Int{static_cast<int32_t>(a + b)};
      case BinaryOp::MINUS: return Int{static_cast<int32_t>(a - b)};
      case BinaryOp::MULTIPLY: return Int{static_cast<int32_t>(a * b)};
      case BinaryOp::LESS: return Boolean{left.AsInt() < right.AsInt()};
      case BinaryOp::GREATER: return Boolean{left.AsInt() > right.AsInt()};
      case BinaryOp::EQUALS: return Boolean{a == b};
      case BinaryOp::NOT_EQUALS: return Boolean{a != b};
      default: return Object();
    }
  }
  const int64_t a = lk == ObjectType::INT_OBJ ? left.AsInt() : left.AsLong();
  const int64_t b = rk == ObjectType::INT_OBJ ? right.AsInt() : right.AsLong();
  const uint64_t ua = static_cast<uint64_t>(a);
  const uint64_t ub = static_cast<uint64_t>(b);
  switch (op) {
    case BinaryOp::PLUS: return Long{static_cast<int64_t>(ua + ub)};
    case BinaryOp::MINUS: return Long{static_cast<int64_t>(ua - ub)};
    case BinaryOp::MULTIPLY: return Long{static_cast<int64_t>(ua * ub)};
    case BinaryOp::REMAINDER:
      if (b == 0 || b == -1) return Object();  // the edge rules live in NumberInfix
      return Long{a % b};
    case BinaryOp::LESS: return Boolean{a < b};
    case BinaryOp::GREATER: return Boolean{a > b};
    case BinaryOp::EQUALS: return Boolean{a == b};
    case BinaryOp::NOT_EQUALS: return Boolean{a != b};
    default: return Object();
  }
}

}  // namespace CppInterpreter
