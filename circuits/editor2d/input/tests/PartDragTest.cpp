// Picking by layer, and dragging a part off the hole it snapped onto.
#include "circuits/editor2d/commands/Commands.h"
#include "circuits/editor2d/input/EditorPointer.h"
#include "circuits/editor2d/input/tests/InputTestSupport.h"
#include "circuits/editor2d/model/JumperWire.h"

namespace Simulation_2D::testing {
namespace {

// A press records the part's position and the finger's offset from it, a drag holds or moves the
// part, and the release issues one move command; the tests follow that path through the part's
// position, isCollide and the command history. Picking is checked first, since it decides which
// object receives the press. The last test covers the rounding on which the hold's threshold
// depends.
class PartDrag : public InputTest {};

TEST_F(PartDrag, PickingTakesTheHighestLayerAndEmptyCanvasClearsTheSelections) {
  CircuitComponent* led = CreatePart("LED", "Led");
  PutOnHole(led, 120);
  JumperWire* wire = Wire(ArduinoPin("D13"), ArduinoPin("D2"));
  struct Case {
    const char* what;
    engine::Vector3 at;
    DraggableComponent* picked;
  };
  const engine::Vector3 ledCentre = PositionOf(led);
  const Case cases[] = {
      {"a part over the breadboard's holes", ledCentre, led},
      {"a hole beside the part", PositionOf(Hole(300)), Hole(300)},
      {"a board pin over its board", PositionOf(ArduinoPin("5V")), ArduinoPin("5V")},
      {"the wire's end point over its pin", PositionOf(ArduinoPin("D13")), wire->startPoint()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("down 0 " + At(c.at) + "; frame");
    EXPECT_EQ(view->currentDraggingComponent(), c.picked);
    Run("up 0; frame");
    EXPECT_EQ(view->currentDraggingComponent(), nullptr);
  }
  Tap(ledCentre);
  ASSERT_EQ(view->SelectedComponent(), led);
  Tap({0, 8, 0});
  EXPECT_EQ(view->SelectedComponent(), nullptr);
  EXPECT_EQ(view->SelectedJumperWire(), nullptr);
}

TEST_F(PartDrag, ASnappedPartLeavesItsHoleOnlyPastHalfAUnitAndItsMoveUndoesToTheHole) {
  // The breadboard's right edge: no hole lies to the right of the leg.
  CircuitComponent* led = CreatePart("LED", "Led");
  // Hole 29 is the last of the 30 columns in the first row, so the part cannot snap again once it
  // is pulled to the right.
  PutOnHole(led, 29);
  ASSERT_TRUE(led->isCollide);
  const engine::Vector3 snap = PositionOf(led);
  Run("down 0 " + At(snap) + "; frame");
  Run("move 0 " + At(snap + engine::Vector3{0.49f, 0, 0}) + "; frame 8");
  EXPECT_EQ(PositionOf(led), snap);
  EXPECT_TRUE(led->isCollide);
  // The drag call that finds the distance above 0.5 only clears isCollide and still puts the part
  // back on its hole; a later call moves it, so a single frame may not be enough here.
  Run("move 0 " + At(snap + engine::Vector3{0.51f, 0, 0}) + "; frame 8");
  EXPECT_NEAR(PositionOf(led).x, snap.x + 0.51f, 1e-3);
  EXPECT_NEAR(PositionOf(led).y, snap.y, 1e-3);
  EXPECT_FALSE(led->isCollide);
  const size_t before = Commands();
  Run("up 0; frame");
  ASSERT_EQ(Commands(), before + 1);
  EXPECT_NE(dynamic_cast<CircuitControlMove*>(controller->previousCommands().back()), nullptr);
  controller->OnClickUndoButton();
  EXPECT_EQ(PositionOf(led), snap);
  controller->OnClickRedoButton();
  EXPECT_NEAR(PositionOf(led).x, snap.x + 0.51f, 1e-3);
}

TEST_F(PartDrag, AnUnsnappedPartFollowsTheFingerFromWhereItWasTaken) {
  CircuitComponent* led = CreatePart("LED", "Led");
  led->Move({0, 6, 0});
  Step();
  ASSERT_FALSE(led->isCollide);
  // The press stores the offset (0.1, 6.1) - (0, 6) = (0.1, 0.1), and the drag subtracts it from
  // (-2.9, 7.1), giving (-3, 7) with no jump to the finger.
  Run("down 0 " + At({0.1f, 6.1f, 0}) + "; frame; move 0 " + At({-2.9f, 7.1f, 0}) + "; frame; up 0; frame");
  EXPECT_NEAR(PositionOf(led).x, -3, 1e-3);
  EXPECT_NEAR(PositionOf(led).y, 7, 1e-3);
  controller->OnClickUndoButton();
  EXPECT_NEAR(PositionOf(led).x, 0, 1e-3);
  EXPECT_NEAR(PositionOf(led).y, 6, 1e-3);
}

}  // namespace
}  // namespace Simulation_2D::testing

namespace Simulation_2D::testing {
namespace {

TEST(SnapDistance, IsTakenToHundredthsWithHalvesToTheEvenOne) {
  struct Case {
    float distance, rounded;
  };
  for (const Case c : {Case{0.125f, 0.12f}, Case{0.375f, 0.38f}, Case{0.504f, 0.5f}, Case{0.5051f, 0.51f}, Case{0, 0}}) {
    SCOPED_TRACE(c.distance);
    EXPECT_FLOAT_EQ(RoundedToHundredths(c.distance), c.rounded);
  }
}

}  // namespace
}  // namespace Simulation_2D::testing
