/*
 * Checks how scene managers and plain singletons are created, found and dropped. A manager is
 * taken from the scene if one is there, otherwise made under a "Managers" object that is created
 * on demand, stands first among the roots and outlives scene changes. Each test begins and ends
 * with a loop reset, which also discards the instances.
 */
#include "app/framework/Singleton.h"

#include <gtest/gtest.h>

#include "platform/core/objects/Scene.h"

namespace KIVO {
namespace {

class AlphaManager : public SingletonMono<AlphaManager> {
 public:
  static constexpr const char* kFullClassName = "KIVO.AlphaManager";
};
class BetaManager : public SingletonMono<BetaManager> {
 public:
  static constexpr const char* kFullClassName = "KIVO.BetaManager";
};
struct PlainManager {
  int calls = 0;
};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Loop::Reset(); }
  void TearDown() override { engine::Loop::Reset(); }
};

TEST_F(SingletonTest, FirstInstanceCreatesManagersAsFirstRootAndParentsEveryManager) {
  // Made first so that index 0 below shows "Managers" moving ahead of a root that was already
  // there.
  engine::GameObject::Create("Existing");
  AlphaManager* alpha = AlphaManager::Instance();
  BetaManager* beta = BetaManager::Instance();
  engine::GameObject* managers = engine::GameObject::Find("Managers");
  ASSERT_NE(managers, nullptr);
  EXPECT_EQ(managers->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(alpha->transform()->parent(), managers->transform());
  EXPECT_EQ(beta->transform()->parent(), managers->transform());
  EXPECT_EQ(alpha->gameObject()->name, "KIVO.AlphaManager");
  EXPECT_EQ(AlphaManager::Instance(), alpha);
}

TEST_F(SingletonTest, ManagersSurviveASceneSwap) {
  AlphaManager* alpha = AlphaManager::Instance();
  engine::SceneManager::ReplaceScenes("Lobby", [](engine::Scene&) {});
  // The tick lets a frame pass after the swap, so survival is not judged within the same call.
  engine::Loop::Tick(0.02);
  EXPECT_EQ(AlphaManager::Instance(), alpha);
  EXPECT_NE(engine::GameObject::Find("Managers"), nullptr);
}

TEST_F(SingletonTest, AManagersObjectPlacedInTheSceneIsUsedAndMadeToSurvive) {
  engine::GameObject* placed = engine::GameObject::Create("Managers");
  AlphaManager* alpha = AlphaManager::Instance();
  EXPECT_EQ(alpha->transform()->parent(), placed->transform());
  engine::SceneManager::ReplaceScenes("Lobby", [](engine::Scene&) {});
  engine::Loop::Tick(0.02);
  EXPECT_EQ(AlphaManager::Instance(), alpha);
  EXPECT_EQ(engine::GameObject::Find("Managers"), placed);
}

TEST_F(SingletonTest, InstanceFoundInASceneIsTakenAndReplacedAfterTheSceneGoes) {
  engine::GameObject* placed = engine::GameObject::Create("Placed");
  AlphaManager* found = placed->AddComponent<AlphaManager>();
  EXPECT_EQ(AlphaManager::Instance(), found);
  // A found instance is used where it stands, so no parent object is made for it.
  EXPECT_EQ(engine::GameObject::Find("Managers"), nullptr);
  engine::SceneManager::ReplaceScenes("Next", [](engine::Scene&) {});
  AlphaManager* fresh = AlphaManager::Instance();
  // The scene's instance is gone; the new one lives under the persistent "Managers".
  EXPECT_EQ(fresh->transform()->parent(), engine::GameObject::Find("Managers")->transform());
  EXPECT_EQ(fresh->gameObject()->name, "KIVO.AlphaManager");
}

TEST_F(SingletonTest, PlainSingletonIsKeptUntilReset) {
  Singleton<PlainManager>::Instance().calls = 3;
  // The 3 written through one call is read through another, so both return the same object; after
  // the reset a new one starts at its default of 0.
  EXPECT_EQ(Singleton<PlainManager>::Instance().calls, 3);
  engine::Loop::Reset();
  EXPECT_EQ(Singleton<PlainManager>::Instance().calls, 0);
}

}  // namespace
}  // namespace KIVO
