// What an included library hands the evaluator: its class constructors, its global names and the
// default objects of its classes. The board's library frame implements it; the linker passes each
// linked library to Evaluator::AddLibrary.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "interpreter/values/Object.h"

namespace CppInterpreter {

class Library {
 public:
  // Name -> value: a class name with its constructor HostFunction, or a global name (a free
  // function, a constant, a global object).
  using Table = std::map<std::u16string, Object>;
  // Class name -> a function that builds a fresh object for a declaration without arguments.
  using DefaultValueTable = std::map<std::u16string, std::function<Object()>>;

  virtual ~Library() = default;

  virtual const Table& Header() const = 0;
  virtual const Table& Fields() const = 0;
  virtual const DefaultValueTable& DefaultValues() const = 0;
};

}  // namespace CppInterpreter
