#include "circuits/editor2d/input/EditorPointer.h"

#include "platform/camera/Camera.h"
#include "platform/core/math/Mathf.h"
#include "platform/ui/events/Input.h"

namespace Simulation_2D {

engine::Vector3 PointerWorldPoint() {
  const engine::Vector3 screen = engine::Input::mousePosition();
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return {screen.x, screen.y, 0};
  // The view depth of the canvas plane, so a perspective camera reads the same point as an orthographic one.
  const float depth = camera->worldToCameraMatrix().MultiplyPoint(engine::Vector3::zero).z;
  engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
  world.z = 0;
  return world;
}

float RoundedToHundredths(float distance) {
  return static_cast<float>(engine::Mathf::RoundToInt(distance * 100)) / 100;
}

}  // namespace Simulation_2D
