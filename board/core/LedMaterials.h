// What the lit modules (LEDs, matrix dots, pixels) share about their look: the emission property, the
// private copy of the lit material each makes when it first becomes active, and the material swap.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/objects/Ref.h"
#include "platform/device/render/Material.h"
#include "platform/device/render/Renderer.h"

namespace Simulation {

// The id of "_EmissionColor".
int EmissionColorId();

// A private copy of lit; an empty material, with the fault logged for kind on object, when there is none.
std::shared_ptr<engine::Material> CopyLitMaterial(const std::shared_ptr<engine::Material>& lit, std::string_view kind,
                                                  std::string_view object);

// The lens shows lit or dark; a lens that is missing changes nothing.
void ShowMaterial(const engine::Ref<engine::MeshRenderer>& lens, const std::shared_ptr<engine::Material>& shown);

}  // namespace Simulation
