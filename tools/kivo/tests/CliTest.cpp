/*
 * Runs the kivo command line with good and bad arguments and checks the exit status and the
 * printed text: 0 for help and version, 2 for arguments it cannot use.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace {

using kivo_test::RunKivo;

TEST(KivoCli, HelpPrintsUsage) {
  auto r = RunKivo("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Usage:"), std::string::npos);
  EXPECT_NE(r.out.find("version"), std::string::npos);
}

TEST(KivoCli, VersionPrintsNumber) {
  auto r = RunKivo("version");
  EXPECT_EQ(r.status, 0);
  // rfind from position 0 can only match at the very start, so this is a prefix check.
  EXPECT_EQ(r.out.rfind("kivo ", 0), 0u);
}

TEST(KivoCli, UnknownCommandIsNamed) {
  auto r = RunKivo("no-such-command");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("kivo: unknown command \"no-such-command\""), std::string::npos) << r.out;
}

TEST(KivoCli, BadArgumentsPrintUsageAndExitTwo) {
  // The empty string stands for a run without any command.
  for (const char* args : {"no-such-command", "", "version --bogus"}) {
    SCOPED_TRACE(args);
    auto r = RunKivo(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("Usage:"), std::string::npos);
  }
}

}  // namespace
