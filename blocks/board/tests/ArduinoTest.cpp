// The block board: its pin operations over both tables, the status rule, the first-instance rule,
// the read-back of its views and the two boards of the assets.
#include "blocks/board/Arduino.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "blocks/board/tests/BlocksFixture.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO::testing {
namespace {

using Status = CourseState::ExecutionStatus;

// Wires small boards from lists of named views, acts on them by pin number and reads the result
// from the views themselves. A board has a digital and an analog table, and one view may stand at
// several pins or in both, so lookups are compared by pointer. Tests of the status rule switch a
// CourseState and look at which views go dark. The closing tests load the boards of the assets and
// check what stands at each pin.
class BlockBoardTest : public BlocksTest {
 protected:
  // Buzzers at PWM pin 3 and plain pin 4, LEDs at PWM pin 5 and plain pin 7, an LCD at digital 12
  // and another only at analog 4, a button only at analog 2.
  Arduino* Board() {
    Wiring w;
    w.views = {{"Buzzer3", "Buzzer"}, {"Buzzer4", "Buzzer"}, {"Led5", "LED"},          {"Led7", "LED"},
               {"Lcd12", "LCD"},      {"LcdA4", "LCD"},      {"ButtonA2", "ButtonSwitch"}};
    w.digital = {{3, "Buzzer3"}, {4, "Buzzer4"}, {5, "Led5"}, {7, "Led7"}, {12, "Lcd12"}};
    w.analog = {{2, "ButtonA2"}, {4, "LcdA4"}};
    return BuildBoard(w);
  }
  // The alpha of the inner light shows the brightness, which can change while isOn does not.
  static float Alpha(LED* led) { return led->light_in->color.a; }
};

TEST_F(BlockBoardTest, PinOperationsFollowThePwmRuleAndTheTables) {
  // Each case gets a new board: act does the writes, check looks at the views afterwards, and the
  // name appears in any failure.
  struct Case {
    const char* name;
    std::function<void(Arduino*)> act;
    std::function<void(Arduino*)> check;
  };
  auto led = [](Arduino* b, const char* n) { return ViewNamed<LED>(b, n); };
  auto buzzer = [](Arduino* b, const char* n) { return ViewNamed<Buzzer>(b, n); };
  const std::vector<Case> cases = {
      {"a PWM pin passes the value on", [](Arduino* b) { b->AnalogWrite(5, 200); },
       [&](Arduino* b) {
         // A PWM pin hands 200 to the LED, which dims its light to match but leaves isOn false; on
         // the plain pin 7 the same value sets isOn.
         EXPECT_FLOAT_EQ(Alpha(led(b, "Led5")), LED::AlphaOf(200));
         EXPECT_FALSE(led(b, "Led5")->isOn);
       }},
      {"200 on a plain pin is fully on", [](Arduino* b) { b->AnalogWrite(7, 200); },
       [&](Arduino* b) {
         // 200 reaches the plain pin's threshold of 128 and acts as a digital on, so alpha is 1
         // and not AlphaOf(200).
         EXPECT_TRUE(led(b, "Led7")->isOn);
         EXPECT_FLOAT_EQ(Alpha(led(b, "Led7")), 1);
       }},
      {"128 on a plain pin is fully on", [](Arduino* b) { b->AnalogWrite(7, 128); },
       [&](Arduino* b) { EXPECT_TRUE(led(b, "Led7")->isOn); }},
      {"127 on a plain pin after 200 leaves it on",
       [](Arduino* b) {
         // The first write lights the LED. The second is below 128 and is ignored; it does not
         // switch the LED off.
         b->AnalogWrite(7, 200);
         b->AnalogWrite(7, 127);
       },
       [&](Arduino* b) {
         EXPECT_TRUE(led(b, "Led7")->isOn);
         EXPECT_FLOAT_EQ(Alpha(led(b, "Led7")), 1);
       }},
      {"127 on a dark plain pin keeps it dark", [](Arduino* b) { b->AnalogWrite(7, 127); },
       [&](Arduino* b) {
         // The same 127 starting from dark: with the case above, it shows that the write keeps
         // whatever state it finds.
         EXPECT_FALSE(led(b, "Led7")->isOn);
         EXPECT_FLOAT_EQ(Alpha(led(b, "Led7")), 0);
       }},
      {"0 on the PWM buzzer silences it",
       [](Arduino* b) {
         b->DigitalWrite(3, true);
         b->AnalogWrite(3, 0);
       },
       [&](Arduino* b) { EXPECT_FALSE(buzzer(b, "Buzzer3")->Player()->isPlaying()); }},
      {"0 on the plain-pin buzzer changes nothing",
       [](Arduino* b) {
         // On a plain pin 0 is just another value below 128, so the buzzer keeps sounding, unlike
         // the one on PWM pin 3.
         b->DigitalWrite(4, true);
         b->AnalogWrite(4, 0);
       },
       [&](Arduino* b) { EXPECT_TRUE(buzzer(b, "Buzzer4")->Player()->isPlaying()); }},
      {"writes to empty pins and pins outside the table do nothing",
       [](Arduino* b) {
         // Covers pins with no view, such as 0 and 6, and numbers that cannot be in the table,
         // such as -1 and 1000. None of them may crash or light a neighbour.
         for (int pin : {0, 6, 13, 14, -1, 1000}) {
           b->DigitalWrite(pin, true);
           b->AnalogWrite(pin, 255);
         }
       },
       [&](Arduino* b) {
         EXPECT_FALSE(led(b, "Led5")->isOn);
         EXPECT_FALSE(led(b, "Led7")->isOn);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's board, so its lit views cannot affect the next one.
    engine::Loop::Reset();
    Arduino* board = Board();
    c.act(board);
    c.check(board);
  }
}

TEST_F(BlockBoardTest, ReadsAnswerTextWithDefaultsForEmptyAndOutsidePins) {
  Arduino* board = Board();
  ViewNamed<ButtonSwitch>(board, "ButtonA2")->SetButton(true);
  // The second argument of DigitalRead chooses the analog table. Pin 2 shows it: nothing stands at
  // digital 2, so the answer is "false", while the pressed button at analog 2 gives "true".
  // Without a view the answer is "false" or "0", never empty text.
  const std::vector<std::pair<std::string, std::string>> reads = {
      {board->DigitalRead(6, false), "false"},  {board->DigitalRead(14, false), "false"},
      {board->DigitalRead(-1, false), "false"}, {board->DigitalRead(2, false), "false"},
      {board->DigitalRead(2, true), "true"},    {board->DigitalRead(6, true), "false"},
      {board->AnalogRead(0), "0"},              {board->AnalogRead(6), "0"},
      {board->AnalogRead(-3), "0"},
  };
  for (size_t i = 0; i < reads.size(); ++i) EXPECT_EQ(reads[i].first, reads[i].second) << "read " << i;
  EXPECT_EQ(board->GetDigitalModuleByPin(5), ViewNamed<LED>(board, "Led5"));
  EXPECT_EQ(board->GetDigitalModuleByPin(6), nullptr);
  EXPECT_EQ(board->GetDigitalModuleByPin(14), nullptr);
  EXPECT_EQ(board->GetAnalogModuleByPin(2), ViewNamed<ButtonSwitch>(board, "ButtonA2"));
  EXPECT_EQ(board->GetAnalogModuleByPin(-1), nullptr);
}

TEST_F(BlockBoardTest, GetModuleIsASubtypeQueryOverBothTablesOrOnePin) {
  Arduino* board = Board();
  EXPECT_EQ(board->GetModule<LCD>(), ViewNamed<LCD>(board, "Lcd12"));  // the digital table wins
  EXPECT_EQ(board->GetModule<ButtonSwitch>(), ViewNamed<ButtonSwitch>(board, "ButtonA2"));
  // Every view is a Module, so the search returns the one at the lowest wired digital pin, 3.
  EXPECT_EQ(board->GetModule<Module>(), ViewNamed<Module>(board, "Buzzer3"));
  EXPECT_EQ(board->GetModule<ServoMotor>(), nullptr);
  EXPECT_EQ(board->GetModule<LED>(5), ViewNamed<LED>(board, "Led5"));
  // With a pin given, the type must match as well: pin 5 holds an LED, so asking for a Buzzer
  // there gives null.
  EXPECT_EQ(board->GetModule<Buzzer>(5), nullptr);
  EXPECT_EQ(board->GetModule<LED>(6), nullptr);
  EXPECT_EQ(board->GetModule<LED>(99), nullptr);
  EXPECT_EQ(board->GetModule<ButtonSwitch>(2), nullptr);  // only the digital table

  // With no digital entries, the search has to go on to the analog table to find the LCD.
  engine::Loop::Reset();
  Wiring w;
  w.views = {{"LcdA4", "LCD"}};
  w.analog = {{4, "LcdA4"}, {5, "LcdA4"}};
  Arduino* analogOnly = BuildBoard(w);
  EXPECT_EQ(analogOnly->GetModule<LCD>(), ViewNamed<LCD>(analogOnly, "LcdA4"));
}

TEST_F(BlockBoardTest, PauseAndStopSwitchOffTheDigitalTableOnlyAndPlayNothing) {
  auto* state = engine::GameObject::Create("CourseState")->AddComponent<CourseState>();
  Arduino* board = Board();
  // Run again for each status, because the pass before has switched off the digital views.
  auto lightAll = [&] {
    board->DigitalWrite(5, true);
    board->DigitalWrite(3, true);
    ViewNamed<LCD>(board, "Lcd12")->Write(0, 0, "Hi");
    ViewNamed<LCD>(board, "LcdA4")->Write(0, 0, "Hi");
    ViewNamed<ButtonSwitch>(board, "ButtonA2")->SetButton(true);
  };
  for (Status leave : {Status::Pause, Status::Stop}) {
    SCOPED_TRACE(static_cast<int>(leave));
    // Starts each pass from Play, so that Pause and Stop are both tested as a step out of it.
    state->SetCurrentExecutionStatus(Status::Play);
    lightAll();
    state->SetCurrentExecutionStatus(leave);
    EXPECT_FALSE(ViewNamed<LED>(board, "Led5")->isOn);
    EXPECT_FLOAT_EQ(Alpha(ViewNamed<LED>(board, "Led5")), 0);
    EXPECT_FALSE(ViewNamed<Buzzer>(board, "Buzzer3")->Player()->isPlaying());
    // The two LCDs differ only in their table: the digital one is cleared and the analog one keeps
    // its text. Each of the two rows ends in a newline, so "Hi" on row 0 reads "Hi\n\n".
    EXPECT_EQ(ViewNamed<LCD>(board, "Lcd12")->displayText(), "");
    EXPECT_EQ(ViewNamed<LCD>(board, "LcdA4")->displayText(), "Hi\n\n");
    // The button is wired only to the analog table, so it stays pressed.
    EXPECT_EQ(board->DigitalRead(2, true), "true");
  }
  // The status is still Stop from the last pass. Views lit now must survive the change to Play,
  // which shows that only leaving Play clears them.
  lightAll();
  state->SetCurrentExecutionStatus(Status::Play);
  EXPECT_TRUE(ViewNamed<LED>(board, "Led5")->isOn);
  EXPECT_EQ(ViewNamed<LCD>(board, "Lcd12")->displayText(), "Hi\n\n");
}

TEST_F(BlockBoardTest, ADisabledBoardIgnoresTheStatusUntilEnabledAgain) {
  auto* state = engine::GameObject::Create("CourseState")->AddComponent<CourseState>();
  Arduino* board = Board();
  state->SetCurrentExecutionStatus(Status::Play);
  board->DigitalWrite(5, true);
  board->SetEnabled(false);
  state->SetCurrentExecutionStatus(Status::Stop);
  // The Stop was missed while the board was disabled, so the LED is still lit.
  EXPECT_TRUE(ViewNamed<LED>(board, "Led5")->isOn);
  board->SetEnabled(true);
  // Goes through Play first, so that the Pause after it is a real change, which the enabled board
  // then obeys.
  state->SetCurrentExecutionStatus(Status::Play);
  state->SetCurrentExecutionStatus(Status::Pause);
  EXPECT_FALSE(ViewNamed<LED>(board, "Led5")->isOn);
}

TEST_F(BlockBoardTest, TheFirstLiveBoardIsTheInstanceAndTheNextRegistersAfterItIsDestroyed) {
  Arduino* first = Board();
  Arduino* second = Board();
  EXPECT_EQ(Arduino::Instance(), first);
  engine::Object::Destroy(first->gameObject());
  // Destruction takes effect as the loop runs, so one frame passes before the instance is checked.
  engine::Loop::RunFrames(1);
  EXPECT_EQ(Arduino::Instance(), nullptr);  // the second came while the first was alive
  // The place is free when the third board is built, so it registers, although the second board is
  // older and still alive.
  Arduino* third = Board();
  EXPECT_EQ(Arduino::Instance(), third);
  EXPECT_NE(third, second);
}

TEST_F(BlockBoardTest, EveryVisibleChangeIsReportedOnceWithTheViewsPins) {
  Wiring w;
  w.views = {{"Led5", "LED"}, {"Lcd", "LCD"}};
  w.digital = {{5, "Led5"}};
  // One LCD at two analog pins: its change must come as a single report that lists both pins.
  w.analog = {{4, "Lcd"}, {5, "Lcd"}};
  Arduino* board = BuildBoard(w);
  std::vector<std::string> trace;
  // Writes each report as view name, pins and change, with D for digital and A for analog. The
  // listener is added after the board is built, so only the writes below are traced.
  board->moduleChanged.AddListener([&](const ModuleChange& c) {
    std::string pins;
    for (int p : c.digitalPins) pins += "D" + std::to_string(p) + " ";
    for (int p : c.analogPins) pins += "A" + std::to_string(p) + " ";
    trace.push_back(c.module->gameObject()->name + " " + pins + c.what);
  });
  board->DigitalWrite(5, true);
  board->DigitalWrite(5, true);  // nothing changes
  ViewNamed<LCD>(board, "Lcd")->Write(1, 2, "ok");
  // Switches off the digital table, so the LED is reported once more, while the LCD stands only at
  // analog pins and adds nothing.
  board->OffAllModules();
  // Write(1, 2, "ok") fills row 1 from column 2: row 0 is empty up to its newline, then come two
  // spaces and the text. The LED's alpha returns to 0 while its scale stays 1.5.
  EXPECT_EQ(trace, (std::vector<std::string>{"Led5 D5 isOn true alpha 1 scale 1.5", "Lcd A4 A5 text \"\\n  ok\\n\"",
                                             "Led5 D5 isOn false alpha 0 scale 1.5"}));
}

TEST_F(BlockBoardTest, ATableEntryWithoutAModuleViewIsLoggedOnceAndActsAsEmpty) {
  engine::LogCapture log;
  // Plain has no module component, so digital pin 1 and analog pin 0 are faulty. The null at
  // digital pin 0 is an ordinary empty pin and is not logged.
  auto broken = engine::Template::Parse(R"({"name": "Broken", "components": [
      {"type": "Arduino", "fields": {"modules": [null, {"ref": "Plain"}], "analogModules": [{"ref": "Plain"}]}}],
    "children": [{"name": "Plain", "components": [{"type": "RectTransform"}]}]})");
  Arduino* board = engine::Instantiate(*broken)->GetComponent<Arduino>();
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 2u);  // one line per faulty entry
  EXPECT_EQ(board->GetDigitalModuleByPin(1), nullptr);
  // A write to the faulty pin and a switch-off of all modules must pass over it as they do over an
  // empty one.
  board->DigitalWrite(1, true);
  board->OffAllModules();
  EXPECT_EQ(board->DigitalRead(1, false), "false");
  EXPECT_EQ(board->AnalogRead(0), "0");
  EXPECT_EQ(board->GetModule<Module>(), nullptr);
}

