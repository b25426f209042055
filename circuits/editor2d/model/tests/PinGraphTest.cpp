// The pin graph: the breadboard's links, every part kind's internal edges, removing a part's pins, the
// log walk (also over a closed loop of legs) and a part template with too few pins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "circuits/editor2d/model/Boards.h"
#include "circuits/editor2d/model/Parts.h"
#include "circuits/editor2d/model/Pin.h"
#include "circuits/editor2d/testing/CircuitEditorFixture.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/LayerMask.h"

namespace Simulation_2D {
namespace {

using testing::CircuitEditorTest;

std::vector<int> Numbers(const CircuitComponent* board, const Pin* pin) {
  std::vector<int> out;
  for (const Pin* p : pin->linkedPins()) {
    auto it = std::find(board->pins.begin(), board->pins.end(), p);
    out.push_back(it == board->pins.end() ? -1 : static_cast<int>(it - board->pins.begin()));
  }
  return out;
}

// Which column (terminal strips) or run (rails) a breadboard pin belongs to.
int GroupOf(int n) {
  if (n < 300) return (n / 150) * 100 + n % 30;
  return 1000 + (n - 300) / 25;
}

std::vector<std::string> InfoLines(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::INFO) out.push_back(line.text);
  return out;
}

TEST_F(CircuitEditorTest, BreadboardLinksEachColumnAndRailWithinItself) {
  ASSERT_EQ(breadboard->pins.size(), 400u);
  EXPECT_EQ(Numbers(breadboard, Hole(0)), (std::vector<int>{120, 90, 60, 30}));
  EXPECT_EQ(Numbers(breadboard, Hole(299)), (std::vector<int>{179, 209, 239, 269}));
  std::vector<int> run;
  for (int n = 324; n >= 301; --n) run.push_back(n);
  EXPECT_EQ(Numbers(breadboard, Hole(300)), run);
  for (int n = 0; n < 400; ++n) {
    std::vector<int> linked = Numbers(breadboard, Hole(n));
    EXPECT_EQ(linked.size(), n < 300 ? 4u : 24u) << "pin " << n;
    for (int m : linked) EXPECT_EQ(GroupOf(m), GroupOf(n)) << "pin " << n << " is linked to pin " << m;
  }
  // One entry per one-way edge: 60 columns of 5 × 4 and 4 runs of 25 × 24; the Arduino adds none.
  EXPECT_EQ(graph->Pins().size(), 60u * 20 + 4u * 600);
  EXPECT_TRUE(arduino->pins.size() > 0);
  for (const Pin* pin : arduino->pins) EXPECT_TRUE(pin->linkedPins().empty());
}

struct KindCase {
  const char* kind;
  int pins;
  std::vector<std::pair<int, int>> edges;
};

TEST_F(CircuitEditorTest, EveryPartKindAddsItsInternalEdgesInOrder) {
  const std::vector<KindCase> cases{
      {"Bluetooth", 5, {{3, 4}}},
      {"Button", 4, {{0, 1}, {1, 0}, {2, 3}, {3, 2}}},
      {"Buzzer", 2, {{1, 0}}},
      {"DCMotor", 2, {{0, 1}, {1, 0}}},
      {"DHTSensor", 3, {}},
      {"DotMatrix", 5, {}},
      {"IRSensor", 3, {}},
      {"LCD", 3, {}},
      {"LED", 2, {{1, 0}}},
      {"Neopixel", 3, {{2, 0}}},
      {"Photoresistor", 4, {{3, 2}}},
      {"Resistor", 2, {{0, 1}, {1, 0}}},
      {"RGBLED", 4, {}},
      {"ServoMotor", 3, {{0, 1}, {1, 0}}},
      {"SoundSensor", 3, {}},
      {"UltrasonicSensor", 4, {{3, 0}}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    const size_t entriesBefore = graph->Pins().size();
    CircuitComponent* part = CreatePart(c.kind);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->pins.size(), static_cast<size_t>(c.pins));
    std::vector<std::vector<Pin*>> expected(part->pins.size());
    std::vector<Pin*> expectedEntries;
    for (auto [from, to] : c.edges) {
      expected[static_cast<size_t>(from)].push_back(part->pins[static_cast<size_t>(to)]);
      expectedEntries.push_back(part->pins[static_cast<size_t>(from)]);
    }
    for (size_t i = 0; i < part->pins.size(); ++i) {
      EXPECT_EQ(part->pins[i]->linkedPins(), expected[i]) << "pin " << i;
      EXPECT_EQ(part->pins[i]->circuitComponent, part);
      EXPECT_EQ(part->pins[i]->gameObject()->layer, engine::LayerMask::NameToLayer("Pin"));
      EXPECT_TRUE(part->pins[i]->gameObject()->CompareTag("CanAssembled"));
    }
    EXPECT_EQ(std::vector<Pin*>(graph->Pins().begin() + static_cast<long>(entriesBefore), graph->Pins().end()),
              expectedEntries);
  }
  // The table keeps the order of the part list, boards included.
  ASSERT_EQ(PartKinds().size(), 18u);
  EXPECT_EQ(PartKinds().front().name, "ArduinoComponent");
  EXPECT_EQ(PartKinds()[2].name, "BreadboardComponent");
  EXPECT_EQ(PartKinds().back().name, "UltrasonicSensorComponent");
}

TEST_F(CircuitEditorTest, ATemplateWithTooFewPinsSkipsTheMissingEdgesAndLogsOnce) {
  // A button template that lost its fourth leg: 0 ↔ 1 stay, 2 ↔ 3 would read pin 3.
  CircuitComponent* shortButton = engine::Instantiate(PartTemplate("Button")->gameObject(), partList->transform())
                                      ->GetComponent<CircuitComponent>();
  shortButton->transform()->Find("Pin4")->gameObject()->SetActive(false);
  engine::LogCapture log;
  const size_t before = graph->Pins().size();
  controller->SetCreateComponentCommand(shortButton);
  CircuitComponent* part = view->SelectedComponent();
  ASSERT_EQ(part->pins.size(), 3u);
  EXPECT_EQ(part->pins[0]->linkedPins(), std::vector<Pin*>{part->pins[1]});
  EXPECT_EQ(part->pins[1]->linkedPins(), std::vector<Pin*>{part->pins[0]});
  EXPECT_TRUE(part->pins[2]->linkedPins().empty());
  EXPECT_EQ(graph->Pins().size(), before + 2);
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 1u);
  EXPECT_TRUE(log.Contains("the template has 3 pins where the part needs 4"));
}

