// Serialised fields of component types that do not list their own (the engine's renderers):
// a description registered for a type applies to it and to every type derived from it, so an Image
// reads the fields of Graphic and then its own. Templates and copies use these besides
// Serializable::Fields. Owners of a component type may register theirs the same way, from its header:
//
//   inline const bool SLIDER_FIELDS = FieldsRegistry::Register<Slider>([](Slider& s, FieldVisitor& v) {...});
#pragma once

#include <functional>

#include "platform/core/objects/Component.h"
#include "platform/templates/Fields.h"

namespace engine {

class FieldsRegistry {
 public:
  using Describe = std::function<void(Component& c, FieldVisitor& v)>;

  static bool Register(ComponentTest test, Describe describe);
  template <class T>
  static bool Register(std::function<void(T&, FieldVisitor&)> describe) {
    return Register(&IsComponentOf<T>, [describe](Component& c, FieldVisitor& v) { describe(static_cast<T&>(c), v); });
  }
  // Every description that applies to c, in registration order (the engine's own first).
  static void Visit(Component& c, FieldVisitor& v);
};

}  // namespace engine
