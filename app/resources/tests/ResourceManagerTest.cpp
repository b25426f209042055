#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/resources/ResourceManager.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/ContentSource.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/WorkerWait.h"

namespace KIVO {
namespace {

namespace fs = std::filesystem;

// A catalogue of local data, sprites, a template, two scenes and a remote label "Default" of two
// 1000-byte files, with the remote files served by a directory source unless a test names a server.
constexpr const char* kCatalogue = R"({"assets": [
  {"address": "Data/a", "type": "TextAsset", "file": "Data/a.json"},
  {"address": "Data/b", "type": "TextAsset", "file": "Data/b.json"},
  {"address": "Icons/star", "type": "Sprite", "file": "Icons/star.json"},
  {"address": "Prefabs/Card", "type": "Template", "file": "Prefabs/Card.json"},
  {"address": "Scenes/Lobby", "type": "Scene", "file": "Scenes/Lobby.json"},
  {"address": "Scenes/MakingContents", "type": "Scene", "file": "Scenes/MakingContents.json"},
  {"address": "Parts/one", "type": "TextAsset", "file": "Parts/one.json", "remote": true, "size": 1000, "labels": ["Default"]},
  {"address": "Parts/two", "type": "TextAsset", "file": "Parts/two.json", "remote": true, "size": 1000, "labels": ["Default"]},
  {"address": "Parts/free", "type": "TextAsset", "file": "Parts/free.json", "remote": true, "size": 0, "labels": ["Free"]}
]})";

class Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Loop::Reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::path(::testing::TempDir()) / ("kivo_resources_" + std::to_string(::getpid())) / info->name();
    fs::remove_all(dir);
    Write("assets/Data/a.json", R"({"a": 1})");
    Write("assets/Data/b.json", R"({"b": 2})");
    Write("assets/Icons/star.json", R"({"name": "star"})");
    Write("assets/Prefabs/Card.json", R"({"name": "Card"})");
    Write("assets/Scenes/Lobby.json", R"({"name": "Lobby", "roots": [{"name": "LobbyRoot"}]})");
    Write("assets/Scenes/MakingContents.json", R"({"name": "MakingContents", "roots": [{"name": "MakingRoot"}]})");
    Write("remote/Parts/one.json", std::string(1000, 'x'));
    Write("remote/Parts/two.json", std::string(1000, 'y'));
    Write("remote/Parts/free.json", std::string(400, 'z'));
    WriteCatalogue(kCatalogue);
    engine::Assets::SetRoot(dir / "assets");
    engine::Assets::SetCacheDirectory(dir / "cache");
    source = std::make_shared<engine::DirectoryContentSource>(dir / "remote", 250);
  }
  void TearDown() override {
    engine::Loop::Reset();
    fs::remove_all(dir);
  }

  void Write(const std::string& relative, const std::string& content) {
    fs::create_directories((dir / relative).parent_path());
    std::ofstream(dir / relative, std::ios::binary) << content;
  }
  void WriteCatalogue(const std::string& text) { Write("assets/catalogue.json", text); }
  void UseDirectorySource() { engine::Assets::SetContentSource(source); }

  template <class T>
  static T Await(engine::Task<T> task, int frames = 30) {
    for (int i = 0; i < frames && !task.IsCompleted(); ++i) engine::Loop::Tick(1.0 / 60);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }
  static int64_t SizeOf(const std::string& label) {
    return Await(ResourceManager::Instance()->GetDownloadSizeAsync(label));
  }

  ResourceManager& Manager() { return *ResourceManager::Instance(); }

  fs::path dir;
  std::shared_ptr<engine::DirectoryContentSource> source;
  engine::LogCapture log;
};

// ---- the cache ----