TEST_F(CircuitEditorTest, RemovingOnePartsPinsLeavesTheOthers) {
  CircuitComponent* led = CreatePart("LED");
  PutOnHole(led, 3);
  CircuitComponent* resistor = CreatePart("Resistor");
  PutOnHole(resistor, 10);
  const size_t resistorEntries = static_cast<size_t>(std::count_if(
      graph->Pins().begin(), graph->Pins().end(), [&](const Pin* p) { return p->circuitComponent == resistor; }));
  ASSERT_EQ(resistorEntries, 4u);  // two internal edges, two legs on holes
  const size_t before = graph->Pins().size();
  const std::vector<Pin*> ledLegs = led->pins;
  graph->RemoveComponentPins(led->pins[0]);
  for (const Pin* p : graph->Pins()) EXPECT_NE(p->circuitComponent, led);
  EXPECT_EQ(graph->Pins().size(), before - 3);  // the LED's internal edge and its two legs
  for (Pin* p : ledLegs) EXPECT_EQ(p->circuitComponent, led);
  for (const Pin* p : resistor->pins) EXPECT_EQ(p->circuitComponent, resistor);
  EXPECT_EQ(std::count_if(graph->Pins().begin(), graph->Pins().end(),
                          [&](const Pin* p) { return p->circuitComponent == resistor; }),
            4);
  EXPECT_EQ(std::count_if(graph->Pins().begin(), graph->Pins().end(),
                          [&](const Pin* p) { return p->circuitComponent == breadboard; }),
            3600);
  // Only the lists of the pins the given pin links to are touched (the hole's, which never held it); its
  // own list and the other leg's edge to it stay.
  EXPECT_EQ(ledLegs[0]->linkedPins(), std::vector<Pin*>{Hole(3)});
  EXPECT_EQ(std::count(ledLegs[1]->linkedPins().begin(), ledLegs[1]->linkedPins().end(), ledLegs[0]), 1);
}

