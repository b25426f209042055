// Simulation.Arduino: the rules of every pin operation, the sketch clock and the resets, run against the
// probe board from its template and from BoardModelBuilder (the same wiring must give the same results).
#include "board/core/Arduino.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "board/core/BoardFailure.h"
#include "board/core/tests/BoardFixture.h"
#include "platform/core/loop/Loop.h"

namespace Simulation::testing {
namespace {

using PIN_MODE = KIVO::Enum::PIN_MODE;
using Strings = std::vector<std::string>;

// The failure text of a call, or "" when it succeeded.
template <class F>
std::string FailureOf(F&& call) {
  // Only a BoardFailure is turned into text. Another exception leaves this helper, so an
  // unexpected error is not mistaken for a refused pin operation.
  try {
    call();
  } catch (const BoardFailure& failure) {
    return failure.what();
  }
  return "";
}

// The on-board LED follows writes to pin 13 whether the pin has no mode or is INPUT, the two cases
// that would stop a write to a wired module. The empty journal shows that no probe module was
// reached on the way.
TEST_P(ProbeBoardTest, Pin13DrivesTheOnBoardLedWhateverItsModeAndWiring) {
  // Initialize gives INPUT to wired pins only, and this board wires nothing to 13, so no mode is
  // recorded yet.
  ASSERT_FALSE(board->GetPinMode(13));
  board->DigitalWrite(13, 1);
  EXPECT_TRUE(OnBoardLed()->isLedOn());
  EXPECT_FLOAT_EQ(OnBoardLed()->emissionFactor(), 4);
  board->PinMode(13, PIN_MODE::INPUT);
  board->DigitalWrite(13, 0);
  EXPECT_FALSE(OnBoardLed()->isLedOn());
  EXPECT_TRUE(Journal().empty());
}

TEST_P(ProbeBoardTest, DigitalWritesReachTheModuleOnlyInOutputMode) {
  board->DigitalWrite(7, 1);  // still INPUT after Initialize
  board->PinMode(7, PIN_MODE::INPUT_PULLUP);
  board->DigitalWrite(7, 1);
  EXPECT_TRUE(Journal().empty());
  board->PinMode(7, PIN_MODE::OUTPUT);
  board->DigitalWrite(7, 1);
  // The 2 must arrive as written; the board does not reduce levels to 0 or 1.
  board->DigitalWrite(7, 2);
  board->PinMode(4, PIN_MODE::OUTPUT);
  board->DigitalWrite(4, 1);  // a multi-pin module learns the pin
  board->PinMode(12, PIN_MODE::OUTPUT);
  board->DigitalWrite(12, 1);  // unwired: nothing happens
  EXPECT_EQ(Journal(), (Strings{"Digital7.DigitalWrite(1)", "Digital7.DigitalWrite(2)", "Multi4.DigitalWrite(1, pin 4)"}));
}

// The journal holds three lines for the three reads of pin 2. The reads of 12 and INT_MIN add
// none, as a pin without a map entry gives 0 without a failure.
TEST_P(ProbeBoardTest, DigitalReadsWorkInAnyModeAndUnwiredPinsReadZero) {
  for (PIN_MODE mode : {PIN_MODE::INPUT, PIN_MODE::INPUT_PULLUP, PIN_MODE::OUTPUT}) {
    board->PinMode(2, mode);
    EXPECT_EQ(board->DigitalRead(2), 1);
  }
  EXPECT_EQ(board->DigitalRead(12), 0);
  EXPECT_EQ(board->DigitalRead(INT_MIN), 0);
  EXPECT_EQ(Journal(), (Strings{"Digital2.DigitalRead", "Digital2.DigitalRead", "Digital2.DigitalRead"}));
}

// Pin 14 gives index 14 − 14 = 0, which is wired, and 15 gives index 1, which is not. Unlike
// AnalogWrite, a read without a module returns 0 and does not fail.
TEST_P(ProbeBoardTest, AnalogReadsUseIndexPinMinusFourteen) {
  EXPECT_EQ(board->AnalogRead(14), 512);
  EXPECT_EQ(board->AnalogRead(3), 0);  // pin 3 is not touched
  EXPECT_EQ(board->AnalogRead(15), 0);
  EXPECT_EQ(board->AnalogRead(INT_MAX), 0);
  // INT_MIN − 14 does not fit an int, so the range has to be checked before the subtraction; the
  // other extreme, INT_MAX, only gives a large unwired index.
  EXPECT_EQ(board->AnalogRead(INT_MIN), 0);
  EXPECT_EQ(Journal(), (Strings{"Analog0.AnalogRead"}));
}

// One row of the rule table. When both texts are empty, the write is expected to be ignored
// without a failure.
struct AnalogWriteCase {
  int pin;
  const char* reaches;  // the journal line, "" for nothing
  const char* failure;  // the failure text, "" for none
};

// The order of the rules decides the result. Pin 5 is a PWM pin, but its module is no IPwmModule,
// so it falls through to the multi-pin rule. Pin 1111 does hold a digital module, yet the rule for
// pins above 13 comes before it, so the failure names index 1111 − 14 = 1097.
TEST_P(ProbeBoardTest, AnalogWriteTakesTheFirstMatchingRuleInAnyMode) {
  const AnalogWriteCase cases[] = {
      {3, "Pwm3.AnalogWrite(128)", ""},      // 1: a PWM pin with an IPwmModule
      {14, "Analog0.AnalogWrite(128)", ""},  // 2: above 13, the analog module
      {5, "Multi4.AnalogWrite(128)", ""},    // 3: PWM pin, but a multi-pin module
      {4, "Multi4.AnalogWrite(128)", ""},    // 3: a multi-pin module
      {10, "", ""},                          // 4: a PWM pin with a plain digital module
      {7, "", ""},                           // 4: a plain digital module
      {12, "", "AnalogWrite on pin 12 (no module): no module is wired to the pin"},
      {11, "", "AnalogWrite on pin 11 (no module): no module is wired to the pin"},
      {15, "", "AnalogWrite on pin 15 (no module): no module is wired to analog index 1"},
      {1111, "", "AnalogWrite on pin 1111 (no module): no module is wired to analog index 1097"},
  };
  for (PIN_MODE mode : {PIN_MODE::INPUT, PIN_MODE::OUTPUT}) {
    for (const AnalogWriteCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << "pin " << c.pin << " mode " << static_cast<int>(mode));
      // Cleared for each row, so the comparison below sees the lines of this one write.
      Journal().clear();
      board->PinMode(c.pin, mode);
      EXPECT_EQ(FailureOf([&] { board->AnalogWrite(c.pin, 128); }), c.failure);
      // The first character of an empty text is zero, which selects an empty journal instead of a
      // journal with one empty line.
      EXPECT_EQ(Journal(), *c.reaches ? Strings{c.reaches} : Strings{});
    }
  }
}

// No PinMode call comes first: pin 6 is still INPUT, and the duty reaches the LED all the same.
// Full duty, 255, gives the same emission factor of 4 as a digital 1 on the on-board LED.
TEST_P(ProbeBoardTest, AnalogWriteOfALedOnAPwmPinSetsItsBrightness) {
  board->AnalogWrite(6, 255);
  EXPECT_TRUE(Module<Led>("Led6")->isLedOn());
  EXPECT_FLOAT_EQ(Module<Led>("Led6")->emissionFactor(), 4);
}

// The mode is judged before the module. Pin 9 starts as INPUT from Initialize and gives the
// probe's 1500, while the other two modes return 0 without asking the module, which is why the
// journal ends with two reads and not four.
TEST_P(ProbeBoardTest, PulseInFollowsModeThenModuleRules) {
  EXPECT_FLOAT_EQ(board->PulseIn(9, 1), 1500);
  EXPECT_FLOAT_EQ(board->PulseIn(9, 0), 1500);  // the level plays no part
  board->PinMode(9, PIN_MODE::INPUT_PULLUP);
  EXPECT_FLOAT_EQ(board->PulseIn(9, 1), 0);
  board->PinMode(9, PIN_MODE::OUTPUT);
  EXPECT_FLOAT_EQ(board->PulseIn(9, 1), 0);
  // Pin 12 passes through three states. Without a mode it fails, with OUTPUT it returns 0 before a
  // missing module matters, and with INPUT the module is needed and the failure has another text.
  EXPECT_EQ(FailureOf([&] { board->PulseIn(12, 1); }), "PulseIn on pin 12 (no module): the pin has no mode and no module");
  board->PinMode(12, PIN_MODE::OUTPUT);
  EXPECT_FLOAT_EQ(board->PulseIn(12, 1), 0);
  board->PinMode(12, PIN_MODE::INPUT);
  EXPECT_EQ(FailureOf([&] { board->PulseIn(12, 1); }), "PulseIn on pin 12 (no module): no module is wired to the pin");
  // Pin 7 is wired and INPUT, but its module is no IPulseReadable, so the failure names the
  // module's kind.
  EXPECT_EQ(FailureOf([&] { board->PulseIn(7, 1); }), "PulseIn on pin 7 (ProbeDigital): the module reads no pulses");
  EXPECT_EQ(Journal(), (Strings{"Pulse9.PulseIn", "Pulse9.PulseIn"}));
}

TEST_P(ProbeBoardTest, ToneIsStartedNotAwaitedAndEndsOnItsOwn) {
  engine::Task<> tone = board->Tone(8, 440, 500);
  EXPECT_TRUE(tone.IsCompleted());
  EXPECT_EQ(Journal(), (Strings{"Tone8.Tone(440, 500)"}));
  // After 400 ms the 500 ms tone is still running; the next 200 ms bring the total to 600, past
  // its end, and the module finishes without another call to the board.
  engine::Loop::RunFor(400);
  EXPECT_EQ(Journal().size(), 1u);
  engine::Loop::RunFor(200);
  EXPECT_EQ(Journal().back(), "Tone8.ToneEnded");
  Journal().clear();
  EXPECT_TRUE(board->Tone(8, 262).IsCompleted());
  EXPECT_TRUE(board->NoTone(8).IsCompleted());
  // Pin 7 has a module that cannot play tones, which is ignored; a pin with no module at all
  // fails, as the next test shows.
  board->Tone(7, 440).IsCompleted();  // not a tone module: nothing
  EXPECT_EQ(Journal(), (Strings{"Tone8.Tone(262)", "Tone8.NoTone"}));
}

// The returned tasks are dropped unread, so the failure has to leave the call itself. One that was
// only stored in the task would give an empty text here.
TEST_P(ProbeBoardTest, ToneAndNoToneOnAPinWithoutModuleFail) {
  EXPECT_EQ(FailureOf([&] { (void)board->Tone(12, 440, 100); }), "Tone on pin 12 (no module): no module is wired to the pin");
  EXPECT_EQ(FailureOf([&] { (void)board->Tone(12, 440); }), "Tone on pin 12 (no module): no module is wired to the pin");
  EXPECT_EQ(FailureOf([&] { (void)board->NoTone(12); }), "NoTone on pin 12 (no module): no module is wired to the pin");
}

TEST_P(ProbeBoardTest, UnsupportedModuleOperationFailsNamingPinAndKind) {
  try {
    board->DigitalRead(8);
    FAIL() << "the read should fail";
  } catch (const BoardFailure& failure) {
    // A module's refusal is created without a pin, so finding 8 here shows that the board added
    // it.
    EXPECT_EQ(failure.pinNumber(), 8);
    EXPECT_EQ(failure.moduleKind(), "ProbeTone");
    EXPECT_EQ(std::string(failure.what()), "DigitalRead on pin 8 (ProbeTone): the module does not support it");
  }
}

TEST_P(ProbeBoardTest, MillisCountsFromResetAndFreezesAtStop) {
  EXPECT_FLOAT_EQ(board->Millis(), 0);  // no run yet
  // These 100 ms pass before the run starts and must not count: after Reset and a further 250 ms
  // the clock reads 250, not 350.
  engine::Loop::Tick(0.1);
  board->Reset();
  engine::Loop::Tick(0.25);
  EXPECT_FLOAT_EQ(board->Millis(), 250);
  // The clock now stands at 250.999 ms. Rounding would give 251; the fraction is cut off instead.
  engine::Loop::TickMicros(999);
  EXPECT_FLOAT_EQ(board->Millis(), 250);  // whole milliseconds
  board->Stop(false);
  engine::Loop::Tick(1.0);
  EXPECT_FLOAT_EQ(board->Millis(), 250);
  // Starts again from zero and does not resume the frozen 250, so 30 ms later the clock reads 30,
  // not 280.
  board->Reset();
  EXPECT_FLOAT_EQ(board->Millis(), 0);
  engine::Loop::Tick(0.03);
  EXPECT_FLOAT_EQ(board->Millis(), 30);
}

TEST_P(ProbeBoardTest, RecordTimeStartsAndClearsTheClock) {
  board->StartRecordTime();
  engine::Loop::Tick(0.05);
  EXPECT_FLOAT_EQ(board->Millis(), 50);
  // Clears the clock and also leaves it stopped: the 50 ms that follow are not counted, and the
  // next start runs from zero to 20.
  board->ResetRecordTime();
  engine::Loop::Tick(0.05);
  EXPECT_FLOAT_EQ(board->Millis(), 0);
  board->StartRecordTime();
  engine::Loop::Tick(0.02);
  EXPECT_FLOAT_EQ(board->Millis(), 20);
}

// Stop leaves the recorded modes alone, for wired and unwired pins alike. Initialize rebuilds them
// from the wiring, so pin 7 returns to INPUT while the entry of pin 12 disappears, which is not
// the same as INPUT: PulseIn tells the two apart.
TEST_P(ProbeBoardTest, PinModesSurviveStopAndOnlyInitializeSetsThemBack) {
  board->PinMode(7, PIN_MODE::OUTPUT);
  board->PinMode(12, PIN_MODE::INPUT_PULLUP);
  board->Stop(false);
  EXPECT_EQ(board->GetPinMode(7), PIN_MODE::OUTPUT);
  EXPECT_EQ(board->GetPinMode(12), PIN_MODE::INPUT_PULLUP);
  board->Initialize();
  EXPECT_EQ(board->GetPinMode(7), PIN_MODE::INPUT);
  EXPECT_FALSE(board->GetPinMode(12));  // unwired pins lose their mode
}

// The expected order follows std::map, which sorts by pin number: Motor on 1111 comes last among
// the digital modules, although it is a pseudo-pin. The analog map follows, then the modules that
// neither map reached. DigitalPin and Led modules write no journal lines, so their resets are
// checked through their state below.
TEST_P(ProbeBoardTest, StopResetsThePinMapsThenWhatTheyDoNotReachOnce) {
  // Writes reach pin −1 only in OUTPUT mode. Without this the level would never be raised, and the
  // last check would pass even if Stop did not clear it.
  board->PinMode(-1, PIN_MODE::OUTPUT);
  board->DigitalWrite(-1, 1);
  board->DigitalWrite(13, 1);
  board->Stop(false);
  // Multi4 sits on two pins and is reset once per pin. Serial owns two wired pins and is listed as an input
  // module, Digital2 is wired and listed: neither gets a second reset. Owner is reached only through Pin0.
  EXPECT_EQ(Journal(), (Strings{"Digital2.Reset", "Pwm3.Reset", "Multi4.Reset", "Multi4.Reset", "Digital7.Reset",
                                "Tone8.Reset", "Pulse9.Reset", "Digital10.Reset", "Motor.Reset", "Analog0.Reset",
                                "Serial.Reset", "Owner.Reset", "Input.Reset"}));
  // Pin 13 is not wired here, so this LED is in neither map and has to be reset through
  // defaultLed.
  EXPECT_FALSE(OnBoardLed()->isLedOn());
  EXPECT_FALSE(Module<DigitalPin>("Serial_TX")->state());
}

// Serial and Digital2 can each be reached in more than one way, so they would count 2 if modules
// already reset were not remembered. Multi4 is left out because it sits on pins 4 and 5 and is not
// held to a single reset.
TEST_P(ProbeBoardTest, InitializeResetsEveryModuleOnce) {
  Journal().clear();
  board->Initialize();
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Input.Reset"), 1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Serial.Reset"), 1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Owner.Reset"), 1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Digital2.Reset"), 1);
}

