// Arithmetic on numeric values: the computation type of two kinds and the operators in it.
#include "interpreter/evaluator/Arithmetic.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace CppInterpreter {

namespace {

// Evaluates one infix operator on two numeric values in a single shared C++ type. NumberInfix
// first tries direct paths for common kinds. Otherwise ComputationOf picks the type from the
// operand kinds, Read converts both operands to it, and Integer or Real applies the operator. Make
// then wraps an arithmetic result in the kind matching that type. No state is kept between calls,
// and operand errors must be dealt with beforehand because only numeric kinds are understood here.
enum class Computation { I32, U32, I64, U64, F32, F64 };

// Rank of each numeric kind, indexed by ObjectType.
constexpr uint8_t RANK[11] = {
    1,   // CHAR_OBJ
    3,   // SHORT_OBJ
    5,   // INT_OBJ
    7,   // LONG_OBJ
    2,   // UCHAR_OBJ
    4,   // USHORT_OBJ
    6,   // UINT_OBJ
    8,   // ULONG_OBJ
    0,   // BOOLEAN_OBJ
    9,   // FLOAT_OBJ
    10,  // DOUBLE_OBJ
};

// Both kinds must be numeric, since RANK is indexed without a bounds check. The higher rank
// decides: UINT (6) with LONG (7) gives I64.
Computation ComputationOf(ObjectType left, ObjectType right) {
  uint8_t rank = std::max(RANK[static_cast<uint8_t>(left)], RANK[static_cast<uint8_t>(right)]);
  switch (rank) {
    case 6: return Computation::U32;
    case 7: return Computation::I64;
    case 8: return Computation::U64;
    case 9: return Computation::F32;
    case 10: return Computation::F64;
    // Ranks 0 to 5 land here, so two CHARs or two BOOLEANs are computed as 32-bit signed numbers.
    default: return Computation::I32;
  }
}

// An integer kind's value as a signed 64-bit number (ULONG never comes here).
int64_t IntegerOf(const Object& v) {
  switch (v.GetType()) {
    case ObjectType::CHAR_OBJ: return v.AsChar();
    case ObjectType::SHORT_OBJ: return v.AsShort();
    case ObjectType::INT_OBJ: return v.AsInt();
    case ObjectType::LONG_OBJ: return v.AsLong();
    case ObjectType::UCHAR_OBJ: return v.AsUChar();
    case ObjectType::USHORT_OBJ: return v.AsUShort();
    case ObjectType::UINT_OBJ: return v.AsUInt();
    case ObjectType::BOOLEAN_OBJ: return v.AsBoolean() ? 1 : 0;
    default: return 0;
  }
}

template <typename T>
T Read(const Object& v) {
  // ULONG, FLOAT and DOUBLE are taken out first because IntegerOf would turn them into 0.
  switch (v.GetType()) {
    case ObjectType::ULONG_OBJ: return static_cast<T>(v.AsULong());  // into floating point, or itself
    case ObjectType::FLOAT_OBJ: return static_cast<T>(v.AsFloat());  // only when T is floating
    case ObjectType::DOUBLE_OBJ: return static_cast<T>(v.AsDouble());
    default:
      if constexpr (std::is_integral_v<T>) {
        // Wraps into unsigned types, as C converts: -1 mixed with ULONG is 2^64 - 1.
        return static_cast<T>(static_cast<std::make_unsigned_t<T>>(IntegerOf(v)));
      } else {
        // Floating targets convert straight from the signed value, so -1 stays -1.0; going through
        // an unsigned type would make it huge.
        return static_cast<T>(IntegerOf(v));
      }
  }
}

// Overload choice sets the result kind, so small operands widen: CHAR codes 97 + 98 give INT 195.
Object Make(int32_t v) { return Int{v}; }
Object Make(uint32_t v) { return UInt{v}; }
Object Make(int64_t v) { return Long{v}; }
Object Make(uint64_t v) { return ULong{v}; }
Object Make(float v) { return Float{v}; }
Object Make(double v) { return Double{v}; }

template <typename T>
Object Integer(BinaryOp op, T a, T b) {
  switch (op) {
    case BinaryOp::LESS: return Boolean{a < b};
    case BinaryOp::GREATER: return Boolean{a > b};
    case BinaryOp::EQUALS: return Boolean{a == b};
    case BinaryOp::NOT_EQUALS: return Boolean{a != b};
    // OTHER must stop here, because IntegerArithmetic treats any operator it doesn't list as
    // REMAINDER.
    case BinaryOp::OTHER: return Null{};
    default: return Make(IntegerArithmetic<T>(op, a, b));
  }
}

template <typename T>
Object Real(BinaryOp op, T a, T b) {
  switch (op) {
    case BinaryOp::PLUS: return Make(static_cast<T>(a + b));
    case BinaryOp::MINUS: return Make(static_cast<T>(a - b));
    case BinaryOp::MULTIPLY: return Make(static_cast<T>(a * b));
    case BinaryOp::DIVIDE: return Make(static_cast<T>(a / b));
    // The result takes the dividend's sign: -7.5 % 2 gives -1.5.
    case BinaryOp::REMAINDER: return Make(static_cast<T>(std::fmod(a, b)));
    case BinaryOp::LESS: return Boolean{a < b};
    case BinaryOp::GREATER: return Boolean{a > b};
    case BinaryOp::EQUALS: return Boolean{a == b};
    case BinaryOp::NOT_EQUALS: return Boolean{a != b};  // NaN: true
    default: return Null{};
  }
}

}  // namespace

