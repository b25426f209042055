// A button's click that reaches a view's action field: the field is called only while the view lives
// and the field is set, so a late click on a closing screen does nothing.
#pragma once

#include "platform/core/objects/Ref.h"

namespace KIVO {

// A click of button calls (owner->*field)() when owner lives and the field is set.
template <class B, class V, class F>
void BindClick(B* button, V* owner, F V::*field) {
  if (!button) return;
  engine::Ref<V> self(owner);
  button->onClick.AddListener([self, field] {
    if (self && (self.Get()->*field)) (self.Get()->*field)();
  });
}

}  // namespace KIVO
