/*
 * Covers the realtime database, auth and analytics. Realtime data is loaded from a JSON fixture
 * and read back as snapshots through tasks, password resets are scripted and recorded, and
 * analytics calls are checked in the recorded events and user properties. All three keep static
 * state behind the cloud fixture, which has finished the dependency check before a test asks for
 * an instance.
 */
#include "platform/cloud/Analytics.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/CloudRuntime.h"
#include "platform/cloud/RealtimeDatabase.h"
#include "platform/cloud/tests/CloudTestSupport.h"
#include "platform/core/log/Log.h"

namespace engine::cloud {
namespace {

using ServicesTest = CloudTest;

TEST_F(ServicesTest, RealtimeChildrenPutIntegerKeysFirstInNumericOrder) {
  ASSERT_TRUE(RealtimeDatabase::LoadFixture(
      R"({"notice-en": {"messages": {"a": "third", "10": "second", "9": "first"}}, "app-state": {"notice-en": {"time": 5}}})"));
  DatabaseReference ref = RealtimeDatabase::DefaultInstance()->GetReference("notice-en");
  DataSnapshot snap = Finish(ref.GetValueAsync()).Result();
  ASSERT_TRUE(snap.Exists);
  DataSnapshot messages = snap.Child("messages");
  ASSERT_EQ(messages.ChildrenCount(), 3u);
  std::vector<std::string> keys, values;
  for (const auto& c : messages.Children) {
    keys.push_back(c.Key);
    values.push_back(c.Value);
  }
  // Plain string order would give 10 before 9; integer keys are compared as numbers and other keys
  // follow them.
  EXPECT_EQ(keys, (std::vector<std::string>{"9", "10", "a"}));
  EXPECT_EQ(values, (std::vector<std::string>{"first", "second", "third"}));

  // Child accepts a path of several segments, and the snapshot's key is the last one. The stored
  // number 5 reads as text.
  DataSnapshot time = Finish(RealtimeDatabase::DefaultInstance()->RootReference().Child("app-state").Child("notice-en/time").GetValueAsync()).Result();
  EXPECT_EQ(time.Key, "time");
  EXPECT_EQ(time.Value, "5");
  // A path without data is a successful read whose snapshot doesn't exist, while a malformed path
  // such as a//b faults the task.
  EXPECT_FALSE(Finish(RealtimeDatabase::DefaultInstance()->GetReference("notice-ko").GetValueAsync()).Result().Exists);
  EXPECT_TRUE(Finish(RealtimeDatabase::DefaultInstance()->GetReference("a//b").GetValueAsync()).IsFaulted());
  // The fixture's root must be an object, so an array is refused.
  EXPECT_FALSE(RealtimeDatabase::LoadFixture("[1, 2]"));
}

TEST_F(ServicesTest, AFixtureTheStoreCannotTakeFailsTheLoadWithOneErrorAndNoThrow) {
  LogCapture log;
  // 100,000 nested arrays are valid JSON, so the refusal is due to depth and not to syntax.
  const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_FALSE(RealtimeDatabase::LoadFixture(deep)) << "nested past the bound";
  // Without its table the store can't take even a well-formed fixture, which forces the failure on
  // the writing side.
  detail::Exec("DROP TABLE realtime");
  // Starts as true so that the check below proves the call returned false.
  bool loaded = true;
  EXPECT_NO_THROW(loaded = RealtimeDatabase::LoadFixture(R"({"notice-en": {"time": 5}})"));
  EXPECT_FALSE(loaded);
  // Two failed loads, one log entry each.
  EXPECT_EQ(log.Texts().size(), 2u);
}

TEST_F(ServicesTest, RootReferenceIsNoneWhileUnavailable) {
  Cloud::SetUnavailable(true);
  EXPECT_EQ(RealtimeDatabase::DefaultInstance(), nullptr);
  EXPECT_EQ(Auth::DefaultInstance(), nullptr);
  Cloud::SetUnavailable(false);
  EXPECT_NE(RealtimeDatabase::DefaultInstance(), nullptr);
}

TEST_F(ServicesTest, PasswordResetFailsWithCodeElevenForABadAddress) {
  struct Case {
    std::string email;
    int code;  // 0: success
  } cases[] = {{"pupil@example.com", 0}, {"not-an-address", 11}, {"a@b", 11}, {"", 11}, {"two@@x.com", 11}};
  // The bad ones have no at sign, no dot in the domain, no text at all, or two at signs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.email);
    Task<> reset = Finish(Auth::DefaultInstance()->SendPasswordResetEmailAsync(c.email));
    ASSERT_EQ(reset.IsFaulted(), c.code != 0);
    if (c.code == 0) continue;
    try {
      reset.Result();
      FAIL() << "a faulted reset has no result";
    } catch (const CloudError& e) {
      EXPECT_EQ(e.code, c.code);
    }
  }
  // The address is well formed, so only the scripted error can make this one fail.
  Auth::ScriptPasswordReset("blocked@example.com", CloudError(17, "user disabled"));
  EXPECT_TRUE(Finish(Auth::DefaultInstance()->SendPasswordResetEmailAsync("blocked@example.com")).IsFaulted());
  // Five cases plus the blocked address: refused requests are recorded too.
  EXPECT_EQ(Auth::passwordResets().size(), 6u);
}

TEST_F(ServicesTest, AnalyticsRecordsTypedParametersInOrderAndClearsProperties) {
  Analytics::LogEvent("clicked_inputDevice");
  Analytics::LogEvent("viewed_inputDeviceTab", Parameter("fromWhere", "tabTouch"));
  Analytics::LogEvent("step", {Parameter("stepId", 7), Parameter("name", "intro")});
  // Turning collection off drops the fourth event, so three remain, yet the user id set afterwards
  // is still kept.
  Analytics::SetAnalyticsCollectionEnabled(false);
  Analytics::LogEvent("dropped");
  Analytics::SetUserId("uid-1");
  Analytics::SetUserProperty("ministry", "edu");
  // Passing nullopt removes the property rather than storing an empty value.
  Analytics::SetUserProperty("ministry", std::nullopt);

  auto events = Analytics::events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "clicked_inputDevice");
  EXPECT_TRUE(events[0].parameters.empty());
  EXPECT_EQ(events[1].parameters, (std::vector<Parameter>{{"fromWhere", "tabTouch"}}));
  ASSERT_EQ(events[2].parameters.size(), 2u);
  // The int 7 is held as int64, so get must name that type or it throws.
  EXPECT_EQ(std::get<int64_t>(events[2].parameters[0].value), 7);
  EXPECT_EQ(std::get<std::string>(events[2].parameters[1].value), "intro");
  EXPECT_EQ(Analytics::userId(), "uid-1");
  EXPECT_FALSE(Analytics::userProperties().contains("ministry"));
}

}  // namespace
}  // namespace engine::cloud
