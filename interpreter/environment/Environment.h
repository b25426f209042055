// One scope of named sketch values: the global scope of a run, a function call, a block, a loop
// pass, or the members of a library object. Scopes chain through `outer`; a name is found in the
// nearest scope that declares it. The scope enforces declared kinds (a value is converted to the
// variable's kind or refused with an Error) and read-only names. Every failure is an Error value.
//
// Names are Symbols, so a lookup compares integer ids along the chain and never hashes text; the
// text overloads intern first and serve tests and library code. A variable's declared kind is the
// kind of the value it holds: numeric and object variables convert what is assigned to them, while
// String, array and void variables take the new value as it comes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "interpreter/values/ConvertibleParser.h"
#include "interpreter/values/Object.h"
#include "interpreter/values/Symbol.h"

namespace CppInterpreter {

class Environment {
 public:
  Environment() : serial_(++nextSerial_) {}
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  // The enclosing scope, or none; the evaluator sets it right after construction.
  std::shared_ptr<Environment> outer;

  // Declares the name in this scope, converting the value to the kind (arrays element by element,
  // into a fresh element array; function values as they are). Returns the stored value or an Error;
  // a refused declaration leaves the name undeclared.
  Object Declare(Symbol name, const Object& value, ObjectType kind);
  // Declare for a scope that no name has been looked up in yet (nor in a scope inside it), such
  // as a call's scope taking its parameters: no name found before can read differently, so the
  // binding epoch stays as it is.
  Object DeclareInNew(Symbol name, const Object& value, ObjectType kind);
  // Records the name as read-only, then declares it. The name stays read-only even if refused.
  Object DeclareConst(Symbol name, const Object& value, ObjectType kind);
  Object Get(Symbol name) const;
  // Assigns to the nearest scope that declares the name, converted to the kind it holds.
  Object Set(Symbol name, const Object& value);

  Object Declare(std::u16string_view name, const Object& value, ObjectType kind) {
    return Declare(Symbol::Intern(name), value, kind);
  }
  Object DeclareConst(std::u16string_view name, const Object& value, ObjectType kind) {
    return DeclareConst(Symbol::Intern(name), value, kind);
  }
  Object Get(std::u16string_view name) const { return Get(Symbol::Intern(name)); }
  Object Set(std::u16string_view name, const Object& value) { return Set(Symbol::Intern(name), value); }

  // A variable found once and then read and assigned without another lookup, e.g. for a compound
  // assignment. Valid while its scope lives; nothing is ever removed from a scope.
  struct Variable {
    Environment* scope = nullptr;
    uint32_t index = 0;
    explicit operator bool() const { return scope != nullptr; }
  };
  // The binding that Set would write: the nearest scope that declares the name or marks it
  // read-only. Empty when no scope has the name.
  Variable Resolve(Symbol name);
  // Resolve, also giving how many scopes out the binding was found.
  Variable Resolve(Symbol name, uint32_t& depth);
  // The binding `depth` scopes out at `index`, when it still has the name and no nearer scope has
  // the name; empty otherwise. Lets a caller that remembered where a name was found skip the search.
  Variable ResolveAt(Symbol name, uint32_t depth, uint32_t index) {
    Environment* scope = this;
    for (; depth > 0; --depth) {
      if (!scope->bindings_.empty() && scope->FindLocal(name) >= 0) return Variable{};
      scope = scope->outer.get();
      if (!scope) return Variable{};
    }
    if (index >= scope->bindings_.size() || !(scope->bindings_[index].name == name)) return Variable{};
    return Variable{scope, index};
  }
  // Unique over the whole run of the program, so a remembered scope is never taken for a later
  // one at the same address.
  uint64_t Serial() const { return serial_; }
  // Grows whenever a scope gains a binding (but by DeclareInNew). While it stays the same, a name
  // resolved from one scope still resolves to the same binding from that scope.
  static uint64_t BindingEpoch() { return bindingEpoch_; }

  // Get and Set through a resolved variable, with their results and messages.
  Object Read(Variable variable) const;
  Object Assign(Variable variable, const Object& value);
  // The value of a resolved variable that an assignment of a value of its own numeric kind may
  // overwrite in place (no conversion needed); null for read-only and refused names.
  static Object* Writable(Variable variable) {
    Binding& binding = variable.scope->bindings_[variable.index];
    return binding.isDeclared && !binding.isConst ? &binding.value : nullptr;
  }
  // The value a resolved variable holds, without a copy; null when its declaration was refused.
  static const Object* Peek(Variable variable) {
    const Binding& binding = variable.scope->bindings_[variable.index];
    return binding.isDeclared ? &binding.value : nullptr;
  }

  // The value converted to the kind: numeric kinds by the converter, void as it is, String and
  // Class only when the value already is one; any other kind has no conversion.
  Object ValidateData(const Object& value, ObjectType kind) const;
  // An Array whose elements (nested arrays too) are converted to the kind. The source array is
  // never changed: when a conversion changes an element, the result is a fresh array. Elements that
  // fail become Error values inside the result; the array itself is still accepted.
  Object ValidateArray(const Object& array, ObjectType kind) const;
  static Object ParseString(const Object& value);
  static Object ParseClass(const Object& value);

 private:
  struct Binding {
    Symbol name;
    bool isDeclared;
    bool isConst;
    Object value;
  };

  // Index of the name's binding in this scope, or -1.
  int32_t FindLocal(Symbol name) const {
    if (!indexById_.empty()) {
      uint32_t id = name.Id();
      return id < indexById_.size() ? static_cast<int32_t>(indexById_[id]) - 1 : -1;
    }
    for (size_t i = 0; i < bindings_.size(); ++i) {
      if (bindings_[i].name == name) return static_cast<int32_t>(i);
    }
    return -1;
  }
  uint32_t AddBinding(Symbol name, bool isDeclared, bool isConst, Object value);
  Object Declare(Symbol name, const Object& value, ObjectType kind, bool seen);
  Object AssignAt(uint32_t index, const Object& value);
  void Store(uint32_t index, Object value);

  inline static uint64_t nextSerial_ = 0;
  inline static uint64_t bindingEpoch_ = 0;

  const uint64_t serial_;
  std::vector<Binding> bindings_;
  // Symbol id -> index + 1; built once the scope outgrows a short linear scan.
  std::vector<uint32_t> indexById_;
  [[no_unique_address]] ConvertibleParser convertibleParser_;
};

}  // namespace CppInterpreter
