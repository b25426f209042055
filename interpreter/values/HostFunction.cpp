/*
 * Wraps native operations as heap values. A direct operation also gets a task form, so both ways
 * of calling it run the same code.
 */
#include "interpreter/values/HostFunction.h"

namespace CppInterpreter {

namespace {

// The task form of a direct operation: it ends inside the call.
engine::Task<Object> ApplyDirect(const HostFunction* host, std::vector<Object> arguments) {
  // The arguments are a by-value parameter, so they live in the coroutine frame while the
  // operation uses them by reference.
  co_return host->direct(arguments);
}

}  // namespace

// The lambda keeps a raw this, so the object must stay at its address and outlive its tasks.
HostFunction::HostFunction(Direct direct, std::vector<Signature> fieldDataTypes)
    : function([this](std::vector<Object> arguments) { return ApplyDirect(this, std::move(arguments)); }),
      fieldDataTypes(std::move(fieldDataTypes)),
      completesAtOnce(true),
      direct(std::move(direct)) {}

Object MakeHostFunction(HostFunction::Operation function, std::vector<HostFunction::Signature> fieldDataTypes,
                        bool completesAtOnce) {
  return Object(std::make_unique<HostFunction>(std::move(function), std::move(fieldDataTypes), completesAtOnce));
}

Object MakeDirectHostFunction(HostFunction::Direct direct, std::vector<HostFunction::Signature> fieldDataTypes) {
  return Object(std::make_unique<HostFunction>(std::move(direct), std::move(fieldDataTypes)));
}

}  // namespace CppInterpreter
