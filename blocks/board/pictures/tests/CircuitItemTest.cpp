// Circuit pictures: binding wires and pin labels, showing by state, wire colours and the option
// group's opacity; the part names and the part data file.
#include "blocks/board/pictures/CircuitItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/board/pictures/PartData.h"
#include "blocks/board/pictures/PartName.h"
#include "blocks/board/tests/BlocksFixture.h"
#include "platform/ui/canvas/Canvas.h"

namespace KIVO::testing {
namespace {

using State = Enum::CIRCUIT_STATE;

// Loads the LCD module's picture, runs Initialize by hand to bind its children, then calls one
// setter at a time and reads the public fields back. Wires and their remembered colours sit in
// parallel vectors, so index i in one belongs to index i in the other. One test uses a bare object
// instead, to show what happens when the children are absent. The last two need no picture: they
// check the part name conversions and the part data parser on plain values.
class CircuitItemTest : public BlocksTest {
 protected:
  // The LCD's picture: wires and pin labels for SDA, SCL, VCC and GND, and the display text.
  CircuitItem* Picture() {
    auto* picture = Load("blocks/modules/LCD")->GetComponent<CircuitItem>();
    picture->Initialize();
    return picture;
  }
};

TEST_F(CircuitItemTest, InitializeBindsTheDrawingTheWiresAndThePinLabels) {
  CircuitItem* picture = Picture();
  EXPECT_EQ(picture->image_circuit->name, "ModuleImage");
  EXPECT_EQ(picture->option->name, "Option");
  // These sizes are asserted, not just expected, because index 2 is read below and would run past
  // the end of a shorter vector.
  ASSERT_EQ(picture->jumperWires.size(), 4u);
  ASSERT_EQ(picture->jumperWireColor.size(), 4u);
  EXPECT_EQ(picture->jumperWires[2]->gameObject()->name, "Wire_VCC");
  EXPECT_EQ(picture->jumperWireColor[2], engine::Color::FromBytes(0xE5, 0x39, 0x35));
  std::vector<std::string> pins;
  for (const auto& pin : picture->pinInfoObjects) pins.push_back(pin->name);
  // Comparing whole vectors checks the order of the labels as well as their names.
  EXPECT_EQ(pins, (std::vector<std::string>{"Pin_SDA", "Pin_SCL", "Pin_VCC", "Pin_GND"}));
  EXPECT_EQ(picture->circuitDescription, "explain_module_LCD");
}

TEST_F(CircuitItemTest, ThePictureShowsOnlyWhileAssembled) {
  CircuitItem* picture = Picture();
  // All states run on the same picture, so the second ASSEMBLED shows that a picture hidden by
  // INACTIVE comes back.
  const std::vector<std::pair<State, bool>> cases = {
      {State::NOT_ASSEMBLED, false}, {State::ASSEMBLED, true}, {State::INACTIVE, false}, {State::ASSEMBLED, true}};
  for (const auto& [state, shown] : cases) {
    SCOPED_TRACE(static_cast<int>(state));
    picture->currentCircuitState = state;
    // Setting the state field is not enough for the objects to follow; SetCircuitItem applies it
    // to them.
    picture->SetCircuitItem();
    EXPECT_EQ(picture->IsCircuitAssembled(), shown);
    EXPECT_EQ(picture->image_circuit->activeSelf(), shown);
    EXPECT_EQ(picture->option->activeSelf(), shown);
  }
}

TEST_F(CircuitItemTest, PinLabelsHideAndWiresGreyAndComeBackInTheirOwnColours) {
  CircuitItem* picture = Picture();
  picture->SetActivePinInfo(false);
  for (const auto& pin : picture->pinInfoObjects) EXPECT_FALSE(pin->activeSelf());
  // The display text also sits under Option, so this shows that only the pin labels are hidden and
  // not the whole group.
  EXPECT_TRUE(picture->transform()->Find("Option/LCD_Text")->gameObject()->activeSelf());
  picture->SetJumperWireColor(false);
  for (const auto& wire : picture->jumperWires) {
    // One end is compared with the literal bytes (237, 240, 243) and the other with
    // GreyedWireColor(), which ties that constant to its value and covers both ends of the wire.
    EXPECT_EQ(wire->startColor, engine::Color::FromBytes(0xED, 0xF0, 0xF3));
    EXPECT_EQ(wire->endColor, CircuitItem::GreyedWireColor());
  }
  picture->SetJumperWireColor(true);
  picture->SetActivePinInfo(true);
  for (size_t i = 0; i < picture->jumperWires.size(); ++i)
    EXPECT_EQ(picture->jumperWires[i]->startColor, picture->jumperWireColor[i]);
  for (const auto& pin : picture->pinInfoObjects) EXPECT_TRUE(pin->activeSelf());
}

TEST_F(CircuitItemTest, TheOptionOpacityAddsOneGroupFader) {
  CircuitItem* picture = Picture();
  EXPECT_EQ(picture->option->GetComponent<engine::CanvasGroup>(), nullptr);
  picture->SetCanvasGroupInOption(0.2f);
  picture->SetCanvasGroupInOption(1);
  picture->SetCanvasGroupInOption(0.5f);
  // Three calls must share one CanvasGroup: the first adds it, the later ones reuse it, and the
  // last value, 0.5, stands.
  EXPECT_EQ(picture->option->GetComponents<engine::CanvasGroup>().size(), 1u);
  EXPECT_FLOAT_EQ(picture->option->GetComponent<engine::CanvasGroup>()->alpha, 0.5f);
}

TEST_F(CircuitItemTest, APictureWithoutItsChildrenLogsThemAndDoesNothing) {
  engine::LogCapture log;
  auto* picture = engine::GameObject::Create("Bare")->AddComponent<CircuitItem>();
  picture->Initialize();
  // With nothing bound, each setter has to return without touching the absent objects; reaching
  // the expectations below is part of the check.
  picture->SetCircuitItem();
  picture->SetJumperWireColor(false);
  picture->SetActivePinInfo(false);
  picture->SetCanvasGroupInOption(0.2f);
  EXPECT_TRUE(log.Contains("Not Found Child : LinkGameObject, ModuleImage at Bare"));
  EXPECT_TRUE(log.Contains("Not Found Child : LinkGameObject, Option at Bare"));
  EXPECT_TRUE(picture->jumperWires.empty());
}

TEST_F(CircuitItemTest, PartNamesReadAndWriteTheirMemberNames) {
  EXPECT_EQ(ToString(PartName::UltrasonicSensor), "UltrasonicSensor");
  EXPECT_EQ(ToString(PartName::RC_Motor), "RC_Motor");
  EXPECT_EQ(static_cast<int>(PartName::LCD), 17);
  // The round trip over 0 to 28 also proves that the names differ, since a name shared by two
  // values could parse back to only one of them.
  for (int i = 0; i <= 28; ++i) EXPECT_EQ(ParsePartName(ToString(static_cast<PartName>(i))), static_cast<PartName>(i));
  EXPECT_EQ(ParsePartName("lcd"), std::nullopt);
  // 29 is past the last named value, so the text falls back to the plain number.
  EXPECT_EQ(ToString(static_cast<PartName>(29)), "29");
}

TEST_F(CircuitItemTest, PartDataReadsItsRecordsAndRefusesOtherText) {
  // The number given as imageName becomes empty text and its record stays, while the bare string
  // is dropped, so three entries give two records.
  const auto records = ParsePartDatas(
      R"({"partDatas": [{"name": "LED", "imageName": "led", "localizeKey": "title_module_LED", "highlightMaterial": "m"},
                        {"name": "Buzzer", "imageName": 7}, "stray"]})");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].localizeKey, "title_module_LED");
  EXPECT_EQ(records[1].name, "Buzzer");
  EXPECT_EQ(records[1].imageName, "");
  // The capture starts after the good parse, so the count below covers just the four bad texts,
  // one error each.
  engine::LogCapture log;
  for (const char* bad : {"", "[]", "{\"partDatas\": 3}", "{not json"}) EXPECT_TRUE(ParsePartDatas(bad).empty()) << bad;
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 4u);
}

}  // namespace
}  // namespace KIVO::testing
