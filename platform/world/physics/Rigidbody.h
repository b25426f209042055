// Bodies that the physics step moves: gravity, a constant force and added forces integrated by
// explicit Euler each fixed step, and push-out from the non-trigger colliders they run into. No
// rotation, friction or restitution. A kinematic body is moved only by its transform.
#pragma once

#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace engine {

enum class ForceMode {
  FORCE = 0,    // over the next fixed step, divided by the mass
  IMPULSE = 1,  // a change of momentum, applied to velocity at once
};

class Rigidbody final : public Behaviour {
 public:
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1;  // a mass of 0 or less counts as 1
  Vector3 velocity;

  // Ignored while kinematic.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::FORCE);
  // Forces added since the last step; the step applies and clears them.
  Vector3 pendingForce() const { return pendingForce_; }
  void ClearPendingForce() { pendingForce_ = Vector3::zero; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  float EffectiveMass() const { return mass > 0 ? mass : 1; }
  Vector3 pendingForce_;
};

// A force applied to the body on the same object at every step while this is enabled.
class ConstantForce final : public Behaviour {
 public:
  Vector3 force;  // world space
};

}  // namespace engine