TEST_P(ProbeBoardTest, ModuleLookupsByPinAndAnalogIndex) {
  EXPECT_EQ(board->GetDigitalModule(-1), Module<DigitalPin>("Serial_TX"));
  EXPECT_EQ(Module<DigitalPin>("Serial_TX")->module(), Module<ProbeModule>("Serial"));
  EXPECT_EQ(board->GetDigitalModule(1111), Module<ProbeDigital>("Motor"));
  // One module on two pins is one object with two map entries, so both lookups give the same
  // pointer.
  EXPECT_EQ(board->GetDigitalModule(5), board->GetDigitalModule(4));
  EXPECT_EQ(board->GetDigitalModule(12), nullptr);
  EXPECT_EQ(board->GetAnalogModule(0), Module<ProbeAnalog>("Analog0"));
  EXPECT_EQ(board->GetAnalogModule(14), nullptr);  // an index, not a pin number
  EXPECT_EQ(board->GetSensorModulesCount(), 3);
}

TEST_P(ProbeBoardTest, EveryPinOperationIsTraced) {
  Strings trace;
  // The operation is turned into text at once, since the listener only receives a reference to it.
  board->onPinOperation.AddListener([&](const PinOperation& op) { trace.push_back(ToString(op)); });
  board->PinMode(7, PIN_MODE::OUTPUT);
  board->DigitalWrite(7, 1);
  board->DigitalRead(2);
  board->AnalogWrite(3, 77);
  board->AnalogRead(14);
  board->PulseIn(9, 1);
  (void)board->Tone(8, 440, 500);
  (void)board->NoTone(8);
  // A failed operation is raised to the listeners as well as thrown. FailureOf absorbs the
  // exception, and the trace still gains its line, marked as failed and without a read value.
  EXPECT_FALSE(FailureOf([&] { board->AnalogWrite(12, 1); }).empty());
  EXPECT_FALSE(FailureOf([&] { board->DigitalRead(8); }).empty());
  EXPECT_EQ(trace, (Strings{"pinMode(7, 2)", "digitalWrite(7, 1)", "digitalRead(2) -> 1", "analogWrite(3, 77)",
                            "analogRead(14) -> 512", "pulseIn(9) -> 1500", "tone(8, 440, 500)", "noTone(8)",
                            "analogWrite(12, 1) failed", "digitalRead(8) failed"}));
}

