// Jumper wires: building, splitting and joining segments, selected and deselected sizes, ends that
// follow their parts, re-attaching an end, and the colour table.
#include <gtest/gtest.h>

#include <algorithm>

#include "circuits/editor2d/model/ColorIndexer.h"
#include "circuits/editor2d/model/JumperWire.h"
#include "circuits/editor2d/model/JumperWireLine.h"
#include "circuits/editor2d/model/JumperWirePoint.h"
#include "circuits/editor2d/model/Pin.h"
#include "circuits/editor2d/testing/CircuitEditorFixture.h"
#include "platform/core/values/Random.h"

namespace Simulation_2D {
namespace {

using testing::CircuitEditorTest;

// Where a segment draws a point: on the canvas at depth −0.5.
engine::Vector3 Drawn(engine::Vector3 v) { return {v.x, v.y, -0.5f}; }

// Segments join end to end from the start point to the end point.
void ExpectJoined(const JumperWire* wire, const std::vector<JumperWireLine*>& order) {
  // front() and back() need a non-empty list. A failed ASSERT leaves only this helper, and the
  // calling test goes on.
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front()->startPoint, wire->startPoint());
  EXPECT_EQ(order.back()->endPoint, wire->endPoint());
  // Written as i + 1 < size so that a single segment gives no pass at all.
  for (size_t i = 0; i + 1 < order.size(); ++i) EXPECT_EQ(order[i]->endPoint, order[i + 1]->startPoint);
  for (const JumperWireLine* line : order) {
    // The drawn ends are compared with the points' present positions, so a segment that missed a
    // point's move fails here.
    EXPECT_EQ(line->lineRenderer->GetPosition(0), Drawn(line->startPoint->position()));
    EXPECT_EQ(line->lineRenderer->GetPosition(1), Drawn(line->endPoint->position()));
    EXPECT_EQ(line->edgeCollider->points.size(), 2u);
  }
}

TEST_F(CircuitEditorTest, ANewWireHasTwoPointsOneSegmentAndARandomColour) {
  // The seed is set twice: the first draw foretells the colour index, and the second seeding lets
  // the wire draw the same number. This holds only while the colour is the first random draw made
  // in creating a wire.
  engine::Random::InitState(5);
  const int index = engine::Random::Range(0, 7);
  engine::Random::InitState(5);
  JumperWire* wire = controller->RequestToCreateJumperWire(ArduinoPin("D13"));
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->transform()->parent(), view->createdLinesGroup());
  EXPECT_EQ(view->SelectedJumperWire(), wire);
  EXPECT_EQ(wire->startPin(), ArduinoPin("D13"));
  ASSERT_EQ(wire->createdLines.size(), 1u);
  // The end point is not in createdPoints; the list holds the start point and, later, the middle
  // points.
  EXPECT_EQ(wire->createdPoints, std::vector<JumperWirePoint*>{wire->startPoint()});
  EXPECT_EQ(wire->startPoint()->position(), ArduinoPin("D13")->transform()->position());
  // Both ends lie on the start pin until the end is moved, so the first segment has no length yet.
  EXPECT_EQ(wire->endPoint()->position(), ArduinoPin("D13")->transform()->position());
  EXPECT_EQ(wire->lineColor(), ColorIndexer::COLORS[static_cast<size_t>(index)]);
  EXPECT_EQ(wire->createdLines[0]->lineRenderer->material()->color(), wire->lineColor());
  ExpectJoined(wire, wire->createdLines);
  // Selected sizes.
  EXPECT_FLOAT_EQ(wire->createdLines[0]->lineRenderer->startWidth, 0.13f);
  EXPECT_FLOAT_EQ(wire->createdLines[0]->edgeCollider->edgeRadius, 0.1f);
  // The sizes are written out as numbers here, so a change to the constants in JumperWirePoint
  // shows up as a failure.
  EXPECT_EQ(wire->startPoint()->boxCollider->size, engine::Vector2(3, 3));
  view->SetSelectedJumperWire(nullptr);
  EXPECT_FLOAT_EQ(wire->createdLines[0]->lineRenderer->startWidth, 0.1f);
  EXPECT_FLOAT_EQ(wire->createdLines[0]->edgeCollider->edgeRadius, 0.05f);
  EXPECT_EQ(wire->startPoint()->boxCollider->size, engine::Vector2(2.56f, 2.56f));
  EXPECT_EQ(wire->startPoint()->transform()->localScale(), engine::Vector3(0.05f, 0.05f, 1));
}

