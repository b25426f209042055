// Scenes from the store and built-in resources: swaps, lifecycle order, held loads, resource paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/assets/Assets.h"
#include "platform/assets/Resources.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Scene.h"
#include "platform/core/objects/Transform.h"
#include "platform/core/testing/JournalTest.h"
#include "platform/templates/SceneAssets.h"

namespace engine::testing {

// Journals its hooks with the object's name, so a test can compare the order of hooks across a
// whole scene.
class SceneProbe : public Behaviour {
 public:
  void Awake() override { Journal().push_back("Awake " + gameObject()->name); }
  void Start() override { Journal().push_back("Start " + gameObject()->name); }
};
KIVO_COMPONENT(SceneProbe);

namespace {

// Gives each test a small asset store on disk, with scenes, a template, a single sprite and an
// atlas.
class Scenes : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    // The process id and the test's name keep runs that happen side by side out of each other's
    // files.
    dir = std::filesystem::path(::testing::TempDir()) / ("kivo_scenes_" + std::to_string(::getpid())) /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    // One scene sits under "Scenes/" and one does not, which covers both built-in lookups.
    // Tooltip.json is listed both inside and outside "Resources/", so a refused path can't be
    // blamed on the file.
    Write("catalogue.json", R"({"assets": [
      {"address": "Scenes/Lobby", "type": "Scene", "file": "Lobby.json"},
      {"address": "MakingContents", "type": "Scene", "file": "Making.json"},
      {"address": "Resources/Tooltip/Prefab_Tooltip.prefab", "type": "Template", "file": "Tooltip.json"},
      {"address": "Resources/Tooltip/Sprites/led", "type": "Sprite", "file": "led.json"},
      {"address": "Resources/Tooltip/Sprites/Sheet", "type": "SpriteAtlas", "file": "sheet.json"},
      {"address": "Frames/Card", "type": "Template", "file": "Tooltip.json"}]})");
    Write("Lobby.json", R"({"name": "Lobby", "roots": [
      {"name": "Canvas", "components": [{"type": "SceneProbe"}], "children": [{"name": "Page", "components": [{"type": "SceneProbe"}]}]},
      {"name": "Managers", "components": [{"type": "SceneProbe"}]}]})");
    Write("Making.json", R"({"name": "MakingContents", "roots": [{"name": "Desk"}]})");
    Write("Tooltip.json", R"({"name": "Tooltip", "components": [{"type": "SceneProbe"}]})");
    Write("led.json", R"({"name": "led", "rect": [0, 0, 8, 8]})");
    Write("sheet.json", R"({"sprites": [{"name": "motor"}, {"name": "servo"}]})");
    // Set last, when the catalogue and the files it names are in place.
    Assets::SetRoot(dir);
  }
  void TearDown() override {
    JournalTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  std::filesystem::path dir;
};

TEST_F(Scenes, SingleLoadKeepsPersistentObjectsAndStartsAfterEveryAwake) {
  GameObject* keeper = GameObject::Create("Keeper");
  Object::DontDestroyOnLoad(keeper);
  // Held by a Ref because the swap destroys the object; the Ref then tests false where a raw
  // pointer would dangle.
  Ref<GameObject> old(GameObject::Create("OldPage"));
  auto handle = Assets::LoadSceneAsync("Scenes/Lobby");
  EXPECT_EQ(handle.PercentComplete(), 0);
  // Stops in the frame whose deferred step made the swap. That frame's start phase is already
  // over, so the journal below holds Awakes and no Start.
  ASSERT_TRUE(Loop::RunUntil([&] { return handle.IsDone(); }, 5));
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::SUCCEEDED);
  EXPECT_FLOAT_EQ(handle.PercentComplete(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Lobby");
  EXPECT_FALSE(old);
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_NE(GameObject::Find("Canvas/Page"), nullptr);  // roots keep their names
  // Roots awake in file order, and a root's child comes before the next root.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Canvas", "Awake Page", "Awake Managers"}));
  Loop::Tick(0.016);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Canvas", "Awake Page", "Awake Managers", "Start Canvas",
                                                    "Start Page", "Start Managers"}));
}

