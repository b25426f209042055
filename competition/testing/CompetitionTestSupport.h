// The world of the competition request tests: the virtual clock, the fake competition server as the
// REST base, the learner's token in UserManager and a log capture. A test awaits an operation by
// running frames until its task has ended.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "competition/testing/FakeCompetitionServer.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Task.h"

namespace Voltiad::testing {

class CompetitionApiTest : public ::testing::Test {
 public:
  static constexpr const char* TOKEN = "competition-test-token";

 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs frames (waiting for HTTP replies between them) until pred holds; false past the budget.
  static bool RunUntil(const std::function<bool()>& pred, int maxFrames = 900);
  static void Frames(int n);
  // Runs frames until the task has ended (at most 20 s of frame time); its outcome then is the task's.
  template <class T>
  static engine::Task<T>& Await(engine::Task<T>& task) {
    RunUntil([&task] { return task.IsCompleted(); }, 1200);
    EXPECT_TRUE(task.IsCompleted());
    return task;
  }
  // The object the component is on, made for the test (destroyed by the loop's reset).
  template <class M>
  static M* NewModel() {
    M* model = NewObject()->AddComponent<M>();
    model->Initialize();
    return model;
  }
  bool LogHolds(const std::string& text) const { return log.Contains(text); }

  FakeCompetitionServer server;
  engine::LogCapture log;

 private:
  static engine::GameObject* NewObject();
};

}  // namespace Voltiad::testing
