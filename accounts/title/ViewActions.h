// How the account views raise their action slots: a widget found by child path is bound to the
// view's field, and its event calls the slot while the view lives (an empty slot does nothing).
#pragma once

#include <functional>
#include <string_view>

#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/widgets/Button.h"

namespace KIVO::Accounts {

// Binds the button at path into field and makes its click call (view->*slot)().
template <class View>
void BindButton(View* view, std::string_view path, engine::Ref<engine::Button>& field,
                std::function<void()> View::*slot) {
  GameObjectExtension::LinkComponent(view->transform(), path, field);
  BindClick(field.Get(), view, slot);
}

}  // namespace KIVO::Accounts
