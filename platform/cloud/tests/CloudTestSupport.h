// A fresh store file per test, and a bounded wait for a cloud task.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/cloud/Cloud.h"
#include "platform/core/loop/Loop.h"

namespace engine::cloud {

class CloudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loop::Reset();
    dir = std::filesystem::temp_directory_path() /
          ("kivo-cloud-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Cloud::OpenStore(dir / "cloud.db"));
    Task<DependencyStatus> check = Cloud::CheckAndFixDependenciesAsync();
    ASSERT_TRUE(Loop::RunUntil([&] { return check.IsCompleted(); }, 5));
    ASSERT_EQ(check.Result(), DependencyStatus::AVAILABLE);
  }
  void TearDown() override {
    Loop::Reset();
    std::filesystem::remove_all(dir);
  }

  // Ticks until the task ends (within maxFrames) and returns it.
  template <class T>
  Task<T> Finish(Task<T> task, int maxFrames = 10) {
    EXPECT_TRUE(Loop::RunUntil([&] { return task.IsCompleted(); }, maxFrames)) << "task still running";
    return task;
  }

  // The same, for a call whose outcome the test reads elsewhere.
  template <class T>
  void Await(Task<T> task, int maxFrames = 10) {
    EXPECT_TRUE(Loop::RunUntil([&] { return task.IsCompleted(); }, maxFrames)) << "task still running";
    EXPECT_FALSE(task.IsFaulted());
  }

  std::filesystem::path dir;
};

}  // namespace engine::cloud
