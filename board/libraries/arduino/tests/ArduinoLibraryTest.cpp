// "Arduino.h" on the test board: pins, constants, tones, the two delays on their clocks, map, random,
// Serial and its failures.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "board/core/BoardModelBuilder.h"
#include "board/libraries/arduino/ArduinoLibrary.h"
#include "board/run/testing/SketchFixture.h"

namespace StartSimulation::testing {
namespace {

using CppInterpreter::ArduinoLibrary;

// Runs sketches against the fixture's board and checks what they did: ops through Count, terminal
// text in shown, errors in log.
class ArduinoCore : public SketchFixture {
 protected:
  // Runs a sketch whose setup does the work, then the given frames.
  void Setup(const std::string& body, int frames = 1) {
    Run("#include <Arduino.h>\nvoid setup() {\n" + body + "\n}\nvoid loop() {}\n");
    Frames(frames);
  }
  // Frames until the sketch writes 1 to pin 7, at most limit; limit + 1 when it never does.
  int FramesUntilDone(int limit) {
    // The check precedes each frame, so 0 means the write already happened inside Run, before any
    // frame passed.
    for (int frame = 0; frame <= limit; ++frame) {
      if (Count("digitalWrite(7, 1)") > 0) return frame;
      Frames(1);
    }
    return limit + 1;
  }
};

TEST_F(ArduinoCore, PinsGoThroughTheBoard) {
  Setup("pinMode(4, OUTPUT); digitalWrite(4, HIGH); digitalWrite(13, HIGH);\n"
        "int a = digitalRead(2); int b = analogRead(A0); int c = digitalRead(20); analogWrite(3, 128);");
  EXPECT_EQ(board->GetPinMode(4), KIVO::Enum::PIN_MODE::OUTPUT);
  EXPECT_TRUE(LedOn(4)->isLedOn());
  EXPECT_TRUE(board->defaultLed->isLedOn());  // the on-board LED, with nothing wired to 13
  EXPECT_EQ(Count("digitalRead(2) -> 0"), 1u);
  EXPECT_EQ(Count("analogRead(14) -> 511"), 1u);  // the knob at its default half turn
  EXPECT_EQ(Count("digitalRead(20) -> 0"), 1u);   // unwired
  EXPECT_EQ(Count("analogWrite(3, 128)"), 1u);
  EXPECT_TRUE(log.Texts().empty()) << ::testing::PrintToString(log.Texts());
}

// Statements run in order, so the six defined constants are printed before A1 ends the pass; the
// error does not undo output.
TEST_F(ArduinoCore, ConstantsAndAnUndefinedName) {
  Setup("Serial.begin(9600);\n"
        "Serial.println(INPUT); Serial.println(INPUT_PULLUP); Serial.println(OUTPUT);\n"
        "Serial.println(LOW); Serial.println(HIGH); Serial.println(A0); Serial.println(A1);");
  EXPECT_EQ(shown, "0\n1\n2\n0\n1\n14\n");
  EXPECT_TRUE(log.Contains("identifier not found: A1")) << ::testing::PrintToString(log.Texts());
}

TEST_F(ArduinoCore, ToneAndNoToneReachTheBuzzer) {
  auto* buzzer = dynamic_cast<Simulation::PiezoBuzzer*>(board->GetDigitalModule(8));
  ASSERT_TRUE(buzzer);
  Setup("tone(8, 440, 100); digitalWrite(7, 1);");
  EXPECT_EQ(Count("digitalWrite(7, 1)"), 1u);  // a tone with a length does not hold the sketch up
  EXPECT_EQ(Count("tone(8, 440, 100)"), 1u);
  EXPECT_TRUE(buzzer->IsOn());
  // The second run leaves the length out, and its noTone must silence the buzzer that the same
  // pass has just switched on.
  Run("#include <Arduino.h>\nvoid setup() { tone(8, 262); noTone(8); tone(4, 300, 10); }\nvoid loop() {}\n");
  Frames(1);
  EXPECT_EQ(Count("tone(8, 262)"), 1u);
  EXPECT_EQ(Count("noTone(8)"), 1u);
  EXPECT_FALSE(buzzer->IsOn());
}

// With nothing wired to pin 13, noTone is recorded as failed and throws, so the write after it
// must never happen.
TEST_F(ArduinoCore, ToneOnAPinWithoutAModuleFailsThePass) {
  Setup("noTone(13); digitalWrite(7, 1);");
  EXPECT_EQ(Count("noTone(13) failed"), 1u);
  EXPECT_EQ(Count("digitalWrite(7, 1)"), 0u);
  EXPECT_FALSE(log.Texts().empty());
}

TEST_F(ArduinoCore, DelayWaitsRealTimeAndDelayMicrosecondsScaledTime) {
  struct Case {
    const char* wait;
    float timeScale;
    int frames;  // of 20 ms until the wait is over; 51 for never within 50
  };
  // Frames are 20 ms, so 100 ms takes 5. delay ignores the scale, even 0, and a zero or negative
  // delay ends at once. delayMicroseconds(100000) is 100 ms of scaled time: 10 frames at half
  // speed and never at scale 0. 500 microseconds truncate to 0 ms, yet still cost one frame.
  const Case cases[] = {
      {"delay(100)", 1, 5},     {"delay(100)", 0.5f, 5},  {"delay(100)", 0, 5},
      {"delay(0)", 1, 0},       {"delay(-5)", 1, 0},      {"delayMicroseconds(100000)", 1, 5},
      {"delayMicroseconds(100000)", 0.5f, 10},            {"delayMicroseconds(100000)", 0, 51},
      {"delayMicroseconds(500)", 1, 1},                   {"delayMicroseconds(0)", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wait) + " at time scale " + std::to_string(c.timeScale));
    engine::Time::SetTimeScale(c.timeScale);
    // Without this the write of the previous case would still be counted and FramesUntilDone would
    // return 0.
    ops.clear();
    Run(std::string("#include <Arduino.h>\nvoid setup() { ") + c.wait + "; digitalWrite(7, 1); }\nvoid loop() {}\n");
    EXPECT_EQ(FramesUntilDone(50), c.frames);
    // Ends this run before the next case changes the time scale under it.
    SimulationBase::Pause();
  }
  // The scale is global state, so it is put back for the tests that follow.
  engine::Time::SetTimeScale(1);
}

TEST_F(ArduinoCore, DelayedTimeHoldsTheDelayInProgress) {
  Run("#include <Arduino.h>\nvoid setup() { delay(1000); digitalWrite(7, 1); delayMicroseconds(40000); }\nvoid loop() {}\n");
  EXPECT_EQ(board->delayedTime, 1000);
  // 1000 ms is 50 frames of 20 ms: after 49 the delay is still in progress, and the next frame
  // ends it. The sketch then goes straight into the 40 ms delayMicroseconds, so the final check
  // happens during that wait.
  Frames(49);
  EXPECT_EQ(board->delayedTime, 1000);
  Frames(1);
  EXPECT_EQ(Count("digitalWrite(7, 1)"), 1u);
  EXPECT_EQ(board->delayedTime, 0);  // and delayMicroseconds leaves it alone
}

TEST_F(ArduinoCore, NegativeMicrosecondWaitFails) {
  Setup("delayMicroseconds(-999); digitalWrite(7, 1); delayMicroseconds(-1000); digitalWrite(5, 1);", 3);
  EXPECT_EQ(Count("digitalWrite(7, 1)"), 1u);  // -0.999 ms truncates to 0
  // -1000 microseconds is exactly -1 ms, the first value that fails, so the pass ends before pin 5
  // is written.
  EXPECT_EQ(Count("digitalWrite(5, 1)"), 0u);
  EXPECT_TRUE(log.Contains("delayMicroseconds: a wait cannot be negative"));
}

TEST_F(ArduinoCore, MillisStartsNearZeroAndFreezesAfterPause) {
  Setup("Serial.begin(9600); Serial.println(millis());", 10);
  // setup prints while the board's clock still reads 0, and a Float zero shows as a bare 0.
  EXPECT_EQ(shown, "0\n");
  SimulationBase::Pause();
  const float frozen = board->Millis();
  // Frames go on after the pause, but the board's clock must not.
  Frames(10);
  EXPECT_EQ(board->Millis(), frozen);
}

TEST(ArduinoMap, SinglePrecisionClampedAndSafe) {
  struct Case {
    int32_t value, fromLow, fromHigh, toLow, toHigh, expected;
  };
  // The rows with source range 5 to 5 divide by zero: 6 gives plus infinity, clamped to 1 and so
  // 100, and 4 gives minus infinity, clamped to 0. In the wrapping row value minus fromLow is 1
  // and the range is -2147483647, so t is a tiny negative number that clamps to 0. In the last row
  // t is 0 and INT_MAX as a float is 2^31, which saturates back to INT_MAX.
  const Case cases[] = {
      {512, 0, 1023, 0, 255, 127},
      {2000, 0, 1023, 0, 255, 255},  // clamped
      {-50, 0, 1023, 0, 255, 0},
      {5, 5, 5, 0, 100, 0},  // empty source range: NaN gives 0
      {6, 5, 5, 0, 100, 100},
      {4, 5, 5, 0, 100, 0},
      {0, 0, 10, 100, 0, 100},  // a falling target range
      {INT_MIN, INT_MAX, 0, 0, 10, 0},  // the subtractions wrap
      {1, 0, 1, INT_MIN, INT_MAX, INT_MAX},  // the truncation saturates
      {0, 0, 1, INT_MAX, INT_MIN, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " from " << c.fromLow << "-" << c.fromHigh << " to " << c.toLow << "-" << c.toHigh);
    EXPECT_EQ(ArduinoLibrary::Map(c.value, c.fromLow, c.fromHigh, c.toLow, c.toHigh), c.expected);
  }
}

// Repeats the first table row through the interpreter, which also checks that the five arguments
// arrive in order.
TEST_F(ArduinoCore, MapThroughTheSketch) {
  Setup("Serial.begin(9600); Serial.println(map(512, 0, 1023, 0, 255));");
  EXPECT_EQ(shown, "127\n");
}

TEST_F(ArduinoCore, RandomStaysInItsRange) {
  // The loop prints two digits in each of 100 rounds and the last line adds four, which makes the
  // 204 characters expected below. Every result has a single digit, so a position in the text
  // identifies its call.
  Setup("Serial.begin(9600);\n"
        "for (int i = 0; i < 100; i++) { Serial.print(random(5)); Serial.print(random(3, 6)); }\n"
        "Serial.print(random(6, 3)); Serial.print(random(4, 4)); Serial.print(random(0)); Serial.print(random(-4));",
        120);
  // An assertion rather than an expectation, since the loop below indexes the text up to 199.
  ASSERT_EQ(shown.size(), 204u) << shown;
  std::set<char> one, two;
  // Even positions hold random(5) and odd ones random(3, 6).
  for (size_t k = 0; k < 200; k += 2) {
    one.insert(shown[k]);
    two.insert(shown[k + 1]);
  }
  // Equality also demands that each value turns up at least once; with 100 even draws, missing one
  // of five has odds of about one in a billion.
  EXPECT_EQ(one, (std::set<char>{'0', '1', '2', '3', '4'}));
  EXPECT_EQ(two, (std::set<char>{'3', '4', '5'}));
  EXPECT_EQ(shown.substr(200), "6400");  // max <= min gives min; max <= 0 gives 0
}

TEST_F(ArduinoCore, RandomSeedGivesANewSequenceWhateverItsArgument) {
  // Both runs pass the same seed, so the texts can differ only if the argument is ignored. Two
  // draws from a million make a chance match very unlikely.
  const std::string body = "Serial.begin(9600); randomSeed(7); Serial.print(random(1000000)); Serial.println(random(1000000));";
  Setup(body);
  const std::string first = shown;
  shown.clear();
  Frames(1);
  Setup(body);
  EXPECT_NE(shown, first);
}

TEST_F(ArduinoCore, SerialPrintsReadsAndEndsItsLines) {
  Setup("Serial.begin(9600); Serial.print(\"a\"); Serial.print(2); Serial.println(3.5); Serial.println('c');\n"
        "Serial.println(Serial.available());");
  // print leaves the line open, so a, 2 and 3.5 run together until println ends it. Nothing has
  // been typed yet, and the boolean appears as the interpreter's own text, False.
  EXPECT_EQ(shown, "a23.5\nc\nFalse\n");
  shown.clear();
  // What the learner submits is read back in order; an empty queue fails the pass.
  Run("#include <Arduino.h>\nvoid setup() { Serial.begin(9600); }\n"
      "void loop() { if (Serial.available()) { Serial.print(Serial.read()); } }\n");
  serial->source()->inputField_input->SetText("hey");
  serial->source()->OnSubmit(serial->source()->inputField_input.Get());
  // Each loop pass reads at most one character, so the three typed letters need three passes.
  Frames(5);
  EXPECT_EQ(shown, "=>heyhey");  // the echo, a line of its own, then the characters read
  log.Clear();
  // The queue has been drained by now, so a further read must report failure and leave a message
  // in the log.
  EXPECT_FALSE(SimulationBase::RunCode(u"Serial.read();").Result());
  EXPECT_FALSE(log.Texts().empty());
}

// Serial.read gives the sketch language's characters: typed 'é' and '가' compare equal to their
// literals, and a character outside the BMP reads as its two surrogates.
TEST_F(ArduinoCore, SerialReadsTypedTextAsWholeCharacters) {
  Run("#include <Arduino.h>\nvoid setup() { Serial.begin(9600); }\n"
      "void loop() { if (Serial.available()) { char c = Serial.read(); int code = c;\n"
      "  if (c == '\xEA\xB0\x80') { Serial.println(\"ga\"); } else if (c == '\xC3\xA9') { Serial.println(\"e\"); }\n"
      "  else { Serial.println(code); } } }\n");
  serial->source()->inputField_input->SetText("\xC3\xA9\xEA\xB0\x80\xF0\x9F\x98\x80");  // é가😀
  serial->source()->OnSubmit(serial->source()->inputField_input.Get());
  Frames(12);
  // The emoji U+1F600 arrives as the surrogates 0xD83D and 0xDE00, which print as 55357 and 56832.
  // The literal is split before the e because that letter is a hex digit and would otherwise join
  // the escape in front of it.
  EXPECT_EQ(shown, "=>\xC3\xA9\xEA\xB0\x80\xF0\x9F\x98\x80" "e\nga\n55357\n56832\n");
  EXPECT_TRUE(log.Texts().empty()) << ::testing::PrintToString(log.Texts());
}

// Each body must end the pass before the write to pin 7. An empty logged text means that some
// message is required but its wording is left open.
TEST_F(ArduinoCore, SerialFailures) {
  struct Case {
    const char* body;
    const char* logged;
  };
  const Case cases[] = {
      {"Serial.print(1);", "Serial.print: no serial link"},
      {"Serial.println(1);", "Serial.println: no serial link"},
      {"Serial.available();", "Serial.available: no serial link"},
      {"Serial.read();", "Serial.read: no serial link"},
      {"Serial.begin(9600); Serial.println();", ""},  // no signature matches: the evaluator's error
      {"Serial.begin(9600); Serial.write(1);", ""},   // no such member
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // Both records are emptied so that a case cannot pass or fail on what an earlier one left.
    log.Clear();
    ops.clear();
    Setup(std::string(c.body) + " digitalWrite(7, 1);");
    EXPECT_EQ(Count("digitalWrite(7, 1)"), 0u);
    EXPECT_FALSE(log.Texts().empty());
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Texts());
    }
  }
}

