// Shared fixture of the evaluator tests: one run (tokenizer, evaluator, global scope) on a clean
// virtual loop with 20 ms frames, a test library, and helpers that parse and evaluate sketch text.
// Every test runs once per walk (EVALUATOR_WALKS): the adaptive one a run uses, the same without
// its INT and LONG shortcuts, and every code as a suspending step, which must all agree.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interpreter/evaluator/Evaluator.h"
#include "interpreter/lexer/Utf16.h"
#include "interpreter/parser/Parser.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/tasks/Waits.h"

namespace CppInterpreter::testing {

inline constexpr double FRAME = 0.02;

// Host functions that complete at once (flagged so, and "any" not; "twice" given as a direct
// operation, also as the member of the global "tool"), one that waits its argument in scaled
// milliseconds, a constant, a global object with one field, and two classes (one with a default object).
class TestLibrary : public Library {
 public:
  explicit TestLibrary(int32_t limit = 99) {
    fields_[u"LIMIT"] = Int{limit};
    fields_[u"echo"] = MakeHostFunction(&Echo, {{ObjectType::INT_OBJ, ObjectType::INT_OBJ}, {ObjectType::INT_OBJ}}, true);
    fields_[u"any"] = MakeHostFunction(&Echo, {{ObjectType::ANY_OBJ}});
    fields_[u"nothing"] = MakeHostFunction(&Nothing, {{}}, true);
    fields_[u"wait"] = MakeHostFunction(&Wait, {{ObjectType::INT_OBJ}});
    fields_[u"twice"] = MakeDirectHostFunction(&Twice, {{ObjectType::INT_OBJ}});
    fields_[u"obj"] = MakeObject(7);
    fields_[u"tool"] = MakeTool();
    header_[u"Widget"] = MakeHostFunction(&Construct, {{ObjectType::INT_OBJ}});
    defaults_[u"Widget"] = [] { return MakeObject(0); };
  }

  const Table& Header() const override { return header_; }
  const Table& Fields() const override { return fields_; }
  const DefaultValueTable& DefaultValues() const override { return defaults_; }

  // A global object whose member is a direct host function: tool.twice(x).
  static Object MakeTool() {
    auto env = std::make_shared<Environment>();
    env->Declare(u"twice", MakeDirectHostFunction(&Twice, {{ObjectType::INT_OBJ}}), ObjectType::INT_OBJ);
    return MakeClass(env);
  }

  static Object MakeObject(int32_t value) {
    auto env = std::make_shared<Environment>();
    env->Declare(u"value", Int{value}, ObjectType::INT_OBJ);
    return MakeClass(env);
  }

 private:
  static engine::Task<Object> Echo(std::vector<Object> arguments) { co_return arguments.front(); }
  static Object Twice(std::vector<Object>& arguments) { return Int{arguments[0].AsInt() * 2}; }
  static engine::Task<Object> Nothing(std::vector<Object>) { co_return Object(); }
  static engine::Task<Object> Construct(std::vector<Object> arguments) { co_return MakeObject(arguments[0].AsInt()); }
  static engine::Task<Object> Wait(std::vector<Object> arguments) {
    co_await engine::Delay(arguments[0].AsInt());
    co_return Object();
  }

  Table header_;
  Table fields_;
  DefaultValueTable defaults_;
};

class EvaluatorTest : public ::testing::TestWithParam<Evaluator::Walk> {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    evaluator.SetWalk(GetParam());
    engine::Loop::Reset();
    static const std::u16string CLASS_NAMES[] = {u"Widget", u"Gadget"};
    tokenizer.AddHeader(CLASS_NAMES);
    evaluator.AddLibrary(library);
  }
  void TearDown() override { engine::Loop::Reset(); }

  // Parses the text, which must parse without errors; the program stays alive with the fixture.
  const Program* Parse(const std::string& text) {
    Parser parser(Lexer(ToUtf16(text), tokenizer), nullptr);
    auto program = std::make_shared<Program>(parser.ParseProgram());
    EXPECT_TRUE(parser.Errors().empty()) << text << ": " << (parser.Errors().empty() ? "" : parser.Errors()[0]);
    programs.push_back(program);
    return program.get();
  }

  engine::Task<Object> Start(const std::string& text) { return evaluator.Evaluate(Parse(text), global); }

  // Evaluates the text, ticking frames until it ends (at most budget frames), and gives its value.
  Object Run(const std::string& text, int budget = 400) {
    engine::Task<Object> task = Start(text);
    for (int frame = 0; frame < budget && !task.IsCompleted(); ++frame) engine::Loop::Tick(FRAME);
    EXPECT_TRUE(task.IsCompleted()) << text;
    if (!task.IsCompleted()) return Object();
    return task.Result();
  }

  // A value as "KIND value" (errors as their message), for tables.
  static std::string Describe(const Object& value) {
    if (value.IsEmpty()) return "empty";
    return std::string(ToUtf8(ToString(value.GetType()))) + " " + ToUtf8(value.Inspect());
  }

  std::string Global(const std::u16string& name) { return Describe(global->Get(name)); }

  struct Case {
    const char* sketch;
    const char* expected;  // Describe of the program's value
  };
  void CheckTable(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.sketch);
      global = std::make_shared<Environment>();
      EXPECT_EQ(Describe(Run(c.sketch)), c.expected);
    }
  }

  TestLibrary library;
  Tokenizer tokenizer;
  Evaluator evaluator;
  std::shared_ptr<Environment> global = std::make_shared<Environment>();
  std::vector<std::shared_ptr<Program>> programs;
};

inline std::string WalkName(const ::testing::TestParamInfo<Evaluator::Walk>& info) {
  switch (info.param) {
    case Evaluator::Walk::ADAPTIVE: return "Adaptive";
    case Evaluator::Walk::GENERAL: return "General";
    case Evaluator::Walk::SUSPENDING: return "Suspending";
  }
  return "Unknown";
}

// Instantiates a suite of EvaluatorTest cases once per walk.
#define EVALUATOR_WALKS(Suite)                                                                                  \
  INSTANTIATE_TEST_SUITE_P(Walks, Suite,                                                                        \
                           ::testing::Values(Evaluator::Walk::ADAPTIVE, Evaluator::Walk::GENERAL,               \
                                             Evaluator::Walk::SUSPENDING),                                      \
                           WalkName)

}  // namespace CppInterpreter::testing
