// kivo blocks as a learner's program would run: exit codes, timelines on 1 ms frames, the trace, the
// --at actions, the final-state lines, the language switch and scripts/run from another folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "blocks/nodes/testing/BlockXml.h"
#include "tools/kivo/tests/RunKivo.h"

namespace {

using namespace KIVO::testing::xml;
using kivo_test::TempDir;

// Each test writes its program files to a temporary folder, runs kivo blocks in a shell and
// compares the exit status, the final state on standard output and the trace on standard error.
// Without --frame-ms a frame lasts 20 ms, and a run ends on a frame, so many expected times are
// multiples of the frame length. The tests cover the run's own rules, such as time-out, stop,
// waits and argument checks, and use the modules mainly as something to observe.
struct Result {
  int status;
  std::string out, err;
};

class KivoBlocks : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) { return dir_.Write(name, text); }
  // Standard output and standard error apart.
  Result Run(const std::string& args, const std::string& prefix = "") {
    // The error stream goes to a file inside the test folder, overwritten by each call, and is
    // read back once the shell command has ended. The status returned is that of kivo, the last
    // command in the parentheses.
    const std::string err = dir_ / "stderr.txt";
    kivo_test::Outcome o = kivo_test::RunShell("(" + prefix + std::string(KIVO_BINARY) + " blocks " + args + " 2>'" + err + "')");
    std::ifstream file(err);
    std::stringstream text;
    text << file.rdbuf();
    return {o.status, o.out, text.str()};
  }
  std::string Program(const std::string& name, const std::string& setUp, const std::string& loop = "") {
    // The qualified name is needed: inside the class this method hides the imported function of
    // the same name.
    return Write(name, KIVO::testing::xml::Program(setUp, loop));
  }
  static std::string Lines(const std::string& text, const std::string& start) {
    std::string kept;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.find(start) != std::string::npos) kept += line + "\n";
    return kept;
  }
  TempDir dir_;
};

// The final state of the default board when no block has touched it, in pin order with the LCD
// last. Runs with --board print other lines.
const std::string BOARD_LINES =
    "led 7 off alpha=0 scale=1\nbuzzer 8 off\nled 9 off alpha=0 scale=1\nservo 10 z=0\nled 11 off alpha=0 scale=1\n"
    "led 12 off alpha=0 scale=1\nled 13 off alpha=0 scale=1\nlcd A4 \"\"\n";

TEST_F(KivoBlocks, PrintsTheBoardTheVariablesByNameAndTheTimerAtTheEnd) {
  // b is declared before a, but the output is sorted by name. The text holds backslashes and
  // quotes, and each of them is printed with a backslash in front.
  const std::string program = Program("p.xml", Chain({Declare("int", "b"), Assign("variables_assign_int", "7", "b"),
                                                      Declare("String", "a"),
                                                      Block("variables_assign_string", Num("say \\\"hi\\\"") + Field("a")),
                                                      Block("control_timer", Field("start"))}));
  Result r = Run("'" + program + "' --timeout 1000");
  EXPECT_EQ(r.status, 0) << r.err;
  // The time-out of 1000 ms is noticed one 20 ms frame later, so the timer shows 1.02 s.
  EXPECT_EQ(r.out, BOARD_LINES + "var a String \"say \\\\\\\"hi\\\\\\\"\"\nvar b int \"7\"\ntimer 1.02\n");
}

