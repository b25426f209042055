// kivo run: serial output on standard output, the log and the trace on standard error, the exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace {

using kivo_test::Slurp;
using kivo_test::TempDir;
using Outcome = kivo_test::SplitOutcome;

constexpr const char* BLINK =
    "#include <Arduino.h>\n"
    "void setup() { pinMode(13, OUTPUT); pinMode(4, OUTPUT); Serial.begin(9600); Serial.println(\"ready\"); }\n"
    "void loop() {\n"
    "  digitalWrite(13, HIGH); digitalWrite(4, HIGH); Serial.print(\"on \"); Serial.println(millis()); delay(500);\n"
    "  digitalWrite(13, LOW); digitalWrite(4, LOW); delay(500);\n"
    "}\n";

class KivoRun : public ::testing::Test {
 protected:
  Outcome Shell(const std::string& line) { return kivo_test::RunSplit(line, dir.path()); }
  Outcome Run(const std::string& sketch, const std::string& args) {
    // A run that fails to end is cut short, so a fault shows as a failure, not a hang.
    return Shell("timeout 60 " + std::string(KIVO_BINARY) + " run '" + dir.Write("sketch.ino", sketch) + "' " + args);
  }
  TempDir dir;
};

TEST_F(KivoRun, ExpectedTextEndsTheRunWithStatusZeroAndTheOutputEndsWithIt) {
  Outcome r = Run(BLINK, "--expect-text 'on 10'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ready\non 20\non 10");
  // Nothing after the text runs or prints: not the error that follows it, nor the log line before it.
  Outcome quiet = Run("#include <Arduino.h>\nvoid setup() { Serial.begin(9600); missing(); }\n"
                      "void loop() { Serial.println(\"done\"); Serial.println(\"more\"); nothing(); }\n",
                      "--expect-text done");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "done");
  EXPECT_EQ(quiet.err, "error: identifier not found: missing\n");
}

TEST_F(KivoRun, FailTextGivesOne) {
  Outcome r = Run(BLINK, "--fail-text ready --expect-text 'on 20'");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "ready");
}

TEST_F(KivoRun, TimeoutGivesZeroOrFortyTwoWhenTheExpectedTextWasNotSeen) {
  Outcome plain = Run(BLINK, "--timeout 1100");
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out, "ready\non 20\non 1040\n");
  EXPECT_EQ(plain.err, "");
  Outcome unseen = Run(BLINK, "--timeout 300 --expect-text never");
  EXPECT_EQ(unseen.status, 42);
  Outcome frames = Run(BLINK, "--timeout 1100 --frame-ms 50");
  EXPECT_EQ(frames.out, "ready\non 50\non 1100\n");
}

TEST_F(KivoRun, ALeadingByteOrderMarkIsNoPartOfTheSketch) {
  Outcome r = Run(std::string("\xEF\xBB\xBF") + BLINK, "--timeout 1100");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ready\non 20\non 1040\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Run(BLINK, "--timeout 1000000000000 --expect-text ready --frame-ms 1000").status, 0) << "the limits hold";
}

TEST_F(KivoRun, ASketchThatDoesNotParseGivesOneWithItsErrorsOnStandardError) {
  Outcome r = Run("#include <Arduino.h>\n#include <arduino.h>\nvoid setup() { Serial.begin(9600); Serial.println(1); }\n"
                  "int = 4;\n",
                  "--timeout 100");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "error: Library not exist please check library name\n"
            "error: no prefix parse function for GT found, next token is void\n"
            "error: expected next token to be IDENT, got ASSIGN+(=) insted, current token = int\n"
            "error: no prefix parse function for ASSIGN found, next token is 4\n");
}

TEST_F(KivoRun, RuntimeErrorsAreLoggedWithRepeatsHeldBack) {
  Outcome r = Run("void setup() {}\n", "--timeout 2500");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err,
            "error: identifier not found: loop\n"
            "error: identifier not found: loop (repeated 50 times)\n"
            "error: identifier not found: loop (repeated 50 times)\n");
}

