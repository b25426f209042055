// Inside the Bluetooth stand-ins: the per-frame step that moves board lines over open links.
#pragma once

#include <functional>

namespace engine::bluetooth::detail {

// Registers the frame step once; fn runs every frame after the posted work.
void EnsureStep();
void AddStepper(std::function<void()> fn);

}  // namespace engine::bluetooth::detail