TEST_F(Resources, ACachedAddressReturnsAtOnceWithoutAskingTheStore) {
  auto first = Await(Manager().LoadAssetAsync<engine::TextAsset>("Data/a", true));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text, R"({"a": 1})");
  EXPECT_TRUE(Manager().IsCached("Data/a"));
  fs::remove(dir / "assets/Data/a.json");  // the store could not serve it any more

  engine::Task<std::shared_ptr<engine::TextAsset>> again = Manager().LoadAssetAsync<engine::TextAsset>("Data/a", true);
  ASSERT_TRUE(again.IsCompleted());  // no frame passed: the store was not asked
  EXPECT_EQ(again.Result(), first);
  // Cached as a text, asked for as a sprite: none.
  engine::Task<std::shared_ptr<engine::Sprite>> other = Manager().LoadAssetAsync<engine::Sprite>("Data/a", true);
  ASSERT_TRUE(other.IsCompleted());
  EXPECT_EQ(other.Result(), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Resources, AnUncachedLoadAndReleaseAllAssetsGoBackToTheStore) {
  auto plain = Await(Manager().LoadAssetAsync<engine::TextAsset>("Data/b", false));
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(Manager().IsCached("Data/b"));
  EXPECT_NE(Await(Manager().LoadAssetAsync<engine::TextAsset>("Data/b", true)), plain);  // loaded anew

  Await(Manager().LoadAssetAsync<engine::TextAsset>("Data/a", true));
  Await(Manager().LoadAssetAsync<engine::Sprite>("Icons/star", true));
  EXPECT_EQ(Manager().CachedCount(), 3u);
  Manager().ReleaseAllAssets();
  EXPECT_EQ(Manager().CachedCount(), 0u);
  fs::remove(dir / "assets/Data/a.json");
  engine::Task<std::shared_ptr<engine::TextAsset>> reload = Manager().LoadAssetAsync<engine::TextAsset>("Data/a", true);
  EXPECT_FALSE(reload.IsCompleted());  // the store was asked
  for (int i = 0; i < 5; ++i) engine::Loop::Tick(1.0 / 60);
  EXPECT_TRUE(reload.IsFaulted());
  EXPECT_TRUE(log.Contains("Asset load failed. : Data/a"));
}

TEST_F(Resources, TwoLoadsOfOneAddressBothGoToTheStoreAndTheFirstToFinishIsCached) {
  engine::Task<std::shared_ptr<engine::TextAsset>> a = Manager().LoadAssetAsync<engine::TextAsset>("Data/a", true);
  engine::Task<std::shared_ptr<engine::TextAsset>> b = Manager().LoadAssetAsync<engine::TextAsset>("Data/a", true);
  auto first = Await(a), second = Await(b);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);  // each caller has its own result
  EXPECT_EQ(Await(Manager().LoadAssetAsync<engine::TextAsset>("Data/a", true)), first);
}

TEST_F(Resources, AFailedLoadIsLoggedFailsTheCallerAndCachesNothing) {
  engine::Task<std::shared_ptr<engine::TextAsset>> missing = Manager().LoadAssetAsync<engine::TextAsset>("Data/none", true);
  engine::Task<std::shared_ptr<engine::Sprite>> wrongKind = Manager().LoadAssetAsync<engine::Sprite>("Data/a", true);
  for (int i = 0; i < 5; ++i) engine::Loop::Tick(1.0 / 60);
  EXPECT_TRUE(missing.IsFaulted());
  EXPECT_TRUE(wrongKind.IsFaulted());
  EXPECT_EQ(Manager().CachedCount(), 0u);
  EXPECT_TRUE(log.Contains("Asset load failed. : Data/none"));
  EXPECT_TRUE(log.Contains("Asset load failed. : Data/a"));
}

TEST_F(Resources, ALoadByReferenceIsKeyedByItsGuid) {
  auto text = Await(Manager().LoadAssetAsync<engine::TextAsset>(engine::AssetReference{"Data/b", ""}, true));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(Manager().IsCached("Data/b"));
}

TEST_F(Resources, InstantiateAsyncCachesTheFirstInstanceOfAPath) {
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  engine::GameObject* card = Await(Manager().InstantiateAsync("Prefabs/Card", parent->transform()));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->transform()->parent(), parent->transform());
  EXPECT_TRUE(Manager().IsCached("Prefabs/Card"));
  // A second instance of a cached path keeps the first entry and raises no error.
  engine::Task<engine::GameObject*> second = Manager().InstantiateAsync("Prefabs/Card", parent->transform());
  EXPECT_NE(Await(second), nullptr);
  EXPECT_FALSE(second.IsFaulted());
  EXPECT_EQ(Manager().CachedCount(), 1u);

  engine::Task<engine::GameObject*> missing = Manager().InstantiateAsync("Prefabs/None", parent->transform());
  for (int i = 0; i < 5; ++i) engine::Loop::Tick(1.0 / 60);
  EXPECT_TRUE(missing.IsFaulted());
  EXPECT_TRUE(log.Contains("Asset instantiate failed : Prefabs/None"));
}

