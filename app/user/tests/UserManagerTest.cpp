/*
 * Exercises UserManager against a loopback HTTP server whose one route, GET /user/users, returns
 * the reply a test has prepared. A typical test stores that reply with Answer, runs the request to
 * its end with Load, then checks the returned status and the manager's current user and class
 * room. The server's handler and the test share the reply, so both take the mutex to reach it. The
 * last two tests check ClassRoom and the provider codes without the fixture or the server.
 */
#include "app/user/UserManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>

#include "app/network/AppConfig.h"
#include "app/network/NetworkManager.h"
#include "platform/core/text/DateTime.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/WorkerWait.h"

namespace KIVO {
namespace {

using engine::testing::ReceivedRequest;
using engine::testing::Reply;
using Status = Enum::USER_DATA_REQUEST_STATUS;
using Provider = Enum::AUTH_PROVIDER;

class UserManagerTest : public ::testing::Test {
 protected:
  // Starts the server before reading its base URL, then points the network layer at it, so a load
  // sends its request here. A failed start is a fatal assertion, which keeps the test body from
  // running.
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    // The zone offset is shared beyond this fixture, so the old value is kept for TearDown to put
    // back.
    savedOffset = engine::DateTime::timeZoneOffsetMinutes();
    // 540 minutes east of UTC, so the expected local times do not depend on the zone of the
    // machine running the tests.
    engine::DateTime::SetTimeZoneOffset(9 * 60);
    auto config = std::make_shared<AppConfig>();
    config->botControl = "abcde-fghi-jklmnopq";
    AppConfig::SetCurrent(config);
    ASSERT_TRUE(server.Start());
    // The handler reads the reply when a request arrives, not when the route is added, so a test
    // can change the answer between two loads.
    server.Route("GET", "/user/users", [this](const ReceivedRequest&) {
      std::lock_guard<std::mutex> lock(mutex);
      // The lambda returns by value, and the copy is made before the lock is released.
      return reply;
    });
    auto urls = std::make_shared<UrlList>();
    urls->devKivoApiUrl = server.baseUrl();
    NetworkManager::Instance()->Urls = urls;
    users = UserManager::Instance();
    // Must differ from "anonymous", which makes a load finish without asking the server.
    users->UserToken = "token-of-a-user";
  }
  void TearDown() override {
    engine::Loop::Reset();
    engine::DateTime::SetTimeZoneOffset(savedOffset);
  }

  // Call it before Load. The reply stays in force until the next Answer, so several loads can
  // receive the same one.
  void Answer(int status, std::string body) {
    std::lock_guard<std::mutex> lock(mutex);
    reply = Reply{status, std::move(body), "application/json", {}};
  }
  // Starts the request and runs the loop until the task completes or the wait gives up. A wait
  // that gives up fails the expectation and returns UNKOWN_ERROR instead of taking the result of
  // an unfinished task; the failure is therefore recorded even in a test that expects
  // UNKOWN_ERROR.
  Status Load() {
    engine::Task<Status> load = users->LoadUserData();
    EXPECT_TRUE(engine::testing::RunUntilDelivered([&] { return load.IsCompleted(); }, 900));
    return load.IsCompleted() ? load.Result() : Status::UNKOWN_ERROR;
  }
  // A signed-in user with a class room, as an earlier load left them.
  void LoadKnownUser() {
    Answer(200, R"({"success":true,"data":{"id":7,"email":"a@b.c","nickName":"Old","isTemp":false,"authProvider":"E",
                    "department":{"id":11,"name":"Class A","isActivated":true,"createdAt":null}}})");
    // A fatal assertion leaves only this helper, so the calling test would still run on after a
    // failure here.
    ASSERT_EQ(Load(), Status::SUCCESS);
  }

  engine::testing::LoopbackServer server;
  std::mutex mutex;
  Reply reply;
  // Not owned: the manager's shared instance, fetched in SetUp.
  UserManager* users = nullptr;
  int savedOffset = 0;
};

// Follows one full reply into both records: the numeric ids 42 and 5 become text, the code "G"
// becomes GOOGLE, and the ministry, absent from the reply, stays unset.
TEST_F(UserManagerTest, ReadsTheUserAndTheClassRoom) {
  Answer(200, R"({"success":true,"data":{"id":42,"email":"kim@school.kr","nickName":"Kim","isTemp":true,
                  "authProvider":"G","department":{"id":5,"name":"3-2","isActivated":true,
                  "createdAt":"2024-03-02T10:20:30Z"}}})");
  EXPECT_EQ(Load(), Status::SUCCESS);
  const Data::User::User& user = users->CurrentUser();
  EXPECT_EQ(user.uid, "42");
  EXPECT_EQ(user.email, "kim@school.kr");
  EXPECT_EQ(user.name, "Kim");
  EXPECT_TRUE(user.isTemp);
  EXPECT_EQ(user.authProvider, Provider::GOOGLE);
  EXPECT_FALSE(user.ministry.has_value());
  const Data::User::ClassRoom& room = users->CurrentClassRoom();
  EXPECT_EQ(room.classRoomId, "5");
  EXPECT_EQ(room.classRoomName, "3-2");
  EXPECT_TRUE(room.isActivated);
  EXPECT_TRUE(room.HasClassRoom());
  EXPECT_EQ(room.startDate, *engine::DateTime::Make(2024, 3, 2, 19, 20, 30));  // local, 9 h east of UTC
  EXPECT_EQ(room.schoolId, "");
  std::vector<ReceivedRequest> sent = server.requests();
  ASSERT_EQ(sent.size(), 1u);
  // The expected header goes through HashSecret because the recorded one is compared in hashed
  // form.
  EXPECT_EQ(engine::net::FindHeader(sent[0].headers, "Authorization"),
            engine::testing::LoopbackServer::HashSecret("Bearer token-of-a-user"));
}

