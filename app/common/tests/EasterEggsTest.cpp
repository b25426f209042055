/*
 * Checks the random team-member name by repeated draws from a seeded generator, in the plain form
 * and in the mixed-case form with its log line. Single results are not predicted: the tests look
 * at which names and fortunes turn up over many draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "app/common/qUENSeASTEReGGS.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/values/Random.h"

namespace KIVO {
namespace {

class TeamMemberName : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    // A fixed seed makes the draws the same in each run, so the counts below cannot fail by chance
    // now and then.
    engine::Random::InitState(7);
  }
  void TearDown() override { engine::Loop::Reset(); }

  static std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
  }
  // A separate copy of the names, so that a slip in the table shows; a new member must be added
  // here too.
  const std::set<std::string> members{"ARAM", "BADA", "CHAN", "DARAE", "EUN",  "GARAM", "HANA",
                                      "HARU", "IAN",  "JIHO", "JUN",   "KYUL", "MINA",  "NARI",
                                      "ONDO", "RAON", "SAEM", "SORA",  "TAEO", "UJIN",  "YURI"};
  engine::LogCapture log;
};

TEST_F(TeamMemberName, PlainDrawsReachEveryMemberUnchangedAndLogNothing) {
  std::set<std::string> seen;
  // 2100 draws over 21 names give about 100 for each.
  for (int i = 0; i < 2100; ++i) {
    std::string name = qUENSeASTEReGGS::gETtEAMmEMBERSnAME(false);
    ASSERT_TRUE(members.count(name)) << name;
    seen.insert(name);
  }
  // Equal sets mean that no name is missing and no other appears.
  EXPECT_EQ(seen, members);
  EXPECT_TRUE(log.Texts().empty());
}

TEST_F(TeamMemberName, MixedCaseDrawsAreLoggedWithTheDaysLuck) {
  const std::string lucky = " gonna have lucky day!";
  const std::string unlucky = " gonna have BAD luck today. Take care!";
  int luckyDays = 0, unluckyDays = 0, mixed = 0;
  for (int i = 0; i < 200; ++i) {
    // Leaves just this draw's line for the size check.
    log.Clear();
    std::string name = qUENSeASTEReGGS::gETtEAMmEMBERSnAME(true);
    ASSERT_TRUE(members.count(Upper(name))) << name;
    ASSERT_EQ(log.Texts().size(), 1u);
    const std::string line = log.Texts().front();
    // The comparison adds 0 or 1, and the line must carry the name in the very casing returned.
    luckyDays += line == name + lucky;
    unluckyDays += line == name + unlucky;
    mixed += name != Upper(name) && std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::isupper(c); });
  }
  EXPECT_EQ(luckyDays + unluckyDays, 200);
  EXPECT_GT(luckyDays, 0);
  EXPECT_GT(unluckyDays, 0);
  EXPECT_GT(mixed, 0) << "letters are flipped one by one, not the whole name";
}

}  // namespace
}  // namespace KIVO