// None of these numbers is wired, and the extremes check that pins are looked up as plain map keys
// and not used as array positions. For 20 and 1000 the analog index is 6 and 986, both without a
// module.
TEST_P(ProbeBoardTest, AnyIntIsAPinKey) {
  for (int pin : {INT_MIN, -2, 20, 1000, INT_MAX}) {
    SCOPED_TRACE(pin);
    board->PinMode(pin, PIN_MODE::OUTPUT);
    board->DigitalWrite(pin, 1);
    EXPECT_EQ(board->DigitalRead(pin), 0);
    EXPECT_EQ(board->AnalogRead(pin), 0);
    // Gives 0 only because the pin was set to OUTPUT above; without a mode the same call would
    // fail.
    EXPECT_FLOAT_EQ(board->PulseIn(pin, 1), 0);
    EXPECT_FALSE(FailureOf([&] { board->AnalogWrite(pin, 1); }).empty());
  }
}

TEST_P(ProbeBoardTest, DestroyedModuleReadsAsUnwired) {
  engine::Object::Destroy(root->transform()->Find("Digital2")->gameObject());
  // Gives the destruction a frame to take effect. The board still stores the raw module pointer,
  // but Wired::Get returns null once the reference beside it is empty.
  engine::Loop::Tick(0.016);
  EXPECT_EQ(board->GetDigitalModule(2), nullptr);
  EXPECT_EQ(board->DigitalRead(2), 0);
  board->Stop(false);
  // Stop must skip the destroyed module too, and not call Reset through the stale pointer.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Digital2.Reset"), 0);
}

