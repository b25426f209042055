// The sketch runner and its command frame: actions read and checked against the test board, applied
// between the right frames; trace lines; the serial bytes as the terminal shows them.
#include <gtest/gtest.h>

#include <sstream>

#include "board/run/SimulationBase.h"
#include "board/runner/CommandFrame.h"
#include "board/runner/SketchRunner.h"
#include "interpreter/lexer/Utf16.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace Simulation {
namespace {

// Drives the sketch runner on a virtual clock and compares what it reports with exact text. An
// action's text goes through ParseRunAction, then the runner's Check against the board, and
// CommandFrame::At queues it for its time. The runner hands serial bytes and events to the
// fixture, which keeps them in two buffers, stamping the events with the current time.
// CommandFrame::Run then steps the clock by a fixed frame length until a time-out or Finish ends
// it. Actions are queued before Run, since only Run applies them.
TEST(RunActionParse, ReadsEachActionAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {{"press 2", true},      {"release 2", true},  {"knob 14 90", true}, {"knob 14 -30.5", true},
                        {"slider 11 40", true}, {"slider 11 40 1", true}, {"type hello world", true}, {"type", true},
                        {"pause", true},        {"press", false},     {"press x", false},   {"press 2 3", false},
                        {"knob 14", false},     {"knob 14 nan", false}, {"slider 11", false}, {"slider 11 4 -1", false},
                        {"pause 3", false},     {"jump 2", false},    {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh string for each case, so a message left by an earlier refusal can't satisfy the
    // check that this one explains itself.
    std::string error;
    auto action = ParseRunAction(100, c.text, error);
    EXPECT_EQ(action.has_value(), c.ok) << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
    }
  }
  // The accepted cases above only prove that parsing succeeds; these check the values. The
  // optional third number of a slider action lands in source, and blanks between "type" and its
  // text are dropped while those inside the text stay.
  std::string error;
  auto slider = ParseRunAction(5, "slider 11 40 1", error);
  EXPECT_EQ(slider->kind, RunAction::Kind::SLIDER);
  EXPECT_EQ(slider->pin, 11);
  EXPECT_EQ(slider->value, 40);
  EXPECT_EQ(slider->source, 1);
  EXPECT_EQ(ParseRunAction(5, "type  two words", error)->typed, "two words");
}

// Reals are rounded to three decimals and lose trailing zeros, so 1/3 gives "0.333" and 2 gives
// "2". A negative that rounds away must come out as "0", not "-0".
TEST(CommandFrameText, RealsAndStamps) {
  EXPECT_EQ(CommandFrame::Real(0.5), "0.5");
  EXPECT_EQ(CommandFrame::Real(2), "2");
  EXPECT_EQ(CommandFrame::Real(-1.25), "-1.25");
  EXPECT_EQ(CommandFrame::Real(1.0 / 3), "0.333");
  EXPECT_EQ(CommandFrame::Real(-0.0001), "0");
}

class Runner : public ::testing::Test {
 protected:
  // The loop is reset before the runner exists, so the stamps of each test count from t=0. Both
  // callbacks capture the fixture and append to its buffers.
  void SetUp() override {
    engine::Loop::Reset();
    runner = std::make_unique<SketchRunner>(SketchRunner::Output{
        [this](const std::string& bytes) { serial += bytes; },
        [this](const std::string& event) { trace.push_back(CommandFrame::Stamp() + event); }});
    std::string error;
    ASSERT_TRUE(runner->LoadBoard("", error)) << error;
  }
  // The simulation is paused while its runner still exists, and the loop is reset last.
  void TearDown() override {
    StartSimulation::SimulationBase::Pause();
    runner.reset();
    engine::Loop::Reset();
  }
  // Parses and checks the action now but applies it when its time comes. The lambda copies the
  // action, because the local optional is gone by then. A failed ASSERT leaves only this helper,
  // so the test itself runs on without the action.
  void Schedule(CommandFrame& frame, int64_t ms, const std::string& text) {
    std::string error;
    auto action = ParseRunAction(ms, text, error);
    ASSERT_TRUE(action) << error;
    ASSERT_TRUE(runner->Check(*action, error)) << error;
    frame.At(ms, [this, a = *action] { runner->Apply(a); });
  }
  // Matches a whole line with its time stamp; a part of a line doesn't count.
  bool Traced(const std::string& line) const { return std::find(trace.begin(), trace.end(), line) != trace.end(); }