// A sketch that logged an error (its own or a library call's) has not run well: 3 at the time-out,
// whether or not an expected text was asked for, unless that text ended the run first.
TEST_F(KivoRun, ARunThatLoggedASketchErrorEndsWithThreeAtItsTimeOut) {
  struct Case {
    const char* name;
    const char* sketch;
    const char* args;
    int status;
    const char* logged;
  };
  const Case cases[] = {
      {"an error in every pass", "#include <Arduino.h>\nvoid setup() {}\nvoid loop() { missing(); }\n", "--timeout 300", 3,
       "error: identifier not found: missing\n"},
      {"a missing brace swallows loop",
       "#include <Arduino.h>\nvoid setup() { Serial.begin(9600);\nvoid loop() { Serial.println(1); }\n", "--timeout 300", 3,
       "error: identifier not found: loop\n"},
      {"no Arduino.h", "void setup() { pinMode(13, OUTPUT); }\nvoid loop() {}\n", "--timeout 300", 3,
       "error: identifier not found: pinMode\n"},
      {"a failing library call", "#include <DHT.h>\nDHT dht(11, DHT11);\nvoid setup() { int t = dht.readTemperature(); }\n"
       "void loop() {}\n", "--timeout 100", 3, "error: invalid conversion from 'NULL_OBJ' to 'INT_OBJ'\n"},
      {"an error and an expected text not seen", "#include <Arduino.h>\nvoid setup() { missing(); }\nvoid loop() {}\n",
       "--timeout 300 --expect-text never", 3, "error: identifier not found: missing\n"},
      {"an error, then the expected text", "#include <Arduino.h>\nvoid setup() { Serial.begin(9600); missing(); }\n"
       "void loop() { Serial.println(\"done\"); }\n", "--timeout 300 --expect-text done", 0,
       "error: identifier not found: missing\n"},
      {"no error", BLINK, "--timeout 300", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome r = Run(c.sketch, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.substr(0, std::string(c.logged).size()), c.logged) << r.err;
  }
}

// The serial output is kept in a buffer: in one stream with the log its lines still come in the order
// written, and every way the run ends (a time-out, an expected text, an interactive run's end) writes
// out all of it, to standard output and to the serial log file alike.
TEST_F(KivoRun, BufferedSerialOutputKeepsItsOrderWithTheLogAndIsAllWrittenAtTheEnd) {
  const std::string counting =
      "#include <Arduino.h>\nint n = 0;\nvoid setup() { Serial.begin(9600); }\n"
      "void loop() { n++; Serial.println(n); if (n == 2) { missing(); } }\n";
  const std::string joined = kivo_test::RunShell("timeout 60 " + std::string(KIVO_BINARY) + " run '" +
                                                 dir.Write("counting.ino", counting) + "' --timeout 100")
                                 .out;
  EXPECT_EQ(joined, "1\n2\nerror: identifier not found: missing\n3\n4\n5\n");

  struct Case {
    const char* name;
    const char* args;
    const char* out;
  };
  const Case cases[] = {
      {"the time-out", "--timeout 100", "1\n2\n3\n4\n5\n"},
      {"the expected text", "--timeout 1000 --expect-text 4", "1\n2\n3\n4"},
      {"an interactive run", "--timeout 100 --interactive", "1\n2\n3\n4\n5\n"},
  };
  const std::string sketch = "#include <Arduino.h>\nint n = 0;\nvoid setup() { Serial.begin(9600); }\n"
                             "void loop() { n++; Serial.println(n); }\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome r = Run(sketch, std::string(c.args) + " --serial-log-file '" + dir / "serial.log" + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(Slurp(dir / "serial.log"), c.out);
  }
}

// Typed text reaches the sketch as whole characters of its language, however many bytes they take.
TEST_F(KivoRun, TypedKoreanAndAccentedTextReadsAsWholeCharacters) {
  const std::string sketch =
      "#include <Arduino.h>\nvoid setup() { Serial.begin(9600); }\n"
      "void loop() { while (Serial.available()) { char c = Serial.read();\n"
      "  if (c == '\xEA\xB0\x80') { Serial.println(\"ga\"); } else { Serial.println(c); } } }\n";
  Outcome r = Run(sketch, "--timeout 200 --at 100 'type \xEA\xB0\x80\xC3\xA9'");  // 가é
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "=>\xEA\xB0\x80\xC3\xA9\nga\n\xC3\xA9\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(KivoRun, UnreadableFilesAndBadOptionsGiveTwo) {
  Outcome missing = Shell(std::string(KIVO_BINARY) + " run '" + dir / "none.ino" + "'");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "kivo run: " + dir / "none.ino" + ": No such file or directory\n");
  for (const char* args : {"--frame-ms 0", "--timeout -5", "--bogus", "--at 100", "--at x pause", "--at 10 'jump 2'",
                           "--at 10 'press 4'", "--at 10 'slider 11 5 2'", "--frame-ms 1e300", "--frame-ms 1000.5",
                           "--frame-ms nan", "--frame-ms inf", "--timeout nan", "--timeout 9223372036854775808",
                           "--timeout 1000000000001", "--timeout 1.5", "--timeout inf", "--at 1e13 pause",
                           "--at nan pause"}) {
    SCOPED_TRACE(args);
    Outcome bad = Run(BLINK, args);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("Usage"), std::string::npos) << bad.err;
  }
  Outcome board = Run(BLINK, "--board '" + dir.Write("board.json", "{\"name\": \"x\"}") + "'");
  EXPECT_EQ(board.status, 2);
  EXPECT_NE(board.err.find("carries no Simulation.Arduino"), std::string::npos) << board.err;
}

TEST_F(KivoRun, TraceAndActions) {
  const std::string copy =
      "#include <Arduino.h>\n"
      "void setup() { pinMode(2, INPUT); pinMode(4, OUTPUT); Serial.begin(9600); }\n"
      "void loop() { digitalWrite(4, digitalRead(2)); while (Serial.available()) { Serial.print(Serial.read()); } }\n";
  Outcome r = Run(copy, "--timeout 400 --trace --at 100 'press 2' --at 200 'type xyz' --at 300 pause --serial-log-file '" +
                            dir / "serial.log" + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("t=100 input press 2\nt=120 pin 4 digital 1\nt=120 led 4 on k=4\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("t=300 pause\nt=300 led 4 off\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("t=320"), std::string::npos) << r.err;  // nothing runs after the pause
  EXPECT_EQ(r.out, "=>xyz\nxyz");
  EXPECT_EQ(Slurp(dir / "serial.log"), r.out);
}

TEST_F(KivoRun, ScriptsRunTakesTheSketchFromTheCallersFolder) {
  dir.Write("sub/blink.ino", BLINK);
  Outcome r = Shell("mkdir -p '" + dir / "sub/inner" + "' && cd '" + dir / "sub/inner" + "' && KIVO_PROGRAM='" + KIVO_BINARY +
                    "' '" + KIVO_SOURCE_DIR + "/scripts/run' run ../blink.ino --timeout 1000");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ready\non 20\n");
}

}  // namespace
