/*
 * Gives each competition test a clean loop, a running fake server, and network URLs and a user
 * token that point at it, then resets the loop again when the test ends. Waiting is handed to
 * RunUntilDelivered.
 */
#include "competition/testing/CompetitionTestSupport.h"

#include <memory>

#include "app/network/NetworkManager.h"
#include "app/user/UserManager.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/testing/WorkerWait.h"

namespace Voltiad::testing {

void CompetitionApiTest::SetUp() {
  engine::Loop::Reset();
  engine::Log::SetConsoleEnabled(false);
  // A failed start leaves SetUp here, so the URLs and the token below are not installed.
  ASSERT_TRUE(server.Start());
  auto urls = std::make_shared<KIVO::UrlList>();
  urls->devKivoApiUrl = server.baseUrl();
  KIVO::NetworkManager::Instance()->Urls = urls;
  KIVO::UserManager::Instance()->UserToken = TOKEN;
}

void CompetitionApiTest::TearDown() { engine::Loop::Reset(); }

bool CompetitionApiTest::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  return engine::testing::RunUntilDelivered(pred, maxFrames);
}

// The predicate never holds, so the run goes on for the whole budget of n frames.
void CompetitionApiTest::Frames(int n) { engine::testing::RunUntilDelivered([] { return false; }, n); }

engine::GameObject* CompetitionApiTest::NewObject() { return engine::GameObject::Create("CompetitionModel"); }

}  // namespace Voltiad::testing
