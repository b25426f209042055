// The character LCD (initialisation once, backlight, rows with their cell positions, reset) and the
// 5 × 8 dot cell of the kit prop.
#include "board/modules/lcd/Lcd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/core/Arduino.h"
#include "board/core/BoardFailure.h"
#include "board/core/BoardModelBuilder.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace Simulation {
namespace {

// Drives the character LCD through a board built in code and compares what its text mesh and panel
// renderer show with expected values. The first fixture puts a renderer, a child text mesh and the
// Lcd on one model; its tests initialise the board, call the Lcd and check text, shared material,
// event count and failures. The second fixture needs no board: it places an LcdCharacter over
// plain dot objects and compares the lit dots with a string of 0 and 1. Both fixtures reset the
// loop before and after each test.
class Lcds : public ::testing::Test {
 protected:
  // The panel starts with the off material and the mesh with a leftover text, so a cleared text or
  // a switched backlight can be told from the starting state.
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    model = std::make_unique<BoardModelBuilder>("Board");
    engine::GameObject* object = model->AddObject("Lcd");
    panel = object->AddComponent<engine::MeshRenderer>();
    panel->SetSharedMaterial(off);
    engine::GameObject* text = engine::GameObject::Create("Text", object);
    mesh = text->AddComponent<engine::TextMesh3D>();
    mesh->text = "template text";
    lcd = object->AddComponent<Lcd>();
    lcd->backLight = panel;
    lcd->mat_backLightOn = on;
    lcd->mat_backLightOff = off;
    lcd->txt_sample = mesh;
    model->WireAnalog(4, object).WireAnalog(5, object).Build();
  }
  void TearDown() override { engine::Loop::Reset(); }

  Arduino* board() const { return model->arduino(); }

  std::unique_ptr<BoardModelBuilder> model;
  std::shared_ptr<engine::Material> on = std::make_shared<engine::Material>();
  std::shared_ptr<engine::Material> off = std::make_shared<engine::Material>();
  engine::MeshRenderer* panel = nullptr;
  engine::TextMesh3D* mesh = nullptr;
  Lcd* lcd = nullptr;
};

// The text goes from "template text" to empty, while the panel keeps its material because lighting
// it is left to InitLcd.
TEST_F(Lcds, BoardInitialisationClearsTheTextButLeavesTheBacklight) {
  board()->Initialize();
  EXPECT_EQ(lcd->text(), "");
  EXPECT_EQ(panel->sharedMaterial(), off);
  EXPECT_FALSE(lcd->isLcdInitialized());
}

// State is changed between the InitLcd calls so that a repeated initialisation would show: the
// backlight is switched off, and neither the second call nor the one after Stop may light it
// again.
TEST_F(Lcds, InitLcdActsOnceInTheModelsLife) {
  board()->Initialize();
  lcd->InitLcd();
  EXPECT_TRUE(lcd->isLcdInitialized());
  EXPECT_EQ(panel->sharedMaterial(), on);
  EXPECT_EQ(lcd->isBacklightOn(), true);
  // One row with one cell of two characters; the row adds its own line end.
  lcd->PrintCharacter({{u"Hi"}}, 0, false);
  lcd->NoBacklight();
  lcd->InitLcd();  // a second init changes nothing
  EXPECT_EQ(panel->sharedMaterial(), off);
  EXPECT_EQ(lcd->text(), "Hi\n");
  board()->Stop(false);
  lcd->InitLcd();  // the next run's init does not light it again
  EXPECT_EQ(panel->sharedMaterial(), off);
  EXPECT_EQ(lcd->text(), "") << "a reset clears the text";
  lcd->Backlight();
  EXPECT_EQ(panel->sharedMaterial(), on);
}

// An empty cell is a blank only when a later cell of its row has text: a, two empty cells, b and
// two more empty cells give "a  b", with the last two dropped. One Lcd serves all cases, so each
// print must replace the whole text before it.
TEST_F(Lcds, PrintCharacterKeepsCellPositions) {
  struct Case {
    const char* name;
    std::vector<Lcd::Row> rows;
    std::string shown;
  };
  const std::vector<Case> cases{
      {"strings of a row join without gaps", {{u"Hello", u" ", u"World"}, {u"12"}}, "Hello World\n12\n"},
      {"no rows", {}, ""},
      {"a row starting at cell 2", {{u"", u"", u"H", u"i"}, {}}, "  Hi\n\n"},
      {"empty cells inside a row are blanks", {{u"a", u"", u"", u"b", u"", u""}}, "a  b\n"},
      {"a row of empty cells is an empty line", {{u"", u""}, {u"x"}}, "\nx\n"},
      {"UTF-16 cells become UTF-8", {{u"\uC548", u"\u00E9"}}, "\xEC\x95\x88\xC3\xA9\n"},
  };
  board()->Initialize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The other tests pass 0 and false here; the expected text follows from the rows alone.
    lcd->PrintCharacter(c.rows, 3, true);
    EXPECT_EQ(lcd->text(), c.shown);
    EXPECT_EQ(mesh->text, c.shown);
  }
}

