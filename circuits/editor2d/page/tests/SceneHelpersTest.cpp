// The simulator scenes' helpers: the motor's speed and its input range, the sprite outline's property
// block, the dot matrix copy and the dots flipped by the pointer.
#include <gtest/gtest.h>

#include "circuits/editor2d/page/SceneHelpers.h"
#include "platform/camera/Camera.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/render/Material.h"
#include "platform/ui/events/Input.h"
#include "platform/world/physics2d/Collider2D.h"

namespace Simulation_2D {
namespace {

// Resets the loop before and after each test, so that objects and time from one test do not reach
// the next.
class SceneHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
  }
  void TearDown() override { engine::Loop::Reset(); }
};

TEST_F(SceneHelpers, AMotorTurnsAt180DegreesPerUnitOfInputAndOnlyForInputsUpTo255) {
  struct Case {
    int input;
    float degrees;  // after 1 ms
  };
  // At 1 ms the expected angle is 0.001 × 360 × input × 0.5, so 255 gives 45.9 and 1 gives 0.18.
  // The values 256 and -1 lie just outside the range and must give no turn at all, which rules out
  // clamping to 255 or 0.
  for (const Case c : {Case{255, 45.9f}, Case{1, 0.18f}, Case{0, 0}, Case{256, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(c.input);
    engine::GameObject* object = engine::GameObject::Create("Motor");
    auto* motor = object->AddComponent<DcMotor>();
    motor->input = c.input;
    engine::Loop::Tick(0.001);  // starts, then turns once
    EXPECT_NEAR(object->transform()->eulerAngles().z, c.degrees, 1e-3);
    engine::Object::Destroy(object);
  }
}

TEST_F(SceneHelpers, TheOutlineIsSetWhileEnabledAndClearedWhenDisabled) {
  engine::GameObject* object = engine::GameObject::Create("Sprite");
  auto* sprite = object->AddComponent<engine::SpriteRenderer>();
  auto* outline = object->AddComponent<OutlineShader>();
  outline->spriteRenderer = sprite;
  outline->color = {1, 0, 0, 1};
  outline->outlineSize = 3;
  engine::Loop::Tick(1.0 / 60);
  // A second frame writes the outline again over its own block, and the values must come out
  // unchanged.
  engine::Loop::Tick(1.0 / 60);
  engine::MaterialPropertyBlock block;
  sprite->GetPropertyBlock(block);
  EXPECT_FLOAT_EQ(block.GetFloat("_Outline"), 1);
  EXPECT_EQ(block.GetColor("_OutlineColor"), (engine::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(block.GetFloat("_OutlineSize"), 3);
  outline->SetEnabled(false);
  // Read without a tick in between, so OnDisable must have cleared the flag during SetEnabled
  // itself.
  sprite->GetPropertyBlock(block);
  EXPECT_FLOAT_EQ(block.GetFloat("_Outline"), 0);
}

// Three dots one unit wide stand at x = 0, 2 and 4, leaving a gap of one unit between neighbours
// so that the pointer can be over one dot at most. The orthographic size of 5 is half the visible
// height, which gives MouseAt its 10 units.
class DotMatrix : public SceneHelpers {
 protected:
  void SetUp() override {
    SceneHelpers::SetUp();
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;
    matrix = engine::GameObject::Create("Matrix");
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* dot = engine::GameObject::Create("Dot" + std::to_string(i), matrix);
      dot->transform()->SetPosition({static_cast<float>(i * 2), 0, 0});
      dot->AddComponent<engine::SpriteRenderer>();
      dot->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
      dots.push_back(dot->AddComponent<DotController>());
    }
    copy = matrix->AddComponent<CopyDotMatrix>();
    // Runs the Start methods, after which the matrix has gathered its dots.
    engine::Loop::Tick(1.0 / 60);
  }
  // Puts the mouse over the world point (the camera sees 10 units over 1080 pixels, centred).
  static void MouseAt(float x, float y) {
    // 1080 pixels over 10 units make 108 pixels a unit, counted from the centre at (960, 540).
    // World (0, 3) becomes (960, 864), well off the dots. The tick that follows lets the loop
    // deliver the enter and exit calls.
    engine::Input::InjectMousePosition({960 + x * 108, 540 + y * 108});
    engine::Loop::Tick(1.0 / 60);
  }
  engine::GameObject* matrix = nullptr;
  std::vector<DotController*> dots;
  CopyDotMatrix* copy = nullptr;
};

TEST_F(DotMatrix, ACopyWithFewerBooleansThanDotsSetsOnlyTheDotsThatHaveOne) {
  ASSERT_EQ(copy->copyDots.size(), 3u);
  // Dot 2 is made active beforehand, so being left alone can be told apart from being set to
  // false.
  dots[2]->SetIsActive(true);
  copy->boolContainer = {true, false};
  copy->DrawCopy();
  EXPECT_TRUE(dots[0]->IsActive());
  EXPECT_FALSE(dots[1]->IsActive());
  EXPECT_TRUE(dots[2]->IsActive());
  EXPECT_EQ(dots[0]->GetComponent<engine::SpriteRenderer>()->material()->color(), DotController::ACTIVE_COLOR);
  // Now there are more booleans than dots: the first three are applied and the fourth has no dot
  // to go to.
  copy->boolContainer = {false, false, false, true};
  copy->DrawCopy();
  for (DotController* dot : dots) EXPECT_FALSE(dot->IsActive());
  EXPECT_EQ(dots[2]->GetComponent<engine::SpriteRenderer>()->material()->color(), DotController::INACTIVE_COLOR);
}

TEST_F(DotMatrix, ADotFlipsOnceEachTimeThePointerComesBackOverIt) {
  // isMouseOver starts out true, so this entry is ignored until an exit has cleared it.
  MouseAt(0, 0);  // the first entry, with no exit before it
  EXPECT_FALSE(dots[0]->IsActive());
  MouseAt(0, 0.1f);
  EXPECT_FALSE(dots[0]->IsActive());
  // Leaves the dot, which arms it; the return on the next line flips it.
  MouseAt(0, 3);
  MouseAt(0, 0);
  EXPECT_TRUE(dots[0]->IsActive());
  MouseAt(0.2f, 0);  // staying over it flips nothing more
  EXPECT_TRUE(dots[0]->IsActive());
  MouseAt(0, 3);
  MouseAt(0, 0);
  EXPECT_FALSE(dots[0]->IsActive());
  // The neighbour at x = 2 was not pointed at, so it keeps its first state.
  EXPECT_FALSE(dots[1]->IsActive());
}

}  // namespace
}  // namespace Simulation_2D
