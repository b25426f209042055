/*
 * Turns an ObjectType into its member name and back through one array indexed by the member's
 * number.
 */
#include "interpreter/values/ObjectType.h"

#include <array>

namespace CppInterpreter {

namespace {

// The order must follow the enum: NAMES[2] has to be INT_OBJ. A missing entry still compiles and
// leaves an empty name at the end.
constexpr std::array<std::u16string_view, OBJECT_TYPE_COUNT> NAMES = {
    u"CHAR_OBJ",   u"SHORT_OBJ", u"INT_OBJ",          u"LONG_OBJ",     u"UCHAR_OBJ",
    u"USHORT_OBJ", u"UINT_OBJ",  u"ULONG_OBJ",        u"BOOLEAN_OBJ",  u"FLOAT_OBJ",
    u"DOUBLE_OBJ", u"VOID_OBJ",  u"NULL_OBJ",         u"RETURN_VALUE_OBJ", u"BREAK_OBJ",
    u"ERROR_OBJ",  u"FUNCTION_OBJ", u"STRING_OBJ",    u"ARRAY_OBJ",    u"HOST_FUNCTION_OBJ",
    u"HASH_OBJ",   u"CLASS_OBJ", u"ANY_OBJ",
};

}  // namespace

std::u16string_view ToString(ObjectType type) {
  // A number past the table, such as 23, gives UNKNOWN_OBJ instead of an out-of-range read.
  auto index = static_cast<size_t>(type);
  return index < NAMES.size() ? NAMES[index] : std::u16string_view(u"UNKNOWN_OBJ");
}

std::optional<ObjectType> ParseObjectType(std::u16string_view name) {
  for (size_t i = 0; i < NAMES.size(); ++i) {
    if (NAMES[i] == name) return static_cast<ObjectType>(i);
  }
  return std::nullopt;
}

}  // namespace CppInterpreter