  std::ostringstream log;
  // Declared before the buffers that its callbacks write to, so it would outlive them by default;
  // TearDown resets it while they still exist.
  std::unique_ptr<SketchRunner> runner;
  std::string serial;
  std::vector<std::string> trace;
};

TEST_F(Runner, ActionsAreCheckedAgainstTheBoard) {
  struct Case {
    const char* text;
    bool fits;
  };
  // The pin must carry the right kind of module: 2 takes a press but no knob, 14 a knob but no
  // slider. The slider on 11 accepts source 1 and refuses source 2.
  for (const Case& c : {Case{"press 2", true}, Case{"press 4", false}, Case{"press 13", false}, Case{"knob 14", false},
                        Case{"knob 14 90", true}, Case{"knob 2 90", false}, Case{"slider 11 40", true},
                        Case{"slider 11 40 1", true}, Case{"slider 11 40 2", false}, Case{"slider 14 3", false},
                        Case{"type hi", true}, Case{"pause", true}}) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto action = ParseRunAction(0, c.text, error);
    // Text that doesn't parse, such as "knob 14" without an angle, counts as not fitting and never
    // reaches Check.
    if (!action) {
      EXPECT_FALSE(c.fits);
      continue;
    }
    EXPECT_EQ(runner->Check(*action, error), c.fits) << error;
  }
}

TEST_F(Runner, APressShowsOnTheCopiedLedInTheNextFrame) {
  // Frames of 20 ms, ending at 200 ms. An action is applied after the last frame at or before its
  // time, and the sketch reacts in the frame after that: the press due at 100 shows at 120, the
  // release due at 150 is applied at 140 and shows at 160.
  CommandFrame frame({20, 200, false}, log);
  Schedule(frame, 100, "press 2");
  Schedule(frame, 150, "release 2");
  runner->Start(CppInterpreter::ToUtf16(
      "#include <Arduino.h>\nvoid setup() { pinMode(4, OUTPUT); }\nvoid loop() { digitalWrite(4, digitalRead(2)); }\n"));
  EXPECT_FALSE(frame.Run().has_value());  // the time-out
  EXPECT_EQ(CommandFrame::NowMs(), 200);
  const auto press = std::find(trace.begin(), trace.end(), "t=100 input press 2");
  // Must be an ASSERT: the next lines read the entries after this one, which an end iterator
  // doesn't have.
  ASSERT_NE(press, trace.end()) << ::testing::PrintToString(trace);
  EXPECT_EQ(*(press + 1), "t=120 pin 4 digital 1");
  EXPECT_EQ(*(press + 2), "t=120 led 4 on k=4");
  EXPECT_TRUE(Traced("t=140 input release 2"));  // after the last frame at or before 150
  EXPECT_TRUE(Traced("t=160 led 4 off"));
  EXPECT_TRUE(Traced("t=0 pin 4 mode OUTPUT"));
}

TEST_F(Runner, KnobAndSliderReachTheirModules) {
  CommandFrame frame({20, 100, false}, log);
  // Both actions are due at 0, so they are applied before the clock moves and carry the stamp t=0.
  Schedule(frame, 0, "knob 14 330");
  Schedule(frame, 0, "slider 11 40 1");
  runner->Start(CppInterpreter::ToUtf16(
      "#include <Arduino.h>\nvoid setup() { Serial.begin(9600); }\n"
      "void loop() { Serial.println(analogRead(A0)); }\n"));
  frame.Run();
  EXPECT_EQ(serial.substr(0, 2), "0\n") << serial;  // the knob at the end of its arc
  EXPECT_TRUE(Traced("t=0 input slider 11 40 1"));
}

