// The controller's stacks and operations: redo cleared by a new command, rotations, a move that snapped
// on the way, point queries on the layer "Pin", commands whose objects have gone, and the remove-wire a
// moved wire end issues from inside another command.
#include <gtest/gtest.h>

#include <memory>

#include "circuits/editor2d/commands/Commands.h"
#include "circuits/editor2d/testing/CircuitEditorFixture.h"
#include "platform/world/physics2d/Collider2D.h"

namespace Simulation_2D {
namespace {

using testing::CircuitEditorTest;

float TurnOf(const CircuitComponent* part) {
  const float z = part->transform()->eulerAngles().z;
  // Rounding can leave a full turn just under 360. 359.9999 becomes about -0.0001, which passes a
  // comparison with 0, while 270 is returned unchanged.
  return z > 359.95f ? z - 360 : z;
}

TEST_F(CircuitEditorTest, ANewCommandClearsTheRedoStack) {
  CircuitComponent* first = CreatePart("LED");
  controller->OnClickUndoButton();
  ASSERT_EQ(controller->nextCommands().size(), 1u);
  CircuitComponent* second = CreatePart("LED");
  EXPECT_NE(second, first);  // a fresh drag from the list makes a new copy
  EXPECT_TRUE(controller->nextCommands().empty());
  // Only the second creation is left: the first had moved to the redo stack and was dropped from
  // there.
  EXPECT_EQ(controller->previousCommands().size(), 1u);
  EXPECT_TRUE(first->isDeleted);
}

TEST_F(CircuitEditorTest, EmptyStacksAndNoSelectionDoNothing) {
  controller->OnClickUndoButton();
  controller->OnClickRedoButton();
  controller->RotateComponent();
  controller->RemoveCircuitComponent();
  EXPECT_TRUE(controller->previousCommands().empty());
  EXPECT_TRUE(controller->nextCommands().empty());
  // With nothing selected, rotate and remove must not even issue a command, or an empty step would
  // show up in the history.
  EXPECT_EQ(controller->invoker().CurrentCommand(), nullptr);
}

TEST_F(CircuitEditorTest, FourRotationsComeRoundAndFourUndosTurnBack) {
  CircuitComponent* part = CreatePart("UltrasonicSensor");
  // Each turn is -90 degrees, read back in the range 0 to 360: 0 - 90 gives 270, then 180, 90 and
  // 0.
  const float expected[] = {270, 180, 90, 0};
  for (float z : expected) {
    controller->RotateComponent();
    EXPECT_NEAR(TurnOf(part), z, 1e-3);
  }
  const float back[] = {90, 180, 270, 0};
  for (float z : back) {
    controller->OnClickUndoButton();
    EXPECT_NEAR(TurnOf(part), z, 1e-3);
  }
}

TEST_F(CircuitEditorTest, RotatingAPartMovesTheWireEndsOnIt) {
  CircuitComponent* part = CreatePart("Resistor");
  JumperWire* wire = Wire(ArduinoPin("D5"), part->pins[1]);
  controller->SetComponentSelected(part);
  controller->RotateComponent();
  // The wire's end pin is pins[1], so the end point has to land where the rotation took that pin.
  EXPECT_EQ(wire->endPoint()->position(), part->pins[1]->transform()->position());
}

TEST_F(CircuitEditorTest, UndoingAMoveThatSnappedOnTheWayReturnsToTheSnapPosition) {
  CircuitComponent* led = CreatePart("LED");
  // Set by hand to stand for the pointer press that starts a drag; snapping to the hole then
  // overwrites it.
  led->currentPosition = led->transform()->position();  // pointer-down
  PutOnHole(led, 44);
  const engine::Vector3 snap = led->transform()->position();
  ASSERT_EQ(led->currentPosition, snap);
  MoveAway(led);
  // The command reads currentPosition as its start, so one undo goes back to the snap position and
  // not to where the drag began.
  controller->MoveSelectedComponent(led);
  controller->OnClickUndoButton();
  EXPECT_EQ(led->transform()->position(), snap);
  controller->OnClickRedoButton();
  EXPECT_EQ(led->transform()->position(), engine::Vector3(0, 20, 0));
}

TEST_F(CircuitEditorTest, CollidedPinsAreFoundOnlyOnThePinLayer) {
  const engine::Vector3 hole = Hole(75)->transform()->position();
  EXPECT_EQ(controller->GetCollidedPin(hole.x, hole.y), Hole(75));
  // The board's body is there too, on the default layer.
  std::vector<engine::Collider2D*> all = controller->GetRayCastHit2Ds(hole.x, hole.y);
  // The query ignores layers and returns the board before the hole; GetCollidedPin has to pass
  // over the board to reach the pin.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->gameObject(), breadboard->gameObject());
  EXPECT_EQ(all[1]->gameObject(), Hole(75)->gameObject());
  // A spot 1.75 above the board's centre, where the board has no pin.
  const engine::Vector3 body = breadboard->transform()->position() + engine::Vector3{0, 1.75f, 0};
  EXPECT_EQ(controller->GetCollidedPin(body.x, body.y), nullptr);
  // A pin moved off the layer is no longer found.
  Hole(75)->gameObject()->layer = 0;
  EXPECT_EQ(controller->GetCollidedPin(hole.x, hole.y), nullptr);
  EXPECT_EQ(controller->GetRayCastHit2Ds(hole.x, hole.y).size(), 2u);
}

TEST_F(CircuitEditorTest, CommandsWhoseObjectsHaveGoneDoNothing) {
  CircuitComponent* led = CreatePart("LED");
  auto move = std::make_shared<CircuitControlMove>(led);
  auto rotate = std::make_shared<CircuitControlRotate>(led);
  auto remove = std::make_shared<CircuitControlRemove>(led, view);
  // This wire has a start pin but was never joined to a second one, so no command for its creation
  // enters the history.
  JumperWire* loose = controller->RequestToCreateJumperWire(ArduinoPin("D4"));
  auto removeWire = std::make_shared<CircuitControlRemoveLine>(loose, view);
  auto addPoint = std::make_shared<CircuitControlCreateLinePoint>(loose->createdLines[0], engine::Vector3{1, 1, 0});
  auto movePoint = std::make_shared<CircuitControlMoveLinePoint>(loose->endPoint(), engine::Vector3{});
  controller->RequestToDestroyJumperWire(loose);
  EXPECT_EQ(view->SelectedJumperWire(), nullptr);
  engine::Object::Destroy(led->gameObject());
  // The commands are built while their objects exist; the step lets the destruction take effect
  // before any of them runs.
  Step();
  for (const std::shared_ptr<CircuitControlCommand>& c :
       std::vector<std::shared_ptr<CircuitControlCommand>>{move, rotate, remove, removeWire, addPoint, movePoint}) {
    // Execute, undo and redo each run once per command, so each ends on the undo stack. A command
    // with nothing left to act on still keeps its place there.
    controller->ExecuteCommand(c);
    controller->OnClickUndoButton();
    controller->OnClickRedoButton();
  }
  EXPECT_EQ(controller->previousCommands().size(), 7u);  // the create, and each of the six
  EXPECT_EQ(view->GetComponentsInChildren<JumperWire>(true).size(), 0u);
}

// A wire from a board pin to a breadboard hole. Dropping its end away from any pin makes the move
// command cause a remove-wire while it is still running.
class NestedRemoveWire : public CircuitEditorTest {
 public:
  void SetUp() override {
    CircuitEditorTest::SetUp();
    start = ArduinoPin("D3");
    end = Hole(150);
    wire = Wire(start, end);
  }
  // Drags the wire's end point to a place without a pin and lets it go.
  void DropEndAwayFromPins() {
    JumperWirePoint* point = wire->endPoint();
    const engine::Vector3 from = point->position();
    // The point is moved before the command is issued, as in a real drag, because the command
    // takes its target from the point and only the old position from the caller.
    point->SetPointPosition({0, -12, 0});
    controller->SetMoveLinePointCommand(point, from);
  }
  // Checks the link from both sides, wire to pin and pin to wire, since a restore that repaired
  // only one would leave them disagreeing.
  void ExpectWireOnItsPins() {
    EXPECT_FALSE(wire->isRemoved());
    EXPECT_EQ(wire->transform()->parent(), view->createdLinesGroup());
    EXPECT_EQ(wire->startPin(), start);
    EXPECT_EQ(wire->endPin(), end);
    EXPECT_EQ(start->linkedJumperWire, wire);
    EXPECT_EQ(end->linkedJumperWire, wire);
    EXPECT_EQ(wire->startPoint()->position(), start->transform()->position());
    EXPECT_EQ(wire->endPoint()->position(), end->transform()->position());
  }
  void ExpectWireRemoved() {
    EXPECT_TRUE(wire->isRemoved());
    EXPECT_EQ(wire->transform()->parent(), view->removedGroup());
    EXPECT_EQ(start->linkedJumperWire, nullptr);
    EXPECT_EQ(end->linkedJumperWire, nullptr);
  }

