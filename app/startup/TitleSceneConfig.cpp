/*
 * Fits the title camera to the screen once, as the object awakes, and passes on the switch for the
 * title artwork.
 */
#include "app/startup/TitleSceneConfig.h"

#include "platform/core/device/Screen.h"

namespace KIVO::Core::Title {

float TitleSceneConfig::OrthographicSizeFor(int screenWidth, int screenHeight) {
  if (screenWidth <= 0) return STANDARD_ORTHOGRAPHIC_SIZE;
  // Size times width over height stays at about 7.82, so the visible width is the same on every
  // ratio.
  float heightOverWidth = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
  return STANDARD_RATIO * (heightOverWidth * STANDARD_ORTHOGRAPHIC_SIZE);
}

void TitleSceneConfig::Awake() {
  if (engine::Camera* camera = sceneCamera.Get())
    camera->orthographicSize = OrthographicSizeFor(engine::Screen::width(), engine::Screen::height());
}

void TitleSceneConfig::SetTitleObjectInactive(bool state) {
  if (engine::GameObject* title = titleObject.Get()) title->SetActive(state);
}

}  // namespace KIVO::Core::Title
