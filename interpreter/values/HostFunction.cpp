#include "interpreter/values/HostFunction.h"

namespace CppInterpreter {

Object MakeHostFunction(HostFunction::Operation function, std::vector<HostFunction::Signature> fieldDataTypes) {
  return Object(std::make_unique<HostFunction>(std::move(function), std::move(fieldDataTypes)));
}

}  // namespace CppInterpreter
