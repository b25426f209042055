#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Outcome {
  int status;
  std::string out;
};

Outcome RunKivo(const std::string& args) {
  std::string command = std::string(KIVO_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  Outcome outcome{-1, ""};
  if (!pipe) return outcome;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) outcome.out.append(buffer.data(), n);
  int raw = pclose(pipe);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return outcome;
}

TEST(KivoCli, HelpPrintsUsage) {
  auto r = RunKivo("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Usage:"), std::string::npos);
  EXPECT_NE(r.out.find("version"), std::string::npos);
}

TEST(KivoCli, VersionPrintsNumber) {
  auto r = RunKivo("version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("kivo ", 0), 0u);
}

TEST(KivoCli, BadArgumentsPrintUsageAndExitTwo) {
  for (const char* args : {"no-such-command", "", "version --bogus"}) {
    SCOPED_TRACE(args);
    auto r = RunKivo(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("Usage:"), std::string::npos);
  }
}

}  // namespace