// Each ProbeBoardTest case runs once per source, so a difference between the template and the
// code-built wiring shows up as one of the pair failing.
INSTANTIATE_TEST_SUITE_P(BothModels, ProbeBoardTest, ::testing::Values(ModelSource::TEMPLATE, ModelSource::BUILDER),
                         [](const auto& info) { return std::string(ToString(info.param)); });

// Unlike the probe board tests, these start without a board: each test makes its own wiring and
// decides when, or whether, Initialize runs.
class BoardWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loop and the journal are shared by all tests in the process, so they are cleared on both
    // sides of each one.
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    Journal().clear();
  }
  void TearDown() override {
    engine::Loop::Reset();
    Journal().clear();
  }
};

// Expects a certain wiring: a module on pin 2 that reads 1, First7 as the first entry of pin 7,
// and a bad entry for pin 8. The text for pin 8 says "no mode" because a skipped entry does not
// get the INPUT that wired pins receive.
void ExpectTheRestWorks(Arduino* board) {
  EXPECT_EQ(board->DigitalRead(2), 1);
  board->PinMode(7, PIN_MODE::OUTPUT);
  board->DigitalWrite(7, 1);
  EXPECT_EQ(Journal().back(), "First7.DigitalWrite(1)");
  EXPECT_EQ(board->GetDigitalModule(8), nullptr);
  EXPECT_EQ(FailureOf([&] { board->PulseIn(8, 1); }), "PulseIn on pin 8 (no module): the pin has no mode and no module");
}

