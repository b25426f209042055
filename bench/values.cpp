// The value layer on the sketch hot path: arithmetic results, numeric conversion, and variable
// reads and assignments through a chain of scopes. "allocs" counts heap allocations per iteration.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

#include "interpreter/environment/Environment.h"
#include "interpreter/lexer/Utf16.h"
#include "interpreter/values/ConvertibleParser.h"

namespace {
std::atomic<uint64_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace CppInterpreter {
namespace {

void ReportAllocations(benchmark::State& state, uint64_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                benchmark::Counter::kAvgIterations);
}

// A sketch's usual shape: a global scope with a few dozen names, a call scope, a loop scope and
// the scope of one pass.
struct Scopes {
  std::shared_ptr<Environment> global = std::make_shared<Environment>();
  std::shared_ptr<Environment> pass;
  Scopes() {
    for (int i = 0; i < 30; ++i) global->Declare(u"g" + ToUtf16(std::to_string(i)), Int{i}, ObjectType::INT_OBJ);
    global->Declare(u"counter", Int{0}, ObjectType::INT_OBJ);
    auto call = std::make_shared<Environment>();
    call->outer = global;
    call->Declare(u"a", Int{1}, ObjectType::INT_OBJ);
    auto loop = std::make_shared<Environment>();
    loop->outer = call;
    loop->Declare(u"i", Int{0}, ObjectType::INT_OBJ);
    pass = std::make_shared<Environment>();
    pass->outer = loop;
  }
};

// Int + Int as the evaluator computes it: read both, add in wrapping 32 bits, make the result.
void BM_IntArithmetic(benchmark::State& state) {
  Object sum = Int{0};
  Object step = Int{3};
  uint64_t before = allocations.load();
  for (auto _ : state) {
    Object a = ConvertibleParser::GetNumberObjectValue(sum);
    Object b = ConvertibleParser::GetNumberObjectValue(step);
    sum = Int{static_cast<int32_t>(static_cast<uint32_t>(a.AsInt()) + static_cast<uint32_t>(b.AsInt()))};
    benchmark::DoNotOptimize(sum);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_IntArithmetic);

void BM_ConvertFloatToInt(benchmark::State& state) {
  ConvertibleParser parser;
  Object value = Float{-3.7f};
  uint64_t before = allocations.load();
  for (auto _ : state) {
    Object result = parser.ParseNumberType(value, ObjectType::INT_OBJ);
    benchmark::DoNotOptimize(result);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_ConvertFloatToInt);

void BM_ConvertIntToLong(benchmark::State& state) {
  ConvertibleParser parser;
  Object value = Int{123456};
  uint64_t before = allocations.load();
  for (auto _ : state) {
    Object result = parser.ParseNumberType(value, ObjectType::LONG_OBJ);
    benchmark::DoNotOptimize(result);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_ConvertIntToLong);

// Reading a global from the innermost of four scopes.
void BM_ReadGlobalFromPassScope(benchmark::State& state) {
  Scopes scopes;
  Symbol name = Symbol::Intern(u"g17");
  uint64_t before = allocations.load();
  for (auto _ : state) {
    Object value = scopes.pass->Get(name);
    benchmark::DoNotOptimize(value);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_ReadGlobalFromPassScope);

void BM_ReadLoopVariable(benchmark::State& state) {
  Scopes scopes;
  Symbol name = Symbol::Intern(u"i");
  for (auto _ : state) {
    Object value = scopes.pass->Get(name);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_ReadLoopVariable);

// counter = counter + 1.5 in an int variable: read, compute a float, convert (floor) and assign.
void BM_ReadConvertAssign(benchmark::State& state) {
  Scopes scopes;
  Symbol name = Symbol::Intern(u"counter");
  uint64_t before = allocations.load();
  for (auto _ : state) {
    Object current = scopes.pass->Get(name);
    Object result = Float{static_cast<float>(current.AsInt() & 0xFFFF) + 1.5f};
    Object stored = scopes.pass->Set(name, result);
    benchmark::DoNotOptimize(stored);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_ReadConvertAssign);

// The same through a variable resolved once, as a compound assignment can do.
void BM_ResolvedReadConvertAssign(benchmark::State& state) {
  Scopes scopes;
  Environment::Variable counter = scopes.pass->Resolve(Symbol::Intern(u"counter"));
  for (auto _ : state) {
    Object current = scopes.pass->Read(counter);
    Object result = Float{static_cast<float>(current.AsInt() & 0xFFFF) + 1.5f};
    Object stored = scopes.pass->Assign(counter, result);
    benchmark::DoNotOptimize(stored);
  }
}
BENCHMARK(BM_ResolvedReadConvertAssign);

// Baseline: the same read through a map keyed by the name's text, hashed on every read.
void BM_BaselineTextKeyedRead(benchmark::State& state) {
  std::unordered_map<std::u16string, Object> globals;
  for (int i = 0; i < 31; ++i) globals.emplace(u"g" + ToUtf16(std::to_string(i)), Int{i});
  std::u16string name = u"g17";
  for (auto _ : state) {
    Object value = globals.find(name)->second;
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_BaselineTextKeyedRead);

// What one loop pass costs the value layer: a new pass scope with one local.
void BM_PassScopeWithOneLocal(benchmark::State& state) {
  Scopes scopes;
  Symbol name = Symbol::Intern(u"local");
  uint64_t before = allocations.load();
  for (auto _ : state) {
    auto pass = std::make_shared<Environment>();
    pass->outer = scopes.pass;
    Object stored = pass->Declare(name, Double{2.5}, ObjectType::INT_OBJ);
    benchmark::DoNotOptimize(stored);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_PassScopeWithOneLocal);

}  // namespace
}  // namespace CppInterpreter
