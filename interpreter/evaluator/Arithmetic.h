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