TEST_F(KivoBlocks, ExitCodesTellAnEndedRunAFailedReadAFailedRunAndBadArguments) {
  const std::string good = Program("good.xml", Declare("int", "n"));
  // The wait block has no input for its seconds, so the program reads well and fails only while
  // running. The declaration before it leaves a variable to look for in the final state.
  const std::string failing = Program("failing.xml", Chain({Declare("int", "n"), Block("control_wait")}));
  const std::string malformed = Write("bad.xml", "<xml><block type=\"control_wait\">");
  // Refused although the document is well formed: a document type with an entity counts as a
  // failed read.
  const std::string doctype = Write("dtd.xml", "<!DOCTYPE xml [<!ENTITY e \"x\">]><xml>&e;</xml>");
  const std::string notBoard = Write("board.json", "{\"name\": \"Nothing\"}");
  struct Case {
    std::string args;
    int status;
  };
  // Status 1 is for a program file that was read but not accepted. A program file that is missing
  // belongs to the bad arguments, status 2, together with boards, actions and numbers that cannot
  // be used.
  for (const Case& c : std::vector<Case>{
           {"'" + good + "' --timeout 100", 0},
           {"'" + good + "' --timeout 100 --at 40 stop", 0},
           {"'" + malformed + "'", 1},
           {"'" + doctype + "'", 1},
           {"'" + failing + "'", 3},  // a node failed the run
           {"'" + (dir_ / "missing.xml") + "'", 2},
           {"'" + good + "' --board '" + notBoard + "'", 2},
           {"'" + good + "' --board '" + (dir_ / "none.json") + "'", 2},
           {"'" + good + "' --at 10 'dance'", 2},
           {"'" + good + "' --at 10 'press 7'", 2},  // an LED, not a button
           {"'" + good + "' --at 10 'hub noise 3'", 2},
           {"'" + good + "' --at soon stop", 2},
           {"'" + good + "' --language Klingon", 2},
           {"'" + good + "' --frame-ms 0", 2},
           {"'" + good + "' --frame-ms 1e300", 2},
           {"'" + good + "' --timeout nan", 2},
           {"'" + good + "' --timeout 1e13", 2},
           {"'" + good + "' --timeout 0.5", 2},
           {"'" + good + "' --at 1e300 stop", 2},
       }) {
    SCOPED_TRACE(c.args);
    Result r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // Only a failed read and a failed run are held to an "error: " line here; for status 2 the
    // code alone is checked.
    if (c.status == 1 || c.status == 3) {
      EXPECT_NE(r.err.find("error: "), std::string::npos) << r.err;
    }
  }
  Result read = Run("'" + malformed + "'");
  EXPECT_EQ(read.out, "") << "nothing runs, nothing is printed";
  Result failed = Run("'" + failing + "' --trace");
  EXPECT_EQ(failed.out, BOARD_LINES + "var n int \"\"\ntimer 0\n") << "the final state after a failed run";
  EXPECT_NE(failed.err.find("t=0 error Block \"control_wait\""), std::string::npos) << failed.err;
}

TEST_F(KivoBlocks, OneMillisecondFramesShowARepeatOfNPassesEndingAtNMsAndAWaitsEnd) {
  // Each pass takes one frame: the passes run at 0, 1, 2 and 3, the block after the repeat at 4,
  // and the 50 ms wait ends at 54. The empty n counts as 0 in the first addition.
  const std::string repeat =
      Block("control_repeat", Num("4") + Statement(Arithmetic("add", "n", "1")));
  const std::string program = Program("r.xml", Chain({Declare("int", "n"), repeat, Declare("int", "after"),
                                                      Wait("0.05"), Declare("int", "waited")}));
  Result r = Run("'" + program + "' --frame-ms 1 --timeout 100 --trace");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.err, " var "), "t=0 var n \"\"\nt=0 var n \"1\"\nt=1 var n \"2\"\nt=2 var n \"3\"\nt=3 var n \"4\"\n"
                                   "t=4 var after \"\"\nt=54 var waited \"\"\n");
}

TEST_F(KivoBlocks, AStopActionEndsTheRunWithEndAfterTheLoopPass) {
  const std::string program = Program("s.xml", Declare("int", "n"), Arithmetic("add", "n", "1"));
  // Actions may be given in any order and run by time; those with the same time keep their order.
  // Each is stamped with the last frame at or before its time, so with 10 ms frames 12 becomes 10
  // and 35 becomes 30.
  Result r = Run("'" + program + "' --frame-ms 10 --trace --at 35 stop --at 12 pause --at 12 'hub light 300'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.err, "input") + Lines(r.err, "status") + Lines(r.err, "end"),
            "t=10 input pause\nt=10 input hub light 300\nt=30 input stop\n"
            "t=0 status play\nt=10 status pause\nt=30 status stop\nt=40 end\n");
  const size_t status = r.err.find("t=10 status pause"), off = r.err.find("t=10 led 7 off");
  EXPECT_LT(status, off) << "the status comes before the views it switches off: " << r.err;
  // The pause at 10 does not hold back the loop, or n would not reach 4.
  EXPECT_NE(r.out.find("var n int \"4\"\n"), std::string::npos) << "passes at 0, 10, 20, 30: " << r.out;
}