TEST_F(Scenes, MissingSceneFailsItsHandleAndLeavesTheSceneAlone) {
  GameObject::Create("Stays");
  auto handle = Assets::LoadSceneAsync("Scenes/Nowhere");
  // A failed load returns before it queues a swap, so the open scene is never replaced.
  Loop::RunFrames(2);
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::FAILED);
  EXPECT_NE(GameObject::Find("Stays"), nullptr);
}

TEST_F(Scenes, HeldBuiltInLoadWaitsAtNinetyPercent) {
  auto op = Resources::LoadSceneAsync("MakingContents");
  // Cleared before any frame runs, so the first posted step already finds the load held.
  op->allowSceneActivation = false;
  // The step posts itself again through these frames, with the progress resting at 0.9.
  Loop::RunFrames(30);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(GameObject::Find("Desk"), nullptr);
  op->allowSceneActivation = true;
  // One frame is enough: the posted step sees the flag and queues the swap, and the deferred phase
  // of the same frame opens the scene.
  Loop::Tick(0.016);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1);
  EXPECT_NE(GameObject::Find("Desk"), nullptr);
  // Blocking: the new scene is active on return, with no tick in between.
  Resources::LoadScene("Lobby");  // by name, through "Scenes/"
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Lobby");
}

TEST_F(Scenes, BuiltInResourcesByPathAndKind) {
  // The path leaves out both the "Resources/" prefix and the ".prefab" ending of the catalogue
  // address.
  EXPECT_NE(Resources::Load<Template>("Tooltip/Prefab_Tooltip"), nullptr);
  EXPECT_EQ(Resources::Load<Sprite>("Tooltip/Prefab_Tooltip"), nullptr);  // another kind
  EXPECT_EQ(Resources::Load<Template>("Frames/Card"), nullptr);           // not a built-in resource
  EXPECT_EQ(Resources::Load<Sprite>("Tooltip/Sprites/led")->rect.width, 8);
  auto all = Resources::LoadAll<Sprite>("Tooltip/Sprites");
  // The folder gives led plus the two sprites inside Sheet, 1 + 2 = 3. led comes first, so index 1
  // is motor.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1]->name, "motor");
  // Naming the atlas itself yields its sprites, motor and servo.
  EXPECT_EQ(Resources::LoadAll<Sprite>("Tooltip/Sprites/Sheet").size(), 2u);
  auto request = Resources::LoadAsync<Sprite>("Tooltip/Sprites/led");
  // Even a small sprite is not reported done before a frame has run.
  EXPECT_FALSE(request->isDone);
  Loop::Tick(0.016);
  EXPECT_TRUE(request->isDone);
  EXPECT_EQ(request->Asset<Sprite>()->name, "led");
}

TEST_F(Scenes, InstantiateAsyncPlacesTheTemplateUnderItsParent) {
  GameObject* parent = GameObject::Create("Canvas");
  Task<GameObject*> made = Assets::InstantiateAsync("Frames/Card", parent->transform());
  // Started beside the good one, to show that a missing address faults its own task and leaves the
  // other alone.
  Task<GameObject*> missing = Assets::InstantiateAsync("Frames/None", parent->transform());
  ASSERT_TRUE(Loop::RunUntil([&] { return made.IsCompleted() && missing.IsCompleted(); }, 5));
  // The name comes from the JSON, not from the address "Frames/Card", and gets the clone suffix.
  EXPECT_EQ(made.Result()->name, "Tooltip(Clone)");
  EXPECT_EQ(made.Result()->transform()->parent(), parent->transform());
  EXPECT_TRUE(missing.IsFaulted());
}

}  // namespace
}  // namespace engine::testing
