// The view helpers the paint-by-code screens share: a button wired to one of the view's action
// fields (read at the click, so a later assignment counts; run only when set) and a label's text.
#pragma once

#include <functional>
#include <string>

#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

inline void WireTintabelButton(const engine::Ref<DesignSystem::CustomButton>& button, const std::function<void()>* action) {
  if (DesignSystem::CustomButton* live = button.Get())
    live->onClick.AddListener([action] {
      if (*action) (*action)();
    });
}

inline void SetTintabelText(const engine::Ref<Typography>& label, const std::string& text) {
  if (Typography* live = label.Get()) live->text = text;
}

}  // namespace KIVO
