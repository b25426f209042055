// The title scene's settings: its orthographic camera, sized at creation so that the title artwork
// fits every screen ratio, and the title artwork that the app-start page hides and shows again.
#pragma once

#include "platform/camera/Camera.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace KIVO::Core::Title {

class TitleSceneConfig : public engine::Behaviour {
 public:
  static constexpr float STANDARD_RATIO = 1.7777778f;  // 16 / 9
  static constexpr float STANDARD_ORTHOGRAPHIC_SIZE = 4.4f;

  engine::Ref<engine::GameObject> titleObject;
  engine::Ref<engine::Camera> sceneCamera;

  // true shows the title artwork, false hides it.
  void SetTitleObjectInactive(bool state);

  // 4.4 on a 16:9 landscape screen, larger on narrower ratios (5.8667 at 4:3).
  static float OrthographicSizeFor(int screenWidth, int screenHeight);

  void Awake() override;
};

}  // namespace KIVO::Core::Title
