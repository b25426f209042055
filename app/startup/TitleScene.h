// The title scene: its camera, the title artwork, the main canvas that every screen is parented to,
// the event system, and the start-up object with the scene's settings. StartApp opens it, and the
// start-up object takes over from there.
#pragma once

#include "platform/core/objects/Scene.h"

namespace KIVO::Core {

// How the main canvas follows the screen: 1 keeps the reference height (see CanvasScaler).
inline constexpr float MAIN_CANVAS_MATCH_WIDTH_OR_HEIGHT = 1;

void BuildTitleScene(engine::Scene& scene);
// Replaces the open scenes with the title scene.
void StartApp();

}  // namespace KIVO::Core
