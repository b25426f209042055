/*
 * Builds the values that carry a scope and settles who keeps that scope alive: a function starts
 * with a strong hold on it, which the scope gives up through StoredIn.
 */
#include "interpreter/values/Function.h"

namespace CppInterpreter {

Function::Function(std::vector<FunctionParameter> parameters, BlockPtr body, std::shared_ptr<Environment> env,
                   ObjectType returnType)
    : parameters(std::move(parameters)), body(std::move(body)), returnType(returnType), env_(env), ownsEnv_(env) {}

std::u16string Function::Inspect() const {
  std::u16string out(ToString(returnType));
  out += u" function(";
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) out += u", ";
    out += ToString(parameters[i].kind);
  }
  out += u") {\n";
  if (body) out += body->String();
  return out + u"\n";
}

// Only an address match drops the hold; stored in another scope, the function keeps its own alive.
// The scope needs another owner here, or the reset would destroy it mid-call.
void Function::StoredIn(const Environment* scope) const {
  if (ownsEnv_.get() == scope) ownsEnv_.reset();
}

Object MakeFunction(std::vector<FunctionParameter> parameters, BlockPtr body, std::shared_ptr<Environment> env,
                    ObjectType returnType) {
  return Object(std::make_unique<Function>(std::move(parameters), std::move(body), std::move(env), returnType));
}

Object MakeClass(std::shared_ptr<Environment> env) { return Object(std::make_unique<Class>(std::move(env))); }

}  // namespace CppInterpreter
