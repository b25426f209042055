/*
 * Gives each class name listed for a header a constructor that throws, so declarations parse but
 * constructing an object ends in an error naming the class and header.
 */
#include "board/libraries/StandInLibraries.h"

#include <stdexcept>

#include "interpreter/lexer/Utf16.h"
#include "interpreter/parser/HeaderNameLinker.h"
#include "interpreter/values/HostFunction.h"

namespace CppInterpreter {

void StandInLibrary::Initialize() {
  auto found = HeaderNameLinker::Libraries().find(headerName_);
  // An unlisted header leaves the library empty, without an error.
  if (found == HeaderNameLinker::Libraries().end()) return;
  for (const std::u16string& className : found->second) {
    const std::string message = ToUtf8(className) + " of " + ToUtf8(headerName_) + " is not emulated yet";
    // One to three arguments of any type match; the message is copied into the function.
    header_[className] = MakeHostFunction(
        [message](std::vector<Object>) -> engine::Task<Object> { throw std::runtime_error(message); },
        {{ObjectType::ANY_OBJ}, {ObjectType::ANY_OBJ, ObjectType::ANY_OBJ}, {ObjectType::ANY_OBJ, ObjectType::ANY_OBJ, ObjectType::ANY_OBJ}});
  }
}

}  // namespace CppInterpreter
