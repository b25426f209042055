// Double taps on wires: a segment of the selected wire takes a new point that the same finger drags
// (within 1 s), a middle point goes on a double tap within 0.5 s, an end point never does.
#include "circuits/editor2d/commands/Commands.h"
#include "circuits/editor2d/input/tests/InputTestSupport.h"
#include "circuits/editor2d/model/JumperWire.h"
#include "circuits/editor2d/model/JumperWireLine.h"
#include "circuits/editor2d/model/JumperWirePoint.h"

namespace Simulation_2D::testing {
namespace {

class WireTap : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    breadboard->gameObject()->SetActive(false);  // only the board's pins are used: a cheaper fixed step
    wire = Wire(ArduinoPin("D13"), ArduinoPin("D2"));
    middle = (PositionOf(ArduinoPin("D13")) + PositionOf(ArduinoPin("D2"))) * 0.5f;
  }
  template <class C>
  size_t CountOf() const {
    size_t n = 0;
    for (CircuitControlCommand* c : controller->previousCommands()) n += dynamic_cast<C*>(c) != nullptr;
    return n;
  }
  // Two taps at the point, the given number of frames apart (each tap is two frames).
  void DoubleTap(engine::Vector3 at, int framesBetween) {
    Tap(at);
    Frames(framesBetween);
    Tap(at);
    Frames(2);
  }
  // createdPoints holds the start point of every segment: 1 for a straight wire.
  JumperWirePoint* MiddlePoint() const {
    for (JumperWirePoint* p : wire->createdPoints)
      if (p->isMiddlePoint()) return p;
    return nullptr;
  }

  JumperWire* wire = nullptr;
  engine::Vector3 middle;
};

TEST_F(WireTap, ADoubleTapOnASegmentOfTheSelectedWireAddsAPointThatTheFingerDrags) {
  ASSERT_EQ(view->SelectedJumperWire(), wire);
  Tap(middle);
  Frames(20);
  const engine::Vector3 to = middle + engine::Vector3{0.3f, 1.5f, 0};
  Run("down 0 " + At(middle) + "; frame; move 0 " + At(middle + engine::Vector3{0.1f, 0.5f, 0}) + "; frame; move 0 " + At(to) +
      "; frame; up 0; frame 2");
  ASSERT_EQ(wire->createdPoints.size(), 2u);
  JumperWirePoint* point = MiddlePoint();
  ASSERT_NE(point, nullptr);
  EXPECT_NEAR(point->position().x, to.x, 1e-3);
  EXPECT_NEAR(point->position().y, to.y, 1e-3);
  EXPECT_FLOAT_EQ(point->position().z, -1);
  EXPECT_EQ(CountOf<CircuitControlCreateLinePoint>(), 1u);
  EXPECT_EQ(CountOf<CircuitControlMoveLinePoint>(), 1u);
  EXPECT_EQ(view->SelectedJumperWire(), wire);
  // Undoing the move leaves a middle point where it is; undoing its creation removes it.
  controller->OnClickUndoButton();
  controller->OnClickUndoButton();
  EXPECT_EQ(wire->createdPoints.size(), 1u);
}

TEST_F(WireTap, SegmentTapsTooFarApartOrOnAnUnselectedWireAddNoPoint) {
  DoubleTap(middle, 70);  // more than 1 s between the presses
  EXPECT_EQ(wire->createdPoints.size(), 1u);
  Frames(70);  // the second tap's count runs out
  view->SetSelectedJumperWire(nullptr);
  DoubleTap(middle, 5);
  EXPECT_EQ(wire->createdPoints.size(), 1u);
  EXPECT_EQ(CountOf<CircuitControlCreateLinePoint>(), 0u);
  EXPECT_EQ(view->SelectedJumperWire(), wire);  // the release selected it
  Frames(70);
  DoubleTap(middle, 5);
  EXPECT_EQ(wire->createdPoints.size(), 2u);
}

TEST_F(WireTap, AMiddlePointGoesOnADoubleTapWithinHalfASecond) {
  controller->SetCreateLinePointCommand(wire->createdLines.front(), {middle.x, middle.y + 1, -1});
  JumperWirePoint* point = MiddlePoint();
  ASSERT_NE(point, nullptr);
  const engine::Vector3 at = point->position();
  DoubleTap(at, 34);  // 0.6 s from the first release to the second
  EXPECT_EQ(CountOf<CircuitControlRemoveLinePoint>(), 0u);
  EXPECT_EQ(wire->createdPoints.size(), 2u);
  Frames(40);
  DoubleTap(at, 10);
  EXPECT_EQ(CountOf<CircuitControlRemoveLinePoint>(), 1u);
  EXPECT_EQ(wire->createdPoints.size(), 1u);
  EXPECT_FALSE(point->gameObject()->activeInHierarchy());
}

TEST_F(WireTap, ADoubleTapOnAnEndPointRemovesNothing) {
  DoubleTap(PositionOf(wire->endPoint()), 5);
  EXPECT_EQ(CountOf<CircuitControlRemoveLinePoint>(), 0u);
  EXPECT_EQ(CountOf<CircuitControlRemoveLine>(), 0u);
  EXPECT_EQ(wire->createdPoints.size(), 1u);
  EXPECT_EQ(wire->endPin(), ArduinoPin("D2"));
  EXPECT_TRUE(wire->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace Simulation_2D::testing