TEST_F(CircuitEditorTest, SplittingAndClearingASegmentKeepsTheWireJoined) {
  JumperWire* wire = Wire(ArduinoPin("D12"), Hole(20));
  JumperWireLine* first = wire->createdLines[0];
  JumperWirePoint* middle = wire->CreateNewPoint({-1, 3, 0});
  // The new segment is placed after the given one and takes over its end: first ran start to end,
  // and now first runs start to middle and second runs middle to end.
  JumperWireLine* second = wire->CreateNewLine(middle, first);
  EXPECT_EQ(wire->createdLines, (std::vector<JumperWireLine*>{first, second}));
  EXPECT_EQ(wire->createdPoints, (std::vector<JumperWirePoint*>{wire->startPoint(), middle}));
  EXPECT_EQ(second->lineRenderer->material()->color(), wire->lineColor());
  ExpectJoined(wire, {first, second});
  // The end point now drives the new segment only.
  wire->endPoint()->SetPointPosition({2, 2, 0});
  ExpectJoined(wire, {first, second});
  // The end point went to (2, 2), yet first still ends at the middle point (-1, 3), drawn at depth
  // -0.5.
  EXPECT_EQ(first->lineRenderer->GetPosition(1), engine::Vector3(-1, 3, -0.5f));
  // Back as it was: the first segment ends at the end point again, the second is detached and hidden.
  wire->ResetLineAndPoint(first, second->endPoint);
  // Comes after the reset above, which reads second's end point while second is still set up.
  // Clearing leaves second without a start point and the middle point without linked lines.
  wire->ClearLineAndPointSetting(second, middle);
  wire->RemoveLineAndPoint(middle, second);
  EXPECT_EQ(wire->createdLines, std::vector<JumperWireLine*>{first});
  EXPECT_EQ(second->startPoint, nullptr);
  EXPECT_TRUE(middle->linkedLines.empty());
  // The segment is hidden but still exists, which lets the restore below work on the same
  // pointers.
  EXPECT_FALSE(second->gameObject()->activeInHierarchy());
  ExpectJoined(wire, {first});
  // Only the parents are checked after the restore: the segment and the point are back under the
  // wire's own groups.
  wire->ResetRemovedLineAndPoint(middle, second);
  EXPECT_EQ(second->transform()->parent(), wire->_Transform_Lines);
  EXPECT_EQ(middle->transform()->parent(), wire->_Transform_Points);
}

TEST_F(CircuitEditorTest, WireEndsFollowTheirPartsAndAMiddlePointStays) {
  CircuitComponent* led = CreatePart("LED");
  JumperWire* wire = Wire(ArduinoPin("D11"), led->pins[0]);
  led->Move({1, 4, 0});
  EXPECT_EQ(wire->endPoint()->position(), led->pins[0]->transform()->position());
  ExpectJoined(wire, wire->createdLines);
  JumperWirePoint* middle = wire->CreateNewPoint({0, 5, 0});
  wire->CreateNewLine(middle, wire->createdLines[0]);
  // Set by hand, after CreateNewPoint has already placed the point. From here SetPointPosition
  // returns early, so (9, 9) is ignored and (0, 5) stays.
  middle->_isMiddlePoint = true;
  middle->SetPointPosition({9, 9, 0});
  EXPECT_EQ(middle->position(), engine::Vector3(0, 5, 0));
}

