// On the coloured wire parts: the wire's colour is the first material slot of each of its renderers.
#pragma once

#include <memory>
#include <vector>

#include "circuits/assembly3d/parts/CircuitRegistration.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/device/render/Material.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Fields.h"

namespace Circuit::Assembling {

class ColorSetter : public engine::Behaviour, public engine::Serializable {
 public:
  std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
  std::shared_ptr<engine::Material> currentMaterial;

  const std::vector<engine::Ref<engine::MeshRenderer>>& MeshRenderers() const { return meshRenderers; }
  // The material last set, else the first renderer's first material (then kept).
  std::shared_ptr<engine::Material> CurrentMaterial();
  void SetColor(std::shared_ptr<engine::Material> material);
  void Fields(engine::FieldVisitor& v) override { v.Field("meshRenderers", meshRenderers); }
};

}  // namespace Circuit::Assembling
