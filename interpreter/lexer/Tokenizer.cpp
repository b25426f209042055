/*
 * Maps words to token kinds through an open-addressing hash table that owns copies of its words.
 * The constructor loads the built-in keywords and AddHeader adds class names to the same table, so
 * one search serves both. Words are never removed, which lets a search stop at the first free
 * slot.
 */
#include "interpreter/lexer/Tokenizer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "interpreter/lexer/Utf16.h"

namespace CppInterpreter {

namespace {

// The two-word types are spelled with exactly one blank, the form in which the lexer joins
// "unsigned" to the next word.
constexpr std::pair<std::u16string_view, TokenType> BUILT_IN[] = {
          {u"char", TokenType::CHAR},
          {u"short", TokenType::SHORT},
          {u"int", TokenType::INT},
          {u"long", TokenType::LONG},
          {u"unsigned char", TokenType::UCHAR},
          {u"byte", TokenType::UCHAR},
          {u"unsigned short", TokenType::USHORT},
          {u"unsigned int", TokenType::UINT},
          {u"uint32_t", TokenType::UINT},
          {u"unsigned long", TokenType::ULONG},
          {u"float", TokenType::FLOAT},
          {u"double", TokenType::DOUBLE},
          {u"bool", TokenType::BOOL},
          {u"String", TokenType::STRING},
          {u"void", TokenType::VOID},
          {u"true", TokenType::TRUE},
          {u"false", TokenType::FALSE},
          {u"if", TokenType::IF},
          {u"else", TokenType::ELSE},
          {u"return", TokenType::RETURN},
          {u"for", TokenType::FOR},
          {u"while", TokenType::WHILE},
          {u"break", TokenType::BREAK},
          {u"include", TokenType::INCLUDE},
          {u"const", TokenType::CONST},
          {u"define", TokenType::DEFINE},
          {u"PROGMEM", TokenType::PROGMEM},
          {u"switch", TokenType::SWITCH},
          {u"case", TokenType::CASE},
          {u"pgm_read_word_near", TokenType::PGM_READ_WORD_NEAR},
          {u"default", TokenType::DEFAULT},
};

// Keywords are short: compared in place, cheaper than a call to compare memory. From four units
// on, the first four and the last four are compared as two words each.
bool SameUnits(const char16_t* a, const char16_t* b, size_t size) {
  if (size < 4) {
    for (size_t i = 0; i < size; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }
  // Eight bytes are four units. The two windows overlap below eight units: for "while" they cover
  // units 0 to 3 and 1 to 4. memcpy is used because the units need not be aligned for a 64-bit
  // read.
  uint64_t aFirst, bFirst, aLast, bLast;
  std::memcpy(&aFirst, a, 8);
  std::memcpy(&bFirst, b, 8);
  std::memcpy(&aLast, a + size - 4, 8);
  std::memcpy(&bLast, b + size - 4, 8);
  if (aFirst != bFirst || aLast != bLast) return false;
  // Only words longer than eight units have a middle left to compare; at twelve units it is units
  // 4 to 7.
  for (size_t i = 4; i + 4 < size; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}


}  // namespace

// The table size must stay a power of two, because size - 1 serves as the mask that wraps a probe
// around.
Tokenizer::Tokenizer() : table_(128) {
  for (const auto& [word, type] : BUILT_IN) Add(word, type);
}

// An empty word marks a free slot, so it can never be a match. The loop ends because Add keeps at
// least three quarters of the slots free.
const Tokenizer::Entry* Tokenizer::Find(std::u16string_view word) const {
  if (word.empty()) return nullptr;
  const size_t mask = table_.size() - 1;
  for (size_t slot = Slot(word);; slot = (slot + 1) & mask) {
    const Entry& entry = table_[slot];
    if (entry.word.empty()) return nullptr;
    if (entry.word.size() == word.size() && SameUnits(entry.word.data(), word.data(), word.size())) return &entry;
  }
}

// Does not look for an existing entry: a second copy would land further along the probe path,
// where Find never reaches it. Callers must rule out duplicates first.
void Tokenizer::Add(std::u16string_view word, TokenType type) {
  if (word.empty()) return;  // no text lexes as an empty word
  // With 128 slots, 32 words fit and the 33rd doubles the table. Every word is then placed anew,
  // since its slot depends on the table size.
  if ((count_ + 1) * 4 > table_.size()) {
    std::vector<Entry> old(table_.size() * 2);
    old.swap(table_);
    --shift_;
    count_ = 0;
    for (Entry& entry : old) {
      if (!entry.word.empty()) Add(entry.word, entry.type);
    }
  }
  const size_t mask = table_.size() - 1;
  size_t slot = Slot(word);
  while (!table_[slot].word.empty()) slot = (slot + 1) & mask;
  table_[slot] = Entry{std::u16string(word), type};
  ++count_;
  Remember(word);
}

void Tokenizer::Remember(std::u16string_view word) {
  // The first unit is used as an index, so words starting outside ASCII are left out.
  if (!word.empty() && word[0] < 0x80) lengthsByFirstUnit_[word[0]] |= LengthBit(word.size());
}

TokenType Tokenizer::KeywordKind(std::u16string_view word) const {
  const Entry* found = Find(word);
  return found ? found->type : TokenType::IDENT;
}

void Tokenizer::AddHeader(std::span<const std::u16string> classNames) {
  // All names are checked before any is added, so a throw leaves the table as it was. The inner
  // loop catches a name repeated within the list, which Find cannot see yet.
  for (size_t i = 0; i < classNames.size(); ++i) {
    bool repeated = Find(classNames[i]) != nullptr;
    for (size_t j = 0; j < i && !repeated; ++j) repeated = classNames[j] == classNames[i];
    if (repeated) throw std::runtime_error("class name " + ToUtf8(classNames[i]) + " is already a keyword");
  }
  for (const auto& name : classNames) Add(name, TokenType::CLASS);
}

}  // namespace CppInterpreter