TEST_F(Runner, TypedTextIsReadBackInOrderAndPauseStopsTheOutput) {
  CommandFrame frame({20, 400, false}, log);
  // Due at 50 with 20 ms frames, so the text arrives after the frame at 40, well before the pause
  // at 200.
  Schedule(frame, 50, "type abc");
  Schedule(frame, 200, "pause");
  runner->Start(CppInterpreter::ToUtf16(
      "#include <Arduino.h>\nvoid setup() { pinMode(4, OUTPUT); digitalWrite(4, HIGH); Serial.begin(9600); Serial.print(\"go\"); }\n"
      "void loop() { if (Serial.available()) { Serial.print(Serial.read()); } }\n"));
  // "go" leaves its line open, so the echo starts with a line break. The loop then reads one
  // character a pass and prints it as a character, which gives "abc" again in order.
  frame.Run();
  // The echo goes on a line of its own; the print line goes on on a new line after it.
  EXPECT_EQ(serial, "go\n=>abc\nabc");
  EXPECT_TRUE(Traced("t=200 pause"));
  EXPECT_TRUE(Traced("t=200 led 4 off"));  // the modules' resets
}

TEST_F(Runner, TheLogGoesToItsStreamWithPrefixesAndEachParseErrorOnce) {
  CommandFrame frame({20, 40, false}, log);
  // The parser wants "<" after #include, so the quoted header name is the parse error this test
  // needs.
  runner->Start(CppInterpreter::ToUtf16("#include \"Arduino.h\"\nvoid setup() {}\n"));
  EXPECT_FALSE(StartSimulation::SimulationBase::SketchParsed());
  // Run is never called here, so the log is flushed by hand before the stream is read.
  frame.FlushLog();
  const std::string text = log.str();
  EXPECT_EQ(text.rfind("error: expected next token to be LT"), 0u) << text;
  // The first and the last occurrence are at the same place, so the message stands there exactly
  // once.
  EXPECT_EQ(text.find("expected next token to be LT"), text.rfind("expected next token to be LT")) << text;
}

TEST_F(Runner, FinishEndsTheRunAfterTheCurrentFrame) {
  // Without a time-out only Finish can end this run. Both actions are due at 35 and so fall after
  // the frame at 30; the first ends the run, and the second, queued for the same time, is dropped.
  CommandFrame frame({10, std::nullopt, false}, log);
  frame.At(35, [&frame] { frame.Finish(7); });
  frame.At(35, [this] { trace.push_back("after finish"); });
  EXPECT_EQ(frame.Run(), 7);
  EXPECT_EQ(CommandFrame::NowMs(), 30);
  EXPECT_FALSE(Traced("after finish"));
}


TEST_F(Runner, OnTimeoutRunsOnceAndTheRunGoesOnUntilFinish) {
  CommandFrame frame({10, 25, false}, log);
  int timeouts = 0;
  std::vector<int64_t> frames;
  // With a handler set, passing 25 ms calls it once instead of ending the run, so Run returns the
  // 3 given to Finish.
  frame.OnTimeout([&] { ++timeouts; });
  frame.AfterFrame([&] {
    frames.push_back(CommandFrame::NowMs());
    // Finish called from the after-frame hook lets no further frame run: 50 is the last one
    // recorded, and the first is 10, not 0.
    if (CommandFrame::NowMs() == 50) frame.Finish(3);
  });
  frame.At(40, [this] { trace.push_back(CommandFrame::Stamp() + "due"); });
  EXPECT_EQ(frame.Run(), 3);
  EXPECT_EQ(timeouts, 1);
  EXPECT_EQ(frames, (std::vector<int64_t>{10, 20, 30, 40, 50}));
  EXPECT_TRUE(Traced("t=40 due"));  // actions still apply after the time-out
}

TEST_F(Runner, OneLineEntriesJoinALogTextOverSeveralLines) {
  for (bool oneLine : {false, true}) {
    // Each pass has its own stream, so the entry of the first pass can't show up in the second.
    std::ostringstream out;
    CommandFrame frame({20, 0, false, oneLine}, out);
    engine::Log::Warning("first\nsecond");
    frame.FlushLog();
    EXPECT_EQ(out.str(), oneLine ? "warning: first second\n" : "warning: first\nsecond\n");
  }
}

}  // namespace
}  // namespace Simulation