Object NumberInfix(BinaryOp op, const Object& left, const Object& right) {
  ObjectType lk = left.GetType();
  ObjectType rk = right.GetType();
  // INT and LONG operands, and same-kind FLOATs, skip the reading.
  const bool leftIntegral = lk == ObjectType::INT_OBJ || lk == ObjectType::LONG_OBJ;
  const bool rightIntegral = rk == ObjectType::INT_OBJ || rk == ObjectType::LONG_OBJ;
  if (leftIntegral && rightIntegral) {
    // An INT pair must stay in 32 bits to wrap as INT: 2147483647 + 1 gives -2147483648, not a
    // LONG.
    if (lk == ObjectType::INT_OBJ && rk == ObjectType::INT_OBJ) return Integer<int32_t>(op, left.AsInt(), right.AsInt());
    // With at least one LONG present, an INT operand is sign-extended and the result is a LONG.
    int64_t a = lk == ObjectType::INT_OBJ ? left.AsInt() : left.AsLong();
    int64_t b = rk == ObjectType::INT_OBJ ? right.AsInt() : right.AsLong();
    return Integer<int64_t>(op, a, b);
  }
  if (lk == rk) {
    switch (lk) {
      case ObjectType::INT_OBJ: return Integer<int32_t>(op, left.AsInt(), right.AsInt());
      case ObjectType::LONG_OBJ: return Integer<int64_t>(op, left.AsLong(), right.AsLong());
      case ObjectType::FLOAT_OBJ: return Real<float>(op, left.AsFloat(), right.AsFloat());
      // Other matching kinds, such as two CHARs or two DOUBLEs, go on to the general conversion
      // below.
      default: break;
    }
  }
  switch (ComputationOf(lk, rk)) {
    case Computation::I32: return Integer<int32_t>(op, Read<int32_t>(left), Read<int32_t>(right));
    // A negative operand wraps before comparison too: INT -1 LESS UINT 1 compares 4294967295 with
    // 1 and is false.
    case Computation::U32: return Integer<uint32_t>(op, Read<uint32_t>(left), Read<uint32_t>(right));
    case Computation::I64: return Integer<int64_t>(op, Read<int64_t>(left), Read<int64_t>(right));
    case Computation::U64: return Integer<uint64_t>(op, Read<uint64_t>(left), Read<uint64_t>(right));
    // An INT or LONG beside a FLOAT is rounded to 32-bit precision first, so 16777217 reads as
    // 16777216.
    case Computation::F32: return Real<float>(op, Read<float>(left), Read<float>(right));
    case Computation::F64: return Real<double>(op, Read<double>(left), Read<double>(right));
  }
  return Null{};
}

}  // namespace CppInterpreter
