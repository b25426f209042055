// The circuit view's selection rules: one part or one wire at a time, how a deselected part is placed,
// and how a selected part looks.
#include <gtest/gtest.h>

#include "circuits/editor2d/model/Boards.h"
#include "circuits/editor2d/testing/CircuitEditorFixture.h"

namespace Simulation_2D {
namespace {

using testing::CircuitEditorTest;

TEST_F(CircuitEditorTest, ASelectedPartShowsItsImageAndTint) {
  CircuitComponent* led = CreatePart("LED");
  EXPECT_TRUE(led->isSelected);
  EXPECT_TRUE(led->selectedImage->activeSelf());
  EXPECT_EQ(led->_SpriteRenderer_ComponentImage->color, engine::Color(0.9019608f, 0.9019608f, 0.9019608f, 1));
  EXPECT_EQ(led->transform()->parent(), view->selectedGroup());
  view->SetSelectedComponent(nullptr);
  EXPECT_FALSE(led->isSelected);
  EXPECT_FALSE(led->selectedImage->activeSelf());
  EXPECT_EQ(led->_SpriteRenderer_ComponentImage->color, engine::Color::white);
  EXPECT_EQ(led->transform()->parent(), view->deselectedGroup());
}

TEST_F(CircuitEditorTest, APartAndAWireAreNeverSelectedTogether) {
  CircuitComponent* led = CreatePart("LED");
  JumperWire* wire = controller->RequestToCreateJumperWire(ArduinoPin("D2"));
  EXPECT_EQ(view->SelectedJumperWire(), wire);
  EXPECT_EQ(view->SelectedComponent(), nullptr);
  EXPECT_FALSE(led->isSelected);
  controller->SetComponentSelected(led);
  EXPECT_EQ(view->SelectedComponent(), led);
  EXPECT_EQ(view->SelectedJumperWire(), nullptr);
  EXPECT_FALSE(wire->isSelected());
  controller->SetJumperWireSelected(wire);
  EXPECT_EQ(view->SelectedComponent(), nullptr);
  EXPECT_TRUE(wire->isSelected());
  // Selecting the selected part again only puts it back under "SelectedComponent".
  controller->SetComponentSelected(led);
  led->transform()->SetParent(view->deselectedGroup());
  view->SetSelectedComponent(led);
  EXPECT_EQ(led->transform()->parent(), view->selectedGroup());
  EXPECT_TRUE(led->isSelected);
}

TEST_F(CircuitEditorTest, ADeselectedPartGoesOntoItsBoardAndABoardToTheDeselectedGroup) {
  CircuitComponent* led = CreatePart("LED");
  PutOnHole(led, 90);
  CircuitComponent* resistor = CreatePart("Resistor");  // deselects the LED
  auto* board = dynamic_cast<BoardComponent*>(breadboard);
  EXPECT_EQ(led->transform()->parent(), board->linkedComponents());
  // The LED now moves with the board.
  const engine::Vector3 offset = led->transform()->position() - breadboard->transform()->position();
  breadboard->Move(breadboard->transform()->position() + engine::Vector3{0, 1, 0});
  EXPECT_EQ(led->transform()->position() - breadboard->transform()->position(), offset);
  // A board resting on nothing, or a board at all, goes to "DeSelectedComponents".
  controller->SetComponentSelected(breadboard);
  controller->SetComponentSelected(resistor);
  EXPECT_EQ(breadboard->transform()->parent(), view->deselectedGroup());
  controller->SetComponentDeselected(resistor);
  EXPECT_EQ(resistor->transform()->parent(), view->deselectedGroup());
}

}  // namespace
}  // namespace Simulation_2D
