// Cost of one sketch loop pass: `for (long i = 0; i < N; i++) { sum = sum + (i % 7) * 3; }` in a
// sketch function, with its 1 ms yield and its resumption on the virtual clock (1 ms frames ticked
// back to back, nothing else in the scene); and the same pass calling a sketch function
// (`sum = sum + weigh(i % 7);`). Reported in ns per pass; scripts/loop-cost runs
// `bench_evaluator --passes=N` under callgrind for the instructions per pass (`--shape=call` for
// the pass with the call).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "interpreter/evaluator/Evaluator.h"
#include "interpreter/lexer/Utf16.h"
#include "interpreter/parser/Parser.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace {

using namespace CppInterpreter;

std::shared_ptr<Program> Parse(Tokenizer& tokenizer, const std::string& text) {
  Parser parser(Lexer(ToUtf16(text), tokenizer), nullptr);
  return std::make_shared<Program>(parser.ParseProgram());
}

constexpr const char* PASS = "long sum = 0; void run(long n) { for (long i = 0; i < n; i++) { sum = sum + (i % 7) * 3; } }";
constexpr const char* CALL_PASS =
    "long sum = 0; long weigh(long x) { return x * 3; } "
    "void run(long n) { for (long i = 0; i < n; i++) { sum = sum + weigh(i % 7); } }";

// Runs the loop of the sketch for exactly `passes` passes; returns the frames it took.
int64_t RunPasses(int64_t passes, const char* sketch = PASS) {
  engine::Loop::Reset();
  Tokenizer tokenizer;
  Evaluator evaluator;
  auto global = std::make_shared<Environment>();
  auto program = Parse(tokenizer, sketch);
  evaluator.Evaluate(program.get(), global).Result();
  auto call = Parse(tokenizer, "run(" + std::to_string(passes) + ");");
  engine::Task<Object> task = evaluator.Evaluate(call.get(), global);
  int64_t frames = 0;
  while (!task.IsCompleted()) {
    engine::Loop::TickMicros(1000);
    ++frames;
  }
  task.Result();
  engine::Loop::Reset();
  return frames;
}

void BM_LoopPass(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  for (auto _ : state) benchmark::DoNotOptimize(RunPasses(state.range(0)));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["ns_per_pass"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoopPass)->Arg(10000)->Arg(110000)->Unit(benchmark::kMillisecond);

void BM_CallPass(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  for (auto _ : state) benchmark::DoNotOptimize(RunPasses(state.range(0), CALL_PASS));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["ns_per_pass"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CallPass)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // --passes=N [--shape=call]: one run of N passes and nothing else, for instruction counts.
  const char* sketch = PASS;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--shape=call") == 0) sketch = CALL_PASS;
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--passes=", 9) == 0) {
      engine::Log::SetConsoleEnabled(false);
      int64_t frames = RunPasses(std::atoll(argv[i] + 9), sketch);
      std::printf("%lld frames\n", static_cast<long long>(frames));
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
