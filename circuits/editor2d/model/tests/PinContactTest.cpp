// Legs and board holes meeting through the engine's 2D trigger hooks in fixed steps.
#include <gtest/gtest.h>

#include <algorithm>

#include "circuits/editor2d/model/Boards.h"
#include "circuits/editor2d/model/Pin.h"
#include "circuits/editor2d/testing/CircuitEditorFixture.h"

namespace Simulation_2D {
namespace {

using testing::CircuitEditorTest;

size_t EntriesOf(const CircuitGraphController& graph, const Pin* pin) {
  return static_cast<size_t>(std::count(graph.Pins().begin(), graph.Pins().end(), pin));
}

IAttachableComponent& Board(CircuitComponent* board) { return *dynamic_cast<IAttachableComponent*>(board); }

TEST_F(CircuitEditorTest, ASelectedLegOnAHoleAddsOneEdgeAndRestsThePartOnTheBoard) {
  CircuitComponent* led = CreatePart("LED");
  Pin* leg = led->pins[0];
  const size_t before = graph->Pins().size();
  const size_t legEntries = EntriesOf(*graph, leg);
  PutOnHole(led, 33);
  EXPECT_EQ(leg->linkedPins().back(), Hole(33));
  EXPECT_EQ(std::count(leg->linkedPins().begin(), leg->linkedPins().end(), Hole(33)), 1);
  EXPECT_EQ(EntriesOf(*graph, leg), legEntries + 1);
  EXPECT_EQ(graph->Pins().size(), before + 2);  // both legs, each on its hole
  EXPECT_EQ(leg->collidedPin(), Hole(33));
  EXPECT_TRUE(leg->isLinkedToOtherPin());
  EXPECT_EQ(leg->spriteRenderer()->color, engine::Color(0, 1, 1, 1));
  EXPECT_TRUE(led->isCollide);
  EXPECT_EQ(led->linkedComponent, breadboard);
  EXPECT_EQ(Board(breadboard).AssembledComponents(), std::vector<CircuitComponent*>{led});
  // The snap position puts the leg exactly on the hole.
  EXPECT_EQ(led->currentPosition, led->transform()->position());
  // Staying on the hole adds nothing more.
  Step(3);
  EXPECT_EQ(graph->Pins().size(), before + 2);
  EXPECT_EQ(Board(breadboard).AssembledComponents().size(), 1u);
  // Deselected, the part goes onto the board.
  view->SetSelectedComponent(nullptr);
  EXPECT_EQ(led->transform()->parent(), dynamic_cast<BoardComponent*>(breadboard)->linkedComponents());
}

TEST_F(CircuitEditorTest, AnUnselectedPartOnAHoleAddsNothing) {
  CircuitComponent* led = CreatePart("LED");
  view->SetSelectedComponent(nullptr);
  const size_t before = graph->Pins().size();
  PutOnHole(led, 12);
  EXPECT_EQ(graph->Pins().size(), before);
  EXPECT_EQ(led->pins[0]->linkedPins().size(), 0u);
  EXPECT_FALSE(led->pins[0]->isLinkedToOtherPin());
  EXPECT_TRUE(Board(breadboard).AssembledComponents().empty());
  EXPECT_EQ(led->linkedComponent, nullptr);
}

TEST_F(CircuitEditorTest, LeavingAHoleRemovesExactlyThatEdgeAndOneEntry) {
  CircuitComponent* resistor = CreatePart("Resistor");
  PutOnHole(resistor, 60);
  Pin* leg = resistor->pins[0];
  const std::vector<Pin*> linkedOnHole = leg->linkedPins();
  const size_t entries = graph->Pins().size();
  MoveAway(resistor);
  ASSERT_EQ(linkedOnHole.back(), Hole(60));
  EXPECT_EQ(leg->linkedPins(), std::vector<Pin*>(linkedOnHole.begin(), linkedOnHole.end() - 1));
  EXPECT_EQ(graph->Pins().size(), entries - 2);  // one entry per leg
  EXPECT_EQ(leg->collidedPin(), nullptr);
  EXPECT_FALSE(leg->isLinkedToOtherPin());
  EXPECT_EQ(leg->spriteRenderer()->color, engine::Color(0, 0, 0, 0));
  EXPECT_FALSE(resistor->isCollide);
  EXPECT_EQ(resistor->linkedComponent, nullptr);
  EXPECT_TRUE(Board(breadboard).AssembledComponents().empty());
  // The hole's own column links are untouched.
  EXPECT_EQ(Hole(60)->linkedPins().size(), 4u);
}

TEST_F(CircuitEditorTest, TouchingOnlyABoardsBodyLinksNothing) {
  // The breadboard's body is tagged like its holes but is no pin.
  CircuitComponent* led = CreatePart("LED");
  const size_t before = graph->Pins().size();
  led->Move(breadboard->transform()->position() + engine::Vector3{0, 1.75f, 0});  // between the strips and the rails
  Step();
  ASSERT_EQ(graph->Pins().size(), before);
  EXPECT_EQ(led->linkedComponent, nullptr);
  EXPECT_FALSE(led->isCollide);
}

TEST_F(CircuitEditorTest, RemoveAllLinksTakesEveryPinOfThePartOffTheList) {
  CircuitComponent* button = CreatePart("Button");
  PutOnHole(button, 2);
  button->RemoveAllLinks();
  for (const Pin* p : graph->Pins()) EXPECT_NE(p->circuitComponent, button);
  for (int n = 2; n < 6; ++n)
    EXPECT_EQ(std::count(Hole(n)->linkedPins().begin(), Hole(n)->linkedPins().end(), button->pins[0]), 0);
}

}  // namespace
}  // namespace Simulation_2D
