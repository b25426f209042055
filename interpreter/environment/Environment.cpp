/*
 * Stores a scope's names in a list that only grows, and finds them by a short scan or, in larger
 * scopes, by an index on the symbol id. A declaration converts its value first and binds it only
 * on success; reads and assignments walk outward through the enclosing scopes or use a binding
 * resolved earlier. Bindings stay at their index for the scope's life, which is what lets a
 * resolved variable be kept. An epoch shared by all scopes moves when a binding appears that could
 * change what a name resolves to.
 */
#include "interpreter/environment/Environment.h"

#include "interpreter/values/Function.h"
#include "interpreter/values/Message.h"

namespace CppInterpreter {

namespace {

// Scopes up to this size are searched linearly; larger ones (the global scope) index by symbol id.
constexpr size_t LINEAR_SCAN_LIMIT = 8;

Object AlreadyDeclared(Symbol name) { return MakeError(u"'" + name.Name() + u"' was already declared in this scope"); }
Object NotDeclared(Symbol name) { return MakeError(u"'" + name.Name() + u"' was not declared in this scope"); }
Object ReadOnly(Symbol name) { return MakeError(u"assignment of read-only variable " + name.Name()); }
Object InvalidDataType(ObjectType kind) { return MakeError(FormatMessage(u"invalid data type : '{0}'", {ToString(kind)})); }
Object InvalidConversion(ObjectType from, ObjectType to) {
  return MakeError(FormatMessage(u"invalid conversion from '{0}' to '{1}'", {ToString(from), ToString(to)}));
}

}  // namespace

// Appends without looking for a duplicate, so callers must have tried FindLocal first. The ninth
// binding makes the scope build its index; later ones only add their own entry.
uint32_t Environment::AddBinding(Symbol name, bool isDeclared, bool isConst, Object value) {
  auto index = static_cast<uint32_t>(bindings_.size());
  bindings_.push_back(Binding{name, isDeclared, isConst, std::move(value)});
  if (bindings_.size() > LINEAR_SCAN_LIMIT) {
    if (indexById_.empty()) {
      // The new binding is already in the list, so this pass indexes it together with the earlier
      // eight.
      for (uint32_t i = 0; i < bindings_.size(); ++i) {
        uint32_t id = bindings_[i].name.Id();
        // Slots filled with 0 mean "no such name", hence the + 1 below: binding 0 is stored as 1,
        // and FindLocal subtracts it again.
        if (id >= indexById_.size()) indexById_.resize(id + 1, 0);
        indexById_[id] = i + 1;
      }
    } else {
      if (name.Id() >= indexById_.size()) indexById_.resize(name.Id() + 1, 0);
      indexById_[name.Id()] = index + 1;
    }
  }
  return index;
}

// A function value is told which scope holds it before it is moved in, so any path that can store
// a function has to come through here.
void Environment::Store(uint32_t index, Object value) {
  if (value.GetType() == ObjectType::FUNCTION_OBJ) value.AsFunction().StoredIn(this);
  bindings_[index].value = std::move(value);
}

// Passes seen as true: the name may have been looked up from here before, so a new binding has to
// move the epoch.
Object Environment::Declare(Symbol name, const Object& value, ObjectType kind) { return Declare(name, value, kind, true); }

Object Environment::DeclareInNew(Symbol name, const Object& value, ObjectType kind) {
  return Declare(name, value, kind, false);
}

// Refuses a duplicate, converts, and only then touches the bindings, so a failure leaves neither a
// new name nor a changed epoch. A binding that exists but is undeclared was left by DeclareConst;
// it is filled in place and keeps its read-only mark.
Object Environment::Declare(Symbol name, const Object& value, ObjectType kind, bool seen) {
  int32_t existing = FindLocal(name);
  if (existing >= 0 && bindings_[static_cast<uint32_t>(existing)].isDeclared) return AlreadyDeclared(name);

  Object stored;
  // The value's own kind picks the path. For an array, kind is the kind of its elements; for a
  // function it is not used at all.
  switch (value.GetType()) {
    case ObjectType::FUNCTION_OBJ:
    case ObjectType::HOST_FUNCTION_OBJ: stored = value; break;
    case ObjectType::ARRAY_OBJ: stored = ValidateArray(value, kind); break;
    default: stored = ValidateData(value, kind); break;
  }
  if (stored.IsError()) return stored;

  uint32_t index;
  if (existing >= 0) {
    index = static_cast<uint32_t>(existing);
    bindings_[index].isDeclared = true;
    ++bindingEpoch_;  // a name that read further out now reads here
  } else {
    // In a scope already searched, the new name may hide an outer one that a caller remembers.
    if (seen) ++bindingEpoch_;
    index = AddBinding(name, true, false, Object());
  }
  Store(index, stored);
  return stored;
}

// The read-only mark is set before the value is checked, so it survives a refused declaration.
// Declare then finds the marked binding and completes it instead of adding a second one.
Object Environment::DeclareConst(Symbol name, const Object& value, ObjectType kind) {
  int32_t existing = FindLocal(name);
  if (existing >= 0) {
    bindings_[static_cast<uint32_t>(existing)].isConst = true;
  } else {
    // Resolve stops at the mark even while the name is undeclared, so the epoch must move already
    // here.
    ++bindingEpoch_;
    AddBinding(name, false, true, Object());
  }
  return Declare(name, value, kind);
}

// Passes over names that are only marked read-only, so after a refused constant an outer variable
// of that name is still read.
Object Environment::Get(Symbol name) const {
  for (const Environment* scope = this; scope != nullptr; scope = scope->outer.get()) {
    int32_t index = scope->FindLocal(name);
    if (index >= 0 && scope->bindings_[static_cast<uint32_t>(index)].isDeclared) {
      return scope->bindings_[static_cast<uint32_t>(index)].value;
    }
  }
  return NotDeclared(name);
}

// Unlike Get, this stops at an undeclared read-only mark too, so an assignment is refused there
// instead of reaching an outer variable.
Environment::Variable Environment::Resolve(Symbol name) {
  for (Environment* scope = this; scope != nullptr; scope = scope->outer.get()) {
    int32_t index = scope->FindLocal(name);
    if (index >= 0) return Variable{scope, static_cast<uint32_t>(index)};
  }
  return Variable{};
}

// A depth of 0 is this scope. When nothing is found, depth holds the number of scopes searched and
// points at no binding.
Environment::Variable Environment::Resolve(Symbol name, uint32_t& depth) {
  depth = 0;
  for (Environment* scope = this; scope != nullptr; scope = scope->outer.get(), ++depth) {
    int32_t index = scope->FindLocal(name);
    if (index >= 0) return Variable{scope, static_cast<uint32_t>(index)};
  }
  return Variable{};
}

Object Environment::Set(Symbol name, const Object& value) {
  Variable variable = Resolve(name);
  if (!variable) return NotDeclared(name);
  return variable.scope->AssignAt(variable.index, value);
}

// The variable must not be empty, as its scope is used unchecked; the same holds for Assign.
Object Environment::Read(Variable variable) const {
  const Binding& binding = variable.scope->bindings_[variable.index];
  if (binding.isDeclared) return binding.value;
  // A read-only name whose declaration was refused: reading looks further out, as Get does.
  if (variable.scope->outer) return variable.scope->outer->Get(binding.name);
  return NotDeclared(binding.name);
}

Object Environment::Assign(Variable variable, const Object& value) {
  return variable.scope->AssignAt(variable.index, value);
}

Object Environment::AssignAt(uint32_t index, const Object& value) {
  Binding& binding = bindings_[index];
  // Has to come first: an undeclared binding is always read-only, so this also keeps its empty
  // placeholder from being taken for a held kind below.
  if (binding.isConst) return ReadOnly(binding.name);
  ObjectType held = binding.value.GetType();
  // A number of the variable's own kind needs no conversion.
  if (held == value.GetType() && IsNumericKind(held)) {
    binding.value = value;
    return value;
  }
  Object converted;
  // The kind held now decides, not the one once declared: a String variable assigned 5 holds an
  // Int from then on, and a later 1.5 is stored as 1.
  if (IsNumericKind(held)) {
    converted = convertibleParser_.ParseNumberType(value, held);
  } else if (held == ObjectType::STRING_OBJ || held == ObjectType::ARRAY_OBJ || held == ObjectType::VOID_OBJ) {
    converted = value;
  } else if (held == ObjectType::CLASS_OBJ) {
    converted = ParseClass(value);
  } else {
    return InvalidDataType(held);
  }
  // On an Error the old value stays and the caller receives the Error.
  if (!converted.IsError()) Store(index, converted);
  return converted;
}

Object Environment::ValidateData(const Object& value, ObjectType kind) const {
  if (IsNumericKind(kind)) return convertibleParser_.ParseNumberType(value, kind);
  switch (kind) {
    case ObjectType::VOID_OBJ: return value;
    case ObjectType::STRING_OBJ: return ParseString(value);
    case ObjectType::CLASS_OBJ: return ParseClass(value);
    default: return InvalidDataType(kind);
  }
}

// Copies only when needed. For [1, 2.5] to int, the first element is unchanged and nothing is
// copied; the second becomes 2, so the one element before it is copied, 2 is appended, and the
// result is a new [1, 2].
Object Environment::ValidateArray(const Object& array, ObjectType kind) const {
  const std::vector<Object>& elements = array.AsArray().elements;
  bool changed = false;
  std::vector<Object> converted;  // filled from the first element that changes
  for (size_t i = 0; i < elements.size(); ++i) {
    const Object& element = elements[i];
    Object result = element.GetType() == ObjectType::ARRAY_OBJ ? ValidateArray(element, kind) : ValidateData(element, kind);
    // The comparison must notice a change of kind as well as of number, or an int array declared
    // as float would keep its ints.
    if (!changed && !result.IsIdentical(element)) {
      changed = true;
      converted.reserve(elements.size());
      converted.assign(elements.begin(), elements.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (changed) converted.push_back(std::move(result));
  }
  // Unchanged elements keep the very same array; a change never writes into the source.
  if (!changed) return array;
  return MakeArray(std::move(converted));
}

Object Environment::ParseString(const Object& value) {
  if (value.GetType() == ObjectType::STRING_OBJ) return value;
  return InvalidConversion(value.GetType(), ObjectType::STRING_OBJ);
}

Object Environment::ParseClass(const Object& value) {
  if (value.GetType() == ObjectType::CLASS_OBJ) return value;
  return InvalidConversion(value.GetType(), ObjectType::CLASS_OBJ);
}

}  // namespace CppInterpreter
