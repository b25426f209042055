/*
 * Keeps a wire's colour as one material shared by its renderers.
 */
#include "circuits/assembly3d/parts/ColorSetter.h"

namespace Circuit::Assembling {

std::shared_ptr<engine::Material> ColorSetter::CurrentMaterial() {
  if (!currentMaterial && !meshRenderers.empty() && meshRenderers.front())
    currentMaterial = meshRenderers.front()->sharedMaterial();
  return currentMaterial;
}

void ColorSetter::SetColor(std::shared_ptr<engine::Material> material) {
  // Remembered even without renderers, so CurrentMaterial can still return it.
  currentMaterial = material;
  for (const engine::Ref<engine::MeshRenderer>& renderer : meshRenderers)
    if (renderer) renderer->SetSharedMaterial(material);
}

}  // namespace Circuit::Assembling
