// Board frames of a sketch on the test board, as `kivo run` runs it: the sketch printing
// `analogRead(A0)` every pass, and an empty `loop()`, in 20 ms frames on the virtual clock. Reported
// in ns per frame; scripts/loop-cost runs `bench_board --sketch=print --passes=N` under callgrind
// for the instructions per pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/runner/SketchRunner.h"
#include "interpreter/lexer/Utf16.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace {

constexpr int64_t FRAME_MICROS = 20000;

const char* SketchText(const std::string& name) {
  if (name == "print") return "#include <Arduino.h>\nvoid setup() { Serial.begin(9600); }\nvoid loop() { Serial.println(analogRead(A0)); }\n";
  if (name == "empty") return "#include <Arduino.h>\nvoid setup() {}\nvoid loop() {}\n";
  return nullptr;
}

// Runs the sketch for `frames` board frames; returns the serial bytes it printed.
size_t RunFrames(const char* sketch, int64_t frames) {
  engine::Loop::Reset();
  size_t printed = 0;
  Simulation::SketchRunner::Output output;
  output.serial = [&printed](const std::string& bytes) { printed += bytes.size(); };
  size_t total = 0;
  {
    Simulation::SketchRunner runner(output);
    std::string error;
    if (!runner.LoadBoard("", error)) {
      std::fprintf(stderr, "bench_board: %s\n", error.c_str());
      std::exit(1);
    }
    runner.Start(CppInterpreter::ToUtf16(sketch));
    for (int64_t i = 0; i < frames; ++i) engine::Loop::TickMicros(FRAME_MICROS);
    total = printed;
    engine::Loop::Reset();
  }
  return total;
}

void BM_BoardFrame(benchmark::State& state, const char* sketch) {
  for (auto _ : state) benchmark::DoNotOptimize(RunFrames(sketch, state.range(0)));
  state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_BoardFrame, print, SketchText("print"))->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BoardFrame, empty, SketchText("empty"))->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetConsoleEnabled(false);
  if (!std::getenv("KIVO_ASSETS") && !std::getenv("KIVO_SOURCE_DIR")) engine::Assets::SetRoot(KIVO_SOURCE_DIR "/assets");
  // --sketch=NAME --passes=N: one run of N frames and nothing else, for instruction counts.
  std::string sketch;
  int64_t passes = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--sketch=", 9) == 0) sketch = argv[i] + 9;
    if (std::strncmp(argv[i], "--passes=", 9) == 0) passes = std::atoll(argv[i] + 9);
  }
  if (passes >= 0) {
    const char* text = SketchText(sketch.empty() ? "print" : sketch);
    if (!text) {
      std::fprintf(stderr, "bench_board: --sketch is print or empty\n");
      return 2;
    }
    std::printf("%zu bytes printed\n", RunFrames(text, passes));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
