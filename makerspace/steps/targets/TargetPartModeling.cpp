/*
 * Moves parts from hidden to ghost to assembled through a chain of events. Assemble sets
 * isAssembled near its start and raises onAssembled at its end; that event makes dependent
 * targets, group checks and rotations read the flags of their whole list again. Listeners are
 * attached in Awake, so the lists must be filled before the object is activated. Because flag and
 * event lie apart, a target can count as assembled while its effect or sub-parts are still
 * playing.
 */
#include "makerspace/steps/targets/TargetPartModeling.h"

#include "app/audio/AudioManager.h"
#include "makerspace/steps/targets/MaterialBlend.h"
#include "platform/camera/Camera.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/core/tasks/Waits.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

using engine::Material;
using engine::Ref;

namespace {

// Listens to every target's onAssembled through a weak handle, so a listener outliving its owner
// does nothing.
template <class T>
void ListenToAssembled(const std::vector<Ref<TargetPartModeling>>& targets, T* owner, void (T::*method)()) {
  Ref<T> self = owner;
  for (const Ref<TargetPartModeling>& target : targets) {
    if (TargetPartModeling* t = target.Get())
      t->onAssembled.AddListener([self, method] {
        if (T* o = self.Get()) (o->*method)();
      });
  }
}

// Entries whose handle gives null are skipped and so count as assembled, and an empty list gives
// true. A target without prerequisites is therefore a ghost from the start, while callers that
// must not fire on an empty list test for it themselves.
bool AllAssembled(const std::vector<Ref<TargetPartModeling>>& targets) {
  for (const Ref<TargetPartModeling>& target : targets) {
    const TargetPartModeling* t = target.Get();
    if (t && !t->isAssembled) return false;
  }
  return true;
}

}  // namespace

// ---- FadeInSubPart ----

void FadeInSubPart::Awake() {
  for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(true)) {
    renderer->materials();  // own copies from here on
    renderers.emplace_back(renderer);
    // Read after materials(), so originalMaterials holds the renderer's own copies. Taken earlier,
    // it would hold the shared assets, and the alpha change below would show on other models.
    originalMaterials.push_back(renderer->sharedMaterials());
    for (const std::shared_ptr<Material>& m : renderer->sharedMaterials()) {
      // Surface and blend go in first, because SetupMaterialBlendMode derives the render state
      // from them.
      m->SetFloat("_Surface", static_cast<float>(SurfaceType::TRANSPARENT));
      m->SetFloat("_Blend", static_cast<float>(BlendMode::ALPHA));
      SetupMaterialBlendMode(m.get());
      engine::Color c = m->color();
      c.a = 0;
      m->SetColor(c);
    }
  }
}

engine::Task<> FadeInSubPart::OnParentAssembled() {
  std::vector<std::shared_ptr<Material>> all;
  for (const auto& slots : originalMaterials) all.insert(all.end(), slots.begin(), slots.end());
  engine::Sequence group = engine::Sequence::Create();
  // The fades are joined, not appended, so they run side by side and the group takes 0.5 s however
  // many slots there are.
  for (const std::shared_ptr<Material>& m : all) group.Join(engine::tween::Fade(m, 1, FADE_SECONDS));
  // The lambda keeps its own list of the materials, so they outlive this coroutine frame. Going
  // opaque has to wait for the end of the fade, since an opaque surface would not show the alpha
  // in between.
  group.OnComplete([all] {
    for (const std::shared_ptr<Material>& m : all) {
      m->SetFloat("_Surface", static_cast<float>(SurfaceType::OPAQUE));
      SetupMaterialBlendMode(m.get());
    }
  });
  // The next sub-part starts as this one reaches full opacity.
  co_await engine::Delay(NEXT_PART_MS);
}

// ---- TargetPartModeling ----

void TargetPartModeling::Awake() {
  // A target authored as assembled keeps its look and registers nothing.
  if (isAssembled) return;
  meshRenderer = GetComponent<engine::MeshRenderer>();
  for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(true)) {
    childRenderers.emplace_back(renderer);
    // Must be recorded before UpdateModelingState puts the ghost material into the slots; Assemble
    // restores the look from this list, index by index with childRenderers.
    childOriginalMats.push_back(renderer->sharedMaterials());
  }
  ListenToAssembled(prerequisiteModelings, this, &TargetPartModeling::UpdateModelingState);
  UpdateModelingState();
}

bool TargetPartModeling::IsDefault() const { return AllAssembled(prerequisiteModelings); }

// Runs once from Awake and again on a prerequisite's onAssembled. With two prerequisites, the
// first event leaves the target hidden as long as the other's flag is false.
void TargetPartModeling::UpdateModelingState() {
  if (IsDefault())
    SetMaterialDefault();
  else
    SetRendererActive(false);
}

void TargetPartModeling::SetMaterial(const std::shared_ptr<Material>& material) {
  SetRendererActive(true);
  for (const Ref<engine::Renderer>& ref : childRenderers) {
    engine::Renderer* renderer = ref.Get();
    if (!renderer) continue;
    const size_t slots = renderer->sharedMaterials().size();
    renderer->SetSharedMaterials(std::vector<std::shared_ptr<Material>>(slots, material));
  }
}

void TargetPartModeling::SetMaterialDefault() {
  SetMaterial(defaultMat);
  // The flag is only read here, so the event comes with each call until other code clears it.
  if (isFirstAssembleReady) onAssembleReady.Invoke();
}