  Pin* start = nullptr;
  Pin* end = nullptr;
  JumperWire* wire = nullptr;
};

TEST_F(NestedRemoveWire, OneUndoBringsTheWireBackOnBothOldPins) {
  DropEndAwayFromPins();
  ExpectWireRemoved();
  // The remove-wire belongs to the move: the history is the create and the move.
  ASSERT_EQ(controller->previousCommands().size(), 2u);
  EXPECT_NE(dynamic_cast<CircuitControlMoveLinePoint*>(controller->previousCommands().back()), nullptr);
  EXPECT_TRUE(controller->nextCommands().empty());
  // A single undo has to reverse both the move and the removal it caused.
  controller->OnClickUndoButton();
  ExpectWireOnItsPins();
  EXPECT_EQ(controller->previousCommands().size(), 1u);
  ASSERT_EQ(controller->nextCommands().size(), 1u);
  EXPECT_NE(dynamic_cast<CircuitControlMoveLinePoint*>(controller->nextCommands().back()), nullptr);
  controller->OnClickRedoButton();
  ExpectWireRemoved();
  EXPECT_EQ(controller->previousCommands().size(), 2u);
  EXPECT_TRUE(controller->nextCommands().empty());
}

TEST_F(NestedRemoveWire, UndosAndRedosLoseNoCommand) {
  DropEndAwayFromPins();
  // The command pointers are kept so that later checks prove the same objects travel between the
  // stacks, with none lost, doubled or rebuilt.
  const std::vector<CircuitControlCommand*> history = controller->previousCommands();
  ASSERT_EQ(history.size(), 2u);
  // Several rounds, because a leftover from one undo or redo might only show in the next.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    controller->OnClickUndoButton();  // the move
    ExpectWireOnItsPins();
    controller->OnClickUndoButton();  // the wire's creation
    EXPECT_TRUE(wire->isRemoved());
    EXPECT_EQ(wire->startPin(), nullptr);
    EXPECT_TRUE(controller->previousCommands().empty());
    // The last entry is redone first. The move was undone first, so it lies below the creation,
    // and the wire exists again before its end is moved.
    EXPECT_EQ(controller->nextCommands(), (std::vector<CircuitControlCommand*>{history[1], history[0]}));
    // An extra undo on an empty stack must leave the redo stack untouched, as the redo that
    // follows shows.
    controller->OnClickUndoButton();  // nothing left
    controller->OnClickRedoButton();  // the creation
    ExpectWireOnItsPins();
    controller->OnClickRedoButton();  // the move and its remove-wire
    ExpectWireRemoved();
    EXPECT_EQ(controller->previousCommands(), history);
    EXPECT_TRUE(controller->nextCommands().empty());
    controller->OnClickRedoButton();  // nothing left
  }
  // A new command after an undo clears the redo stack as usual.
  controller->OnClickUndoButton();
  CreatePart("LED");
  EXPECT_TRUE(controller->nextCommands().empty());
  // The wire's creation and the LED's; the undone move has been dropped.
  EXPECT_EQ(controller->previousCommands().size(), 2u);
  // Dropping the move from the redo stack must not affect the wire it refers to.
  ExpectWireOnItsPins();
}

}  // namespace
}  // namespace Simulation_2D
