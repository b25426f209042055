/*
 * Escapes text byte by byte for URLs and forms, and reads it back. The public encoders share one
 * routine and differ in how a space is written; the path form also treats the two dot names apart.
 */
#include "platform/net/UrlEncoding.h"

namespace engine::net {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

std::string Escape(std::string_view text, bool spaceAsPlus) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ' && spaceAsPlus) {
      out += '+';
    } else {
      out += '%';
      // The high four bits come first: "&" is 0x26 and becomes "%26".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string EscapeQueryComponent(std::string_view text) { return Escape(text, false); }
std::string EscapePathSegment(std::string_view text) {
  // "." and ".." would be resolved as dot-segments and move the request out of its folder.
  if (text == "." || text == "..") return text == "." ? "%2E" : "%2E%2E";
  return Escape(text, false);
}
std::string EscapeURL(std::string_view text) { return Escape(text, true); }

std::string UnEscapeURL(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size()) {
      // In "%2F" the digits give 2 * 16 + 15 = 47, a slash; a "%2" that ends the text never gets
      // here and is copied.
      int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) {
        out += c;
        continue;
      }
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string JoinUrl(std::string_view base, std::string_view rest) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  // Only base loses slashes: "a//" and "b" give "a/b", but "a/" and "/b" give "a//b".
  std::string url(base);
  url += '/';
  url += rest;
  return url;
}

}  // namespace engine::net
