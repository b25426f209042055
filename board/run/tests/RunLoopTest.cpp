// The run loop: the sketch once, setup once, loop at most once a frame; errors logged and the loop
// going on; Pause; a new Run over a running one; globals per run; the include rules.
#include <gtest/gtest.h>

#include "board/run/RepeatLimitedLog.h"
#include "board/run/testing/SketchFixture.h"

namespace StartSimulation::testing {
namespace {

using RunLoop = SketchFixture;

TEST_F(RunLoop, SketchOnceSetupOnceLoopAtMostOncePerFrame) {
  Run("#include <Arduino.h>\n"
      "int n = 0;\n"
      "digitalWrite(3, 1);\n"
      "void setup() { digitalWrite(5, 1); }\n"
      "void loop() { n = n + 1; digitalWrite(7, n); }\n");
  // Before the first frame the sketch and setup have run; the loop waits for its first 10 ms.
  EXPECT_EQ(ops, (std::vector<std::string>{"digitalWrite(3, 1)", "digitalWrite(5, 1)"}));
  Frames(10);
  ASSERT_EQ(ops.size(), 12u);
  for (int pass = 1; pass <= 10; ++pass) EXPECT_EQ(ops[static_cast<size_t>(pass) + 1], "digitalWrite(7, " + std::to_string(pass) + ")");
  EXPECT_TRUE(SimulationBase::IsRunning());
}

TEST_F(RunLoop, ParseErrorsAreLoggedInOrderAndNothingRuns) {
  Run("#include <Arduino.h>\n"
      "void setup() { digitalWrite(5, 1); }\n"
      "void loop() { int = 3; }\n"
      "int x = ;\n");
  Frames(5);
  EXPECT_TRUE(ops.empty());
  EXPECT_FALSE(SimulationBase::SketchParsed());
  // The parser logs its expected-token errors itself; the run loop logs every error after it, in order.
  std::vector<std::string> errors = log.Texts();
  ASSERT_GE(errors.size(), 2u);
  const auto firstOfRun = std::find(errors.begin() + 1, errors.end(), errors.front());
  ASSERT_NE(firstOfRun, errors.end()) << ::testing::PrintToString(errors);
  std::vector<std::string> runLoop(firstOfRun, errors.end());
  EXPECT_NE(runLoop.front().find("expected next token to be IDENT"), std::string::npos) << runLoop.front();
  EXPECT_NE(runLoop.back().find("no prefix parse function for SEMICOLON"), std::string::npos) << runLoop.back();
}

TEST_F(RunLoop, FailingSetupIsLoggedAndTheLoopStillStarts) {
  Run("#include <Arduino.h>\n"
      "void setup() { nothing(); digitalWrite(5, 1); }\n"
      "void loop() { digitalWrite(7, 1); }\n");
  Frames(3);
  EXPECT_TRUE(log.Contains("identifier not found: nothing"));
  EXPECT_EQ(Count("digitalWrite(5, 1)"), 0u);
  EXPECT_EQ(Count("digitalWrite(7, 1)"), 3u);
}

TEST_F(RunLoop, FailingPassIsLoggedAndTheNextPassRuns) {
  Run("#include <Arduino.h>\n"
      "int n = 0;\n"
      "void setup() {}\n"
      "void loop() { n = n + 1; digitalWrite(7, n); Serial.print(n); digitalWrite(5, n); }\n");
  Frames(3);
  EXPECT_EQ(Count("digitalWrite(7, 3)"), 1u);
  EXPECT_EQ(Count("digitalWrite(5, 1)"), 0u);  // each pass ends at the failing call
  EXPECT_TRUE(log.Contains("Serial.print: no serial link"));
}

TEST_F(RunLoop, MissingLoopIsLoggedOncePerSecondWithTheRepeatsCounted) {
  Run("void setup() {}\n");
  Frames(50 * 3 + 1);  // 3 s: about one failing pass a frame
  std::vector<std::string> texts = log.Texts();
  ASSERT_EQ(texts.size(), 4u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[0], "identifier not found: loop");
  for (size_t k = 1; k < texts.size(); ++k) EXPECT_EQ(texts[k], "identifier not found: loop (repeated 50 times)");
}

// A pass applies the sketch's loop function in place; what it logs is what evaluating the parsed call
// "loop()" logs (RunCode, the first text of a fresh run, so no repeat is held back).
TEST_F(RunLoop, APassLogsWhatTheParsedCallLogs) {
  const char* sketches[] = {
      "void setup() {}\nvoid loop() { nothing(); }\n",                     // a failure inside
      "void setup() {}\nvoid loop(int x) { x = 1; }\n",                    // too few arguments
      "void setup() {}\nvoid loop() { loop(); }\n",                        // recursion too deep
      "void setup() {}\nint loop = 3;\n",                                  // not a function
  };
  for (const char* sketch : sketches) {
    SCOPED_TRACE(sketch);
    Run(sketch);
    log.Clear();
    Frames(1);
    const std::vector<std::string> pass = log.Texts();
    ASSERT_EQ(pass.size(), 1u) << ::testing::PrintToString(pass);
    Run(sketch);
    log.Clear();
    SimulationBase::RunCode(u"loop()").Forget();
    EXPECT_EQ(log.Texts(), pass);
  }
}

TEST(RepeatLimitedLogTest, DistinctTextsEachLogAndARepeatAfterQuietStillCounts) {
  engine::Loop::Reset();
  engine::LogCapture log;
  RepeatLimitedLog limited;
  limited.Write(engine::LogLevel::ERROR, "a");
  limited.Write(engine::LogLevel::WARNING, "b");
  limited.Write(engine::LogLevel::ERROR, "a");
  engine::Loop::RunFor(1500, 0.1);
  limited.Write(engine::LogLevel::ERROR, "a");
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"a", "b", "a (repeated 2 times)"}));
  EXPECT_EQ(log.Lines()[1].level, engine::LogLevel::WARNING);
  engine::Loop::Reset();
}

