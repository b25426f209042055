// Assembly targets on the virtual clock: looks through prerequisites, the assembly sequence with its
// effect and sub-part fades, the blend set-up table, the group check and the turn after completion.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/audio/AudioManager.h"
#include "makerspace/steps/targets/MaterialBlend.h"
#include "makerspace/steps/targets/TargetPartModeling.h"
#include "platform/camera/Camera.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/audio/Audio.h"

namespace KIVO {
namespace {

using engine::Material;
using engine::Vector3;
using MaterialPtr = std::shared_ptr<Material>;

// Starts white at full alpha, so a later change of colour or alpha stands out. The name tells
// authored materials apart after a look has been swapped.
MaterialPtr MakeMaterial(const std::string& name) {
  auto m = std::make_shared<Material>("Lit");
  m->name = name;
  m->SetColor(engine::Color(1, 1, 1, 1));
  return m;
}

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Gives each test a fresh loop, a main camera at a known place and a recorded confetti clip. Time
// moves only through Frame, so the waits and tweens of a target can be stepped exactly.
class Targets : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    // The effect is placed relative to this position, which the sequence test relies on.
    cam->transform()->SetPosition({0, 1, -10});
    AudioManager* audio = AudioManager::Instance();
    audio->Initialize();
    // The clip carries a name of its own so that Confetti can pick its plays out of the recorded
    // calls.
    audio->SfxContainers[UI_SFX_TYPE::MAKING_CONTENTS_CONFETTI] = std::make_shared<engine::AudioClip>("confetti", 3);
    engine::AudioRecorder::Clear();
    Frame();
  }
  void TearDown() override { engine::Loop::Reset(); }
  static void Frame(int n = 1) {
    // One tick is 1/60 s, so 60 frames make one second of virtual time.
    for (int i = 0; i < n; ++i) engine::Loop::Tick(1.0 / 60);
  }
  static int Confetti() {
    int n = 0;
    for (const engine::AudioCall& c : engine::AudioRecorder::Calls()) n += c.clip == "confetti" ? 1 : 0;
    return n;
  }

  // An inactive target with one renderer of `slots` authored materials; Activate creates it.
  TargetPartModeling* MakeTarget(const std::string& name, std::vector<TargetPartModeling*> prerequisites = {},
                                 int slots = 1) {
    engine::GameObject* obj = engine::GameObject::Create(name);
    // Has to come before AddComponent: Awake reads the prerequisites and replaces the materials,
    // so it must not run until the test has finished the set-up.
    obj->SetActive(false);
    std::vector<MaterialPtr> authored;
    for (int i = 0; i < slots; ++i) authored.push_back(MakeMaterial(name + std::to_string(i)));
    obj->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(authored);
    auto* target = obj->AddComponent<TargetPartModeling>();
    // The same ghost and highlight objects go to each target made here, which lets Shows compare
    // pointers and lets one test fade two ghosts at once.
    target->defaultMat = ghost;
    target->assemblableMat = highlight;
    for (TargetPartModeling* p : prerequisites) target->prerequisiteModelings.emplace_back(p);
    // Attached while the target is inactive, so the event raised from within Awake is recorded
    // too.
    target->onAssembleReady.AddListener([this, name] { readies.push_back(name); });
    return target;
  }
  static void Activate(TargetPartModeling* t) { t->gameObject()->SetActive(true); }
  static engine::MeshRenderer* RendererOf(TargetPartModeling* t) {
    return t->gameObject()->GetComponent<engine::MeshRenderer>();
  }
  // True only if the renderer is enabled and each slot holds exactly this material object; an
  // equal copy would not pass.
  static bool Shows(TargetPartModeling* t, const MaterialPtr& m) {
    engine::MeshRenderer* r = RendererOf(t);
    if (!r->enabled()) return false;
    for (const MaterialPtr& slot : r->sharedMaterials())
      if (slot != m) return false;
    return true;
  }

  MaterialPtr ghost = MakeMaterial("ghost");
  MaterialPtr highlight = MakeMaterial("highlight");
  std::vector<std::string> readies;
};

