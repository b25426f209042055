/*
 * Keeps one table from method name to the invokers registered under it and answers registration,
 * calls and lookups from it.
 */
#include "platform/templates/Methods.h"

#include <map>
#include <vector>

namespace engine {

namespace {
std::map<std::string, std::vector<MethodRegistry::Invoker>, std::less<>>& Methods() {
  // Built on first use, since KIVO_METHOD registers from initialisers of inline variables, before
  // main.
  static std::map<std::string, std::vector<MethodRegistry::Invoker>, std::less<>> methods;
  return methods;
}
}  // namespace

bool MethodRegistry::Register(std::string method, Invoker invoker) {
  Methods()[std::move(method)].push_back(std::move(invoker));
  return true;
}

bool MethodRegistry::Invoke(Component* c, std::string_view method, const MethodArg& arg) {
  if (!c) return false;
  auto it = Methods().find(method);
  if (it == Methods().end()) return false;
  bool applied = false;
  // The call stands left of the ||, so an invoker that applied doesn't stop later ones.
  for (const auto& invoker : it->second) applied = invoker(c, arg) || applied;
  return applied;
}

bool MethodRegistry::Has(std::string_view method) { return Methods().contains(method); }

}  // namespace engine