TEST_F(BoardWiring, TemplateWithRepeatedPinAndModulelessEntryLogsEachAndWorks) {
  engine::GameObject* root = InstantiateModel("Boards/BadWiring");
  auto* board = root->GetComponent<Arduino>();
  // Capturing starts after the model exists, so the exact comparison covers the messages of
  // Initialize alone. The numbers in brackets are positions in the wiring list, counted from 0.
  engine::LogCapture log;
  board->Initialize();
  EXPECT_EQ(log.Texts(), (Strings{
                             "Simulation.Arduino on \"BadBoard(Clone)\": digitalModulePairs[1] (pin 7) lists the pin again; the first entry is kept",
                             "Simulation.Arduino on \"BadBoard(Clone)\": digitalModulePairs[2] (pin 8): \"Plain\" has no digital module; skipped",
                         }));
  ExpectTheRestWorks(board);
}

TEST_F(BoardWiring, CodeBuiltBadEntriesAreLoggedAndSkipped) {
  BoardModelBuilder model("BadBoard");
  auto* first = model.AddModule<ProbeDigital>("First7");
  auto* digital2 = model.AddModule<ProbeDigital>("Digital2");
  // The shared check reads pin 2 and expects this 1, which an unwired pin could not give.
  digital2->readValue = 1;
  model.WireDigital(7, first->gameObject())
      .WireDigital(7, model.AddModule<ProbeDigital>("Second7")->gameObject())
      .WireDigital(8, model.AddObject("Plain"))
      .WireDigital(3, nullptr)
      .WireDigital(2, digital2->gameObject())
      .WireAnalog(0, nullptr)
      .WireAnalog(1, digital2->gameObject());
  auto* board = model.Build()->GetComponent<Arduino>();
  engine::LogCapture log;
  board->Initialize();
  // Of seven entries two are good, the first for pin 7 and the one for pin 2. The repeated pin,
  // the plain object, the two null objects and the digital module on an analog index make five
  // errors.
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 5u);
  EXPECT_TRUE(log.Contains("digitalModulePairs[3] (pin 3) has no object; skipped"));
  EXPECT_TRUE(log.Contains("analogModulePairs[1] (index 1): \"Digital2\" has no analog module; skipped"));
  ExpectTheRestWorks(board);
}

