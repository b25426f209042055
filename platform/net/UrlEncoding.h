// Percent-encoders for building URLs and forms. Every byte outside the unreserved set
// (A-Z a-z 0-9 - _ . ~) is written as %XX with upper-case hex digits.
#pragma once

#include <string>
#include <string_view>

namespace engine::net {

// A query key or value: space becomes %20.
std::string EscapeQueryComponent(std::string_view text);
// One segment of a path: "/" is escaped too, so a name can never add a segment, and a name "." or
// ".." is escaped whole, so it never leaves the folder it is put in.
std::string EscapePathSegment(std::string_view text);
// Form style: space becomes "+".
std::string EscapeURL(std::string_view text);
// base + "/" + rest, whatever slashes base (often a setting) ends with.
std::string JoinUrl(std::string_view base, std::string_view rest);
// Reverses EscapeURL and EscapeQueryComponent: "+" reads as space; a malformed %XX is kept as written.
std::string UnEscapeURL(std::string_view text);

}  // namespace engine::net