// Four calls raise two events, one for the backlight going on and one for the first A. Printing
// the same text again or lighting a lit panel changes nothing shown. The listener joins after
// Initialize, so clearing the template text cannot count.
TEST_F(Lcds, RaisesTheEventWhenTextOrBacklightChange) {
  board()->Initialize();
  int raised = 0;
  lcd->onChanged.AddListener([&] { ++raised; });
  lcd->InitLcd();  // backlight on; the text was already empty
  lcd->PrintCharacter({{u"A"}}, 0, false);
  lcd->PrintCharacter({{u"A"}}, 0, false);
  lcd->Backlight();
  EXPECT_EQ(raised, 2);
}

TEST_F(Lcds, AnalogReadsAndWritesFail) {
  board()->Initialize();
  // WireAnalog took the analog number 4, while AnalogRead takes a board pin number, hence the
  // offset.
  EXPECT_THROW(board()->AnalogRead(Arduino::FIRST_ANALOG_PIN + 4), BoardFailure);
  EXPECT_THROW(lcd->AnalogWrite(1), BoardFailure);
}

// A cell of 40 dots under one object, each with a renderer showing off.
class LcdCells : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::GameObject* object = engine::GameObject::Create("Cell");
    for (int i = 0; i < LcdCharacter::PIXEL_COUNT; ++i)
      engine::GameObject::Create("Dot" + std::to_string(i), object)
          ->AddComponent<engine::MeshRenderer>()
          ->SetSharedMaterial(off);
    // The dots already hold this material, and the grey reaches them because they share the one
    // object.
    off->SetColor(engine::Color(0.2f, 0.2f, 0.2f, 1));
    cell = object->AddComponent<LcdCharacter>();
  }
  void TearDown() override { engine::Loop::Reset(); }

  std::shared_ptr<engine::Material> off = std::make_shared<engine::Material>();
  LcdCharacter* cell = nullptr;
};

// The pattern has one character per dot, five to a row, so 40 characters fill 8 rows. The first 1
// is at index 16: 16 / 5 is row 3 and 16 % 5 is column 1.
TEST_F(LcdCells, SmallLetterALightsExactlyItsDots) {
  cell->InitPixels();
  const std::string a = "0000000000000000111000001011111000101111";
  cell->SetCharacter(a, off);
  EXPECT_EQ(cell->Pattern(), a);
  // row 3 columns 1 to 3, row 4 column 4, row 5 columns 1 to 4, row 6 columns 0 and 4, row 7 columns 1 to 4
  const std::vector<std::pair<int, int>> lit{{3, 1}, {3, 2}, {3, 3}, {4, 4}, {5, 1}, {5, 2}, {5, 3}, {5, 4},
                                             {6, 0}, {6, 4}, {7, 1}, {7, 2}, {7, 3}, {7, 4}};
  for (int i = 0; i < LcdCharacter::PIXEL_COUNT; ++i) {
    const bool expected = std::find(lit.begin(), lit.end(), std::pair{i / 5, i % 5}) != lit.end();
    auto* renderer = cell->transform()->GetChild(i)->gameObject()->GetComponent<engine::MeshRenderer>();
    SCOPED_TRACE(i);
    EXPECT_EQ(cell->pixels[i]->isOn(), expected);
    if (expected) {
      EXPECT_TRUE(renderer->material()->color() == engine::Color::white);
      EXPECT_NE(renderer->sharedMaterial(), off) << "a lit dot shows its own copy";
    } else {
      EXPECT_EQ(renderer->sharedMaterial(), off);
    }
  }
  // White written to the shared material instead of a copy would brighten the dark dots too.
  EXPECT_TRUE(off->color() == engine::Color(0.2f, 0.2f, 0.2f, 1)) << "the off material is untouched";
  cell->Clear(off);
  EXPECT_EQ(cell->Pattern(), std::string(40, '0'));
}

// A second InitPixels must find the LcdPixel already on each dot. In a pattern, a character other
// than 1 means dark, and dots past its end are dark, so "1x1" reads back as 101 and 37 zeros.
TEST_F(LcdCells, RepeatedInitPixelsAddsNoSecondDotAndShortPatternsLeaveDotsOff) {
  cell->InitPixels();
  LcdPixel* first = cell->pixels[0].Get();
  cell->InitPixels();
  EXPECT_EQ(cell->pixels[0].Get(), first);
  auto* child = cell->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(child->GetComponents<LcdPixel>().size(), 1u);
  cell->SetCharacter("1x1", off);
  EXPECT_EQ(cell->Pattern(), "101" + std::string(37, '0'));
  cell->SetCharacter("01", off);  // a dot lit again after showing off lights a fresh copy
  // Dot 1 was lit by the pattern before and lies past the end of this one, so it must be switched
  // off, not left as it was.
  cell->SetCharacter("1", off);
  EXPECT_EQ(cell->Pattern(), "1" + std::string(39, '0'));
  EXPECT_TRUE(off->color() == engine::Color(0.2f, 0.2f, 0.2f, 1));
}

}  // namespace
}  // namespace Simulation
