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
  TokenType LookupIdent(std::u16string_view word) const {
    if (!MayBeKeyword(word)) return TokenType::IDENT;
    return KeywordKind(word);
  }

  // Adds every class name of an included library as a CLASS keyword. Throws std::runtime_error,
  // adding nothing, when a name is already a keyword: that abandons the parse of the include.
  void AddHeader(std::span<const std::u16string> classNames);

 private:
  // An open-addressed table of the words, its size a power of two and at most a quarter full: a word
  // is found by a hash of its length and three of its units, and a compare, without a string of its own.
  struct Entry {
    std::u16string word;  // empty: a free slot
    TokenType type = TokenType::IDENT;
  };
  size_t Slot(std::u16string_view word) const {
    const uint64_t size = word.size();
    const uint64_t key = size ^ (uint64_t{word[0]} << 8) ^ (uint64_t{word[size - 1]} << 24) ^ (uint64_t{word[size / 2]} << 40);
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15u) >> shift_);
  }
  const Entry* Find(std::u16string_view word) const;
  void Add(std::u16string_view word, TokenType type);
  std::vector<Entry> table_;
  size_t count_ = 0;
  int shift_ = 64 - 7;  // 64 less the table's bits
  // For each ASCII first unit, the lengths of the keywords that start with it (bit 63: 63 or more):
  // most names are no keyword, and this tells so without hashing them.
  std::array<uint64_t, 0x80> lengthsByFirstUnit_{};
  void Remember(std::u16string_view word);
  bool MayBeKeyword(std::u16string_view word) const {
    if (word.empty() || word[0] >= 0x80) return true;  // such words are rare: always looked up
    return (lengthsByFirstUnit_[word[0]] & LengthBit(word.size())) != 0;
  }
  static uint64_t LengthBit(size_t length) { return uint64_t{1} << (length < 63 ? length : 63); }
  TokenType KeywordKind(std::u16string_view word) const;
};

}  // namespace CppInterpreter
