// Cost of the task machinery: a coroutine call that ends at once, and a wait resumed by the loop.
#include <benchmark/benchmark.h>

#include "platform/core/loop/Loop.h"
#include "platform/core/tasks/Waits.h"

namespace {

engine::Task<int> Leaf(int v) { co_return v + 1; }

engine::Task<int> Caller(int v) { co_return co_await Leaf(v); }

// One task frame that ends without a wait, awaited inline by another.
void BM_AwaitFinishedTask(benchmark::State& state) {
  int v = 0;
  for (auto _ : state) v = Caller(v).Result();
  benchmark::DoNotOptimize(v);
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_AwaitFinishedTask);

engine::Task<> FrameLoop(int& resumes) {
  for (;;) {
    co_await engine::NextFrame();
    ++resumes;
  }
}

// Frames with N tasks each resumed from NextFrame once per frame; items = resumes.
void BM_NextFrameResume(benchmark::State& state) {
  engine::Loop::Reset();
  int resumes = 0;
  for (int i = 0; i < state.range(0); ++i) FrameLoop(resumes).Forget();
  for (auto _ : state) engine::Loop::Tick(0.016);
  state.SetItemsProcessed(resumes);
  engine::Loop::Reset();
}
BENCHMARK(BM_NextFrameResume)->Arg(1)->Arg(100)->Arg(10000);

engine::Task<> DelayLoop(int& resumes) {
  for (;;) {
    co_await engine::Delay(1);
    ++resumes;
  }
}

void BM_DelayResume(benchmark::State& state) {
  engine::Loop::Reset();
  int resumes = 0;
  for (int i = 0; i < state.range(0); ++i) DelayLoop(resumes).Forget();
  for (auto _ : state) engine::Loop::Tick(0.016);
  state.SetItemsProcessed(resumes);
  engine::Loop::Reset();
}
BENCHMARK(BM_DelayResume)->Arg(100)->Arg(10000);

}  // namespace
