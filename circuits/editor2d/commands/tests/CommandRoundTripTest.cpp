// Every editor command executed, undone and redone: the same objects come back in the same groups with
// the same selection and the same wire-to-pin links.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>

#include "circuits/editor2d/commands/Commands.h"
#include "circuits/editor2d/testing/CircuitEditorFixture.h"

namespace Simulation_2D {
namespace {

// Runs editor commands on a live canvas and compares text snapshots taken before the command,
// after it, after the undo and after the redo. Describe writes instance ids into the text, so an
// object that was rebuilt instead of brought back shows up as a difference. The rows of kCases
// supply the steps and the one TEST_P runs them as arrange, act, undo, redo, check. The fixture's
// fields carry objects from one step to the next. An act has to add exactly one command to the
// history, or the test stops before the undo.
std::string Id(const engine::Object* o) { return o ? std::to_string(o->GetInstanceID()) : "none"; }
// Three decimals keep float noise out of the comparison: 1.00004 and 1 both print as 1.000. z is
// left out, so a change of depth alone goes unnoticed.
std::string At(engine::Vector3 v) { return fmt::format("({:.3f} {:.3f})", v.x, v.y); }
// The turn in [0, 360), read so that a hair below 360 counts as 0.
float Turn(const engine::Transform* t) {
  const float z = t->eulerAngles().z;
  return z > 359.95f ? z - 360 : z;
}

// What the learner sees of the canvas (hidden objects left out) and the wire-to-pin links.
std::string Describe(CircuitView* view) {
  // The selection has the first line to itself, because Objects cuts the text at the first line
  // break.
  std::string out = "selected part " + Id(view->SelectedComponent()) + ", wire " + Id(view->SelectedJumperWire()) + "\n";
  for (CircuitComponent* part : view->GetComponentsInChildren<CircuitComponent>()) {
    out += fmt::format("part {} {} under {} at {} turned {:.1f} selected {}\n", Id(part), part->gameObject()->name,
                       part->transform()->parent()->gameObject()->name, At(part->transform()->position()),
                       Turn(part->transform()),
                       part->isSelected);
    // Linked pins alone get a line, so a link left behind adds one to the text and a lost link
    // drops one.
    for (const Pin* pin : part->pins)
      if (pin->linkedJumperWire) out += "  pin " + pin->gameObject()->name + " wire " + Id(pin->linkedJumperWire) + "\n";
  }
  for (JumperWire* wire : view->GetComponentsInChildren<JumperWire>()) {
    out += fmt::format("wire {} from {} to {}\n", Id(wire), Id(wire->startPin()), Id(wire->endPin()));
    // Points are written with id and place: the ids show whether neighbouring segments still share
    // a point, the places whether it came back where it was.
    for (const JumperWireLine* line : wire->createdLines)
      out += fmt::format("  segment {} {}{} -> {}{}\n", Id(line), Id(line->startPoint),
                         At(line->startPoint->position()), Id(line->endPoint), At(line->endPoint->position()));
    for (const JumperWirePoint* point : wire->createdPoints) out += "  point " + Id(point) + "\n";
  }
  return out;
}

// Declared ahead because the case's functions take the fixture, while the fixture's base is
// parametrised with the case.
class CommandRoundTrip;
// One row of the table. `arrange` and `check` may be null and are tested before the call; `act` is
// called untested, so a row must supply it.
struct RoundTripCase {
  // Becomes part of the GoogleTest name, so it must be unique and made of letters, digits or
  // underscores; the test body also compares it with "SelectPin".
  const char* name;
  // Runs before the first snapshot, so commands it executes belong to the starting state and are
  // not undone.
  std::function<void(CommandRoundTrip&)> arrange;
  std::function<void(CommandRoundTrip&)> act;
  // Checks after the redo; the objects the case keeps in `kept`.
  std::function<void(CommandRoundTrip&)> check;
  // A redone wire creation brings the wire back unselected (its undo cleared the selection).
  bool redoRestoresSelection = true;
};

// The canvas without the selection line.
std::string Objects(const std::string& description) { return description.substr(description.find('\n') + 1); }

// The fields are public because the case lambdas are not members. GoogleTest builds a new fixture
// for each case, so they start out null every time.
class CommandRoundTrip : public testing::CircuitEditorTest, public ::testing::WithParamInterface<RoundTripCase> {
 public:
  CircuitComponent* part = nullptr;
  JumperWire* wire = nullptr;
  JumperWire* other = nullptr;
  JumperWirePoint* point = nullptr;
  engine::Object* kept = nullptr;
};

TEST_P(CommandRoundTrip, UndoRestoresAndRedoReplays) {
  const RoundTripCase& c = GetParam();
  if (c.arrange) c.arrange(*this);
  // Counted after arrange, which may fill the history itself. RemoveLinePoint first makes a wire
  // and a point: from an empty history the depth is 2, and 3 after the act.
  const size_t depth = controller->previousCommands().size();
  const std::string before = Describe(view);
  c.act(*this);
  const std::string after = Describe(view);
  // A command that changed nothing would pass the undo comparison unnoticed, so the text has to
  // differ. SelectPin is exempt because Describe writes nothing about pin selection.
  if (std::string(c.name) != "SelectPin") {
    EXPECT_NE(before, after);
  }
  // Stops the case here, since with any other count the single undo below would not lead back to
  // `before`.
  ASSERT_EQ(controller->previousCommands().size(), depth + 1);
  controller->OnClickUndoButton();
  EXPECT_EQ(Describe(view), before);
  EXPECT_EQ(controller->nextCommands().size(), 1u);
  controller->OnClickRedoButton();
  if (c.redoRestoresSelection) {
    EXPECT_EQ(Describe(view), after);
  } else {
    // Drops just the selection line; the `selected` flag in each part's own line is still
    // compared.
    EXPECT_EQ(Objects(Describe(view)), Objects(after));
  }
  EXPECT_EQ(controller->previousCommands().size(), depth + 1);
  EXPECT_TRUE(controller->nextCommands().empty());
  if (c.check) c.check(*this);
}

engine::Vector3 PinAt(const Pin* pin) { return pin->transform()->position(); }

// The lambdas capture nothing and are built before any fixture exists, so they reach the canvas
// through `t` alone. A trailing false sets redoRestoresSelection.
const RoundTripCase kCases[] = {
    {"Create", nullptr,
     [](CommandRoundTrip& t) { t.kept = t.CreatePart("LED"); },
     [](CommandRoundTrip& t) {
       // The same copy comes back, selected, under "SelectedComponent".
       EXPECT_EQ(t.view->SelectedComponent(), t.kept);
       EXPECT_EQ(t.view->SelectedComponent()->transform()->parent(), t.view->selectedGroup());
       EXPECT_FALSE(t.view->SelectedComponent()->isDeleted);
       EXPECT_EQ(t.view->SelectedComponent()->pins.size(), 2u);
     }},
    {"Move",
     [](CommandRoundTrip& t) {
       t.part = t.CreatePart("Resistor");
       // Records the place before the drag. The act moves the transform before it calls the
       // controller, so by then the transform no longer holds the old place.
       t.part->currentPosition = t.part->transform()->position();
     },
     [](CommandRoundTrip& t) {
       t.part->transform()->SetPosition({1, 5, 0});  // the drag
       t.controller->MoveSelectedComponent(t.part);
     },
     [](CommandRoundTrip& t) { EXPECT_EQ(t.part->transform()->position(), engine::Vector3(1, 5, 0)); }},
    {"Rotate", [](CommandRoundTrip& t) { t.part = t.CreatePart("Button"); },
     [](CommandRoundTrip& t) { t.controller->RotateComponent(); },
     [](CommandRoundTrip& t) { EXPECT_NEAR(t.part->transform()->eulerAngles().z, 270, 1e-3); }},
    {"Remove",
     [](CommandRoundTrip& t) {
       t.part = t.CreatePart("LED");
       t.part->Move({0, 4, 0});
       t.wire = t.Wire(t.ArduinoPin("D13"), t.part->pins[0]);
       t.other = t.Wire(t.ArduinoPin("GND"), t.part->pins[1]);
       // RemoveCircuitComponent takes no argument and works on the selection, so the part is
       // selected again after the wires are made.
       t.controller->SetComponentSelected(t.part);
     },
     [](CommandRoundTrip& t) {
       t.controller->RemoveCircuitComponent();
       // Hidden with its wires, which stay linked to their pins throughout.
       EXPECT_TRUE(t.part->isDeleted);
       // These checks sit in the act to see the first execution; the snapshot comparison then
       // holds the redo to the same state.
       EXPECT_TRUE(t.wire->isRemoved());
       EXPECT_TRUE(t.other->isRemoved());
       EXPECT_EQ(t.wire->endPin(), t.part->pins[0]);
       EXPECT_EQ(t.part->pins[1]->linkedJumperWire, t.other);
     },
     [](CommandRoundTrip& t) { EXPECT_EQ(t.wire->transform()->parent(), t.view->removedGroup()); }},
    {"CreateLine", nullptr,
     [](CommandRoundTrip& t) { t.wire = t.Wire(t.ArduinoPin("D12"), t.Hole(20)); },
     [](CommandRoundTrip& t) {
       EXPECT_EQ(t.wire->startPin(), t.ArduinoPin("D12"));
       EXPECT_EQ(t.Hole(20)->linkedJumperWire, t.wire);
       EXPECT_EQ(t.wire->endPoint()->position(), PinAt(t.Hole(20)));
       // The redo leaves no wire selected, hence the false that ends this row.
       EXPECT_EQ(t.view->SelectedJumperWire(), nullptr);
     },
     false},
    {"RemoveLine", [](CommandRoundTrip& t) { t.wire = t.Wire(t.ArduinoPin("D11"), t.Hole(21)); },
     [](CommandRoundTrip& t) { t.controller->RemoveCircuitComponent(); },
     [](CommandRoundTrip& t) {
       EXPECT_TRUE(t.wire->isRemoved());
       // Unlike the wires hidden along with a part, a wire removed by itself gives up its link to
       // the pin.
       EXPECT_EQ(t.ArduinoPin("D11")->linkedJumperWire, nullptr);
       EXPECT_EQ(t.view->SelectedJumperWire(), nullptr);
     }},
    {"CreateLinePoint", [](CommandRoundTrip& t) { t.wire = t.Wire(t.ArduinoPin("D10"), t.Hole(22)); },
     [](CommandRoundTrip& t) {
       t.controller->SetCreateLinePointCommand(t.wire->createdLines[0], {-2, 3, 0});
       // The split keeps the old segment at index 0 and puts the new one at 1; its pointer is kept
       // to prove that the redo brings back that very object.
       t.kept = t.wire->createdLines[1];
     },
     [](CommandRoundTrip& t) {
       // The same segment comes back, and the segments join end to end.
       ASSERT_EQ(t.wire->createdLines.size(), 2u);
       EXPECT_EQ(t.wire->createdLines[1], t.kept);
       EXPECT_EQ(t.wire->createdLines[0]->endPoint, t.wire->createdLines[1]->startPoint);
       EXPECT_EQ(t.wire->createdLines[1]->endPoint, t.wire->endPoint());
       JumperWirePoint* middle = t.wire->createdLines[1]->startPoint;
       EXPECT_TRUE(middle->_isMiddlePoint);
       // The vector comparison minds the order: the segment that ends at the point comes first,
       // then the one that starts there.
       EXPECT_EQ(middle->linkedLines, (std::vector<JumperWireLine*>{t.wire->createdLines[0], t.wire->createdLines[1]}));
       // JumperWireLine::OnComponentDrag moves nothing without this handler, so the redo has to
       // set it again.
       EXPECT_TRUE(t.wire->createdLines[0]->OnDragAction);
     }},
    {"MoveLinePoint",
     [](CommandRoundTrip& t) {
       t.part = t.CreatePart("LED");
       t.part->Move({0, 4, 0});
       t.wire = t.Wire(t.ArduinoPin("D9"), t.Hole(23));
     },
     [](CommandRoundTrip& t) {
       JumperWirePoint* end = t.wire->endPoint();
       // Copied before the move, as the command is given only the old place; the new one is where
       // the point already stands.
       const engine::Vector3 from = end->position();
       end->SetPointPosition(PinAt(t.part->pins[1]));  // the drag
       t.controller->SetMoveLinePointCommand(end, from);
     },
     [](CommandRoundTrip& t) {
       EXPECT_EQ(t.wire->endPin(), t.part->pins[1]);
       EXPECT_EQ(t.part->pins[1]->linkedJumperWire, t.wire);
     }},
    {"RemoveLinePoint",
     [](CommandRoundTrip& t) {
       t.wire = t.Wire(t.ArduinoPin("D8"), t.Hole(24));
       t.controller->SetCreateLinePointCommand(t.wire->createdLines[0], {-1, 3, 0});
       // After the split, the second segment starts at the new middle point.
       t.point = t.wire->createdLines[1]->startPoint;
     },
     [](CommandRoundTrip& t) { t.controller->SetRemoveLinePointCommand(t.wire, t.point); },
     [](CommandRoundTrip& t) {
       ASSERT_EQ(t.wire->createdLines.size(), 1u);
       EXPECT_EQ(t.wire->createdLines[0]->endPoint, t.wire->endPoint());
       // The removed point is hidden, not destroyed, so the undo can show the same one again.
       EXPECT_FALSE(t.point->gameObject()->activeInHierarchy());
     }},
    {"SelectCircuit",
     [](CommandRoundTrip& t) {
       t.part = t.CreatePart("LED");
       t.part->Move({0, 4, 0});
       // Creating a part selects it, so the resistor is made last; otherwise the LED would already
       // be selected and the act would change nothing.
       t.CreatePart("Resistor");
     },
     [](CommandRoundTrip& t) { t.controller->ExecuteCommand(std::make_shared<CircuitControlSelectCircuit>(t.part, t.view)); },
     [](CommandRoundTrip& t) { EXPECT_EQ(t.view->SelectedComponent(), t.part); }},
    {"SelectLine",
     [](CommandRoundTrip& t) {
       t.wire = t.Wire(t.ArduinoPin("D7"), t.Hole(25));
       // Made second so that the first wire is not the selected one when the act selects it.
       t.other = t.Wire(t.ArduinoPin("D6"), t.Hole(26));
     },
     [](CommandRoundTrip& t) { t.controller->ExecuteCommand(std::make_shared<CircuitControlSelectLine>(t.wire, t.view)); },
     [](CommandRoundTrip& t) {
       EXPECT_TRUE(t.wire->isSelected());
       EXPECT_FALSE(t.other->isSelected());
     }},
    {"SelectPin", nullptr,
     [](CommandRoundTrip& t) {
       // With no pin selection in the text, this case proves that the canvas stays the same and
       // that the history counts are right.
       t.controller->ExecuteCommand(std::make_shared<CircuitControlSelectPin>(t.Hole(1), t.Hole(2), t.view));
     },
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandRoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Simulation_2D
