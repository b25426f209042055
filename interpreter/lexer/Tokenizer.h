// The keyword table of one run of a sketch. Every lexer of the run shares it, and every library the
// sketch includes adds its class names, so later text of the same run lexes them as CLASS.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "interpreter/lexer/TokenType.h"

namespace CppInterpreter {

class Tokenizer {
 public:
  // Starts with the 31 built-in words.
  Tokenizer();

  // The kind of a word: its keyword kind, or IDENT.
  TokenType LookupIdent(std::u16string_view word) const;

  // Adds every class name of an included library as a CLASS keyword. Throws std::runtime_error,
  // adding nothing, when a name is already a keyword: that abandons the parse of the include.
  void AddHeader(std::span<const std::u16string> classNames);

 private:
  // Looks words up as views, so that a token's text needs no string of its own to be found.
  struct WordHash {
    using is_transparent = void;
    // FNV-1a over the units: keywords are short, and this is cheaper than a general byte hash.
    size_t operator()(std::u16string_view word) const {
      uint64_t hash = 14695981039346656037u;
      for (char16_t unit : word) hash = (hash ^ unit) * 1099511628211u;
      return static_cast<size_t>(hash);
    }
  };
  std::unordered_map<std::u16string, TokenType, WordHash, std::equal_to<>> keywords_;
  // For each ASCII first unit, the lengths of the keywords that start with it (bit 63: 63 or more):
  // most names are no keyword, and this tells so without hashing them.
  std::array<uint64_t, 0x80> lengthsByFirstUnit_{};
  void Remember(std::u16string_view word);
  bool MayBeKeyword(std::u16string_view word) const;
};

}  // namespace CppInterpreter
