// The value kinds that carry a scope: Function, a function defined in the sketch, and Class, an
// object of a library class whose members live in an environment of its own.
//
// A Function keeps its body (shared with the syntax tree) and the scope it was defined in. The
// common case, a function declared in the very scope it closes over, would make that scope and the
// function own each other; so once that scope stores the function, the function holds the scope
// weakly and the scope's other owners (the run, the running block) decide how long it lives. A
// function that outlives its scope reports it through Env() returning null.
#pragma once

#include <memory>
#include <vector>

#include "interpreter/ast/Statements.h"
#include "interpreter/values/Object.h"
#include "interpreter/values/Symbol.h"

namespace CppInterpreter {

class Environment;

struct FunctionParameter {
  std::shared_ptr<Identifier> identifier;
  Symbol name;  // the identifier's name, interned once when the function is made
  ObjectType kind;
};

class Function final : public HeapObject {
 public:
  Function(std::vector<FunctionParameter> parameters, BlockPtr body, std::shared_ptr<Environment> env,
           ObjectType returnType);
  ObjectType GetType() const override { return ObjectType::FUNCTION_OBJ; }
  // The return kind's name, " function", "(", the parameter kinds joined with ", ", ") {\n", the
  // body's text and a final "\n".
  std::u16string Inspect() const override;

  // The scope the function was defined in, or null once that scope has ended.
  std::shared_ptr<Environment> Env() const { return env_.lock(); }

  const std::vector<FunctionParameter> parameters;
  const BlockPtr body;
  const ObjectType returnType;
  // The evaluator's own form of the body, made once and kept with the function; opaque here.
  mutable std::shared_ptr<const void> lowered;

 private:
  friend class Environment;
  // Called by a scope that stores this function: drops the strong hold when it is the scope itself.
  void StoredIn(const Environment* scope) const;

  std::weak_ptr<Environment> env_;
  mutable std::shared_ptr<Environment> ownsEnv_;
};

// An object of a library class. Its env has no outer scope and holds the object's methods (host
// functions bound to this one object) and fields. Methods must not hold their own object strongly,
// or the object and its members would keep each other alive.
class Class final : public HeapObject {
 public:
  explicit Class(std::shared_ptr<Environment> env) : env(std::move(env)) {}
  ObjectType GetType() const override { return ObjectType::CLASS_OBJ; }
  std::u16string Inspect() const override { return u"class "; }

  const std::shared_ptr<Environment> env;
};

Object MakeFunction(std::vector<FunctionParameter> parameters, BlockPtr body, std::shared_ptr<Environment> env,
                    ObjectType returnType);
Object MakeClass(std::shared_ptr<Environment> env);

inline const Function& Object::AsFunction() const { return static_cast<const Function&>(*bits_.heap); }
inline const Class& Object::AsClass() const { return static_cast<const Class&>(*bits_.heap); }

}  // namespace CppInterpreter
