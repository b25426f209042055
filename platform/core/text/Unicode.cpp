#include "platform/core/text/Unicode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine::text {

namespace {

// Length of the sequence a lead byte starts, or 0 for a byte that cannot lead (C0, C1 and F5..FF
// could only start overlong forms or values past U+10FFFF).
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// Whether every unit is below 0x80, tested eight bytes at a time: texts are mostly ASCII.
template <typename Unit>
bool IsAscii(std::basic_string_view<Unit> text) {
  constexpr uint64_t HIGH_BITS = sizeof(Unit) == 1 ? 0x8080808080808080u : 0xFF80FF80FF80FF80u;
  constexpr size_t PER_WORD = 8 / sizeof(Unit);
  size_t i = 0;
  for (; i + PER_WORD <= text.size(); i += PER_WORD) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (word & HIGH_BITS) return false;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<std::make_unsigned_t<Unit>>(text[i]) >= 0x80) return false;
  }
  return true;
}

}  // namespace

char32_t DecodeUtf8(std::string_view text, size_t& at) {
  auto lead = static_cast<unsigned char>(text[at]);
  int length = SequenceLength(lead);
  if (length == 1) {
    ++at;
    return lead;
  }
  if (length == 0 || at + static_cast<size_t>(length) > text.size()) {
    ++at;
    return REPLACEMENT_CHARACTER;
  }
  char32_t code = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    auto next = static_cast<unsigned char>(text[at + static_cast<size_t>(k)]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return REPLACEMENT_CHARACTER;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not well formed.
  static constexpr char32_t MINIMUM[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < MINIMUM[length] || IsSurrogate(code) || code > 0x10FFFF) {
    ++at;
    return REPLACEMENT_CHARACTER;
  }
  at += static_cast<size_t>(length);
  return code;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (IsSurrogate(code) || code > 0x10FFFF) code = REPLACEMENT_CHARACTER;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::u32string FromUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) out += DecodeUtf8(utf8, at);
  return out;
}

std::string ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t code : text) AppendUtf8(out, code);
  return out;
}

// A text never has more UTF-16 units than UTF-8 bytes, so the units are written into a string of
// the bytes' length, which is then cut to size; ASCII, the common case, skips the decoder.
std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out(utf8.size(), u'\0');
  if (IsAscii(utf8)) {  // one unit a byte; the compiler widens the bytes many at a time
    std::copy(utf8.begin(), utf8.end(), out.begin());
    return out;
  }
  char16_t* next = out.data();
  for (size_t at = 0; at < utf8.size();) {
    auto byte = static_cast<unsigned char>(utf8[at]);
    if (byte < 0x80) {
      *next++ = byte;
      ++at;
      continue;
    }
    char32_t code = DecodeUtf8(utf8, at);
    if (code >= 0x10000) {
      code -= 0x10000;
      *next++ = static_cast<char16_t>(0xD800 + (code >> 10));
      *next++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      *next++ = static_cast<char16_t>(code);
    }
  }
  out.resize(static_cast<size_t>(next - out.data()));
  return out;
}

namespace {

// The code point at utf16[i] (a surrogate pair joined, a lone surrogate as U+FFFD) and the units it takes.
char32_t CodeAt(std::u16string_view utf16, size_t i, size_t& units) {
  char32_t unit = utf16[i];
  units = 1;
  if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
    units = 2;
    return 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
  }
  return IsSurrogate(unit) ? REPLACEMENT_CHARACTER : unit;
}

size_t Utf8Length(char32_t code) { return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4; }

}  // namespace

// Two passes, the first for the length, so that the bytes are written without a check per byte.
std::string ToUtf8(std::u16string_view utf16) {
  if (IsAscii(utf16)) {  // one byte a unit; the compiler narrows the units many at a time
    std::string out(utf16.size(), '\0');
    std::transform(utf16.begin(), utf16.end(), out.begin(), [](char16_t unit) { return static_cast<char>(unit); });
    return out;
  }
  size_t length = 0;
  for (size_t i = 0, units = 1; i < utf16.size(); i += units) {
    if (utf16[i] < 0x80) {
      ++length;
      units = 1;
      continue;
    }
    length += Utf8Length(CodeAt(utf16, i, units));
  }
  std::string out(length, '\0');
  char* next = out.data();
  for (size_t i = 0, units = 1; i < utf16.size(); i += units) {
    if (utf16[i] < 0x80) {
      *next++ = static_cast<char>(utf16[i]);
      units = 1;
      continue;
    }
    char32_t code = CodeAt(utf16, i, units);
    if (code < 0x800) {
      *next++ = static_cast<char>(0xC0 | (code >> 6));
    } else if (code < 0x10000) {
      *next++ = static_cast<char>(0xE0 | (code >> 12));
      *next++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    } else {
      *next++ = static_cast<char>(0xF0 | (code >> 18));
      *next++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *next++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    *next++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

}  // namespace engine::text
