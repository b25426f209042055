// Parse speed of a typical sketch: includes, globals, setup and a loop with conditions, switches
// and library calls, repeated to 5,000 and to 100,000 lines. Reports lines per second. Also the heap
// a parse of the largest sketch kivo reads (4 MiB of "x=1;") holds at its peak: the syntax tree's
// cost per node.
//
// --write-sketch=FILE writes the 100,000-line text (UTF-8) to FILE and exits, for `kivo parse` under
// callgrind and for a compiler's syntax check (--write-sketch=FILE --lines=N for another length).
//
// Measured on the Release build: this benchmark (the parse alone; heap in use, without the
// allocator's own headers) went from 368 MiB (92 bytes per text byte) to 320 MiB (80) when
// identifiers held their name once and small literal values moved beside the node header, and to
// 152 MiB (38) when tokens came to view the text and the tree to live in one arena of nodes that
// carry their kind (three nodes of 28 to 64 bytes per "x=1;", no count block or token string of
// their own). The rest is the statements' list and the text the tree keeps. With the nodes' lists in
// the arena as well it is 152 MiB (38.07): "x=1;" makes no list but the program's. bench/README.md has
// the instruction counts of `kivo parse`.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <string>

#include "interpreter/lexer/Utf16.h"
#include "interpreter/parser/HeaderNameLinker.h"
#include "interpreter/parser/Parser.h"
#include "platform/core/log/Log.h"

// Every allocation of this program is counted, so that a benchmark can read the peak of heap in use.
namespace heap {
std::atomic<size_t> live{0};
std::atomic<size_t> peak{0};

void* Counted(void* block) {
  if (!block) throw std::bad_alloc();
  size_t now = live += malloc_usable_size(block);
  for (size_t seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {
  }
  return block;
}
void Release(void* block) noexcept {
  if (!block) return;
  live -= malloc_usable_size(block);
  std::free(block);
}
}  // namespace heap

void* operator new(size_t size) { return heap::Counted(std::malloc(size ? size : 1)); }
void* operator new[](size_t size) { return heap::Counted(std::malloc(size ? size : 1)); }
void operator delete(void* block) noexcept { heap::Release(block); }
void operator delete[](void* block) noexcept { heap::Release(block); }
void operator delete(void* block, size_t) noexcept { heap::Release(block); }
void operator delete[](void* block, size_t) noexcept { heap::Release(block); }

namespace {

using namespace CppInterpreter;

// One block of 25 lines; function names are numbered so the text stays a plausible sketch.
std::string Block(int n) {
  std::string i = std::to_string(n);
  return "int ledPins" + i + "[] = {2, 3, 4, 5};\n"
         "unsigned long lastTime" + i + " = 0;\n"
         "void step" + i + "(int pin, int level) {\n"
         "  // blink the pin and report it\n"
         "  if (level > 100 && pin != 13) {\n"
         "    digitalWrite(pin, HIGH);\n"
         "  } else if (level < 10 || pin == 13) {\n"
         "    digitalWrite(pin, LOW);\n"
         "  } else {\n"
         "    analogWrite(pin, level * 2 + 1);\n"
         "  }\n"
         "  for (int k = 0; k < 4; k++) {\n"
         "    Serial.println(ledPins" + i + "[k]);\n"
         "  }\n"
         "  switch (level % 3) {\n"
         "    case 0:\n"
         "      arm.write(90);\n"
         "      break;\n"
         "    default:\n"
         "      arm.write(0);\n"
         "  }\n"
         "  while (millis() - lastTime" + i + " < 10) {\n"
         "    lastTime" + i + " += 1;\n"
         "  }\n"
         "}\n";
}

std::string SketchUtf8(int lines) {
  std::string text = "#include <Arduino.h>\n#include <Servo.h>\nServo arm;\n";
  for (int n = 0; n * 25 < lines - 3; ++n) text += Block(n);
  return text;
}

std::u16string Sketch(int lines) { return ToUtf16(SketchUtf8(lines)); }

// One parse of the text, which must have no errors; the tree is gone when it returns.
void ParseOnce(benchmark::State& state, const std::u16string& text) {
  Tokenizer tokenizer;
  HeaderNameLinker linker(tokenizer);
  Parser parser(Lexer(text, tokenizer), &linker);
  auto statements = parser.ParseProgram();
  if (!parser.Errors().empty()) state.SkipWithError(parser.Errors().front().c_str());
  benchmark::DoNotOptimize(statements.data());
}

void BM_ParseTypicalSketch(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const int lines = static_cast<int>(state.range(0));
  std::u16string text = Sketch(lines);
  for (auto _ : state) ParseOnce(state, text);
  state.counters["lines_per_second"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                                                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseTypicalSketch)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The parse of 4 MiB of "x=1;" (a million assignments): the peak heap it adds to the text, in MiB
// and per byte of text.
void BM_ParseFourMiBOfAssignments(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  std::string statements;
  for (size_t i = 0; i < size_t{1} << 20; ++i) statements += "x=1;";
  const std::u16string text = ToUtf16(statements);
  double peakBytes = 0;
  for (auto _ : state) {
    size_t before = heap::live.load();
    heap::peak = before;
    ParseOnce(state, text);
    peakBytes = std::max(peakBytes, static_cast<double>(heap::peak.load() - before));
  }
  state.counters["peak_heap_MiB"] = peakBytes / (1024 * 1024);
  state.counters["peak_heap_per_text_byte"] = peakBytes / static_cast<double>(statements.size());
}
BENCHMARK(BM_ParseFourMiBOfAssignments)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  const char* path = nullptr;
  int lines = 100000;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--write-sketch=", 15) == 0) path = argv[i] + 15;
    if (std::strncmp(argv[i], "--lines=", 8) == 0) lines = std::atoi(argv[i] + 8);
  }
  if (path) {
    std::ofstream out(path, std::ios::binary);
    out << SketchUtf8(lines);
    if (!out) {
      std::cerr << "bench_parser: cannot write " << path << "\n";
      return 1;
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
