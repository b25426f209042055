// The names a sketch can use without declaring them. The interpreter enters the built-in functions
// "sizeof" and "abs" (each with the one signature [ANY_OBJ]); the evaluator adds every included
// library's functions and constants. Names that no scope declares are looked up here. Fields is
// keyed by Symbol so that a lookup never hashes text.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "interpreter/values/HostFunction.h"
#include "interpreter/values/Symbol.h"

namespace CppInterpreter {

class Builtins {
 public:
  Builtins();

  std::unordered_map<Symbol, Object, Symbol::Hash> Fields;

  // Enters a name; false, leaving the first entry, when the name is already there.
  bool Add(std::u16string_view name, Object value);
  // The entry of the name, or null.
  const Object* Find(Symbol name) const;

  // Both finish without waiting. A wrong argument count is an Error; a wrong kind is not
  // (sizeof gives -1, abs gives 0).
  static engine::Task<Object> SizeOf(std::vector<Object> arguments);
  static engine::Task<Object> Abs(std::vector<Object> arguments);

  // Storage size in bytes: 1 for CHAR_OBJ (as on the board), 8 for LONG_OBJ, -1 for kinds that
  // have no size (strings, objects, functions, null).
  static int32_t GetSizeOfData(const Object& value);
  // An empty array has the size 4; otherwise the sum over the elements, nested arrays counted by
  // their own elements.
  static int32_t GetSizeOfArray(const std::vector<Object>& elements);
};

}  // namespace CppInterpreter
