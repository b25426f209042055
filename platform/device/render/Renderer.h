// Renderers as components: which materials draw an object, its per-renderer property block, and the
// specific state of sprites and lines. Nothing is drawn. renderer.material() makes this renderer's
// own copy of its shared material on first access; sharedMaterial() is the asset itself.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/device/render/Material.h"

namespace engine {

struct Sprite;

class Renderer : public Behaviour {
 public:
  // The asset materials; shared with every renderer that uses them.
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

  // This renderer's own copy of the first material, made on first access (a new default material when
  // there is none); changing it leaves the asset alone.
  Material* material();
  void SetMaterial(std::shared_ptr<Material> material);
  // Own copies of every material, made on first access.
  std::vector<Material*> materials();

  // Copies the block; it affects only this renderer.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = propertyBlock_; }
  bool HasPropertyBlock() const { return !propertyBlock_.isEmpty(); }

 private:
  std::vector<std::shared_ptr<Material>> sharedMaterials_;
  std::vector<bool> owned_;  // per slot: the material is this renderer's own copy
  MaterialPropertyBlock propertyBlock_;
};

class MeshRenderer : public Renderer {};

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white;
};

class LineRenderer : public Renderer {
 public:
  Color startColor = Color::white, endColor = Color::white;
  float startWidth = 1, endWidth = 1;
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New positions are (0, 0, 0); a negative count reads as 0.
  void SetPositionCount(int count);
  // Out of range: no effect (the error is logged).
  void SetPosition(int index, Vector3 position);
  // Sets the first positions.size() positions, at most positionCount.
  void SetPositions(std::span<const Vector3> positions);
  // Out of range: (0, 0, 0), with the error logged.
  Vector3 GetPosition(int index) const;

 private:
  std::vector<Vector3> positions_;
};

class Light : public Behaviour {
 public:
  float intensity = 1;
  Color color = Color::white;
};

// A text in the 3D scene (the LCD's lines).
class TextMesh3D : public Component {
 public:
  std::string text;
};

class Outline : public Behaviour {
 public:
  Color color = Color::white;
};

}  // namespace engine
