// Runs every sketch under sketches/: a folder per feature, a file per behaviour. Each sketch states
// what it expects in comments: "// printed: " lines (joined, with \n for a newline) give the
// program's printed form, "// error: " lines the recorded errors in order, and "// failure: " the
// message of an abandoned parse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "interpreter/lexer/Utf16.h"
#include "interpreter/parser/Parser.h"
#include "interpreter/parser/tests/TestLinker.h"
#include "platform/core/log/Log.h"

namespace CppInterpreter {
namespace {

namespace fs = std::filesystem;

// The root comes from a path fixed at build time, so the tests do not depend on the working
// directory, but the source tree must be present when they run.
fs::path SketchRoot() { return fs::path(KIVO_SOURCE_DIR) / "interpreter/parser/tests/sketches"; }

// The defaults are expectations too: a sketch without any such comment must print nothing, record
// no errors and not fail.
struct Expectation {
  std::string printed;
  std::vector<std::string> errors;
  std::string failure;
};

// Turns each backslash followed by n into a newline and leaves other backslashes, including one at
// the end, as they are.
std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

Expectation ReadExpectation(const std::string& sketch) {
  Expectation expected;
  std::istringstream lines(sketch);
  std::string line;
  auto after = [&](const std::string& prefix, std::string& rest) {
    // Matches only at the start of the line, with the space after the colon, so an indented
    // comment or one behind code is ignored.
    if (line.rfind(prefix, 0) != 0) return false;
    rest = line.substr(prefix.size());
    return true;
  };
  // The file is read in binary, so a carriage return before the newline would stay in the expected
  // text; sketches need plain newline endings.
  while (std::getline(lines, line)) {
    std::string rest;
    if (after("// printed: ", rest)) expected.printed += Unescaped(rest);
    if (after("// error: ", rest)) expected.errors.push_back(rest);
    if (after("// failure: ", rest)) expected.failure = rest;
  }
  return expected;
}

// Runs while the tests are being registered, before any test body. Sorting gives a stable order,
// since directory iteration has none.
std::vector<std::string> SketchNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(SketchRoot())) {
    if (entry.path().extension() == ".ino") names.push_back(fs::relative(entry.path(), SketchRoot()).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class Sketch : public ::testing::TestWithParam<std::string> {};

TEST_P(Sketch, ParsesAsItsCommentsExpect) {
  engine::Log::SetConsoleEnabled(false);
  engine::LogCapture log;
  std::ifstream file(SketchRoot() / GetParam(), std::ios::binary);
  // The expectation comments stay in the text that is parsed, so they must not affect the result
  // themselves.
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Expectation expected = ReadExpectation(text);

  Tokenizer tokenizer;
  TestLinker linker(tokenizer);
  // Declared outside the try block so that its errors can still be read after an abandoned parse.
  Parser parser(Lexer(ToUtf16(text), tokenizer), &linker);
  std::string failure;
  std::string printed;
  try {
    printed = ToUtf8(Program(parser.ParseProgram()).String());
  } catch (const std::exception& e) {
    failure = e.what();
  }
  EXPECT_EQ(failure, expected.failure);
  if (expected.failure.empty()) {
    EXPECT_EQ(printed, expected.printed);
  }
  EXPECT_EQ(parser.Errors(), expected.errors);
}

INSTANTIATE_TEST_SUITE_P(Sketches, Sketch, ::testing::ValuesIn(SketchNames()), [](const auto& info) {
  // Drops the four characters of .ino, then replaces what a test name may not hold:
  // if/else-chain.ino becomes if_else_chain. Paths that differ only in such characters would give
  // the same name, which GoogleTest rejects.
  std::string name = info.param.substr(0, info.param.size() - 4);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

}  // namespace
}  // namespace CppInterpreter
