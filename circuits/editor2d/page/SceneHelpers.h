// Small components placed on objects of the simulator scenes: a spinning motor, a sprite outline, a dot
// matrix that copies a list of states, its clickable dots, and an empty control receiver. Nothing in the
// app calls them; the scenes do.
#pragma once

#include <vector>

#include "circuits/editor2d/model/CircuitComponent.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Fields.h"

namespace Simulation_2D {

// Turns about the axis normal to the screen at 180 × input degrees a second for an input of 0..255.
class DcMotor : public engine::Behaviour, public engine::Serializable {
 public:
  int input = 0;
  float timer = 0;
  void Update() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("input", input); }
};

// Draws its sprite's outline through a per-renderer property block while enabled.
class OutlineShader : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Color color = engine::Color::white;
  int outlineSize = 1;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  void Update() override;
  void OnDisable() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void SetOutline(bool on);
};

// A dot of a matrix: white when active, black when not; the pointer entering it again after leaving it
// flips it once.
class DotController : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr engine::Color ACTIVE_COLOR{1, 1, 1, 1};
  static constexpr engine::Color INACTIVE_COLOR{0, 0, 0, 1};

  engine::Color dotColor = INACTIVE_COLOR;
  bool isMouseOver = true;  // armed only once the pointer has left the dot

  bool IsActive() const { return isActive; }
  // A new value paints the dot's material.
  void SetIsActive(bool value);
  void Start() override;
  void OnMouseEnter() override;
  void OnMouseExit() override;
  void Fields(engine::FieldVisitor&) override {}

 private:
  bool isActive = false;
  engine::Renderer* _renderer = nullptr;
};

// Sets its dots from a list of booleans.
class CopyDotMatrix : public engine::Behaviour, public engine::Serializable {
 public:
  std::vector<engine::Transform*> copyDots;  // every transform under the object, gathered at start
  std::vector<bool> boolContainer;
  void Start() override;
  // Dot i takes boolContainer[i]; dots without a boolean are left as they are.
  void DrawCopy();
  void Fields(engine::FieldVisitor&) override {}
};

class CircuitControlReceiver : public engine::Behaviour, public engine::Serializable {
 public:
  void Action() {}
  void Fields(engine::FieldVisitor&) override {}
};

}  // namespace Simulation_2D
