// One finger on the touch screen, as the touch-gesture service tracks it from press to lift. Screen
// values are pixels; scaled values are pixels times the service's ScalingFactor, so that the same
// gesture reads the same on screens of any density. Fingers are owned by the service and stay
// valid until Loop::Reset; one index's finger object is reused for its next touch.
#pragma once

#include <deque>

#include "platform/camera/Ray.h"
#include "platform/core/math/Vector.h"

namespace engine {

class Camera;

class Finger {
 public:
  int index = 0;  // the touch's id
  bool isDown = false;
  float age = 0;  // unscaled seconds since the press
  Vector2 startScreenPosition;
  Vector2 lastScreenPosition;  // at the previous frame
  Vector2 screenPosition;
  bool startedOverGui = false;
  bool isOverGui = false;
  // Taps in a row: 1 for a single tap, then one more for each tap soon enough after the last.
  int tapCount = 0;
  bool tap = false;  // the finger was lifted this frame as a tap

  Vector2 screenDelta() const { return screenPosition - lastScreenPosition; }
  Vector2 scaledDelta() const;
  // Scaled movement over the last `seconds` of unscaled time (from the oldest position kept, if the
  // finger is younger).
  Vector2 GetSnapshotScaledDelta(float seconds) const;

  // The ray through the finger from camera (the main camera when null). With no camera, a ray
  // from the screen point along forward.
  Ray GetRay(Camera* camera = nullptr) const;
  Vector3 GetWorldPosition(float depth, Camera* camera = nullptr) const;
  Vector3 GetLastWorldPosition(float depth, Camera* camera = nullptr) const;
  // The signed change, in degrees in (-180, 180], of the finger's direction seen from
  // referencePoint between the last frame and now; directions are measured clockwise from up.
  float GetDeltaDegrees(Vector2 referencePoint) const;

 private:
  friend struct FingerSampling;  // the service's sampler
  struct Snapshot {
    double time;
    Vector2 position;
  };
  std::deque<Snapshot> snapshots_;
};

// The direction of v, clockwise from up, in degrees; 0 for a zero vector.
float ScreenAngleDegrees(Vector2 v);
// b − a folded into (-180, 180].
float DeltaDegrees(float a, float b);

}  // namespace engine
