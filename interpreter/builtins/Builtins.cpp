/*
 * Holds the table of built-in functions that sketches call by name, and the code of sizeof and
 * abs. The constructor wraps both as host functions and stores them under interned symbols, which
 * Find later looks up. Both take their arguments as a vector and return an already finished task.
 * A wrong argument count comes back as an error object, not as an exception.
 */
#include "interpreter/builtins/Builtins.h"

#include <cmath>

#include "interpreter/values/Message.h"
#include "interpreter/values/NumberFormat.h"

namespace CppInterpreter {

namespace {

Object WrongArgumentCount(size_t count) {
  return MakeError(FormatMessage(u"wrong number of arguments. got {0}, want = 1", {FormatUnsigned(count)}));
}

// Two's-complement negation without signed overflow: the most negative value stays itself.
template <typename Signed, typename Unsigned>
Signed WrappingAbs(Signed v) {
  if (v >= 0) return v;
  // For -5 in 32 bits, 0 - 4294967291 wraps to 5. For -2147483648 the result is 2147483648, which
  // converts back to the same negative number.
  return static_cast<Signed>(Unsigned(0) - static_cast<Unsigned>(v));
}

Object AbsOf(const Object& value) {
  switch (value.GetType()) {
    case ObjectType::CHAR_OBJ: return Int{value.AsChar()};
    // Widened before the sign is dropped, so -32768 gives 32768, which a short could not hold.
    case ObjectType::SHORT_OBJ: return Int{std::abs(static_cast<int32_t>(value.AsShort()))};
    case ObjectType::INT_OBJ: return Int{WrappingAbs<int32_t, uint32_t>(value.AsInt())};
    // 64-bit and unsigned 32-bit values keep their kind: a 32-bit float would lose digits.
    case ObjectType::LONG_OBJ: return Long{WrappingAbs<int64_t, uint64_t>(value.AsLong())};
    case ObjectType::UCHAR_OBJ: return Int{value.AsUChar()};
    case ObjectType::USHORT_OBJ: return Int{value.AsUShort()};
    case ObjectType::UINT_OBJ: return value;
    case ObjectType::ULONG_OBJ: return value;
    case ObjectType::FLOAT_OBJ: return Float{std::fabs(value.AsFloat())};
    case ObjectType::DOUBLE_OBJ: return Double{std::fabs(value.AsDouble())};
    // Kinds not listed above give 0, not an error.
    default: return Int{0};
  }
}

}  // namespace

Builtins::Builtins() {
  const std::vector<HostFunction::Signature> anyOne = {{ObjectType::ANY_OBJ}};
  Add(u"sizeof", MakeHostFunction(&Builtins::SizeOf, anyOne, true));
  Add(u"abs", MakeHostFunction(&Builtins::Abs, anyOne, true));
}

// Returns false when the name is already taken; emplace then leaves the earlier entry in place.
bool Builtins::Add(std::u16string_view name, Object value) {
  return Fields.emplace(Symbol::Intern(name), std::move(value)).second;
}

// Gives the table's own entry, not a copy, or null for an unknown name.
const Object* Builtins::Find(Symbol name) const {
  auto it = Fields.find(name);
  return it == Fields.end() ? nullptr : &it->second;
}

engine::Task<Object> Builtins::SizeOf(std::vector<Object> arguments) {
  if (arguments.size() != 1) return engine::FromResult(WrongArgumentCount(arguments.size()));
  const Object& value = arguments.front();
  int32_t size = value.GetType() == ObjectType::ARRAY_OBJ ? GetSizeOfArray(value.AsArray().elements)
                                                          : GetSizeOfData(value);
  return engine::FromResult(Object(Int{size}));
}

engine::Task<Object> Builtins::Abs(std::vector<Object> arguments) {
  if (arguments.size() != 1) return engine::FromResult(WrongArgumentCount(arguments.size()));
  return engine::FromResult(AbsOf(arguments.front()));
}

// Sizes are fixed by kind, whatever the host's own types measure; -1 stands for a kind that has no
// size here.
int32_t Builtins::GetSizeOfData(const Object& value) {
  switch (value.GetType()) {
    case ObjectType::CHAR_OBJ:
    case ObjectType::UCHAR_OBJ:
    case ObjectType::BOOLEAN_OBJ: return 1;
    case ObjectType::SHORT_OBJ:
    case ObjectType::USHORT_OBJ: return 2;
    case ObjectType::INT_OBJ:
    case ObjectType::UINT_OBJ:
    case ObjectType::FLOAT_OBJ: return 4;
    case ObjectType::LONG_OBJ:
    case ObjectType::ULONG_OBJ:
    case ObjectType::DOUBLE_OBJ: return 8;
    default: return -1;
  }
}

// Sums the elements, descending into rows: two rows of two ints give 8 + 8 = 16. An empty array,
// or an empty row, counts as 4.
int32_t Builtins::GetSizeOfArray(const std::vector<Object>& elements) {
  if (elements.empty()) return 4;
  // An array whose first element is an array holds rows; a stray non-array element in it counts its
  // own size rather than being taken apart as an array.
  bool holdsRows = elements.front().GetType() == ObjectType::ARRAY_OBJ;
  int64_t total = 0;
  for (const Object& element : elements) {
    // With a first row of two ints and then a lone int, the sum is 8 + 4 = 12.
    bool isRow = holdsRows && element.GetType() == ObjectType::ARRAY_OBJ;
    total += isRow ? GetSizeOfArray(element.AsArray().elements) : GetSizeOfData(element);
  }
  return static_cast<int32_t>(total);
}

}  // namespace CppInterpreter
