// Names joined to a folder stay inside it: the table holds what is joined and what is refused.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/files/PathInside.h"

namespace engine {
namespace {

struct Case {
  // A std::string and not a char pointer, so that a row can carry a NUL: built with length 3,
  // "a\0b" keeps the byte in the middle.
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
    // Adds the name to any failure message, since all rows share the same checks.
    SCOPED_TRACE("\"" + c.relative + "\"");
    auto joined = JoinInside("/data", c.relative);
    // One row drives both functions, so the yes or no of StaysInside and the result of JoinInside
    // cannot drift apart.
    EXPECT_EQ(StaysInside(c.relative), c.joined != nullptr);
    if (c.joined) {
      // ASSERT ends the test here, because the next line dereferences the optional.
      ASSERT_TRUE(joined);
      EXPECT_EQ(joined->string(), c.joined);
    } else {
      EXPECT_FALSE(joined);
    }
  }
}

TEST(PathInside, ALinkAsTheFolderOrOnTheWayBelowItIsFound) {
  namespace fs = std::filesystem;
  // mkdtemp writes the unique name over the X characters in place, so it needs a writable buffer
  // that outlives the call.
  std::string pattern = (fs::temp_directory_path() / "kivo-links-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  fs::create_directories(dir / "data" / "album");
  fs::create_directories(dir / "outside");
  fs::create_symlink(dir / "outside", dir / "data" / "linked");
  fs::create_symlink(dir / "data", dir / "data-link");
  // The target is never created. The link must be found all the same, which a check that followed
  // links would miss.
  fs::create_symlink(dir / "nowhere", dir / "data" / "album" / "dangling.png");
  struct LinkCase {
    fs::path folder;
    const char* relative;
    bool link;
  };
  // The first three rows hold no link: the plain folder itself, a new file in an existing folder,
  // and a path whose first name is missing. The others have the link as the last name, in the
  // middle, dangling, or as the folder itself.
  for (const LinkCase& c : {
           LinkCase{dir / "data", "", false},
           LinkCase{dir / "data", "album/new.png", false},
           LinkCase{dir / "data", "missing/deeper/x", false},
           LinkCase{dir / "data", "linked", true},
           LinkCase{dir / "data", "linked/x.png", true},
           LinkCase{dir / "data", "album/dangling.png", true},
           LinkCase{dir / "data-link", "", true},
           LinkCase{dir / "data" / "linked", "", true},
       }) {
    // EXPECT lets the loop go on after a mismatch, so every row is tried and the cleanup below is
    // still reached.
    EXPECT_EQ(PassesALink(c.folder, c.relative), c.link) << c.folder << " " << c.relative;
  }
  // Removes the links themselves and not what they point to.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
