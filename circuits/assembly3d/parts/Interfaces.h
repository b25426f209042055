// What the parts, the handles and the input controller of the 3D assembly view offer each other.
#pragma once

#include "platform/core/math/Vector.h"

namespace engine {
class Finger;
}

namespace Circuit::Assembling {

class IComponent {
 public:
  virtual ~IComponent() = default;
  virtual void Create() = 0;
  virtual void Delete() = 0;
  virtual void Select() = 0;
  virtual void Deselect() = 0;
};

class IMoveHandler {
 public:
  virtual ~IMoveHandler() = default;
  virtual void OnMove(engine::Vector3 delta, engine::Vector3 direction) = 0;
};

class IRotateHandler {
 public:
  virtual ~IRotateHandler() = default;
  virtual void Rotate(engine::Vector3 direction) = 0;
};

// The on-screen handles: the input controller hands them the finger that pressed them until it lifts.
class IFingerHandler {
 public:
  virtual ~IFingerHandler() = default;
  virtual void OnFingerDown(engine::Finger* finger) = 0;
  virtual void OnFingerDrag(engine::Finger* finger) = 0;
  virtual void OnFingerUp(engine::Finger* finger) = 0;
};

}  // namespace Circuit::Assembling
