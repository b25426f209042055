/*
 * Turns a material's surface and blend settings into render state by picking a table row and
 * writing all of it to the material. Opaque surfaces use one fixed row; transparent ones use
 * "_Blend" as an index into the table.
 */
#include "makerspace/steps/targets/MaterialBlend.h"

#include <stdexcept>

namespace KIVO {
namespace {

// Blend-factor codes of the rendering engine.
constexpr int BLEND_ZERO = 0, BLEND_ONE = 1, BLEND_DST_COLOR = 2, BLEND_SRC_ALPHA = 5, BLEND_ONE_MINUS_SRC_ALPHA = 10;
constexpr int TRANSPARENT_QUEUE = 3000;
// Hands the choice of queue back to the material's shader.
constexpr int SHADER_QUEUE = -1;

struct BlendRow {
  const char* renderType;
  int srcBlend, dstBlend, zWrite;
  bool premultiply;
  int renderQueue;
  bool shadowCaster;
};

constexpr BlendRow OPAQUE_ROW{"", BLEND_ONE, BLEND_ZERO, 1, false, SHADER_QUEUE, true};
// By BlendMode.
constexpr BlendRow TRANSPARENT_ROWS[] = {
    {"Transparent", BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, 0, false, TRANSPARENT_QUEUE, false},
    {"Transparent", BLEND_ONE, BLEND_ONE_MINUS_SRC_ALPHA, 0, true, TRANSPARENT_QUEUE, false},
    {"Transparent", BLEND_ONE, BLEND_ONE, 0, false, TRANSPARENT_QUEUE, false},
    {"Transparent", BLEND_DST_COLOR, BLEND_ZERO, 0, false, TRANSPARENT_QUEUE, false},
};

// Writes every setting in both directions, switching the keyword and shadow pass on or off, so
// nothing from an earlier mode remains.
void Apply(engine::Material& m, const BlendRow& row) {
  m.SetOverrideTag("RenderType", row.renderType);
  m.SetInt("_SrcBlend", row.srcBlend);
  m.SetInt("_DstBlend", row.dstBlend);
  m.SetInt("_ZWrite", row.zWrite);
  if (row.premultiply)
    m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
  else
    m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
  m.renderQueue = row.renderQueue;
  m.SetShaderPassEnabled("ShadowCaster", row.shadowCaster);
}

}  // namespace

void SetupMaterialBlendMode(engine::Material* material) {
  if (!material) throw std::invalid_argument("Value cannot be null: material");
  // Decided before the surface split, so alpha clipping applies to opaque and transparent
  // materials alike.
  if (material->GetFloat("_AlphaClip") == 1)
    material->EnableKeyword("_ALPHATEST_ON");
  else
    material->DisableKeyword("_ALPHATEST_ON");
  if (static_cast<int>(material->GetFloat("_Surface")) == static_cast<int>(SurfaceType::OPAQUE)) {
    Apply(*material, OPAQUE_ROW);
    return;
  }
  // The cast drops the fraction, so 2.7 selects row 2, additive. An index outside 0 to 3 leaves
  // the render state as it was.
  const int blend = static_cast<int>(material->GetFloat("_Blend"));
  if (blend >= 0 && blend < static_cast<int>(std::size(TRANSPARENT_ROWS))) Apply(*material, TRANSPARENT_ROWS[blend]);
}

}  // namespace KIVO