TEST_F(UserManagerTest, KeepsTheClassRoomWithoutADepartment) {
  LoadKnownUser();
  // The first pass adds nothing, so data has no department member; the second adds one that is
  // null. Both must replace the user and leave class room 11 from the earlier load in place.
  for (const char* department : {"", R"(,"department":null)"}) {
    SCOPED_TRACE(department);
    Answer(200, std::string(R"({"success":true,"data":{"id":8,"email":"n@b.c","nickName":"New","isTemp":false,
                    "authProvider":null)") + department + "}}");
    EXPECT_EQ(Load(), Status::SUCCESS);
    EXPECT_EQ(users->CurrentUser().uid, "8");
    // A null provider reads as EMAIL.
    EXPECT_EQ(users->CurrentUser().authProvider, Provider::EMAIL);
    EXPECT_EQ(users->CurrentClassRoom().classRoomId, "11");
  }
}

TEST_F(UserManagerTest, ReadsTheDateWithAndWithoutAZone) {
  struct Case {
    const char* createdAt;
    engine::DateTime local;
  };
  // Without a zone, 10:20:30 is taken as UTC and becomes 19:20:30 at nine hours east. With +09:00
  // the same clock time is 01:20:30 UTC, which is 10:20:30 local again.
  const Case cases[] = {
      {"2024-03-02T10:20:30", *engine::DateTime::Make(2024, 3, 2, 19, 20, 30)},  // no zone: UTC
      {"2024-03-02T10:20:30+09:00", *engine::DateTime::Make(2024, 3, 2, 10, 20, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.createdAt);
    // The text added after the date closes its quote and three objects: the department, data and
    // the reply itself.
    Answer(200, std::string(R"({"success":true,"data":{"id":1,"email":"","nickName":"","isTemp":false,"authProvider":"E",
                    "department":{"id":2,"name":"c","isActivated":false,"createdAt":")") + c.createdAt + "\"}}}");
    EXPECT_EQ(Load(), Status::SUCCESS);
    EXPECT_EQ(users->CurrentClassRoom().startDate, c.local);
  }
}

TEST_F(UserManagerTest, StoresTheMinistryOfAMicrosoftAccountOnly) {
  Answer(200, R"({"success":true,"data":{"id":3,"email":"m@s.kr","nickName":"M","isTemp":false,"authProvider":"M","ministry":"seoul"}})");
  EXPECT_EQ(Load(), Status::SUCCESS);
  EXPECT_EQ(users->CurrentUser().authProvider, Provider::MICROSOFT);
  EXPECT_EQ(users->CurrentUser().ministry, "seoul");
  // The same ministry is sent again with provider "A". The value stored by the first load must be
  // gone, not just left unread.
  Answer(200, R"({"success":true,"data":{"id":3,"email":"m@s.kr","nickName":"M","isTemp":false,"authProvider":"A","ministry":"seoul"}})");
  EXPECT_EQ(Load(), Status::SUCCESS);
  EXPECT_EQ(users->CurrentUser().authProvider, Provider::APPLE);
  EXPECT_FALSE(users->CurrentUser().ministry.has_value());
}

// Both ids exceed 2147483647, the largest signed 32-bit value, so reading them through an int
// could not give back these digits.
TEST_F(UserManagerTest, ReadsAnIdBeyond32BitsWhole) {
  Answer(200, R"({"success":true,"data":{"id":3000000000,"email":"","nickName":"","isTemp":false,"authProvider":"E",
                  "department":{"id":4000000001,"name":"c","isActivated":true,"createdAt":null}}})");
  EXPECT_EQ(Load(), Status::SUCCESS);
  EXPECT_EQ(users->CurrentUser().uid, "3000000000");
  EXPECT_EQ(users->CurrentClassRoom().classRoomId, "4000000001");
  // A null createdAt gives MinValue and does not fail the load.
  EXPECT_EQ(users->CurrentClassRoom().startDate, engine::DateTime::MinValue);
}