TEST_F(Targets, APrerequisiteChainTurnsHiddenIntoGhostOnAssembled) {
  TargetPartModeling* a = MakeTarget("A");
  TargetPartModeling* b = MakeTarget("B", {a});
  // Taken before activation, because Awake puts the ghost into the slots.
  const std::vector<MaterialPtr> authored = RendererOf(a)->sharedMaterials();
  Activate(a);
  Activate(b);
  EXPECT_TRUE(Shows(a, ghost));
  EXPECT_FALSE(RendererOf(b)->enabled());
  // B is hidden and has not gone through SetMaterialDefault, so only A has reported ready.
  EXPECT_EQ(readies, std::vector<std::string>{"A"});
  int assembled = 0;
  a->onAssembled.AddListener([&] { ++assembled; });
  a->SetMaterialAssembled();  // no effect, no sub-parts: everything inside the call
  EXPECT_TRUE(a->isAssembled);
  EXPECT_EQ(assembled, 1);
  // Compares pointers: the authored material objects themselves are back, not copies of them.
  EXPECT_EQ(RendererOf(a)->sharedMaterials(), authored);
  // B listens to A's onAssembled, so it became a ghost inside the same call, without a frame
  // passing.
  EXPECT_TRUE(Shows(b, ghost));
  EXPECT_EQ(readies, (std::vector<std::string>{"A", "B"}));
}

TEST_F(Targets, AnAuthoredAssembledPrerequisiteGivesAGhostAtCreation) {
  TargetPartModeling* done = MakeTarget("Done");
  // Set before activation, so Awake returns before it collects renderers or touches the look.
  done->isAssembled = true;
  TargetPartModeling* next = MakeTarget("Next", {done});
  Activate(done);
  Activate(next);
  EXPECT_TRUE(done->childRenderers.empty());  // registers nothing
  EXPECT_EQ(RendererOf(done)->sharedMaterials()[0]->name, "Done0");
  // No event was raised here; the ghost comes from the state check that Next makes in its own
  // Awake.
  EXPECT_TRUE(Shows(next, ghost));
  EXPECT_EQ(readies, std::vector<std::string>{"Next"});
}

TEST_F(Targets, AssembleReadyComesWithEveryGhostWhileTheFlagIsSet) {
  TargetPartModeling* t = MakeTarget("T");
  Activate(t);
  // The highlight goes through SetMaterial directly and raises no ready event.
  t->SetMaterialAssemblable();
  EXPECT_TRUE(Shows(t, highlight));
  t->SetMaterialDefault();
  t->SetMaterialDefault();
  // One event from activation and two from the repeated calls: a target that is already a ghost
  // still raises it.
  EXPECT_EQ(readies.size(), 3u);
  t->isFirstAssembleReady = false;
  t->SetMaterialDefault();
  EXPECT_EQ(readies.size(), 3u);
  t->SetRendererActive(false);
  EXPECT_FALSE(RendererOf(t)->enabled());
}

TEST_F(Targets, LooksKeepEachRenderersSlotCount) {
  TargetPartModeling* t = MakeTarget("T", {}, 3);
  // The child must exist before activation, since Awake collects the renderers once.
  engine::GameObject* child = engine::GameObject::Create("Child", t->gameObject());
  auto* childRenderer = child->AddComponent<engine::MeshRenderer>();
  childRenderer->SetSharedMaterials({MakeMaterial("c0"), MakeMaterial("c1")});
  Activate(t);
  t->SetMaterialAssemblable();
  // Three slots on the target and two on the child, so a fixed slot count or one taken from the
  // wrong renderer would fail one of the two checks.
  EXPECT_EQ(RendererOf(t)->sharedMaterials(), std::vector<MaterialPtr>(3, highlight));
  EXPECT_EQ(childRenderer->sharedMaterials(), std::vector<MaterialPtr>(2, highlight));
  t->SetMaterialAssembled();
  // The second slot is checked because restoring only the first would go unnoticed otherwise.
  EXPECT_EQ(childRenderer->sharedMaterials()[1]->name, "c1");
}

