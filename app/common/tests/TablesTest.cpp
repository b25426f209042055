#include <gtest/gtest.h>

#include <string_view>

#include "app/common/Constants.h"
#include "app/common/Enum.h"

namespace KIVO {
namespace {

// Numbers and texts that the server, the sign-in service or stored files read: they must not move
// when a table is edited. (The team member numbers drive the easter egg's names, EasterEggsTest.)
TEST(SharedTables, NumbersAndTextsThatPeersAndStoredFilesReadAreKept) {
  struct Number {
    const char* readBy;
    int32_t value;
    int32_t expected;
  };
  const Number numbers[] = {
      {"server reply code", static_cast<int32_t>(Enum::KIVO_API_STATUS_CODE::UNAUTHORIZED_USER_EMAIL), 401011},
      {"server reply code", static_cast<int32_t>(Enum::KIVO_API_STATUS_CODE::MATCHE_NOT_FOUND), 404018},
      {"sign-in reply", static_cast<int32_t>(Enum::SIGN_IN_STATUS::EMAIL_NOT_FOUND), 403},
  };
  for (const Number& n : numbers) EXPECT_EQ(n.value, n.expected) << n.readBy;
  EXPECT_EQ(LANGUAGE::MALAYSIAN, "Malay") << "a column name of the language pack";
  EXPECT_EQ(Const::ANONYMOUS, "anonymous") << "the stored token of a guest";
}

TEST(SharedTables, BaseAddressesFollowTheContentServerWhileOneStandsIn) {
  EXPECT_EQ(Path::BlockEditorUrl(), Path::BLOCK_EDITOR_URL);
  Path::SetServerBaseUrl("http://127.0.0.1:4711");
  EXPECT_EQ(Path::BlockEditorUrl(), "http://127.0.0.1:4711/");
  EXPECT_EQ(Path::CompiledFileDownloadUrl(), "http://127.0.0.1:4711/");
  Path::SetServerBaseUrl("http://127.0.0.1:4711/");
  EXPECT_EQ(Path::Resolve("https://example.invalid/api/"), "http://127.0.0.1:4711/");
  Path::SetServerBaseUrl("");
  EXPECT_EQ(Path::CompiledFileDownloadUrl(), Path::COMPILED_FILE_DOWNLOAD_URL);
}

}  // namespace
}  // namespace KIVO
