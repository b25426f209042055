// What a variable holds when it is declared without an initial value: the zero of its numeric kind
// (false for BOOLEAN_OBJ, the character 0 for CHAR_OBJ) and the empty text for STRING_OBJ. Every
// kind has its zero, so `long x;` is as usable as `int x;`. Other kinds have no default and give
// the Error "is not instantiated"; library classes register their own default objects.
#pragma once

#include "interpreter/values/Object.h"

namespace CppInterpreter {

Object DefaultValueOf(ObjectType kind);

}  // namespace CppInterpreter