TEST_F(Targets, FadeInDefaultMaterialFadesTheSharedGhost) {
  TargetPartModeling* a = MakeTarget("A");
  TargetPartModeling* b = MakeTarget("B");
  Activate(a);
  Activate(b);
  a->FadeInDefaultMaterial();
  EXPECT_EQ(ghost->color(), engine::Color(0, 0, 0, 0));
  // 61 frames are about 1.017 s, just past the one-second fade.
  Frame(61);
  EXPECT_EQ(ghost->color(), engine::Color(1, 1, 1, 0.3f));
  EXPECT_EQ(RendererOf(b)->sharedMaterial(), ghost);  // the other ghost shows the same material
}

class SubParts : public Targets {
 protected:
  FadeInSubPart* MakeSubPart(const std::string& name, MaterialPtr material) {
    engine::GameObject* obj = engine::GameObject::Create(name);
    obj->SetActive(false);
    obj->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    auto* part = obj->AddComponent<FadeInSubPart>();
    // Activated once renderer and component are both there, so that Awake finds the renderer,
    // copies its material and sets the alpha to 0.
    obj->SetActive(true);
    return part;
  }
  // After Awake the renderer's shared slot holds the sub-part's own copy, so this gives the
  // material that fades, not the one passed to MakeSubPart.
  static Material* OwnMaterial(FadeInSubPart* part) {
    return part->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial().get();
  }
};

TEST_F(SubParts, EffectThenSubPartsOneAfterAnotherThenAssembled) {
  TargetPartModeling* t = MakeTarget("T");
  engine::GameObject* vfx = engine::GameObject::Create("VFX");
  vfx->SetActive(false);
  t->VFX = vfx;
  std::vector<FadeInSubPart*> parts;
  for (int i = 0; i < 3; ++i) {
    parts.push_back(MakeSubPart("Sub" + std::to_string(i), MakeMaterial("sub")));
    t->subParts.emplace_back(parts.back());
  }
  // Sub-parts are invisible from their own Awake on, before the target is even active.
  for (FadeInSubPart* p : parts) EXPECT_FLOAT_EQ(OwnMaterial(p)->color().a, 0);
  Activate(t);
  double assembledAt = -1;
  t->onAssembled.AddListener([&] { assembledAt = engine::Time::time(); });
  const double start = engine::Time::time();
  t->SetMaterialAssembled();
  EXPECT_TRUE(t->isAssembled);
  EXPECT_TRUE(vfx->activeSelf());
  // Camera (0, 1, -10) plus the offset (0, 0, -20).
  ExpectNear(vfx->transform()->position(), {0, 1, -30});
  EXPECT_EQ(Confetti(), 1);
  // -1 marks a fade that has not been seen yet; the loop below stores the first moment at which
  // alpha is above 0.
  std::vector<double> fadeStarts(3, -1);
  // Ends at onAssembled, expected after 4.5 s; the limit of six seconds keeps a sequence that
  // never finishes from hanging the test.
  for (int frame = 0; frame < 6 * 60 && assembledAt < 0; ++frame) {
    Frame();
    for (int i = 0; i < 3; ++i)
      if (fadeStarts[i] < 0 && OwnMaterial(parts[i])->color().a > 0) fadeStarts[i] = engine::Time::time() - start;
    // Stops just short of 3 s, so the frame in which the effect is switched off is not judged.
    if (engine::Time::time() - start < 2.99) {
      EXPECT_TRUE(vfx->activeSelf());
    }
  }
  EXPECT_FALSE(vfx->activeSelf());
  const double frame = 1.0 / 60;
  // The effect takes 3 s and each sub-part holds the next back by 0.5 s, giving 3.0, 3.5, 4.0 and
  // the event at 4.5. The tolerance of 2.5 frames, about 0.042 s, covers waits that end on a frame
  // boundary.
  EXPECT_NEAR(fadeStarts[0], 3.0, 2.5 * frame);
  EXPECT_NEAR(fadeStarts[1], 3.5, 2.5 * frame);
  EXPECT_NEAR(fadeStarts[2], 4.0, 2.5 * frame);
  EXPECT_NEAR(assembledAt - start, 4.5, 2.5 * frame);
  // The last fade ends at about the same time as the event; 40 more frames, about 0.67 s, let it
  // complete and its material return to opaque.
  Frame(40);
  for (FadeInSubPart* p : parts) {
    Material* m = OwnMaterial(p);
    EXPECT_FLOAT_EQ(m->color().a, 1);
    // The surface value, tag and queue match the opaque row of the blend table below.
    EXPECT_EQ(m->GetInt("_Surface"), 0);
    EXPECT_EQ(m->GetTag("RenderType"), "");
    EXPECT_EQ(m->renderQueue, -1);
  }
}

