// Access to the cloud services: brings their client up once at start-up (the dependency check, the
// realtime-database address from the app configuration) and hands the features their handles. Every
// handle is none until a set-up has succeeded; features test a handle before they use it. A plain
// singleton, initialised second at start-up; main thread only.
#pragma once

#include <optional>

#include "app/framework/Singleton.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/RealtimeDatabase.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class FirebaseManager : public Singleton<FirebaseManager> {
 public:
  static constexpr const char* ALGORITHM_TRAVEL_USER_COLLECTION = "algorithmTravelUserData";

  engine::cloud::Auth* Auth = nullptr;
  std::optional<engine::cloud::DatabaseReference> RootReference;
  engine::cloud::DocumentDatabase* FirestoreDatabase = nullptr;
  std::optional<engine::cloud::CollectionReference> AlgorithmTravelUserCollection;

  // Starts the set-up and returns at once; nothing awaits it. After a success a call does nothing;
  // after a failed dependency check a later call tries again.
  void Initialize();
  bool IsAlreadyInitialized() const { return isAlreadyInitialized; }

 private:
  engine::Task<> SetUp();

  bool isAlreadyInitialized = false;
};

}  // namespace KIVO