TEST_F(CircuitEditorTest, WalkStartsOnlyAtArduinoPinsThatAreLegsAndEndsAtHoles) {
  engine::LogCapture log;
  // The board's own pins are holes: a walk from them logs nothing.
  graph->AddOneWayEdge(ArduinoPin("D13"), Hole(0));
  graph->PrintGraph();
  EXPECT_TRUE(InfoLines(log).empty());
  // A part named "Arduino" whose legs rest on holes: its "GND" leg never starts a walk.
  CircuitComponent* part = CreatePart("Resistor", "Arduino");
  part->pins[0]->gameObject()->name = "D2";
  part->pins[1]->gameObject()->name = "PinGND";
  PutOnHole(part, 40);
  log.Clear();
  graph->PrintGraph();
  // D2 is listed twice (its internal edge and its hole), so its walk runs twice.
  const std::vector<std::string> walk{"Arduino D2 -> Arduino PinGND", "Arduino PinGND -> Breadboard Pin_41",
                                      "Arduino D2 -> Breadboard Pin_40"};
  std::vector<std::string> expected = walk;
  expected.insert(expected.end(), walk.begin(), walk.end());
  EXPECT_EQ(InfoLines(log), expected);
}

TEST_F(CircuitEditorTest, WalkOverALoopOfLegsEndsWithEachStepOncePerPath) {
  CircuitComponent* r1 = CreatePart("Resistor", "R1");
  PutOnHole(r1, 0);
  CircuitComponent* r2 = CreatePart("Resistor", "R2");
  PutOnHole(r2, 5);
  CircuitComponent* r3 = CreatePart("Resistor", "R3");
  PutOnHole(r3, 10);
  // Wires close the loop R1 → R2 → R3 → R1.
  graph->AddTwoWayEdge(r1->pins[1], r2->pins[0]);
  graph->AddTwoWayEdge(r2->pins[1], r3->pins[0]);
  graph->AddTwoWayEdge(r3->pins[1], r1->pins[0]);
  engine::LogCapture log;
  r1->pins[0]->SendToNextPin(r1->pins[0]);
  const std::vector<std::string> lines = InfoLines(log);
  // Two ways round the loop, ten steps each, and the one hole under the start.
  EXPECT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines.front(), "R1 Leg1 -> R1 Leg2");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "R1 Leg1 -> R1 Leg2"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "R1 Leg1 -> R3 Leg2"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "R1 Leg1 -> Breadboard Pin_0"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "R3 Leg2 -> R1 Leg1"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "R2 Leg1 -> R1 Leg2"), 1);
}

TEST_F(CircuitEditorTest, DebugPrintListsEveryEdgeOfTheList) {
  CircuitComponent* led = CreatePart("LED");
  led->pins[0]->gameObject()->name = "Anode";
  engine::LogCapture log;
  CircuitGraphController alone(view);
  alone.AddOneWayEdge(led->pins[1], led->pins[0]);
  alone.AddTwoWayEdge(led->pins[0], Hole(7));
  alone.AppendPin(led->pins[0]);
  alone.DebugPrintLinkes();
  EXPECT_EQ(InfoLines(log), (std::vector<std::string>{"Cathode - Anode", "Cathode - Anode", "Anode - Pin_7"}));
}

}  // namespace
}  // namespace Simulation_2D
