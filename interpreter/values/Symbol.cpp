#include "interpreter/values/Symbol.h"

#include <deque>
#include <unordered_map>

namespace CppInterpreter {

namespace {

struct SymbolTable {
  // A deque keeps every name at its address, so the map's views stay valid.
  std::deque<std::u16string> names{std::u16string()};
  std::unordered_map<std::u16string_view, uint32_t> ids{{names.front(), 0}};
};

SymbolTable& Table() {
  static SymbolTable table;
  return table;
}

}  // namespace

Symbol Symbol::Intern(std::u16string_view name) {
  SymbolTable& table = Table();
  if (auto it = table.ids.find(name); it != table.ids.end()) return Symbol(it->second);
  auto id = static_cast<uint32_t>(table.names.size());
  const std::u16string& stored = table.names.emplace_back(name);
  table.ids.emplace(stored, id);
  return Symbol(id);
}

const std::u16string& Symbol::Name() const { return Table().names[id_]; }

}  // namespace CppInterpreter