TEST_F(RunLoop, PauseBeforeAnyRunAndTwiceIsHarmless) {
  EXPECT_TRUE(SimulationBase::Pause());
  Run("#include <Arduino.h>\nvoid setup() {}\nvoid loop() { digitalWrite(7, 1); }\n");
  Frames(2);
  EXPECT_TRUE(SimulationBase::Pause());
  EXPECT_TRUE(SimulationBase::Pause());
  Frames(5);
  EXPECT_EQ(Count("digitalWrite(7, 1)"), 2u);
  EXPECT_FALSE(SimulationBase::IsRunning());
}

TEST_F(RunLoop, PauseDuringADelayResetsAtOnceAndEndsThePassWhenTheDelayRunsOut) {
  Run("#include <Arduino.h>\n"
      "void setup() { pinMode(4, OUTPUT); }\n"
      "void loop() { digitalWrite(4, 1); delay(5000); digitalWrite(7, 1); }\n");
  Frames(10);
  ASSERT_TRUE(LedOn(4)->isLedOn());
  EXPECT_EQ(board->delayedTime, 5000);
  SimulationBase::Pause();
  EXPECT_FALSE(LedOn(4)->isLedOn());  // modules reset at once
  EXPECT_EQ(board->delayedTime, 0);
  Frames(50 * 8);
  EXPECT_EQ(Count("digitalWrite(4, 1)"), 1u);  // no further pass
  EXPECT_EQ(Count("digitalWrite(7, 1)"), 0u);  // the rest of the pass never ran
  EXPECT_EQ(board->delayedTime, 0);
}

TEST_F(RunLoop, RunDuringARunPausesTheOldOneFirst) {
  Run("#include <Arduino.h>\nvoid setup() {}\nvoid loop() { digitalWrite(3, 1); delay(100); }\n");
  Frames(3);
  EXPECT_EQ(board->delayedTime, 100);
  Run("#include <Arduino.h>\nvoid setup() {}\nvoid loop() { digitalWrite(5, 1); delay(1000); }\n");
  ops.clear();
  Frames(10);
  // The old run's delay ran out during the new one's and left its delayedTime alone.
  EXPECT_EQ(board->delayedTime, 1000);
  Frames(90);
  EXPECT_EQ(Count("digitalWrite(3, 1)"), 0u);
  EXPECT_EQ(Count("digitalWrite(5, 1)"), 2u);  // one loop: a pass each 1000 ms and a frame
}

TEST_F(RunLoop, GlobalsLastAcrossPassesAndStartAgainOnEachRun) {
  const std::string sketch =
      "#include <Arduino.h>\nint n = 10;\nvoid setup() {}\nvoid loop() { n = n + 1; digitalWrite(7, n); }\n";
  Run(sketch);
  Frames(3);
  EXPECT_EQ(ops.back(), "digitalWrite(7, 13)");
  Run(sketch);
  Frames(1);
  EXPECT_EQ(ops.back(), "digitalWrite(7, 11)");
}

TEST_F(RunLoop, IncludeRules) {
  struct Case {
    const char* include;
    const char* logged;  // empty: it links
  };
  const Case cases[] = {
      {"#include <Arduino.h>\n", ""},
      {"#include <Wire.h>\n", "Library not exist please check library name"},
      {"#include <arduino.h>\n", "Library not exist please check library name"},
      {"#include \"Arduino.h\"\n", "expected next token to be LT"},
      {"#include <Arduino.h>\n#include <Arduino.h>\n", "a library name is already registered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.include);
    log.Clear();
    ops.clear();
    Run(std::string(c.include) + "void setup() { digitalWrite(7, 1); }\nvoid loop() {}\n");
    Frames(1);
    if (*c.logged == 0) {
      EXPECT_TRUE(SimulationBase::SketchParsed());
      EXPECT_EQ(Count("digitalWrite(7, 1)"), 1u);
    } else {
      EXPECT_FALSE(SimulationBase::SketchParsed());
      EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Texts());
      EXPECT_TRUE(ops.empty());
    }
  }
}

TEST_F(RunLoop, NothingIsLinkedWithoutItsIncludeButTheBuiltInsAre) {
  Run("int a = abs(-3);\nvoid setup() { pinMode(13, OUTPUT); }\nvoid loop() {}\n");
  Frames(1);
  EXPECT_TRUE(SimulationBase::SketchParsed());
  EXPECT_TRUE(log.Contains("identifier not found: pinMode"));
  EXPECT_TRUE(ops.empty());
}

TEST_F(RunLoop, AnIncludedClassStaysAKeywordInTheRunsLaterTexts) {
  Run("#include <Servo.h>\nvoid setup() {}\nvoid loop() {}\n");
  Frames(1);
  log.Clear();
  // A declaration of the class parses in a later text of the run and reaches the library, which refuses
  // one number where the constructor takes four.
  auto declared = SimulationBase::RunCode(u"Servo arm(9);");
  ASSERT_TRUE(declared.IsCompleted());
  EXPECT_FALSE(declared.Result());
  EXPECT_TRUE(log.Contains("wrong type of arguments")) << ::testing::PrintToString(log.Texts());
  // Without the include the same text is a parse error.
  Run("void setup() {}\nvoid loop() {}\n");
  log.Clear();
  auto unknown = SimulationBase::RunCode(u"Servo arm(9);");
  EXPECT_FALSE(unknown.Result());
  EXPECT_FALSE(log.Contains("wrong type of arguments"));
}

}  // namespace
}  // namespace StartSimulation::testing
