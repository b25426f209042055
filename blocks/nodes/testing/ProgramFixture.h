// The fixture of the block-program tests: a fresh loop, an environment with its CourseState, a factory
// and a reader bound to it, small writers of block-editor XML and a printer of node trees.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blocks/nodes/NodeFactory.h"
#include "blocks/nodes/OperatingEnvironment.h"
#include "blocks/nodes/control/ControlNodes.h"
#include "blocks/reader/BlockReader.h"
#include "blocks/runner/CourseState.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO::testing {

namespace xml {

inline std::string Block(const std::string& type, const std::string& inner = "") {
  return "<block type=\"" + type + "\" id=\"b\">" + inner + "</block>";
}
inline std::string Field(const std::string& text) { return "<field name=\"F\">" + text + "</field>"; }
inline std::string Value(const std::string& inner) { return "<value name=\"V\">" + inner + "</value>"; }
// A value input holding a number shadow, the editor's usual layout.
inline std::string Num(const std::string& text) {
  return Value("<shadow type=\"math_number\">" + Field(text) + "</shadow>");
}
inline std::string Statement(const std::string& inner) { return "<statement name=\"SUBSTACK\">" + inner + "</statement>"; }
// Blocks joined by `next`, each nested in the one before.
inline std::string Chain(std::vector<std::string> blocks) {
  if (blocks.empty()) return "";
  std::string joined = blocks.back();
  for (size_t i = blocks.size() - 1; i-- > 0;) {
    const size_t end = blocks[i].rfind("</block>");
    joined = blocks[i].substr(0, end) + "<next>" + joined + "</next></block>";
  }
  return joined;
}
inline std::string Document(const std::string& inner) {
  return "<xml xmlns=\"http://www.w3.org/1999/xhtml\">" + inner + "</xml>";
}
inline std::string Program(const std::string& setUp, const std::string& loop = "") {
  return Document(Block("event_whenarduinoturnedon", Statement(setUp)) + Block("event_arduinoloop", Statement(loop)));
}
inline std::string Declare(const std::string& type, const std::string& name) {
  return Block("variables_init", Field(type) + Field(name));
}
// English layout: the value first, then the name.
inline std::string Assign(const std::string& kind, const std::string& value, const std::string& name) {
  return Block(kind, Num(value) + Field(name));
}
inline std::string Arithmetic(const std::string& operation, const std::string& name, const std::string& operand) {
  return Block("variables_arithmetic", Field(operation) + Field(name) + Num(operand));
}
inline std::string Wait(const std::string& seconds) { return Block("control_wait", Num(seconds)); }

}  // namespace xml

// name:value(children), the whole tree on one line.
inline std::string Dump(const Node& node) {
  std::string text = node.name + ":" + node.value;
  if (node.childs.empty()) return text;
  text += "(";
  for (size_t i = 0; i < node.childs.size(); ++i) text += (i ? " " : "") + Dump(*node.childs[i]);
  return text + ")";
}

// A value that counts how often it is run.
class CountingNode : public Node {
 public:
  explicit CountingNode(std::string text) { value = std::move(text); }
  engine::Task<BlockValue> GetValue() override {
    ++runs;
    co_return value;
  }
  int runs = 0;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    host = engine::GameObject::Create("Host");
    environment = host->AddComponent<OperatingEnvironment>();
    courseState = host->AddComponent<CourseState>();
    factory.SetOperatingEnvironment(environment);
    reader.SetNodeFactory(&factory);
  }
  void TearDown() override { engine::Loop::Reset(); }

  // Reads the document and starts its root as a host would (flag on, Initialize).
  engine::Task<BlockValue> Start(const std::string& document) {
    environment->SetIsOperating(true);
    environment->Initialize();
    reader.XmlToStringArray(document);
    return reader.RootNode()->GetValue();
  }
  // One frame of ms on the virtual clock.
  static void Frame(double ms = 1) { engine::Loop::Tick(ms / 1000.0); }
  // Frames of 1 ms until done or the budget is spent; the simulated ms that passed.
  static int64_t FramesUntil(const engine::Task<BlockValue>& task, int budgetMs = 10000) {
    const int64_t start = engine::Time::timeMicros();
    for (int i = 0; i < budgetMs && !task.IsCompleted(); ++i) Frame();
    EXPECT_TRUE(task.IsCompleted()) << "the run did not end within " << budgetMs << " ms";
    return (engine::Time::timeMicros() - start) / 1000;
  }
  std::string Variable(const std::string& name) const {
    return environment->IsInitializedVarible(name) ? environment->GetVariableValue(name) : "<undeclared>";
  }

  engine::GameObject* host = nullptr;
  OperatingEnvironment* environment = nullptr;
  CourseState* courseState = nullptr;
  NodeFactory factory;
  BlockReader reader;
  engine::LogCapture log;
};

}  // namespace KIVO::testing
