// Forces on bodies; the integration itself is part of the physics step.
#include "platform/world/physics/Rigidbody.h"

#include "platform/world/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic) return;  // moved only by its transform
  if (mode == ForceMode::IMPULSE) {
    velocity += force / EffectiveMass();
  } else {
    pendingForce_ += force;
  }
}

void Rigidbody::OnEnable() { PhysicsWorld::Add(this); }
void Rigidbody::OnDisable() { PhysicsWorld::Remove(this); }

}  // namespace engine
