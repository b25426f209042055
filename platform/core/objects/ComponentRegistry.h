// Components by type name, for templates: KIVO_COMPONENT(Type) registers Type under its own name.
// Put the macro in the component's header, after the class, inside its namespace; an inline
// variable there registers the type in every program that includes the header.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/objects/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // Returns true so that it can initialise a variable; a second registration of a name replaces the first.
  static bool Register(std::string name, const std::type_info& type, Factory factory);
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool IsRegistered(std::string_view name);
  // The registered name of the component's type, or its readable C++ name.
  static std::string NameOf(const Component& component);
};

}  // namespace engine

#define KIVO_COMPONENT(Type)                                                                  \
  inline const bool kivoComponentRegistered_##Type = ::engine::ComponentRegistry::Register( \
      #Type, typeid(Type), [] { return std::unique_ptr<::engine::Component>(new Type()); })
