#include <gtest/gtest.h>

#include "app/common/Constants.h"
#include "app/common/Enum.h"

namespace KIVO {
namespace {

// Stored and sent numbers that are not a plain count from zero.
TEST(SharedTables, IrregularNumbersAreKept) {
  EXPECT_EQ(static_cast<int>(Enum::KIVO_API_STATUS_CODE::UNAUTHORIZED_USER_EMAIL), 401011);
  EXPECT_EQ(static_cast<int>(Enum::KIVO_API_STATUS_CODE::MATCHE_NOT_FOUND), 404018);
  EXPECT_EQ(static_cast<int>(Enum::SIGN_IN_STATUS::EMAIL_NOT_FOUND), 403);
  EXPECT_EQ(static_cast<int>(Enum::LEARNING_STEP_STATE::CERTIFICATION), 2);
  EXPECT_EQ(static_cast<int>(Enum::KIVO_TEAM_MEMBERS::YURI), 20);
  EXPECT_EQ(LANGUAGE::MALAYSIAN, "Malay");
  EXPECT_EQ(Const::ANONYMOUS, "anonymous");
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
