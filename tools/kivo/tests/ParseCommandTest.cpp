// kivo parse: printed form on standard output, parse errors on standard error, exit 0 / 1 / 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>

#include "tools/kivo/tests/RunKivo.h"

namespace {

namespace fs = std::filesystem;

using kivo_test::Slurp;
using Outcome = kivo_test::SplitOutcome;

class KivoParse : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kivo_parse_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& content) {
    fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  Outcome Run(const fs::path& path) { return RunCommand(std::string(KIVO_BINARY) + " parse '" + path.string() + "'"); }

  Outcome RunCommand(const std::string& line) { return kivo_test::RunSplit(line, dir_); }

  fs::path dir_;
};

TEST_F(KivoParse, CleanSketchPrintsItsFormAndExitsZero) {
  auto r = Run(Write("ok.ino", "#include <Servo.h>\nServo arm;\nvoid setup() {\n  arm.attach(9);\n}\n"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Servo arm = ;void setup = setup() (arm . attach)(9);\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(KivoParse, ParseErrorsGoToStandardErrorOnePerLine) {
  auto r = Run(Write("bad.ino", "#include <Nope.h>\nif (a) b;\n"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "b\n");
  EXPECT_EQ(r.err,
            "Library not exist please check library name\n"
            "no prefix parse function for GT found, next token is if\n"
            "expected next token to be LBRACE, got IDENT+(b) insted, current token = )\n");
}

TEST_F(KivoParse, AbandonedParseExitsOneWithItsMessage) {
  auto r = Run(Write("twice.ino", "#include <Arduino.h>\n#include <Arduino.h>\n"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "library Arduino.h is already linked\n");
}

TEST_F(KivoParse, PastAThousandErrorsTheParseStopsWithTooManyErrors) {
  auto r = Run(Write("parens.ino", std::string(5000, ')')));
  EXPECT_EQ(r.status, 1);
  size_t lines = std::count(r.err.begin(), r.err.end(), '\n');
  EXPECT_EQ(lines, 1001u);
  EXPECT_TRUE(r.err.ends_with("found, next token is )\ntoo many errors\n")) << r.err.substr(r.err.size() - 200);
}

// scripts/run with KIVO_PROGRAM runs the given kivo without building, which keeps this test fast;
// the path handling is the script's own either way.
TEST_F(KivoParse, ScriptsRunReadsARelativePathFromTheCallersFolder) {
  Write("x.ino", "int x = 1;\n");
  fs::create_directories(dir_ / "sub");
  auto r = RunCommand("cd '" + (dir_ / "sub").string() + "' && KIVO_PROGRAM='" + KIVO_BINARY + "' '" +
                      KIVO_SOURCE_DIR + "/scripts/run' parse ../x.ino");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "int x = 1;\n");
}

TEST_F(KivoParse, UnreadableFileExitsTwo) {
  EXPECT_EQ(Run(dir_ / "missing.ino").status, 2);
  EXPECT_EQ(Run(dir_).status, 2) << "a directory is not a sketch";
  auto huge = Run(Write("huge.ino", std::string(5 * 1024 * 1024, 'x')));
  EXPECT_EQ(huge.status, 2);
  EXPECT_NE(huge.err.find("larger than"), std::string::npos);
}

TEST_F(KivoParse, HostileInputGivesErrorsNotACrash) {
  std::mt19937 random(7);
  std::string binary(4096, '\0');
  for (char& c : binary) c = static_cast<char>(random());
  const std::pair<const char*, std::string> inputs[] = {
      {"binary.ino", binary},
      {"deep.ino", "x = " + std::string(200000, '(')},
      {"braces.ino", "void f() {" + std::string(100000, '{')},
  };
  for (const auto& [name, content] : inputs) {
    SCOPED_TRACE(name);
    auto r = Run(Write(name, content));
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace
