// What every touch handler of the 2D editor reads: the pointer's point on the canvas plane (depth 0)
// through the main camera, distances as the snaps compare them, and how long the device vibrates for a
// haptic cue.
#pragma once

#include "platform/core/math/Vector.h"

namespace Simulation_2D {

inline constexpr long VIBRATION_MILLISECONDS = 40;

// The pointer's world point on the canvas (z 0); the screen point itself without a main camera.
engine::Vector3 PointerWorldPoint();
// A distance taken to two decimals, halves to the even hundredth, as the snap thresholds compare it.
float RoundedToHundredths(float distance);

}  // namespace Simulation_2D