TEST_F(Resources, BuiltInResourcesLoadByPathWithoutTheCache) {
  Write("assets/Resources/Tooltip/Tip.json", R"({"tip": true})");
  WriteCatalogue(R"({"assets": [{"address": "Resources/Tooltip/Tip", "type": "TextAsset", "file": "Resources/Tooltip/Tip.json"}]})");
  engine::Assets::SetRoot(dir / "assets");
  EXPECT_NE(Manager().Load<engine::TextAsset>("Tooltip/Tip"), nullptr);
  EXPECT_EQ(Manager().Load<engine::Sprite>("Tooltip/Tip"), nullptr);
  EXPECT_EQ(Manager().Load<engine::TextAsset>("Tooltip/None"), nullptr);
  EXPECT_NE(Await(Manager().LoadAsync<engine::TextAsset>("Tooltip/Tip")), nullptr);
  EXPECT_EQ(Await(Manager().LoadAsync<engine::Sprite>("Tooltip/Tip")), nullptr);
  EXPECT_EQ(Manager().CachedCount(), 0u);
}

// ---- the label download ----

TEST_F(Resources, DownloadProgressRunsFrom0To100AndTheSizeDropsTo0) {
  UseDirectorySource();
  EXPECT_FALSE(Manager().IsDownloadingAssets());
  EXPECT_EQ(Manager().GetDownlaodAssetProgress(), 0);
  EXPECT_EQ(SizeOf("Default"), 2000);

  engine::DownloadHandle handle = Manager().DownloadAssetsAsync("Default");
  EXPECT_TRUE(Manager().IsDownloadingAssets());
  std::vector<float> seen;
  for (int i = 0; i < 40 && Manager().IsDownloadingAssets(); ++i) {
    seen.push_back(Manager().GetDownlaodAssetProgress());
    engine::Loop::Tick(1.0 / 60);
  }
  EXPECT_FALSE(Manager().IsDownloadingAssets());
  EXPECT_EQ(handle.Status(), engine::AsyncOperationStatus::SUCCEEDED);
  EXPECT_FALSE(handle.IsValid());  // released by its completion
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen.front(), 0);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_GT(seen[seen.size() / 2], 0);
  EXPECT_LT(seen.back(), 100);
  EXPECT_EQ(Manager().GetDownlaodAssetProgress(), 100);
  EXPECT_EQ(SizeOf("Default"), 0);
  EXPECT_FALSE(log.Contains("Asset download failed"));
}

TEST_F(Resources, ProgressOfADownloadWithoutBytesReads0UntilDone) {
  UseDirectorySource();
  source->SetBytesPerFrame(100);
  Manager().DownloadAssetsAsync("Free");
  for (int i = 0; i < 40 && Manager().IsDownloadingAssets(); ++i) {
    float progress = Manager().GetDownlaodAssetProgress();
    EXPECT_FALSE(std::isnan(progress));
    EXPECT_EQ(progress, 0);
    engine::Loop::Tick(1.0 / 60);
  }
  EXPECT_FALSE(Manager().IsDownloadingAssets());
  EXPECT_EQ(Manager().GetDownlaodAssetProgress(), 100);
}

TEST_F(Resources, AFailedDownloadIsLoggedReleasedAndChangesNothing) {
  UseDirectorySource();
  source->InjectFailure("Parts/two.json", 500);
  engine::DownloadHandle handle = Manager().DownloadAssetsAsync("Default");
  for (int i = 0; i < 40 && Manager().IsDownloadingAssets(); ++i) engine::Loop::Tick(1.0 / 60);
  EXPECT_EQ(handle.Status(), engine::AsyncOperationStatus::FAILED);
  EXPECT_FALSE(Manager().IsDownloadingAssets());
  EXPECT_FALSE(handle.IsValid());
  EXPECT_TRUE(log.Contains("Asset download failed : Default"));
  EXPECT_EQ(SizeOf("Default"), 2000);
}

TEST_F(Resources, ANewDownloadIsTheTrackedOne) {
  UseDirectorySource();
  engine::DownloadHandle first = Manager().DownloadAssetsAsync("Default");
  engine::DownloadHandle second = Manager().DownloadAssetsAsync("Free");
  for (int i = 0; i < 60 && Manager().IsDownloadingAssets(); ++i) engine::Loop::Tick(1.0 / 60);
  EXPECT_EQ(second.Status(), engine::AsyncOperationStatus::SUCCEEDED);
  EXPECT_EQ(Manager().GetDownlaodAssetProgress(), 100);
}

// ---- the catalogue's content server ----