TEST_F(BoardWiring, RepeatedAnalogIndexKeepsTheFirst) {
  BoardModelBuilder model;
  auto* a = model.AddModule<ProbeAnalog>("A");
  a->readValue = 1;
  model.WireAnalog(0, a->gameObject()).WireAnalog(0, model.AddModule<ProbeAnalog>("B")->gameObject());
  auto* board = model.Build()->GetComponent<Arduino>();
  engine::LogCapture log;
  board->Initialize();
  EXPECT_TRUE(log.Contains("analogModulePairs[1] (index 0) lists the index again; the first entry is kept"));
  // Pin 14 is index 0, and the 1 is the value given to A, the first entry.
  EXPECT_EQ(board->AnalogRead(14), 1);
}

TEST_F(BoardWiring, ModuleOnPin13TakesWritesBesideTheOnBoardLedOnlyInOutputMode) {
  BoardModelBuilder model;
  model.WireDigital(13, model.AddModule<ProbeDigital>("Digital13")->gameObject());
  auto* board = model.Build()->GetComponent<Arduino>();
  board->Initialize();
  // Initialize resets the probe, which writes a journal line of its own; it is removed so that the
  // check below sees only writes.
  Journal().clear();
  board->DigitalWrite(13, 1);
  EXPECT_TRUE(model.onBoardLed()->isLedOn());
  // The pin is still INPUT, so the same write that lit the on-board LED stops short of the wired
  // module.
  EXPECT_TRUE(Journal().empty());
  board->PinMode(13, PIN_MODE::OUTPUT);
  board->DigitalWrite(13, 0);
  EXPECT_FALSE(model.onBoardLed()->isLedOn());
  EXPECT_EQ(Journal(), (Strings{"Digital13.DigitalWrite(0)"}));
  // The on-board LED is reset also when another module holds pin 13.
  board->DigitalWrite(13, 1);
  board->Stop(false);
  EXPECT_FALSE(model.onBoardLed()->isLedOn());
}