// The boards of the assets, pin by pin, as assets/boards/README.md lists them.
TEST_F(BlockBoardTest, BothBoardsLoadWithTheViewsTheirReadmeNames) {
  // The position in each list is the pin number, and an empty name means that no view stands
  // there.
  struct BoardCase {
    const char* address;
    std::vector<const char*> digital, analog;
  };
  const std::vector<BoardCase> boards = {
      {"boards/block-test-board",
       {"", "", "", "", "", "", "", "LED", "Buzzer", "LED", "ServoMotor", "LED", "LED", "LED"},
       {"PhotoresistorSensor", "", "", "", "LCD", "LCD"}},
      {"boards/block-modules-board",
       {"ButtonSwitch", "PushButtonSwitch", "THSensor", "RGBLED", "DotMatrix", "MotorFan", "NeoPixel",
        "UltrasonicSensor", "UltrasonicSensor", "WaterPumpMotor", "MP3", "MP3", "DotMatrix", "ArduinoLight", "DotMatrix",
        "DustSensor"},
       {"SoilMoistureSensor", "IRSensor", "DustSensor", "", "NonContactThermometer", ""}},
  };
  for (const BoardCase& expected : boards) {
    SCOPED_TRACE(expected.address);
    engine::Loop::Reset();
    // Opened before loading, so that faulty table entries logged while the board is built are
    // caught.
    engine::LogCapture log;
    engine::GameObject* root = Load(expected.address);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << (log.Texts().empty() ? "" : log.Texts().front());
    auto* board = root->GetComponent<Arduino>();
    ASSERT_NE(board, nullptr);
    auto check = [](const std::vector<engine::Ref<Module>>& table, const std::vector<const char*>& names) {
      // Stops this check if the sizes differ, because the loop indexes both lists with the same
      // pin. An assertion in a lambda leaves only the lambda, so the other table is still checked.
      ASSERT_EQ(table.size(), names.size());
      for (size_t pin = 0; pin < names.size(); ++pin) {
        Module* m = table[pin].Get();
        // Compares the registered type name of the view, or empty text where the pin has none.
        EXPECT_EQ(m ? engine::ComponentRegistry::NameOf(*m) : "", names[pin]) << "pin " << pin;
        if (m) {
          // Each view must also have a picture in its assembled state, since a picture in another
          // state is hidden.
          EXPECT_TRUE(m->circuitItem() && m->circuitItem()->IsCircuitAssembled()) << "pin " << pin;
        }
      }
    };
    check(board->modules, expected.digital);
    check(board->analogModules, expected.analog);
  }
}

TEST_F(BlockBoardTest, TheSharedViewsStandAsOneObjectAtEachOfTheirPins) {
  Arduino* board = Load("boards/block-modules-board")->GetComponent<Arduino>();
  // The table test compares type names only and would accept two separate sensors here; equal
  // pointers prove that one view serves both pins.
  EXPECT_EQ(board->GetDigitalModuleByPin(7), board->GetDigitalModuleByPin(8));
  EXPECT_EQ(board->GetDigitalModuleByPin(10), board->GetDigitalModuleByPin(11));
  EXPECT_EQ(board->GetDigitalModuleByPin(4), board->GetDigitalModuleByPin(14));
  // The sharing can cross the tables: one view stands at digital 15 and analog 2.
  EXPECT_EQ(board->GetDigitalModuleByPin(15), board->GetAnalogModuleByPin(2));
  // The first board is still alive here, which does not matter, because each lookup goes through
  // its own board and not through the shared instance.
  Arduino* test = Load("boards/block-test-board")->GetComponent<Arduino>();
  EXPECT_EQ(test->GetAnalogModuleByPin(4), test->GetAnalogModuleByPin(5));
}

}  // namespace
}  // namespace KIVO::testing
