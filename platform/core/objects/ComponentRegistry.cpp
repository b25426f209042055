/*
 * Keeps two tables filled by Register: factories by name, for Create, and names by exact C++ type,
 * for NameOf. A type that was never registered still gets a name, taken from its demangled type
 * name.
 */
#include "platform/core/objects/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <typeindex>
#include <unordered_map>

namespace engine {

namespace {

struct Registry {
  std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  std::unordered_map<std::type_index, std::string> names;
};

// Built on first use, because registrations run from variables initialised before main, in no
// fixed order between source files.
Registry& Get() {
  static Registry registry;
  return registry;
}

std::string Demangle(const char* mangled) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && readable ? readable : mangled;
  // The demangler allocates with malloc, so the buffer is released with free, which accepts null.
  std::free(readable);
  // Drops the namespace: "engine::Transform" becomes "Transform".
  const size_t colon = out.rfind("::");
  return colon == std::string::npos ? out : out.substr(colon + 2);
}

}  // namespace

bool ComponentRegistry::Register(std::string name, const std::type_info& type, Factory factory) {
  Registry& r = Get();
  // Copies the name before the next line moves it away.
  r.names[std::type_index(type)] = name;
  r.factories[std::move(name)] = std::move(factory);
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  Registry& r = Get();
  auto it = r.factories.find(name);
  return it == r.factories.end() ? nullptr : it->second();
}

bool ComponentRegistry::IsRegistered(std::string_view name) {
  Registry& r = Get();
  return r.factories.find(name) != r.factories.end();
}

std::string ComponentRegistry::NameOf(const Component& component) {
  Registry& r = Get();
  auto it = r.names.find(std::type_index(typeid(component)));
  return it != r.names.end() ? it->second : Demangle(typeid(component).name());
}

}  // namespace engine
