/*
 * Turns a kind into a fresh initial value through one switch. The numeric cases convert implicitly
 * to an inline Object, so they allocate nothing, while the text and the Error each get a heap
 * value.
 */
#include "interpreter/values/DefaultValues.h"

namespace CppInterpreter {

Object DefaultValueOf(ObjectType kind) {
  switch (kind) {
    case ObjectType::CHAR_OBJ: return Char{0};
    case ObjectType::SHORT_OBJ: return Short{0};
    case ObjectType::INT_OBJ: return Int{0};
    case ObjectType::LONG_OBJ: return Long{0};
    case ObjectType::UCHAR_OBJ: return UChar{0};
    case ObjectType::USHORT_OBJ: return UShort{0};
    case ObjectType::UINT_OBJ: return UInt{0};
    case ObjectType::ULONG_OBJ: return ULong{0};
    case ObjectType::BOOLEAN_OBJ: return Boolean{false};
    case ObjectType::FLOAT_OBJ: return Float{0};
    case ObjectType::DOUBLE_OBJ: return Double{0};
    case ObjectType::STRING_OBJ: return MakeString(u"");
    // Failure comes back as an ordinary value, so a caller has to test IsError.
    default: return MakeError(u"is not instantiated");
  }
}

}  // namespace CppInterpreter
