#include <gtest/gtest.h>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/render/Material.h"
#include "platform/device/render/Renderer.h"

namespace engine {
namespace {

class RenderStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Loop::Reset();
    asset->SetColor("_EmissionColor", Color(1, 0.5f, 0, 1));
  }
  void TearDown() override { Loop::Reset(); }
  std::shared_ptr<Material> asset = std::make_shared<Material>("Standard");
};

TEST_F(RenderStateTest, RendererMaterialIsAnOwnCopyAndTheAssetStaysAsItWas) {
  auto* a = GameObject::Create("LedA")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("LedB")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(asset);
  b->SetSharedMaterial(asset);
  Material* own = a->material();
  EXPECT_EQ(a->material(), own);  // copied once
  own->SetColor("_EmissionColor", Color(4, 2, 0, 4));
  own->EnableKeyword("_EMISSION");
  EXPECT_EQ(asset->GetColor("_EmissionColor"), Color(1, 0.5f, 0, 1));
  EXPECT_FALSE(asset->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(b->sharedMaterial(), asset);
  EXPECT_NE(a->sharedMaterial(), asset);
  EXPECT_EQ(a->sharedMaterial().get(), own);

  Material copy(*asset);  // an explicit copy is independent too
  copy.SetColor(Color::red);
  EXPECT_EQ(asset->color(), Color(0, 0, 0, 0));
  EXPECT_EQ(copy.color(), Color::red);
}

TEST_F(RenderStateTest, UnsetPropertiesReadAsDefaults) {
  Material m;
  EXPECT_EQ(m.GetColor("_OutlineColor"), Color(0, 0, 0, 0));
  EXPECT_FLOAT_EQ(m.GetFloat("_OutlineSize"), 0);
  EXPECT_EQ(m.mainTextureOffset(), Vector2(0, 0));
  EXPECT_EQ(m.GetTag("RenderType"), "");
  EXPECT_TRUE(m.GetShaderPassEnabled("ShadowCaster"));
  EXPECT_EQ(m.renderQueue, Material::DEFAULT_RENDER_QUEUE);
}

TEST_F(RenderStateTest, StateReadsBackExactlyByNameOrId) {
  Material m("Custom/Acrylic");
  int id = Shader::PropertyToID("_EmissionColor");
  EXPECT_EQ(Shader::PropertyToID("_EmissionColor"), id);
  EXPECT_NE(Shader::PropertyToID("_Color"), id);
  m.SetColor(id, Color(0.25f, 0.5f, 0.75f, 1));
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0.25f, 0.5f, 0.75f, 1));
  m.SetFloat("acrlyEmissionPower", 0.8f);
  m.SetInt("_Outline", 1);
  EXPECT_FLOAT_EQ(m.GetFloat(Shader::PropertyToID("acrlyEmissionPower")), 0.8f);
  EXPECT_EQ(m.GetInt("_Outline"), 1);
  m.EnableKeyword("_EMISSION");
  m.EnableKeyword("_EMISSION");
  m.DisableKeyword("_NORMALMAP");
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
  m.SetOverrideTag("RenderType", "Transparent");
  m.renderQueue = 3000;
  m.SetShaderPassEnabled("ShadowCaster", false);
  m.SetMainTextureOffset({0.5f, 0});
  m.SetTextureOffset("_DetailTex", {0, 0.25f});
  EXPECT_EQ(m.GetTag("RenderType"), "Transparent");
  EXPECT_FALSE(m.GetShaderPassEnabled("ShadowCaster"));
  EXPECT_EQ(m.mainTextureOffset(), Vector2(0.5f, 0));
  EXPECT_EQ(m.GetTextureOffset("_DetailTex"), Vector2(0, 0.25f));
  EXPECT_EQ(m.shaderName, "Custom/Acrylic");
}

TEST_F(RenderStateTest, PropertyBlockAffectsOnlyItsRenderer) {
  auto* a = GameObject::Create("Part")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("Other")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(asset);
  b->SetSharedMaterial(asset);
  MaterialPropertyBlock block;
  block.SetInt("_Outline", 1);
  block.SetColor("_OutlineColor", Color::yellow);
  block.SetFloat("_OutlineSize", 3);
  a->SetPropertyBlock(block);
  block.Clear();  // the renderer kept its own copy

  MaterialPropertyBlock read;
  a->GetPropertyBlock(read);
  EXPECT_EQ(read.GetInt("_Outline"), 1);
  EXPECT_EQ(read.GetColor("_OutlineColor"), Color::yellow);
  EXPECT_FLOAT_EQ(read.GetFloat("_OutlineSize"), 3);
  b->GetPropertyBlock(read);
  EXPECT_TRUE(read.isEmpty());
  EXPECT_FALSE(b->HasPropertyBlock());
  EXPECT_FALSE(asset->HasFloat("_Outline"));
}

TEST_F(RenderStateTest, LinePositionsReadBackAndStayInBounds) {
  auto* line = GameObject::Create("JumperWire")->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(0, {1, 2, -0.5f});
  line->SetPosition(1, {3, 4, -0.5f});
  line->startWidth = line->endWidth = 0.13f;
  EXPECT_EQ(line->GetPosition(0), Vector3(1, 2, -0.5f));
  EXPECT_EQ(line->GetPosition(1), Vector3(3, 4, -0.5f));
  LogCapture log;
  line->SetPosition(2, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(line->GetPosition(5), Vector3());
  EXPECT_EQ(log.Count(LogLevel::ERROR), 3u);
  EXPECT_EQ(line->positionCount(), 2);

  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {7, 7, 7}};
  line->SetPositionCount(3);
  line->SetPositions(points);
  EXPECT_EQ(line->GetPosition(2), Vector3(1, 1, 0));
  line->SetPositionCount(-4);
  EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(RenderStateTest, MaterialsCopiesEverySlotOnce) {
  auto* r = GameObject::Create("Board")->AddComponent<MeshRenderer>();
  auto second = std::make_shared<Material>("Unlit");
  r->SetSharedMaterials({asset, second});
  auto own = r->materials();
  ASSERT_EQ(own.size(), 2u);
  own[1]->SetFloat("_Glow", 1);
  EXPECT_FALSE(second->HasFloat("_Glow"));
  EXPECT_EQ(r->materials(), own);
  EXPECT_EQ(r->material(), own[0]);
}

}  // namespace
}  // namespace engine
