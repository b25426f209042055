// The keyword table of one run of a sketch. Every lexer of the run shares it, and every library the
// sketch includes adds its class names, so later text of the same run lexes them as CLASS.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  // An open-addressed table of the words, its size a power of two and at most half full: a word is
  // found by a hash of its length and three of its units, and a compare, without a string of its own.
  struct Entry {
    std::u16string word;  // empty: a free slot
    TokenType type = TokenType::IDENT;
  };
  static size_t Hash(std::u16string_view word) {
    const size_t size = word.size();
    return size * 0x9E3779B1u ^ (size_t{word[0]} * 0x85EBCA77u) ^ (size_t{word[size - 1]} * 0xC2B2AE3Du) ^
           (size_t{word[size / 2]} * 0x27D4EB2Fu);
  }
  const Entry* Find(std::u16string_view word) const;
  void Add(std::u16string_view word, TokenType type);
  std::vector<Entry> table_;
  size_t count_ = 0;
  // For each ASCII first unit, the lengths of the keywords that start with it (bit 63: 63 or more):
  // most names are no keyword, and this tells so without hashing them.
  std::array<uint64_t, 0x80> lengthsByFirstUnit_{};
  void Remember(std::u16string_view word);
  bool MayBeKeyword(std::u16string_view word) const;
};

}  // namespace CppInterpreter