TEST_F(SubParts, ARendererSharingTheSubPartsMaterialStaysOpaque) {
  MaterialPtr shared = MakeMaterial("paper");
  engine::GameObject* other = engine::GameObject::Create("Other");
  auto* otherRenderer = other->AddComponent<engine::MeshRenderer>();
  otherRenderer->SetSharedMaterial(shared);
  FadeInSubPart* part = MakeSubPart("Sub", shared);
  // Awake gave the sub-part a copy, so the transparent set-up and alpha 0 must show on that copy
  // and leave the shared material as it was.
  EXPECT_NE(OwnMaterial(part), shared.get());
  EXPECT_FLOAT_EQ(OwnMaterial(part)->color().a, 0);
  EXPECT_EQ(OwnMaterial(part)->GetTag("RenderType"), "Transparent");
  EXPECT_EQ(otherRenderer->sharedMaterial(), shared);
  EXPECT_FLOAT_EQ(shared->color().a, 1);
  EXPECT_EQ(shared->GetTag("RenderType"), "");
  // Still the default queue: SetupMaterialBlendMode has not run on the shared material, as it
  // would have set -1 or 3000.
  EXPECT_EQ(shared->renderQueue, Material::DEFAULT_RENDER_QUEUE);
}

// Each row gives the surface and blend inputs and the full state expected from them. The opaque
// row carries blend 2 to show that blend is ignored there, and the other four rows step through
// the transparent blends.
TEST(MaterialBlend, SetsTheRenderStateOfEachMode) {
  struct Row {
    int surface, blend;
    const char* renderType;
    int src, dst, zWrite;
    bool premultiply;
    int queue;
    bool shadow;
  };
  const Row rows[] = {
      {0, 2, "", 1, 0, 1, false, -1, true},                   // opaque, whatever the blend
      {1, 0, "Transparent", 5, 10, 0, false, 3000, false},    // alpha
      {1, 1, "Transparent", 1, 10, 0, true, 3000, false},     // premultiply
      {1, 2, "Transparent", 1, 1, 0, false, 3000, false},     // additive
      {1, 3, "Transparent", 2, 0, 0, false, 3000, false},     // multiply
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "surface " << row.surface << " blend " << row.blend);
    // A new material for each row, so no state is left over from the row before.
    Material m("Lit");
    m.SetFloat("_Surface", static_cast<float>(row.surface) + 0.4f);  // truncated
    m.SetFloat("_Blend", static_cast<float>(row.blend) + 0.4f);
    SetupMaterialBlendMode(&m);
    EXPECT_EQ(m.GetTag("RenderType"), row.renderType);
    EXPECT_EQ(m.GetInt("_SrcBlend"), row.src);
    EXPECT_EQ(m.GetInt("_DstBlend"), row.dst);
    EXPECT_EQ(m.GetInt("_ZWrite"), row.zWrite);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), row.premultiply);
    EXPECT_EQ(m.renderQueue, row.queue);
    EXPECT_EQ(m.GetShaderPassEnabled("ShadowCaster"), row.shadow);
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
  }
}

