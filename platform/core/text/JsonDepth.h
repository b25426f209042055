// The nesting bound of every JSON read: a document nested deeper than MAX_JSON_DEPTH arrays and
// objects is refused before it is parsed, so no later copy, print or conversion of a value (each
// recursive) can exhaust the stack. Shipped files nest a few tens of levels.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int MAX_JSON_DEPTH = 256;

// Whether the text opens more than MAX_JSON_DEPTH arrays and objects at once (brackets inside
// strings do not count). Reads the text once, without recursion.
bool JsonNestsTooDeep(std::string_view text);

// Json::parse behind the bound, for any nlohmann JSON type: a deeper document fails as a malformed one
// does, a discarded value without exceptions, else a std::runtime_error.
template <class Json, class Text>
Json ParseJson(const Text& text, bool allowExceptions = true) {
  if (JsonNestsTooDeep(std::string_view(text.data(), text.size()))) {
    if (!allowExceptions) return Json(Json::value_t::discarded);
    throw std::runtime_error("The JSON text nests deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
  }
  return Json::parse(text, nullptr, allowExceptions);
}

}  // namespace engine
