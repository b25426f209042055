// The kind tag of every sketch value. It is also the declared kind of variables and parameters and
// the alphabet of host-function signatures. Messages print members by name ("INT_OBJ"), so the
// names are part of what the interpreter outputs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace CppInterpreter {

enum class ObjectType : uint8_t {
  CHAR_OBJ = 0,
  SHORT_OBJ = 1,
  INT_OBJ = 2,
  LONG_OBJ = 3,
  UCHAR_OBJ = 4,
  USHORT_OBJ = 5,
  UINT_OBJ = 6,
  ULONG_OBJ = 7,
  BOOLEAN_OBJ = 8,
  FLOAT_OBJ = 9,
  DOUBLE_OBJ = 10,
  VOID_OBJ = 11,  // a declared kind only; an empty result (no value) reports it too
  NULL_OBJ = 12,
  RETURN_VALUE_OBJ = 13,
  BREAK_OBJ = 14,
  ERROR_OBJ = 15,
  FUNCTION_OBJ = 16,
  STRING_OBJ = 17,
  ARRAY_OBJ = 18,
  HOST_FUNCTION_OBJ = 19,
  HASH_OBJ = 20,
  CLASS_OBJ = 21,
  ANY_OBJ = 22,  // signatures only: matches every kind
};

inline constexpr int OBJECT_TYPE_COUNT = 23;

// The member name, e.g. u"INT_OBJ".
std::u16string_view ToString(ObjectType type);
std::optional<ObjectType> ParseObjectType(std::u16string_view name);

// The numeric kinds CHAR_OBJ to DOUBLE_OBJ: those numeric conversion accepts.
constexpr bool IsNumericKind(ObjectType type) { return static_cast<uint8_t>(type) <= 10; }

}  // namespace CppInterpreter
