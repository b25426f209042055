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

}  // namespace CppInterpreter