class ContentServer : public Resources {
 protected:
  void SetUp() override {
    Resources::SetUp();
    ASSERT_TRUE(server.Start());
    server.ServeDirectory("/content", dir / "remote");
    std::string catalogue = kCatalogue;
    catalogue.replace(catalogue.find('{') + 1, 0, "\"contentUrl\": \"" + server.baseUrl() + "/content/\", ");
    WriteCatalogue(catalogue);
    engine::Assets::SetRoot(dir / "assets");
  }
  bool RunDownload(const std::string& label) {
    engine::DownloadHandle handle = Manager().DownloadAssetsAsync(label);
    engine::testing::RunUntilDelivered([&] { return handle.IsDone(); }, 600);
    return handle.Status() == engine::AsyncOperationStatus::SUCCEEDED;
  }
  engine::testing::LoopbackServer server;
};

TEST_F(ContentServer, ALabelDownloadsFromTheCataloguesContentUrl) {
  EXPECT_TRUE(RunDownload("Default"));
  EXPECT_EQ(SizeOf("Default"), 0);
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(Await(Manager().LoadAssetAsync<engine::TextAsset>("Parts/one", true))->text, std::string(1000, 'x'));
}

TEST_F(ContentServer, ADroppedConnectionFailsTheDownloadAndKeepsItsSize) {
  server.DropConnection("GET", "/content/.+");
  EXPECT_FALSE(RunDownload("Default"));
  EXPECT_TRUE(log.Contains("Asset download failed : Default"));
  EXPECT_EQ(SizeOf("Default"), 2000);
}

TEST_F(ContentServer, ASourceSetByATestWinsOverTheContentUrl) {
  UseDirectorySource();
  EXPECT_TRUE(RunDownload("Default"));
  EXPECT_TRUE(server.requests().empty());
}

// ---- scenes ----

TEST_F(Resources, LoadSceneAsyncSwapsTheSceneInAndThenCallsBack) {
  int completions = 0;
  Await(Manager().LoadSceneAsync("Scenes/Lobby", [&] {
    ++completions;
    EXPECT_NE(engine::GameObject::Find("LobbyRoot"), nullptr);
  }));
  EXPECT_EQ(completions, 1);
  Await(Manager().LoadSceneAsync("Scenes/Lobby", nullptr));  // no callback: silent
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Resources, AFailingSceneLoadIsLoggedAndStillCompletes) {
  bool called = false;
  engine::Task<> load = Manager().LoadSceneAsync("Scenes/Nowhere", [&] { called = true; });
  Await(load);
  EXPECT_FALSE(load.IsFaulted());
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.Contains("Scene load failed : Scenes/Nowhere"));
  // An error of the callback itself is the caller's.
  engine::Task<> throwing = Manager().LoadSceneAsync("Scenes/Lobby", [] { throw std::runtime_error("callback"); });
  for (int i = 0; i < 30 && !throwing.IsCompleted(); ++i) engine::Loop::Tick(1.0 / 60);
  EXPECT_TRUE(throwing.IsFaulted());
}

TEST_F(Resources, TheMakingSceneHoldsAt09ForAtLeastOneSecond) {
  float start = engine::Time::time();
  engine::Task<> load = Manager().LoadMakingSceneAsync("MakingContents");
  bool sawHold = false;
  while (!load.IsCompleted() && engine::Time::time() - start < 3) {
    engine::Loop::Tick(0.05);
    auto op = Manager().makingSceneLoad();
    if (engine::Time::time() - start < 0.95f) {
      EXPECT_EQ(engine::GameObject::Find("MakingRoot"), nullptr);
      if (op->progress == 0.9f) sawHold = true;
    }
  }
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_FALSE(load.IsFaulted());
  EXPECT_TRUE(sawHold);
  EXPECT_GE(engine::Time::time() - start, 1.0f);
  EXPECT_NE(engine::GameObject::Find("MakingRoot"), nullptr);

  engine::Task<> missing = Manager().LoadMakingSceneAsync("NoSuchScene");
  for (int i = 0; i < 10 && !missing.IsCompleted(); ++i) engine::Loop::Tick(0.05);
  EXPECT_TRUE(missing.IsFaulted());
}

TEST_F(Resources, InitializeIsIdempotentAndInitializeAddressableReadsTheCatalogue) {
  Manager().Initialize();
  Manager().Initialize();
  EXPECT_TRUE(Manager().IsAlreadyInitialized());
  Manager().InitializeAddressable();
  for (int i = 0; i < 3; ++i) engine::Loop::Tick(1.0 / 60);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace KIVO
