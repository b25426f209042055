// Names joined to a folder stay inside it: the table holds what is joined and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/files/PathInside.h"

namespace engine {
namespace {

struct Case {
  std::string relative;
  const char* joined;  // null: refused
};

TEST(PathInside, JoinsNamesBelowTheFolderAndRefusesTheRest) {
  const Case cases[] = {
      {"a.png", "/data/a.png"},
      {"bundles/servo.txt", "/data/bundles/servo.txt"},
      {"dir.v2/..hidden", "/data/dir.v2/..hidden"},
      {"", nullptr},
      {"./a", nullptr},
      {"a/./b", nullptr},
      {"a/", nullptr},
      {"a//b", nullptr},
      {".", nullptr},
      {"a/..", nullptr},
      {"..", nullptr},
      {"../secret", nullptr},
      {"a/../../secret", nullptr},
      {"a/../b", nullptr},  // no climbing at all, even back inside
      {"/etc/passwd", nullptr},
      {"//host/share", nullptr},
      {std::string("a\0b", 3), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.relative + "\"");
    auto joined = JoinInside("/data", c.relative);
    EXPECT_EQ(StaysInside(c.relative), c.joined != nullptr);
    if (c.joined) {
      ASSERT_TRUE(joined);
      EXPECT_EQ(joined->string(), c.joined);
    } else {
      EXPECT_FALSE(joined);
    }
  }
}

}  // namespace
}  // namespace engine