void TargetPartModeling::SetMaterialAssemblable() { SetMaterial(assemblableMat); }

void TargetPartModeling::SetRendererActive(bool isActive) {
  if (engine::MeshRenderer* own = meshRenderer.Get()) own->SetEnabled(isActive);
  for (const Ref<engine::Renderer>& ref : childRenderers)
    if (engine::Renderer* renderer = ref.Get()) renderer->SetEnabled(isActive);
}

void TargetPartModeling::FadeInDefaultMaterial() {
  if (!defaultMat) return;
  // Starts at transparent black, then the tween takes all four channels to white at alpha 0.3.
  defaultMat->SetColor(engine::Color(0, 0, 0, 0));
  engine::tween::Color(defaultMat, engine::Color(1, 1, 1, 0.3f), GHOST_FADE_SECONDS);
}

void TargetPartModeling::SetMaterialAssembled() { Assemble().Forget(); }

engine::Task<> TargetPartModeling::Assemble() {
  // The object can be destroyed during a wait, so this weak handle is tested after each co_await
  // before a member is touched.
  Ref<TargetPartModeling> self = this;
  for (size_t i = 0; i < childRenderers.size() && i < childOriginalMats.size(); ++i) {
    if (engine::Renderer* renderer = childRenderers[i].Get()) {
      renderer->SetSharedMaterials(childOriginalMats[i]);
      renderer->SetEnabled(true);
    }
  }
  if (engine::MeshRenderer* own = meshRenderer.Get()) own->SetEnabled(true);
  // Set before the first wait, so AllAssembled already counts this target during its effect.
  isAssembled = true;

  if (engine::GameObject* vfx = VFX.Get()) {
    // A world-space offset from the camera: a camera at (0, 1, -10) puts the effect at (0, 1,
    // -30).
    if (engine::Camera* camera = engine::Camera::main())
      vfx->transform()->SetPosition(camera->transform()->position() + engine::Vector3{0, 0, -20});
    vfx->SetActive(true);
    AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::MAKING_CONTENTS_CONFETTI);
    co_await engine::Delay(VFX_MS);
    if (!self.Get()) co_return;
    // The handle is read again because the effect object may have gone during the three seconds.
    if (engine::GameObject* shown = VFX.Get()) shown->SetActive(false);
  }
  for (size_t i = 0; i < subParts.size(); ++i) {
    SubPartModeling* part = subParts[i].Get();
    if (!part) continue;
    // Returns after 500 ms, so sub-parts start half a second apart; three of them delay
    // onAssembled by 1.5 s.
    co_await part->OnParentAssembled();
    if (!self.Get()) co_return;
  }
  // Without effect and sub-parts nothing above suspends, and the listeners run before
  // SetMaterialAssembled returns.
  onAssembled.Invoke();
}

// The renderer and original-material lists are left out because Awake collects them from the
// object.
void TargetPartModeling::Fields(engine::FieldVisitor& v) {
  v.Field("onAssembled", onAssembled);
  v.Field("onAssembleReady", onAssembleReady);
  v.Field("prerequisiteModelings", prerequisiteModelings);
  v.Field("isAssembled", isAssembled);
  v.Field("isInteractionBlocked", isInteractionBlocked);
  v.Field("VFX", VFX);
  v.Field("assemblableMat", assemblableMat);
  v.Field("defaultMat", defaultMat);
  v.Field("subParts", subParts);
  v.Field("isFirstAssembleReady", isFirstAssembleReady);
}

// ---- TargetPartModelingsAssembleChecker ----

void TargetPartModelingsAssembleChecker::Awake() {
  ListenToAssembled(targetPartModelings, this, &TargetPartModelingsAssembleChecker::SetEachEventDone);
}

void TargetPartModelingsAssembleChecker::SetEachEventDone() {
  // Once: a later target's own onAssembled must not run the template's wiring a second time.
  if (isAllEventDone_ || targetPartModelings.empty() || !AllAssembled(targetPartModelings)) return;
  // Set before the event is raised, so a listener that leads back here finds it done.
  isAllEventDone_ = true;
  onAllEventDone.Invoke();
}

void TargetPartModelingsAssembleChecker::Fields(engine::FieldVisitor& v) {
  v.Field("onAllEventDone", onAllEventDone);
  v.Field("targetPartModelings", targetPartModelings);
}

// ---- RotateAfterComplete ----

void RotateAfterComplete::Awake() { ListenToAssembled(prerequisiteModelings, this, &RotateAfterComplete::Rotate); }

void RotateAfterComplete::Rotate() {
  if (prerequisiteModelings.empty() || !AllAssembled(prerequisiteModelings)) return;
  // Children are attached before the tween starts so that they turn with this object; the true
  // argument keeps their world pose.
  for (const Ref<engine::Transform>& child : rotateChildren)
    if (engine::Transform* t = child.Get()) t->SetParent(transform(), true);
  engine::tween::LocalRotate(transform(), endValue, duration);
}

void RotateAfterComplete::Fields(engine::FieldVisitor& v) {
  v.Field("endValue", endValue);
  v.Field("duration", duration);
  v.Field("rotateChildren", rotateChildren);
  v.Field("prerequisiteModelings", prerequisiteModelings);
}

}  // namespace KIVO
