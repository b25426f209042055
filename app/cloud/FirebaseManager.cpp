/*
 * Brings the cloud client up in one background task: dependency check, app configuration, then the
 * handles. The flag isAlreadyInitialized is tested again after each wait, because another set-up
 * may have finished meanwhile.
 */
#include "app/cloud/FirebaseManager.h"

#include "app/network/AppConfig.h"
#include "platform/cloud/Analytics.h"
#include "platform/cloud/Cloud.h"
#include "platform/core/log/Log.h"

namespace KIVO {

void FirebaseManager::Initialize() {
  // The flag turns true only at the end of SetUp, so a call during a running set-up starts a
  // second one, which stops at a later test.
  if (isAlreadyInitialized) return;
  SetUp().Forget();
}

// The singleton lives for the run (Loop::Reset ends this task with it), so `this` stays valid.
engine::Task<> FirebaseManager::SetUp() {
  engine::Task<engine::cloud::DependencyStatus> check = engine::cloud::Cloud::CheckAndFixDependenciesAsync();
  engine::cloud::DependencyStatus status = co_await check;
  if (status != engine::cloud::DependencyStatus::AVAILABLE || isAlreadyInitialized) co_return;
  engine::Task<std::shared_ptr<const AppConfig>> load = AppConfig::LoadAsync();
  std::shared_ptr<const AppConfig> config = co_await load;
  if (isAlreadyInitialized) co_return;
  engine::cloud::Analytics::SetAnalyticsCollectionEnabled(true);
  // An empty address is logged but does not end the set-up.
  if (config->realtimeDatabaseUrl.empty())
    engine::Log::Error("The app configuration has no realtime-database address.");
  engine::cloud::Cloud::SetDatabaseUrl(config->realtimeDatabaseUrl);
  if (engine::cloud::RealtimeDatabase* realtime = engine::cloud::RealtimeDatabase::DefaultInstance())
    RootReference = realtime->RootReference();
  Auth = engine::cloud::Auth::DefaultInstance();
  FirestoreDatabase = engine::cloud::DocumentDatabase::DefaultInstance();
  if (FirestoreDatabase) AlgorithmTravelUserCollection = FirestoreDatabase->Collection(ALGORITHM_TRAVEL_USER_COLLECTION);
  // Set last, with no wait since the handles were filled, so main-thread code sees either none of
  // this work or the whole of it.
  isAlreadyInitialized = true;
}

}  // namespace KIVO
