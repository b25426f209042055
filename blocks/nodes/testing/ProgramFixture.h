// The fixture of the block-program tests: a fresh loop, an environment with its CourseState, a factory
// and a reader bound to it, and a printer of node trees.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blocks/nodes/NodeFactory.h"
#include "blocks/nodes/testing/BlockXml.h"
#include "blocks/nodes/OperatingEnvironment.h"
#include "blocks/nodes/control/ControlNodes.h"
#include "blocks/reader/BlockReader.h"
#include "blocks/runner/CourseState.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO::testing {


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
