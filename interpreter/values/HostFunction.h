// HostFunction: a native operation offered to sketches, by the built-ins and by every emulated
// library. Its function takes the argument values (already fitted to a signature by the evaluator)
// and returns a task with the result, Null when there is none, or an Error; a task may wait (delay)
// and the evaluator awaits it. fieldDataTypes lists the accepted signatures, one kind per argument;
// ANY_OBJ accepts any value. A method bound to a library object must not hold that object strongly.
// An operation that never waits may be given as a direct one (MakeDirectHostFunction): the evaluator
// then calls it without a task, and its task form is made from it.
#pragma once

#include <functional>
#include <vector>

#include "interpreter/values/Object.h"
#include "platform/core/tasks/Task.h"

namespace CppInterpreter {

class HostFunction final : public HeapObject {
 public:
  using Operation = std::function<engine::Task<Object>(std::vector<Object> arguments)>;
  using Direct = std::function<Object(std::vector<Object>& arguments)>;
  using Signature = std::vector<ObjectType>;

  HostFunction(Operation function, std::vector<Signature> fieldDataTypes, bool completesAtOnce = false)
      : function(std::move(function)), fieldDataTypes(std::move(fieldDataTypes)), completesAtOnce(completesAtOnce) {}
  HostFunction(Direct direct, std::vector<Signature> fieldDataTypes);
  ObjectType GetType() const override { return ObjectType::HOST_FUNCTION_OBJ; }
  std::u16string Inspect() const override { return u"builtin function"; }

  const Operation function;
  const std::vector<Signature> fieldDataTypes;
  // The operation never waits: its task has ended when the call returns, so the evaluator may take
  // the result without suspending.
  const bool completesAtOnce;
  // The same operation without a task, when it was given so (then completesAtOnce holds); else empty.
  const Direct direct;
};

Object MakeHostFunction(HostFunction::Operation function, std::vector<HostFunction::Signature> fieldDataTypes,
                        bool completesAtOnce = false);
Object MakeDirectHostFunction(HostFunction::Direct direct, std::vector<HostFunction::Signature> fieldDataTypes);

inline const HostFunction& Object::AsHostFunction() const { return static_cast<const HostFunction&>(*bits_.heap); }

}  // namespace CppInterpreter
