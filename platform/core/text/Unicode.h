// The engine's one UTF-8 codec. Files, logs, the console and UI texts are UTF-8; the UI measures code
// points (UTF-32) and the interpreter counts UTF-16 code units. Malformed input never fails: each
// byte of an ill-formed sequence (an overlong form, a surrogate, a value past U+10FFFF, a stray or
// missing continuation byte) reads as U+FFFD, and what is written out is always well-formed UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::text {

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// Reads the code point that starts at text[at] and moves at past it (one byte for a malformed one).
char32_t DecodeUtf8(std::string_view text, size_t& at);
// Writes code as UTF-8; a surrogate or a value past U+10FFFF writes U+FFFD.
void AppendUtf8(std::string& out, char32_t code);

std::u32string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u32string_view text);

// UTF-16 code units; a lone surrogate writes U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

}  // namespace engine::text
