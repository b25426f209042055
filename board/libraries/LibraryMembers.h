// What the emulated libraries share in building their members: host functions that complete at once,
// the failure of a library call, and objects over a fresh environment. A conversion that failed in the
// evaluator's signature test reaches a member as an Error argument; AtOnce fails such a call before the
// member runs, so members read their arguments directly.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/core/Arduino.h"
#include "board/core/BoardFailure.h"
#include "interpreter/values/HostFunction.h"
#include "interpreter/values/Object.h"
#include "platform/core/objects/Ref.h"

namespace CppInterpreter {

using Arguments = std::vector<Object>;
using Signatures = std::vector<HostFunction::Signature>;

inline constexpr ObjectType INT = ObjectType::INT_OBJ;

// The failure of a library call: "<operation> (<module kind>): <reason>", or with the pin.
[[noreturn]] void FailCall(std::string operation, std::string moduleKind, std::string reason,
                           std::optional<int> pin = std::nullopt);

// Throws when an argument is an Error value, naming the operation and the argument's position.
void RequireValues(const Arguments& arguments, std::string_view operation);

// A member that never waits, flagged so; operation is the name its failures carry ("Servo.write").
template <class F>
Object AtOnce(std::string operation, F member, Signatures signatures) {
  return MakeDirectHostFunction(
      [operation = std::move(operation), member](Arguments& arguments) {
        RequireValues(arguments, operation);
        return Object(member(arguments));
      },
      std::move(signatures));
}

// A library object: a Class over a new environment holding the members.
Object MakeLibraryObject(std::initializer_list<std::pair<std::u16string_view, Object>> members);

// The board's module at the pin as a T, none when the board is gone or the module is of another kind.
template <class T>
T* DigitalModuleAs(const engine::Ref<Simulation::Arduino>& board, int pin) {
  Simulation::Arduino* arduino = board.Get();
  if (!arduino) return nullptr;
  return dynamic_cast<T*>(arduino->GetDigitalModule(pin));
}

}  // namespace CppInterpreter
