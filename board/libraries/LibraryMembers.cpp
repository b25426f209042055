/*
 * Supplies the failure and object building shared by the emulated libraries: RequireValues passes
 * the first Error argument it meets to FailCall, which throws, and MakeLibraryObject declares
 * named members in a new environment and wraps it as a class.
 */
#include "board/libraries/LibraryMembers.h"

#include <memory>

#include "interpreter/environment/Environment.h"
#include "interpreter/lexer/Utf16.h"
#include "interpreter/values/Function.h"

namespace CppInterpreter {

void FailCall(std::string operation, std::string moduleKind, std::string reason, std::optional<int> pin) {
  throw Simulation::BoardFailure(std::move(operation), pin, std::move(moduleKind), std::move(reason));
}

void RequireValues(const Arguments& arguments, std::string_view operation) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (!arguments[i].IsError()) continue;
    // Positions count from 1, so an Error at index 0 is reported as argument 1.
    FailCall(std::string(operation), "bad argument",
             "argument " + std::to_string(i + 1) + " is not a usable value: " + ToUtf8(arguments[i].AsError().message));
  }
}

Object MakeLibraryObject(std::initializer_list<std::pair<std::u16string_view, Object>> members) {
  auto env = std::make_shared<Environment>();
  for (const auto& [name, member] : members) env->Declare(name, member, ObjectType::HOST_FUNCTION_OBJ);
  return MakeClass(env);
}

}  // namespace CppInterpreter
