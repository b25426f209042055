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

// A frame with nothing to do (the wait step installed, no wait in it).
void BM_EmptyFrame(benchmark::State& state) {
  engine::Loop::Reset();
  engine::NextFrame().Forget();
  engine::Loop::Tick(0.001);
  for (auto _ : state) engine::Loop::TickMicros(1000);
  state.SetItemsProcessed(state.iterations());
  engine::Loop::Reset();
}
BENCHMARK(BM_EmptyFrame);

engine::Task<> WaitForLoop(int& resumes) {
  for (;;) {
    co_await engine::WaitFor(1);
    ++resumes;
  }
}

// One task resumed from WaitFor(1) each 1 ms frame: no allocation per wait; items = resumes.
void BM_WaitForResume(benchmark::State& state) {
  engine::Loop::Reset();
  int resumes = 0;
  for (int i = 0; i < state.range(0); ++i) WaitForLoop(resumes).Forget();
  for (auto _ : state) engine::Loop::TickMicros(1000);
  state.SetItemsProcessed(resumes);
  engine::Loop::Reset();
}
BENCHMARK(BM_WaitForResume)->Arg(1)->Arg(100)->Arg(10000);

// The same with Delay(1), which makes a task and a wait record per wait.
void BM_DelayOneResume(benchmark::State& state) {
  engine::Loop::Reset();
  int resumes = 0;
  DelayLoop(resumes).Forget();
  for (auto _ : state) engine::Loop::TickMicros(1000);
  state.SetItemsProcessed(resumes);
  engine::Loop::Reset();
}
BENCHMARK(BM_DelayOneResume);

}  // namespace
