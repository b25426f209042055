// A fuzz smoke run inside the test suite: a few thousand seeded mutations of sketch text (byte
// flips, token splices, cuts, repeated openers, non-ASCII units) through lexer, parser and printer.
// The sanitizers of the test build turn any crash, leak or undefined behaviour into a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "fuzz/ParseOnce.h"
#include "platform/core/log/Log.h"

namespace {

namespace fs = std::filesystem;

// The corpus starts with four fixed snippets, so the caller's modulo by the seed count never
// divides by zero even when no sketch is found. A missing sketch folder makes the iterator throw.
// Directory order is unspecified, so the same random draw can pick a different sketch on another
// file system.
std::vector<std::string> Seeds() {
  std::vector<std::string> seeds = {
      "#include <Servo.h>\nServo s;\nvoid setup() { s.attach(9); }\nvoid loop() { if (a > 1 && b) { x++; } }\n",
      "int a[2][3] = {{1, 2, 3}, {-4, 5, 6}};\n#define N -5\nswitch (n) { case 1: f(); break; default: g(); }\n",
      "for (int i = 0; i < 10; i += 2) { while (x) { y = pgm_read_word_near(&t[i]); } }\nreturn 'a';\n",
      "x = 0x1F + 10UL * 3.5 - B00000011; c = '\\n'; s = \"str // not a comment\";",
  };
  fs::path root = fs::path(KIVO_SOURCE_DIR) / "interpreter/parser/tests/sketches";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".ino") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    seeds.emplace_back((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  return seeds;
}

// Works on its own copy and applies one to eight edits, each to the result of the one before, so
// damage piles up within a single input.
std::string Mutate(std::string text, std::mt19937& random) {
  // The NUL piece passes its length: built from the literal alone, the view would stop at the
  // terminator and be empty.
  static constexpr std::string_view PIECES[] = {"(", ")", "{", "}", "[", "]", ";", ",", "#include <", "#define ", "if (",
                                       "else", "switch (", "case ", "default:", "for (", "while (", "'", "\"", "//",
                                       "\n", "B", "0x", "++", "const ", "Servo", "\xC3\xA9", "\xFF", std::string_view("\0", 1)};
  int edits = 1 + static_cast<int>(random() % 8);
  for (int e = 0; e < edits; ++e) {
    // The position may equal the size, so an insert can append; the cases that overwrite or erase
    // must therefore check it first.
    size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    switch (random() % 5) {
      case 0:
        if (!text.empty() && at < text.size()) text[at] = static_cast<char>(random());
        break;
      case 1: text.insert(at, PIECES[random() % std::size(PIECES)]); break;
      // Keeps only the text before the position; a position of 0 leaves an empty string that later
      // edits must cope with.
      case 2: text.resize(at); break;
      case 3: text.insert(at, std::string(1 + random() % 300, "({[-!"[random() % 5])); break;
      default:
        if (at < text.size()) text.erase(at, random() % 16);
        break;
    }
  }
  return text;
}

TEST(FuzzSmoke, MutatedSketchesNeverCrash) {
  engine::Log::SetConsoleEnabled(false);
  engine::LogCapture log;
  // The fixed seed makes a failing run repeatable with the same binary and sketches.
  std::mt19937 random(20240611);
  auto seeds = Seeds();
  size_t work = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string input = Mutate(seeds[random() % seeds.size()], random);
    work += kivo_fuzz::ParseOnce(input);
  }
  for (int round = 0; round < 200; ++round) {
    // Plain noise of 0 to 511 bytes covers empty input and embedded NULs that no sketch would
    // supply.
    std::string noise(random() % 512, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    work += kivo_fuzz::ParseOnce(noise);
  }
  EXPECT_GT(work, 0u);
}

}  // namespace
