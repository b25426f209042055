// A scratch assets folder, cache and remote content folder for each store test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace engine::testing {

class AssetStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Loop::Reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::path(::testing::TempDir()) / ("kivo_assets_" + std::to_string(::getpid())) /
          info->test_suite_name() / info->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "assets");
    std::filesystem::create_directories(dir / "remote");
    Assets::SetRoot(dir / "assets");
    Assets::SetCacheDirectory(dir / "cache");
  }
  void TearDown() override {
    Loop::Reset();
    std::filesystem::remove_all(dir);
  }

  // Writes a file under the assets folder ("assets/...") or the remote folder ("remote/...").
  void Write(const std::string& relative, const std::string& content) {
    std::filesystem::path path = dir / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  std::filesystem::path dir;
};

}  // namespace engine::testing
