// The evaluator's frame pool and trampoline (Step.h).
#include <coroutine>
#include <cstdlib>
#include <new>
#include <vector>

#include "interpreter/evaluator/Step.h"
#include "platform/core/loop/Loop.h"

namespace CppInterpreter {

namespace {

// Blocks are kept by size class of 64 bytes up to 4 KiB; larger frames come from the system.
constexpr size_t CLASS_SIZE = 64;
// Class 63 is the largest pooled, so 4032 bytes come from the pool, while 4033 round up to class
// 64 and go to the system.
constexpr size_t CLASS_COUNT = 64;

// The link lives inside the idle block itself, so keeping a block needs no extra memory.
struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  FreeBlock* idle[CLASS_COUNT] = {};
  bool hookAdded = false;
};

Pool& Blocks() {
  static Pool pool;
  return pool;
}

void ReleaseIdle() {
  Pool& pool = Blocks();
  for (FreeBlock*& head : pool.idle) {
    while (head) {
      FreeBlock* next = head->next;
      ::operator delete(head);
      head = next;
    }
  }
}

size_t ClassOf(size_t size) { return (size + CLASS_SIZE - 1) / CLASS_SIZE; }

struct Runnable {
  std::vector<std::coroutine_handle<>> queue;
  bool running = false;
};

Runnable& Runnables() {
  static Runnable runnable;
  return runnable;
}

}  // namespace

void Trampoline::Resume(std::coroutine_handle<> handle) {
  Runnable& runnable = Runnables();
  runnable.queue.push_back(handle);
  // A Resume made from inside a running coroutine just queues its handle; the outer loop takes it
  // once that coroutine gives control back.
  if (runnable.running) return;
  runnable.running = true;
  while (!runnable.queue.empty()) {
    std::coroutine_handle<> next = runnable.queue.back();
    // Removed before resuming, since the coroutine may push onto the same queue.
    runnable.queue.pop_back();
    next.resume();
  }
  runnable.running = false;
}

void* FramePool::Allocate(size_t size) {
  size_t sizeClass = ClassOf(size);
  if (sizeClass >= CLASS_COUNT) return ::operator new(size);
  Pool& pool = Blocks();
  if (FreeBlock* block = pool.idle[sizeClass]) {
    pool.idle[sizeClass] = block->next;
    return block;
  }
  if (!pool.hookAdded) {
    pool.hookAdded = true;
    engine::Loop::AddResetHook(&ReleaseIdle);
  }
  return ::operator new(sizeClass * CLASS_SIZE);
}

void FramePool::Free(void* block, size_t size) noexcept {
  // size must be the one given to Allocate, because it picks the list the block is later reused
  // from.
  size_t sizeClass = ClassOf(size);
  if (sizeClass >= CLASS_COUNT) {
    ::operator delete(block);
    return;
  }
  Pool& pool = Blocks();
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = pool.idle[sizeClass];
  pool.idle[sizeClass] = freed;
}

}  // namespace CppInterpreter
