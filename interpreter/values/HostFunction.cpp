#include "interpreter/values/HostFunction.h"

namespace CppInterpreter {

Object MakeHostFunction(HostFunction::Operation function, std::vector<HostFunction::Signature> fieldDataTypes,
                        bool completesAtOnce) {
  return Object(std::make_unique<HostFunction>(std::move(function), std::move(fieldDataTypes), completesAtOnce));
}

}  // namespace CppInterpreter