TEST_F(KivoBlocks, APendingWaitHoldsNeitherTheTimeOutNorAStoppedRunsFrames) {
  // The longest wait there is, 2,147,483 s: the time-out ends the run a frame after its time.
  const std::string program = Program("w.xml", Chain({Declare("int", "n"), Wait("2147483"), Declare("int", "after")}));
  Result timeout = Run("'" + program + "' --timeout 100 --trace");
  EXPECT_EQ(timeout.status, 0) << timeout.err;
  EXPECT_EQ(Lines(timeout.err, " end"), "t=120 end\n");
  // A stop waits for the wait to be over, as it always has; the frames in between go by at once, so
  // the run ends on the frame that ends the wait (2,147,483,008 ms: the seconds × 1000 of a float).
  Result stop = Run("'" + program + "' --trace --at 40 stop --at 60000 'hub light 5'");
  EXPECT_EQ(stop.status, 0) << stop.err;
  // The end is the first multiple of 20 ms at or after 2,147,483,008. The hub action at 60000
  // still runs on its own time although the frames in between are passed over. The two filters are
  // joined, so the end stands before the inputs here.
  EXPECT_EQ(Lines(stop.err, " end") + Lines(stop.err, " input"),
            "t=2147483020 end\nt=40 input stop\nt=60000 input hub light 5\n");
  EXPECT_EQ(Lines(stop.err, " var"), "t=0 var n \"\"\n") << "nothing after the wait runs";
  // A wait that ends within a frame of the stop ends as ever.
  const std::string shortWait = Program("s.xml", Chain({Wait("0.05"), Declare("int", "after")}));
  Result late = Run("'" + shortWait + "' --frame-ms 1 --trace --at 10 stop");
  // The stop came at 10, but the run ends only when the 50 ms wait is over.
  EXPECT_EQ(Lines(late.err, " end"), "t=50 end\n");
}

TEST_F(KivoBlocks, KoreanTakesTheVariableNameFromTheFirstInput) {
  // Both inputs are plain names. Korean assigns the text "v" to s; English takes the name from the
  // second input, so s stays empty.
  const std::string program =
      Program("k.xml", Chain({Declare("String", "s"), Block("variables_assign_string", Field("s") + Field("v"))}));
  EXPECT_EQ(Lines(Run("'" + program + "' --timeout 0 --language Korean").out, "var"), "var s String \"v\"\n");
  EXPECT_EQ(Lines(Run("'" + program + "' --timeout 0").out, "var"), "var s String \"\"\n");
}

TEST_F(KivoBlocks, ButtonsArePressedThroughThePointerAndPrintedInTheirPinsPlace) {
  const std::string program = Program("b.xml", "");
  const std::string board = std::string(KIVO_SOURCE_DIR) + "/assets/boards/block-modules-board.json";
  // The program is empty, so the actions alone move the buttons. The two actions at 40 run in the
  // order given, the release before the press.
  Result r = Run("'" + program + "' --board '" + board +
                 "' --timeout 100 --trace --at 20 'press 0' --at 40 'release 0' --at 40 'press 1'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.err, "button"), "t=20 button 0 on\nt=40 button 0 off\nt=40 button 1 on\n");
  EXPECT_NE(r.out.find("button 0 off\nbutton 1 on\n"), std::string::npos) << r.out;
  EXPECT_EQ(Run("'" + program + "' --board '" + board + "' --at 20 'press 3'").status, 2) << "an RGB LED at 3";
}

// scripts/run with KIVO_PROGRAM runs the given kivo without building, which keeps this test fast.
TEST_F(KivoBlocks, ScriptsRunReadsTheProgramFromTheCallersFolder) {
  // The program is named by a relative path, so the run works only if scripts/run resolves it
  // against the folder it was called from.
  Program("prog.xml", Declare("int", "n"));
  const std::string script = std::string(KIVO_SOURCE_DIR) + "/scripts/run";
  kivo_test::Outcome o = kivo_test::RunShell("cd '" + dir_.path().string() + "' && KIVO_PROGRAM='" + KIVO_BINARY +
                                             "' '" + script + "' blocks prog.xml --timeout 1000 2>/dev/null");
  EXPECT_EQ(o.status, 0) << o.out;
  // No block starts the timer, so it stays at 0 although the run lasts a second.
  EXPECT_NE(o.out.find("var n int \"\"\ntimer 0\n"), std::string::npos) << o.out;
}

}  // namespace
