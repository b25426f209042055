// Interpreter messages: a fixed text whose placeholders {0}, {1}, {2} are filled in order.
// Kinds are written by their member name (ToString of ObjectType).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace CppInterpreter {

std::u16string FormatMessage(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments);

}  // namespace CppInterpreter
