// An interned sketch name. Interning hashes the text once; from then on scopes and tables compare
// and index names by their small integer id, so reading a variable never hashes its text.
// The table lives for the whole process and is used on the main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace CppInterpreter {

class Symbol {
 public:
  // The empty name.
  Symbol() = default;
  static Symbol Intern(std::u16string_view name);

  const std::u16string& Name() const;
  uint32_t Id() const { return id_; }

  friend bool operator==(Symbol a, Symbol b) { return a.id_ == b.id_; }

  struct Hash {
    size_t operator()(Symbol s) const { return s.id_; }
  };

 private:
  explicit Symbol(uint32_t id) : id_(id) {}
  uint32_t id_ = 0;
};

}  // namespace CppInterpreter