// Covers three ways to miss the module: nothing at -1, an object that is no DigitalPin, and a pin
// with no module behind it. In the third, begin itself succeeds and the error comes from the
// print.
TEST_F(ArduinoCore, SerialBeginNeedsTheSerialModuleAtPinMinusOne) {
  struct Case {
    const char* wiring;
    const char* logged;
  };
  for (const Case& c : {Case{"nothing", "Serial.begin: the board has nothing at the serial pin -1"},
                        Case{"led", "is not a pin"}, Case{"pin", "Serial.print: no serial link"}}) {
    SCOPED_TRACE(c.wiring);
    Simulation::BoardModelBuilder model("Other");
    if (std::string(c.wiring) == "led") model.WireDigital(-1, model.AddLed("Led")->gameObject());
    if (std::string(c.wiring) == "pin") model.WireDigital(-1, model.AddModule<Simulation::DigitalPin>("Tx")->gameObject());
    // Replaces the fixture's board, so the sketch below sees only what this case has wired.
    SimulationBase::InitArduino(model.Build()->GetComponent<Simulation::Arduino>());
    log.Clear();
    Run("#include <Arduino.h>\nvoid setup() { Serial.begin(9600); Serial.print(1); }\nvoid loop() {}\n");
    EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Texts());
    SimulationBase::Pause();
  }
}

}  // namespace
}  // namespace StartSimulation::testing
