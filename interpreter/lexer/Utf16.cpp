#include "interpreter/lexer/Utf16.h"

#include <cstddef>
#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace CppInterpreter {

namespace {

// Widens the leading ASCII bytes of in to out; returns how many there are.
size_t WidenAscii(const char* in, size_t size, char16_t* out) {
  size_t at = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; at + 16 <= size; at += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
    if (_mm_movemask_epi8(bytes) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 8), _mm_unpackhi_epi8(bytes, zero));
  }
#endif
  for (; at < size && static_cast<unsigned char>(in[at]) < 0x80; ++at) out[at] = static_cast<char16_t>(in[at]);
  return at;
}

// Narrows the leading units below 0x80 of in to out; returns how many there are.
size_t NarrowAscii(const char16_t* in, size_t size, char* out) {
  size_t at = 0;
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(static_cast<int16_t>(0xFF80));
  const __m128i zero = _mm_setzero_si128();
  for (; at + 16 <= size; at += 16) {
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at + 8));
    __m128i outside = _mm_and_si128(_mm_or_si128(low, next), high);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, zero)) != 0xFFFF) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_packus_epi16(low, next));
  }
#endif
  for (; at < size && in[at] < 0x80; ++at) out[at] = static_cast<char>(in[at]);
  return at;
}

}  // namespace

// An ASCII byte is a code point of its own, so the codec reading on from the first other byte
// reads what it would have read over the whole text.
std::u16string ToUtf16(std::string_view utf8) {
  // Widened a piece at a time through a buffer: a string of the whole length would be filled
  // with zeros first.
  constexpr size_t PIECE = 960;  // below the size at which a copy of the piece is a string move
  char16_t piece[PIECE];
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const size_t size = std::min(PIECE, utf8.size() - at);
    const size_t ascii = WidenAscii(utf8.data() + at, size, piece);
    out.append(piece, ascii);
    at += ascii;
    if (ascii < size) {
      out += engine::text::ToUtf16(utf8.substr(at));
      break;
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view utf16) {
  std::string out;
  AppendUtf8(out, utf16);
  return out;
}

void AppendUtf8(std::string& out, std::u16string_view utf16) {
  const size_t start = out.size();
  out.resize(start + utf16.size());
  size_t ascii = NarrowAscii(utf16.data(), utf16.size(), out.data() + start);
  if (ascii == utf16.size()) return;
  out.resize(start + ascii);
  out += engine::text::ToUtf8(utf16.substr(ascii));
}

}  // namespace CppInterpreter
