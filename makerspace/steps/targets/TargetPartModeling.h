// The assembly targets of an assemble step's model: one TargetPartModeling per place where a part
// goes. A target shows nothing while a prerequisite is missing, a translucent ghost once all are in,
// a highlight while a dragged part is within reach, and its own look once assembled; it then plays
// its effect, fades its sub-parts in one after another and raises onAssembled. Beside it: the
// sub-parts, a check over a group of targets and a turn of a finished sub-assembly.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/events/Event.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/device/render/Material.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"

namespace KIVO {

// A piece that appears after its target is assembled.
class SubPartModeling : public engine::Behaviour, public engine::Serializable {
 public:
  virtual engine::Task<> OnParentAssembled() = 0;
  void Fields(engine::FieldVisitor&) override {}
};

// Fades in over 0.5 s on the renderers' own material copies, so assets shared with other models
// stay as they are.
class FadeInSubPart : public SubPartModeling {
 public:
  static constexpr float FADE_SECONDS = 0.5f;
  static constexpr double NEXT_PART_MS = 500;

  std::vector<std::vector<std::shared_ptr<engine::Material>>> originalMaterials;
  std::vector<engine::Ref<engine::Renderer>> renderers;

  engine::Task<> OnParentAssembled() override;
  void Awake() override;
};

class TargetPartModeling : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr double VFX_MS = 3000;
  static constexpr float GHOST_FADE_SECONDS = 1;

  engine::Event<> onAssembled;
  engine::Event<> onAssembleReady;
  std::vector<engine::Ref<TargetPartModeling>> prerequisiteModelings;
  bool isAssembled = false;
  bool isInteractionBlocked = false;
  engine::Ref<engine::GameObject> VFX;
  std::shared_ptr<engine::Material> assemblableMat;
  std::shared_ptr<engine::Material> defaultMat;
  std::vector<engine::Ref<SubPartModeling>> subParts;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  std::vector<engine::Ref<engine::Renderer>> childRenderers;
  std::vector<std::vector<std::shared_ptr<engine::Material>>> childOriginalMats;
  bool isFirstAssembleReady = true;

  // Ghost when every prerequisite is in, else hidden.
  void UpdateModelingState();
  bool IsDefault() const;
  // Puts material into every slot of every renderer, keeping each renderer's slot count.
  void SetMaterial(const std::shared_ptr<engine::Material>& material);
  void SetMaterialDefault();
  void SetMaterialAssemblable();
  void SetRendererActive(bool isActive);
  // Changes the ghost material itself: every ghost that shares it fades together.
  void FadeInDefaultMaterial();
  // Starts the assembly sequence and returns at once (after it, without effect and sub-parts).
  void SetMaterialAssembled();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Task<> Assemble();
};

// Raises onAllEventDone the first time every listed target is assembled.
class TargetPartModelingsAssembleChecker : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Event<> onAllEventDone;
  std::vector<engine::Ref<TargetPartModeling>> targetPartModelings;

  void SetEachEventDone();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  bool isAllEventDone_ = false;
};

// Once every prerequisite is assembled, takes rotateChildren under this object and turns it to
// endValue over duration.
class RotateAfterComplete : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Vector3 endValue;
  float duration = 0;
  std::vector<engine::Ref<engine::Transform>> rotateChildren;
  std::vector<engine::Ref<TargetPartModeling>> prerequisiteModelings;

  void Rotate();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
