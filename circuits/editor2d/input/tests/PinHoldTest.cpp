// Starting a wire by holding a pin: the 0.5 s hold, what cancels it, and how the release commits the
// wire or destroys it.
#include "circuits/editor2d/commands/Commands.h"
#include "circuits/editor2d/input/tests/InputTestSupport.h"
#include "circuits/editor2d/model/JumperWire.h"
#include "circuits/editor2d/model/JumperWirePoint.h"

namespace Simulation_2D::testing {
namespace {

class PinHold : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    breadboard->gameObject()->SetActive(false);  // only the board's pins are used: a cheaper fixed step
  }
  Pin* D13() const { return ArduinoPin("D13"); }
  Pin* D2() const { return ArduinoPin("D2"); }
  // Presses the pin and holds it for the frames given.
  void Hold(Pin* pin, int frames) { Run("down 0 " + At(PositionOf(pin)) + "; frame " + std::to_string(frames)); }
  // Moves the held finger to the world point in ten steps.
  void MoveTo(engine::Vector3 from, engine::Vector3 to) {
    std::string script;
    for (int i = 1; i <= 10; ++i) script += "move 0 " + At(from + (to - from) * (static_cast<float>(i) / 10)) + "; frame; ";
    Run(script + "frame 3");
  }
};

TEST_F(PinHold, HalfASecondStartsAWireWithACyanStartAndOneVibration) {
  Hold(D13(), 20);
  EXPECT_TRUE(D13()->isHoldTimerStarted());
  EXPECT_EQ(D13()->linkedJumperWire, nullptr);
  EXPECT_EQ(Vibrations(), 0u);
  Frames(20);
  JumperWire* wire = D13()->linkedJumperWire;
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->startPin(), D13());
  EXPECT_EQ(wire->startPoint()->spriteRenderer->color, (engine::Color{0, 1, 1, 1}));
  EXPECT_TRUE(wire->isSelected());
  ASSERT_EQ(Vibrations(), 1u);
  EXPECT_EQ(engine::Vibration::requests().back(), 40);
  Frames(60);
  EXPECT_EQ(Vibrations(), 1u);
  EXPECT_EQ(WireCount(), 1);
  EXPECT_EQ(Commands(), 0u);
  Run("up 0; frame");
}

TEST_F(PinHold, ASecondFingerCancelsTheHold) {
  Hold(D13(), 10);
  Run("down 1 100 100; frame 60; up 1; frame; frame 60");
  EXPECT_FALSE(D13()->isHoldTimerStarted());
  EXPECT_EQ(D13()->linkedJumperWire, nullptr);
  EXPECT_EQ(WireCount(), 0);
  EXPECT_EQ(Vibrations(), 0u);
  Run("up 0; frame");
}

TEST_F(PinHold, APinWithAWireStartsNone) {
  JumperWire* wire = Wire(D13(), D2());
  view->SetSelectedJumperWire(nullptr);  // its points shrink to their deselected size
  const size_t commands = Commands();
  // Above the wire (end point half a side of 0.064, segment radius 0.05), still on the pin (radius 0.08).
  Run("down 0 " + At(PositionOf(D13()) + engine::Vector3{0, 0.075f, 0}) + "; frame");
  EXPECT_EQ(view->currentDraggingComponent(), static_cast<DraggableComponent*>(D13()));
  Frames(60);
  Run("move 0 " + At({-7, 4, 0}) + "; frame 3; up 0; frame 3");
  EXPECT_EQ(WireCount(), 1);
  EXPECT_EQ(D13()->linkedJumperWire, wire);
  EXPECT_EQ(wire->endPin(), D2());
  EXPECT_EQ(Commands(), commands);
  EXPECT_EQ(Vibrations(), 0u);
}

TEST_F(PinHold, ReleaseOverAnotherPinCommitsTheWireWithOneCommand) {
  Hold(D13(), 40);
  JumperWire* wire = D13()->linkedJumperWire;
  ASSERT_NE(wire, nullptr);
  MoveTo(PositionOf(D13()), PositionOf(D2()));
  EXPECT_TRUE(wire->endPoint()->IsCollide);
  EXPECT_EQ(wire->endPoint()->position().x, PositionOf(D2()).x);
  Run("up 0; frame 2");
  ASSERT_EQ(Commands(), 1u);
  EXPECT_NE(dynamic_cast<CircuitControlCreateLine*>(controller->previousCommands().back()), nullptr);
  EXPECT_EQ(wire->startPin(), D13());
  EXPECT_EQ(wire->endPin(), D2());
  EXPECT_EQ(D2()->linkedJumperWire, wire);
  EXPECT_EQ(WireCount(), 1);
}

TEST_F(PinHold, ReleaseOnTheStartPinOrAwayFromPinsDestroysTheWireWithoutACommand) {
  for (bool moveAway : {false, true}) {
    SCOPED_TRACE(moveAway ? "released away from every pin" : "released on the start pin");
    Hold(D13(), 40);
    ASSERT_NE(D13()->linkedJumperWire, nullptr);
    if (moveAway) MoveTo(PositionOf(D13()), {-7, 4, 0});
    Run("up 0; frame 2");
    EXPECT_EQ(WireCount(), 0);
    EXPECT_EQ(D13()->linkedJumperWire, nullptr);
    EXPECT_EQ(view->SelectedJumperWire(), nullptr);
    EXPECT_EQ(Commands(), 0u);
  }
  // Nothing was left on the pin to block the next wire.
  Hold(D13(), 40);
  EXPECT_NE(D13()->linkedJumperWire, nullptr);
  Run("up 0; frame");
}

}  // namespace
}  // namespace Simulation_2D::testing