// The module on the pin prevents the failure an unwired pin would give, but no rule passes the
// duty on. The same kind of LED on pin 6, a PWM pin, does light up.
TEST_F(BoardWiring, AnalogWriteToALedOnPin13DoesNothing) {
  BoardModelBuilder model;
  Led* led = model.AddLed("Led13");
  model.WireDigital(13, led->gameObject());
  auto* board = model.Build()->GetComponent<Arduino>();
  board->Initialize();
  board->PinMode(13, PIN_MODE::OUTPUT);
  board->AnalogWrite(13, 200);  // 13 is no PWM pin and the LED spans no pins
  EXPECT_FALSE(led->isLedOn());
  EXPECT_FALSE(model.onBoardLed()->isLedOn());
}

// Building and activating the model does not wire it: the maps stay empty until Initialize. Stop
// therefore finds nothing to reset, and the probe on pin 7 writes no journal line.
TEST_F(BoardWiring, BoardWorksBeforeInitializeAsIfNothingWereWired) {
  BoardModelBuilder model;
  model.WireDigital(7, model.AddModule<ProbeDigital>("Digital7")->gameObject());
  auto* board = model.Build()->GetComponent<Arduino>();
  EXPECT_EQ(board->DigitalRead(7), 0);
  EXPECT_EQ(board->GetDigitalModule(7), nullptr);
  board->Stop(false);
  EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace Simulation::testing