TEST_F(UserManagerTest, ARefusalLeavesTheUserAsItWas) {
  LoadKnownUser();
  // The second pass sends HTTP 500 with code 401 in the body and still expects UNAUTHORIZED, so
  // that result does not need a 401 status.
  for (int status : {401, 500}) {
    SCOPED_TRACE(status);
    Answer(status, R"({"success":false,"message":"no","code":401})");
    EXPECT_EQ(Load(), Status::UNAUTHORIZED);
    EXPECT_EQ(users->CurrentUser().name, "Old");
  }
}

TEST_F(UserManagerTest, AnUnreadableReplyChangesNothing) {
  LoadKnownUser();
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  // The two department cases carry a readable user, id 9 named "X". They show that the user is not
  // stored when the class room beside it cannot be read: a load changes both records or neither.
  const std::vector<Case> cases = {
      {"not JSON: the failure object", 200, "{oops"},
      {"no success member", 200, R"({"data":{}})"},
      {"no data", 200, R"({"success":true})"},
      {"a department of the wrong kind", 200,
       R"({"success":true,"data":{"id":9,"email":"","nickName":"X","isTemp":false,"authProvider":"G","department":"3-2"}})"},
      {"a department with a bad date", 200,
       R"({"success":true,"data":{"id":9,"email":"","nickName":"X","isTemp":false,"authProvider":"G",
           "department":{"id":1,"name":"c","isActivated":true,"createdAt":"yesterday"}}})"},
      {"an id that is text", 200, R"({"success":true,"data":{"id":"9","email":"","nickName":"X"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so the error count below cannot be met by an earlier case.
    engine::LogCapture log;
    Answer(c.status, c.body);
    EXPECT_EQ(Load(), Status::UNKOWN_ERROR);
    EXPECT_EQ(users->CurrentUser().name, "Old");
    EXPECT_EQ(users->CurrentUser().uid, "7");
    EXPECT_EQ(users->CurrentClassRoom().classRoomName, "Class A");
    EXPECT_GE(log.Count(engine::LogLevel::ERROR), 1u);
  }
}

// No reply is prepared: with this token the guest record is filled in locally, and the empty
// request list proves the server was not contacted.
TEST_F(UserManagerTest, AGuestAsksTheServerNothing) {
  users->UserToken = "anonymous";
  EXPECT_EQ(Load(), Status::SUCCESS);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(users->CurrentUser().IsAnonymous());
  EXPECT_EQ(users->CurrentUser().uid, "anonymous");
  EXPECT_EQ(users->CurrentUser().name, "anonymous");
}

TEST_F(UserManagerTest, SignOutDeletesTheTokenAndTheRecords) {
  LoadKnownUser();
  // Stored first, so the missing key after sign-out shows a deletion and not a key that was never
  // there.
  engine::Prefs::SetString("UserToken", "token-of-a-user");
  users->SignOutUser();
  EXPECT_FALSE(engine::Prefs::HasKey("UserToken"));
  EXPECT_EQ(users->UserToken, "");
  EXPECT_EQ(users->CurrentUser().uid, "");
  EXPECT_EQ(users->CurrentUser().authProvider, Provider::EMAIL);
  // Signing out leaves an empty user with provider EMAIL, which is distinct from a guest.
  EXPECT_FALSE(users->CurrentUser().IsAnonymous());
  EXPECT_FALSE(users->CurrentClassRoom().HasClassRoom());
}

// The fields get values other than their defaults first, so the checks after Exit cannot pass on
// an untouched object.
TEST(ClassRoom, ExitClearsEveryField) {
  Data::User::ClassRoom room;
  EXPECT_EQ(room.endDate, engine::DateTime::MinValue);
  room.schoolId = "s";
  room.classRoomId = "1";
  room.classRoomName = "c";
  room.isActivated = true;
  room.startDate = *engine::DateTime::Make(2024, 1, 1);
  room.endDate = *engine::DateTime::Make(2024, 12, 31);
  EXPECT_TRUE(room.HasClassRoom());
  room.Exit();
  EXPECT_FALSE(room.HasClassRoom());
  EXPECT_EQ(room.classRoomName, "");
  EXPECT_FALSE(room.isActivated);
  EXPECT_EQ(room.startDate, engine::DateTime::MinValue);
  EXPECT_EQ(room.endDate, engine::DateTime::MinValue);
}

TEST(ProviderCodes, MapToProviders) {
  EXPECT_EQ(UserManager::ProviderOf("G"), Provider::GOOGLE);
  EXPECT_EQ(UserManager::ProviderOf("A"), Provider::APPLE);
  EXPECT_EQ(UserManager::ProviderOf("M"), Provider::MICROSOFT);
  EXPECT_EQ(UserManager::ProviderOf("anonymous"), Provider::ANONYMOUS);
  EXPECT_EQ(UserManager::ProviderOf("E"), Provider::EMAIL);
  // Codes are case-sensitive, and one that is not recognised falls back to EMAIL.
  EXPECT_EQ(UserManager::ProviderOf("g"), Provider::EMAIL);
}

}  // namespace
}  // namespace KIVO
