/*
 * Each test opens a LogCapture before it logs, as a capture records only while it lives, then
 * compares the recorded texts with exact strings.
 */
#include "platform/core/log/Log.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace engine {
namespace {

TEST(Log, CaptureSeesExactTextsAndLevels) {
  LogCapture capture;
  Log::Info("  spaced text\t");
  Log::Warning("warn");
  Log::Error("err");
  auto lines = capture.Lines();
  // A wrong count ends the test here, before the indexing below could read past the end.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "  spaced text\t");
  EXPECT_EQ(lines[0].level, LogLevel::INFO);
  EXPECT_EQ(lines[1].level, LogLevel::WARNING);
  EXPECT_EQ(lines[2].level, LogLevel::ERROR);
}

TEST(Log, ExceptionWritesMessageThenContext) {
  LogCapture capture;
  Log::Exception(std::runtime_error("boom"), "while opening");
  // One element: message and context arrive as a single record.
  ASSERT_EQ(capture.Texts(), std::vector<std::string>{"boom\nwhile opening"});
}

TEST(Log, ALineLongerThanFourKibibytesKeepsItsHeadAndTellsItsLength) {
  constexpr size_t CAP = 4096;
  LogCapture capture;
  const std::string exact(CAP, 'a');
  Log::Error(exact);
  Log::Error(std::string(20'000'000, 'b'));
  // "é" is two bytes: the cut falls inside it, so the line keeps neither of them.
  Log::Warning(std::string(CAP - 1, 'c') + "\u00e9tail");
  const std::vector<std::string> texts = capture.Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], exact);
  EXPECT_EQ(texts[1], std::string(CAP, 'b') + "\u2026 (20000000 bytes)");
  // 4095 + 2 + 4 = 4101: the suffix counts the bytes given, not those kept.
  EXPECT_EQ(texts[2], std::string(CAP - 1, 'c') + "\u2026 (4101 bytes)");
}

TEST(Log, RegisteredSecretsNeverReachSinks) {
  LogCapture capture;
  Log::RegisterSecret("tok");
  // "tok" also begins this secret; masking it first would leave "***en-123".
  Log::RegisterSecret("token-123");
  Log::Info("Bearer token-123 and tok");
  EXPECT_EQ(capture.Texts().back(), "Bearer *** and ***");
  // Secrets outlive the capture, so later tests would still be masked without this.
  Log::ClearSecrets();
  Log::Info("tok");
  EXPECT_EQ(capture.Texts().back(), "tok");
}

}  // namespace
}  // namespace engine
