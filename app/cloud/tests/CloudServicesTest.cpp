/*
 * Runs the two cloud managers against the platform's cloud and analytics classes and reads back
 * what arrived there. The set-up is a task that nothing awaits, so the tests start it and then
 * turn the loop by hand before they look at the handles. The analytics calls act at once and need
 * no frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/cloud/AnalyticsManager.h"
#include "app/cloud/FirebaseManager.h"
#include "app/network/AppConfig.h"
#include "app/user/UserManager.h"
#include "platform/cloud/Analytics.h"
#include "platform/cloud/Cloud.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/templates/Methods.h"

namespace KIVO {
namespace {

using engine::cloud::Analytics;
using engine::cloud::Cloud;
using engine::cloud::Parameter;

// Gives each test a fresh run and a known configuration; the tests reach the managers through
// their singletons, as the app does.
class CloudServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ends the singletons of an earlier test, so isAlreadyInitialized and the handles start from
    // their defaults.
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    auto config = std::make_shared<AppConfig>();
    // A non-empty address keeps SetUp off its error branch and gives the first test a value to
    // find again in Cloud.
    config->realtimeDatabaseUrl = "http://127.0.0.1:8086/kivo-db";
    AppConfig::SetCurrent(config);
  }
  void TearDown() override { engine::Loop::Reset(); }
  static FirebaseManager& Firebase() { return FirebaseManager::Instance(); }
  // The four handles are filled in the same stretch of SetUp, so before a success they must be
  // absent together.
  static void ExpectNoHandles() {
    EXPECT_EQ(Firebase().Auth, nullptr);
    EXPECT_FALSE(Firebase().RootReference.has_value());
    EXPECT_EQ(Firebase().FirestoreDatabase, nullptr);
    EXPECT_FALSE(Firebase().AlgorithmTravelUserCollection.has_value());
  }
};

TEST_F(CloudServicesTest, InitializeSetsEveryHandleWithoutBeingAwaited) {
  Firebase().Initialize();
  // Holds because SetUp is still waiting for the dependency check when Initialize returns.
  ExpectNoHandles();
  // Gives the two waits of SetUp, the check and the configuration, frames to finish in.
  engine::Loop::RunFrames(5);
  ASSERT_TRUE(Firebase().IsAlreadyInitialized());
  EXPECT_NE(Firebase().Auth, nullptr);
  EXPECT_TRUE(Firebase().RootReference.has_value());
  EXPECT_NE(Firebase().FirestoreDatabase, nullptr);
  ASSERT_TRUE(Firebase().AlgorithmTravelUserCollection.has_value());
  EXPECT_EQ(Firebase().AlgorithmTravelUserCollection->Id(), "algorithmTravelUserData");
  EXPECT_EQ(Cloud::databaseUrl(), "http://127.0.0.1:8086/kivo-db");

  // A second call after the success does nothing.
  Cloud::SetDatabaseUrl("changed");
  // A set-up that ran again would write the configured address over "changed", which makes the
  // marker a proof that nothing ran.
  Firebase().Initialize();
  engine::Loop::RunFrames(5);
  EXPECT_EQ(Cloud::databaseUrl(), "changed");
}

TEST_F(CloudServicesTest, AFailedDependencyCheckLeavesEveryHandleNoneAndALaterCallTriesAgain) {
  Cloud::SetUnavailable(true);
  Firebase().Initialize();
  engine::Loop::RunFrames(5);
  EXPECT_FALSE(Firebase().IsAlreadyInitialized());
  // The failed check ends SetUp before its first assignment, so no handle is left half set.
  ExpectNoHandles();
  Cloud::SetUnavailable(false);
  // The retry works because the failure left isAlreadyInitialized false.
  Firebase().Initialize();
  engine::Loop::RunFrames(5);
  EXPECT_TRUE(Firebase().IsAlreadyInitialized());
  EXPECT_TRUE(Firebase().RootReference.has_value());
}

TEST_F(CloudServicesTest, SendsEventsWithNoneOneOrManyParameters) {
  AnalyticsManager* analytics = AnalyticsManager::Instance();
  analytics->SendEventLog("viewed_home");
  analytics->SendEventLog("viewed_step", Parameter("stepId", 12));
  // The braced pair selects the vector overload; one Parameter alone, as in the line before,
  // selects the single one.
  analytics->SendEventLog("clicked_upload", {Parameter("fromWhere", "mission"), Parameter("board", int64_t{3})});
  std::vector<engine::cloud::AnalyticsEvent> events = Analytics::events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "viewed_home");
  EXPECT_TRUE(events[0].parameters.empty());
  EXPECT_EQ(events[1].parameters, std::vector<Parameter>{Parameter("stepId", 12)});
  // "board" was sent as an int64_t and is compared with an int 3: the width of a whole number must
  // make no difference.
  EXPECT_EQ(events[2].parameters, (std::vector<Parameter>{Parameter("fromWhere", "mission"), Parameter("board", 3)}));
}

TEST_F(CloudServicesTest, SetUserIdSkipsGuestsAndGivesMinistryOnlyWhenThereIsOne) {
  UserManager* users = UserManager::Instance();
  users->SetUserAnonymous();
  AnalyticsManager::Instance()->SetUserId();
  // The guest returns early in SetUserId, so neither the id nor a property is written.
  EXPECT_EQ(Analytics::userId(), "");
  EXPECT_TRUE(Analytics::userProperties().empty());

  Data::User::User microsoft;
  microsoft.uid = "77";
  microsoft.authProvider = Enum::AUTH_PROVIDER::MICROSOFT;
  microsoft.ministry = "busan";
  users->SetCurrentUser(microsoft);
  AnalyticsManager::Instance()->SetUserId();
  EXPECT_EQ(Analytics::userId(), "77");
  EXPECT_EQ(Analytics::userProperties().at("ministry"), "busan");

  Data::User::User google;
  google.uid = "78";
  google.authProvider = Enum::AUTH_PROVIDER::GOOGLE;
  users->SetCurrentUser(google);
  AnalyticsManager::Instance()->SetUserId();
  EXPECT_EQ(Analytics::userId(), "78");
  // The count of 0 shows that "busan" from account 77 was removed, not merely left unset for
  // account 78.
  EXPECT_EQ(Analytics::userProperties().count("ministry"), 0u);

  // A guest after sign-out keeps the earlier account's id.
  users->SignOutUser();
  users->SetUserAnonymous();
  AnalyticsManager::Instance()->SetUserId();
  EXPECT_EQ(Analytics::userId(), "78");
}

// The calls go through the method registry as a template's would, so a renamed or unregistered
// method fails here although the C++ code still compiles.
TEST_F(CloudServicesTest, ClickEventsAreReachableByMethodName) {
  engine::GameObject* object = engine::GameObject::Create("Toggle_InputDevice");
  object->AddComponent<SendClickEventLog>();
  SendClickEventLog* clicks = object->GetComponent<SendClickEventLog>();
  EXPECT_TRUE(engine::MethodRegistry::Invoke(clicks, "SendClickedInputDevice"));
  EXPECT_TRUE(engine::MethodRegistry::Invoke(clicks, "SendViewdInputDeviceTab"));
  std::vector<engine::cloud::AnalyticsEvent> events = Analytics::events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "clicked_inputDevice");
  EXPECT_TRUE(events[0].parameters.empty());
  EXPECT_EQ(events[1].name, "viewed_inputDeviceTab");
  EXPECT_EQ(events[1].parameters, std::vector<Parameter>{Parameter("fromWhere", "tabTouch")});
}

}  // namespace
}  // namespace KIVO
