// The blend set-up of a lit material: opaque, or one of the transparent modes chosen by "_Blend",
// with the render state that each needs. Sub-parts switch to transparent to fade in and back to
// opaque once they are fully shown.
#pragma once

#include "platform/device/render/Material.h"

namespace KIVO {

enum class SurfaceType { OPAQUE = 0, TRANSPARENT = 1 };
enum class BlendMode { ALPHA = 0, PREMULTIPLY = 1, ADDITIVE = 2, MULTIPLY = 3 };

// Reads "_AlphaClip", "_Surface" and "_Blend" and sets the tag, blend factors, depth writes, keywords,
// queue and shadow pass to match. A null material throws std::invalid_argument naming "material".
void SetupMaterialBlendMode(engine::Material* material);

}  // namespace KIVO
