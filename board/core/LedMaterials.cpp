// The lit modules' shared material handling.
#include "board/core/LedMaterials.h"

#include <fmt/format.h>

#include "platform/core/log/Log.h"

namespace Simulation {

// Gives lit modules a cached property id, a material of their own to change and the swap on the
// lens, with a fallback for a missing material or lens instead of a failure.
int EmissionColorId() {
  static const int id = engine::Shader::PropertyToID("_EmissionColor");
  return id;
}

std::shared_ptr<engine::Material> CopyLitMaterial(const std::shared_ptr<engine::Material>& lit, std::string_view kind,
                                                  std::string_view object) {
  // Copied by value, so a colour set on the copy leaves the shared original alone.
  if (lit) return std::make_shared<engine::Material>(*lit);
  engine::Log::Error(fmt::format("{} on \"{}\" has no lit material", kind, object));
  return std::make_shared<engine::Material>();
}

void ShowMaterial(const engine::Ref<engine::MeshRenderer>& lens, const std::shared_ptr<engine::Material>& shown) {
  if (engine::MeshRenderer* renderer = lens.Get()) renderer->SetSharedMaterial(shown);
}

}  // namespace Simulation