TEST(MaterialBlend, AlphaClipUnknownBlendAndMissingMaterial) {
  Material m("Lit");
  m.SetFloat("_AlphaClip", 1);
  m.SetFloat("_Surface", 1);
  // 7 matches no blend mode. The tag, queue and source factor must then stay untouched, while the
  // alpha-clip keyword is still handled.
  m.SetFloat("_Blend", 7);
  m.SetOverrideTag("RenderType", "Kept");
  SetupMaterialBlendMode(&m);
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_EQ(m.GetTag("RenderType"), "Kept");
  EXPECT_EQ(m.renderQueue, Material::DEFAULT_RENDER_QUEUE);
  EXPECT_FALSE(m.HasFloat("_SrcBlend"));
  // The same material is used again to show that the keyword is also switched off, not just on.
  m.SetFloat("_AlphaClip", 0);
  SetupMaterialBlendMode(&m);
  EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
  try {
    SetupMaterialBlendMode(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("material"), std::string::npos);
  }
}

TEST_F(Targets, TheGroupCheckRaisesOnceWhenBothAreIn) {
  TargetPartModeling* a = MakeTarget("A");
  TargetPartModeling* b = MakeTarget("B");
  engine::GameObject* vfx = engine::GameObject::Create("VFX");
  // Only A has an effect, so A's event comes 3 s after its flag while B's comes at once.
  a->VFX = vfx;
  Activate(a);
  Activate(b);
  engine::GameObject* obj = engine::GameObject::Create("Checker");
  obj->SetActive(false);
  auto* checker = obj->AddComponent<TargetPartModelingsAssembleChecker>();
  checker->targetPartModelings = {a, b};
  // Activated after the list is filled, since Awake subscribes to the targets found in it.
  obj->SetActive(true);
  int done = 0;
  checker->onAllEventDone.AddListener([&] { ++done; });
  a->SetMaterialAssembled();  // its effect plays 3 s
  // Half a second in, A's flag is set but its event is still to come.
  Frame(30);
  b->SetMaterialAssembled();  // both flags set at B's event
  EXPECT_EQ(done, 1);
  // 230 frames in all are about 3.8 s, past A's effect. A's event then calls the check a second
  // time, and the count has to stay at 1.
  Frame(200);  // A's own event comes after its effect
  EXPECT_EQ(done, 1);
}

TEST_F(Targets, RotateAfterCompleteKeepsChildPosesAndTurnsToTheEnd) {
  TargetPartModeling* p = MakeTarget("P");
  Activate(p);
  engine::GameObject* pivot = engine::GameObject::Create("Pivot");
  pivot->SetActive(false);
  // Off the origin, so keeping the lid's world pose differs from keeping its local one: the lid
  // stays at (2, 3, 4) in the world while its local position becomes (1, 3, 4).
  pivot->transform()->SetPosition({1, 0, 0});
  engine::GameObject* lid = engine::GameObject::Create("Lid");
  lid->transform()->SetPosition({2, 3, 4});
  lid->transform()->SetEulerAngles({0, 45, 0});
  auto* rotate = pivot->AddComponent<RotateAfterComplete>();
  rotate->endValue = {0, 0, 90};
  rotate->duration = 0.5f;
  rotate->rotateChildren.emplace_back(lid->transform());
  rotate->prerequisiteModelings.emplace_back(p);
  pivot->SetActive(true);
  // Taken before assembly, as the reference for the pose after reparenting.
  const engine::Quaternion lidRotation = lid->transform()->rotation();
  // P has no effect or sub-parts, so Rotate runs inside this call and the lid can be checked
  // before the turn has moved it.
  p->SetMaterialAssembled();
  EXPECT_EQ(lid->transform()->parent(), pivot->transform());
  ExpectNear(lid->transform()->position(), {2, 3, 4});
  // Rotations are compared by where they send the forward vector, as a quaternion and its negative
  // stand for the same rotation.
  ExpectNear(lid->transform()->rotation() * Vector3::forward, lidRotation * Vector3::forward);
  // 31 frames are about 0.517 s, just past the 0.5 s turn.
  Frame(31);
  ExpectNear(pivot->transform()->localEulerAngles(), {0, 0, 90}, 1e-2f);
}

}  // namespace
}  // namespace KIVO
