// Renderer state.
#include "platform/device/render/Renderer.h"

#include "platform/core/log/Log.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (sharedMaterials_.empty()) {
    sharedMaterials_.push_back(std::move(material));
    owned_.push_back(false);
  } else {
    sharedMaterials_.front() = std::move(material);
    owned_.front() = false;
  }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  sharedMaterials_ = std::move(materials);
  owned_.assign(sharedMaterials_.size(), false);
}

Material* Renderer::material() {
  if (sharedMaterials_.empty()) SetSharedMaterial(nullptr);
  auto& slot = sharedMaterials_.front();
  if (!owned_.front()) {
    slot = slot ? std::make_shared<Material>(*slot) : std::make_shared<Material>();
    owned_.front() = true;
  }
  return slot.get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  SetSharedMaterial(std::move(material));
  owned_.front() = true;
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < sharedMaterials_.size(); ++i) {
    if (!owned_[i]) {
      sharedMaterials_[i] = sharedMaterials_[i] ? std::make_shared<Material>(*sharedMaterials_[i])
                                                : std::make_shared<Material>();
      owned_[i] = true;
    }
    out.push_back(sharedMaterials_[i].get());
  }
  return out;
}

void LineRenderer::SetPositionCount(int count) { positions_.resize(count > 0 ? count : 0); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer: position index " + std::to_string(index) + " is outside 0.." +
               std::to_string(positionCount() - 1));
    return;
  }
  positions_[index] = position;
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
  size_t n = std::min(positions.size(), positions_.size());
  std::copy_n(positions.begin(), n, positions_.begin());
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer: position index " + std::to_string(index) + " is outside 0.." +
               std::to_string(positionCount() - 1));
    return {};
  }
  return positions_[index];
}

}  // namespace engine