TEST_F(CircuitEditorTest, MovingAnEndOntoAnotherPinReplacesTheLink) {
  CircuitComponent* led = CreatePart("LED");
  CircuitComponent* resistor = CreatePart("Resistor");
  resistor->Move({2, 6, 0});
  Pin* start = ArduinoPin("D10");
  JumperWire* wire = Wire(start, led->pins[1]);
  // Counted with the wire already attached, so an equal count later means that one entry left for
  // each one that joined.
  const size_t entries = graph->Pins().size();
  wire->endPoint()->SetPointPosition(resistor->pins[0]->transform()->position());
  // SetPointPosition only moves the end; this call looks for a pin at the end's new place and
  // swaps the links, so the two must run in this order.
  wire->ChangeEndPinToOther(wire->endPoint());
  EXPECT_EQ(wire->endPin(), resistor->pins[0]);
  EXPECT_EQ(resistor->pins[0]->linkedJumperWire, wire);
  EXPECT_EQ(led->pins[1]->linkedJumperWire, nullptr);
  // A count of exactly 1 in each direction shows that the wire links both ways and that no edge
  // was added twice.
  EXPECT_EQ(std::count(start->linkedPins().begin(), start->linkedPins().end(), resistor->pins[0]), 1);
  EXPECT_EQ(std::count(resistor->pins[0]->linkedPins().begin(), resistor->pins[0]->linkedPins().end(), start), 1);
  // The new end's entry is appended, so it stands last in the graph's list.
  EXPECT_EQ(graph->Pins().back(), resistor->pins[0]);
  EXPECT_EQ(graph->Pins().size(), entries);  // the LED leg's first entry left, the resistor leg joined
  // The end follows the new part, no longer the old one.
  led->Move({-2, 7, 0});
  EXPECT_EQ(wire->endPoint()->position(), resistor->pins[0]->transform()->position());
  resistor->Move({3, 7, 0});
  EXPECT_EQ(wire->endPoint()->position(), resistor->pins[0]->transform()->position());
  // Moving the end on again drops the old link for the new one.
  wire->endPoint()->SetPointPosition(Hole(99)->transform()->position());
  wire->ChangeEndPinToOther(wire->endPoint());
  EXPECT_EQ(std::count(start->linkedPins().begin(), start->linkedPins().end(), resistor->pins[0]), 0);
  EXPECT_EQ(std::count(start->linkedPins().begin(), start->linkedPins().end(), Hole(99)), 1);
}

TEST_F(CircuitEditorTest, AnEndMovedWhereNoPinIsRemovesTheWholeWire) {
  JumperWire* wire = Wire(ArduinoPin("D9"), Hole(30));
  // A place with no pin under it, so the call below finds nothing to attach to.
  wire->endPoint()->SetPointPosition({0, -9, 0});
  wire->ChangeEndPinToOther(wire->endPoint());
  EXPECT_TRUE(wire->isRemoved());
  // The removed wire is moved to another group and not destroyed, so it can still be read here,
  // with its start pin cleared.
  EXPECT_EQ(wire->transform()->parent(), view->removedGroup());
  EXPECT_EQ(wire->startPin(), nullptr);
  EXPECT_EQ(ArduinoPin("D9")->linkedJumperWire, nullptr);
  EXPECT_EQ(Hole(30)->linkedJumperWire, nullptr);
}

TEST(ColorIndexer, ServesSevenColoursAndDrawsWithinThem) {
  ColorIndexer colors;
  EXPECT_EQ(colors.MaxIndex(), 7);
  EXPECT_EQ(colors.GetColor(0), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(colors.GetColor(6), engine::Color(1, 0.9215686f, 0.01568628f, 1));
  // Keeps the two expected errors off the console; the capture still counts them.
  engine::Log::SetConsoleEnabled(false);
  engine::LogCapture log;
  // Index 7 is one past the last colour and -1 is below the first. Both fall back to colour 0 and
  // log one error each, hence the count of 2.
  EXPECT_EQ(colors.GetColor(7), colors.GetColor(0));
  EXPECT_EQ(colors.GetColor(-1), colors.GetColor(0));
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 2u);
  std::vector<int> seen(7);
  for (int i = 0; i < 500; ++i) {
    int k = colors.RandomIndex();
    // These two checks must stop the test before the line below, which would otherwise index
    // outside the seven counters.
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 7);
    ++seen[static_cast<size_t>(k)];
  }
  // With even draws each colour comes up about 71 times in 500, so a count of zero points to an
  // index that is never drawn, not to bad luck.
  for (int count : seen) EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace Simulation_2D
