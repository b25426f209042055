// The 3D world of a round built from the shipped templates: camera, background, tiles, items, the
// character's moves and its pick-ups through the engine's trigger volumes.
#include <gtest/gtest.h>

#include <set>

#include "games/travel/AlgorithmTravelItem.h"
#include "games/travel/tests/TravelWorld.h"
#include "platform/core/loop/Loop.h"
#include "platform/device/audio/Audio.h"

namespace KIVO::testing {
namespace {

using KIND = AlgorithmTravelInGameView::MAP_COMPONENT_TYPE;

class TravelWorldTest : public TravelWorld {
 protected:
  // Only the rounds are written here. Begin is left to the tests, because some must act before the
  // templates are loaded. Round 0 has a four-high column at (2,1) and water at (1,2), round 1 has
  // three items in a row, and rounds 2 and 3 are nine cells and one cell wide.
  void SetUp() override {
    TravelWorld::SetUp();
    UseRounds({Round({"11111", "11411", "10111", "11111", "11111"}, At(0, 0), "Up", {At(4, 4)}),
               Round({"1111"}, At(0, 0), "Right", {At(1, 0), At(2, 0), At(3, 0)}),
               Round({"111111111"}, At(0, 0), "Right", {At(8, 0)}), Round({"1"}, At(0, 0), "Down", {At(0, 0)})});
  }
  AlgorithmTravelInGameView* View() const { return world.inGameView.Get(); }
  // The data loaded, the world added and a round asked for in the same frame, before any template is in.
  void AskForARoundAtOnce() {
    // Does by hand what Begin does, without its wait for the preparation. There is no runner, page
    // or camera here, so a test that uses this cannot run a program.
    Start();
    root = engine::GameObject::Create("AlgorithmTravelStart");
    model.Initialize();
    bool loaded = false;
    model.LoadDatas([&] { loaded = true; }).Forget();
    ASSERT_TRUE(Until([&] { return loaded; }));
    world.algorithmTravelModel = &model;
    world.rootGameObject = engine::Ref<engine::GameObject>(root);
    // No frame may run between this call and LoadRound; otherwise the templates could arrive first
    // and the early request would not be tested.
    world.Initialize();
    model.SetCurrentRoundIndex(0);
    world.LoadRound();
  }
  // The placed, shown objects of a kind at a column and row.
  std::vector<engine::GameObject*> ShownAt(KIND kind, Position2D cell) const {
    // Only x and z are compared, so all tiles stacked on one cell are found whatever their height.
    // Empty references and hidden pool objects are passed over.
    const engine::Vector3 at = model.WorldPositionOf(cell);
    std::vector<engine::GameObject*> found;
    for (const auto& object : View()->activeMapComponents.at(kind))
      if (object && object->activeSelf() && std::abs(object->transform()->position().x - at.x) < 1e-4f &&
          std::abs(object->transform()->position().z - at.z) < 1e-4f)
        found.push_back(object.Get());
    return found;
  }
  // Hidden objects count as well, so the number grows only when something new is created, not when
  // a pooled object is shown again.
  size_t HolderChildren() const { return static_cast<size_t>(View()->mapHolder->transform()->childCount()); }
  std::string AnimatorState() const {
    engine::Animator* animator = Character()->GetComponentInChildren<engine::Animator>();
    return animator ? animator->GetCurrentStateInfo().name : "<none>";
  }
};

// A cell maps to world x and z by subtracting 1.5 from its column and row, so row becomes z. Cell
// (4,4) lies at 2.5.
TEST_F(TravelWorldTest, AFiveByFiveMapIsLaidOutAroundTheOrigin) {
  Begin();
  StartRound(0);
  // Works out to about 5.5, the 3.5 + 2.0 in the brackets, since the other factors nearly cancel
  // out.
  EXPECT_FLOAT_EQ(camera->orthographicSize, (3.5f + 2.0f) * 1.7777f * 1080.0f / 1920.0f);
  // The key is the width less 2: a five-wide map has key 3 and the background named Size5.
  ASSERT_TRUE(View()->instantiatedBackgrounds.count(3));
  EXPECT_EQ(View()->recentBackground.Get(), View()->instantiatedBackgrounds.at(3).Get());
  EXPECT_EQ(View()->recentBackground->name, "Size5BackgroundMap(Clone)");
  EXPECT_EQ(View()->mapHolder->name, "Generated Map");
  EXPECT_EQ(model.WorldPositionOf(Position2D(0, 0)), engine::Vector3(-1.5f, 0, -1.5f));
  EXPECT_EQ(model.WorldPositionOf(Position2D(4, 4)), engine::Vector3(2.5f, 0, 2.5f));
  ASSERT_EQ(ShownAt(KIND::TILE_BASIC, Position2D(4, 4)).size(), 1u);
  EXPECT_FLOAT_EQ(ShownAt(KIND::TILE_BASIC, Position2D(4, 4))[0]->transform()->position().y, -0.5f);
  std::vector<engine::GameObject*> column = ShownAt(KIND::TILE_BASIC, Position2D(2, 1));
  ASSERT_EQ(column.size(), 4u) << "a '4' cell is four tiles";
  std::set<float> heights;
  for (engine::GameObject* tile : column) heights.insert(tile->transform()->position().y);
  // Tiles are 0.5 apart and the lowest lies at -0.5, so a '1' cell is stood on at height 0 and a
  // '4' cell at (4 - 1) * 0.5 = 1.5.
  EXPECT_EQ(heights, (std::set<float>{-0.5f, 0, 0.5f, 1.0f}));
  EXPECT_FLOAT_EQ(model.GetYPositionByPosition2D(Position2D(2, 1)), 1.5f);
  EXPECT_TRUE(ShownAt(KIND::TILE_BASIC, Position2D(1, 2)).empty());
  ASSERT_EQ(ShownAt(KIND::TILE_WATER, Position2D(1, 2)).size(), 1u) << "a '0' cell is water";
  // Of the 25 cells one is water, which leaves 24 with a ground tile, and the '4' cell adds three
  // more.
  EXPECT_EQ(View()->activeMapComponents.at(KIND::TILE_BASIC).size(), 24u + 3u);
  ASSERT_NE(Character(), nullptr);
  EXPECT_EQ(Character()->transform()->position(), engine::Vector3(-1.5f, 0, -1.5f)) << "standing on a '1' cell at 0";
  ASSERT_EQ(ShownAt(KIND::ITEM, Position2D(4, 4)).size(), 1u);
  EXPECT_EQ(world.ItemName, "ThunderBook");
}

TEST_F(TravelWorldTest, RebuildingARoundReusesItsTilesAndBackground) {
  Begin();
  StartRound(0);
  // Taken after the first build as the base for the counts below.
  const size_t built = HolderChildren();
  StartRound(0);
  world.LoadRound();
  EXPECT_EQ(HolderChildren(), built);
  // Round 1 needs 4 ground tiles and 27 are there already, so the rest are hidden. Its three items
  // against one in round 0 make two new ones, and its width of 4 needs a background of its own.
  StartRound(1);  // a narrower map hides what it does not need
  EXPECT_EQ(HolderChildren(), built + 3) << "one new background and two more items, no new tile";
  EXPECT_FALSE(View()->instantiatedBackgrounds.at(3)->activeSelf());
  // Going back creates nothing: the first background was only hidden and is shown again.
  StartRound(0);
  EXPECT_EQ(HolderChildren(), built + 3);
  EXPECT_TRUE(View()->instantiatedBackgrounds.at(3)->activeSelf());
}

// Width less 2 is held between 0 and 6. Width 9 would give 7 and takes 6, the eight-wide
// background; width 1 would give -1 and takes 0, the two-wide one.
TEST_F(TravelWorldTest, AWidthWithoutItsOwnBackgroundTakesTheNearest) {
  EXPECT_EQ(AlgorithmTravelInGameView::BackgroundKeyOf(9), 6);
  EXPECT_EQ(AlgorithmTravelInGameView::BackgroundKeyOf(1), 0);
  Begin();
  StartRound(2);
  EXPECT_EQ(View()->recentBackground->name, "Size8BackgroundMap(Clone)");
  StartRound(3);
  EXPECT_EQ(View()->recentBackground->name, "Size2BackgroundMap(Clone)");
}

// The last pick-up falls on the last block, so the end of the program and the clearing of the
// round come close together. CLEAR must win: an END after it would replace the result.
TEST_F(TravelWorldTest, PickingUpTheLastOfThreeItemsClearsOnce) {
  Begin();
  StartRound(1);
  int clears = 0, ends = 0;
  // Set after StartRound, so the change to READY made there is not reported to this listener. The
  // comparisons add 1 for a match and 0 otherwise.
  model.OnStateChanged = [&](STATE s) {
    clears += s == STATE::CLEAR;
    ends += s == STATE::END;
  };
  Program({CODE::FORWARD, CODE::INTERACTION, CODE::FORWARD, CODE::INTERACTION, CODE::FORWARD, CODE::INTERACTION});
  ASSERT_TRUE(RunToEnd());
  // Time for a second CLEAR or a late END to turn up before the counts are checked.
  Seconds(2);
  EXPECT_EQ(model.CurrentState(), STATE::CLEAR);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(model.CurrentItemCount, 3);
  for (int x = 1; x <= 3; ++x) EXPECT_TRUE(ShownAt(KIND::ITEM, Position2D(x, 0)).empty()) << x;
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "TravelClear.OnOpen"), 1);
}

// The character stands at column 0 and the nearest item at column 1, out of reach. The flight and
// the item sound belong to the block itself, not to a successful pick-up.
TEST_F(TravelWorldTest, AnInteractionTouchingNothingFliesAndChangesNothing) {
  Begin();
  StartRound(1);
  // Drops the sounds recorded during set-up, so that those found below come from this program.
  engine::AudioRecorder::Clear();
  Program({CODE::INTERACTION});
  ui.ControllGameState();
  std::vector<std::string> states;
  // 90 frames are 1.5 seconds, enough for the one-second block and the return to Idle. Looking at
  // every frame and keeping only changes gives the order of the animations without their lengths.
  for (int frame = 0; frame < 90; ++frame) {
    engine::Loop::RunFrames(1);
    if (states.empty() || states.back() != AnimatorState()) states.push_back(AnimatorState());
  }
  EXPECT_EQ(states, (std::vector<std::string>{"Fly", "Idle"}));
  bool itemSound = false;
  for (const engine::AudioCall& call : engine::AudioRecorder::Calls())
    itemSound |= call.operation == "PlayOneShot" && call.clip == "game_travel_item";
  EXPECT_TRUE(itemSound);
  EXPECT_EQ(model.CurrentItemCount, 0);
  EXPECT_EQ(model.CurrentState(), STATE::END);
  EXPECT_EQ(ShownAt(KIND::ITEM, Position2D(1, 0)).size(), 1u);
}

// FORWARD leads from (0,0) to (0,1). The cell beyond is on the same level, so JUMP does not move
// the character, but its animation and sound play all the same.
TEST_F(TravelWorldTest, AWalkAndAJumpPlayTheirAnimationsAndEndIdle) {
  Begin();
  StartRound(0);
  engine::AudioRecorder::Clear();
  Program({CODE::FORWARD, CODE::JUMP});
  ui.ControllGameState();
  std::vector<std::string> states;
  while (model.CurrentState() == STATE::PLAY) {
    engine::Loop::RunFrames(1);
    if (states.empty() || states.back() != AnimatorState()) states.push_back(AnimatorState());
  }
  Seconds(0.6);
  // Added without comparing it to the last entry, which is why the expected list ends with Idle
  // twice.
  states.push_back(AnimatorState());
  EXPECT_EQ(states, (std::vector<std::string>{"Run", "Idle", "Jump", "Idle", "Idle"}));
  EXPECT_EQ(model.CurrentPosition, Position2D(0, 1)) << "a jump onto the same level stays";
  std::vector<std::string> effects;
  for (const engine::AudioCall& call : engine::AudioRecorder::Calls())
    if (call.operation == "PlayOneShot") effects.push_back(call.clip);
  EXPECT_EQ(effects, (std::vector<std::string>{"game_travel_walk", "game_travel_jump"}));
}

// The first second is spent on the turn to 90 degrees, so the stop falls into the first FORWARD,
// while the character is between two cells.
TEST_F(TravelWorldTest, AResetDuringAWalkPutsTheCharacterBackOnItsStart) {
  Begin();
  StartRound(0);
  Program({CODE::RIGHT, CODE::FORWARD, CODE::FORWARD});
  ui.ControllGameState();
  Seconds(1.25);  // half way through the first walk
  ASSERT_NE(Character()->transform()->position(), model.WorldPositionOf(Position2D(0, 0)));
  EXPECT_NEAR(Character()->transform()->eulerAngles().y, 90.0f, 1e-3);
  ui.ControllGameState();
  // Long enough for a walk that was not cancelled to go on and carry the character off its start
  // again.
  Seconds(1);
  EXPECT_EQ(model.CurrentState(), STATE::READY);
  EXPECT_EQ(model.CurrentPosition, Position2D(0, 0));
  EXPECT_EQ(Character()->transform()->position(), model.WorldPositionOf(Position2D(0, 0)));
  EXPECT_NEAR(Character()->transform()->eulerAngles().y, 0.0f, 1e-3) << "facing its start heading again";
  EXPECT_EQ(model.BlocksOf(AREA::MAIN).size(), 3u) << "a soft reset keeps the program";
  EXPECT_EQ(AnimatorState(), "Idle");
}

// The early request must be kept and carried out later without a second call to LoadRound.
TEST_F(TravelWorldTest, ARoundAskedForBeforeThePreparationIsBuiltOnceItIsOver) {
  AskForARoundAtOnce();
  ASSERT_FALSE(View()->IsPreparationOver());
  EXPECT_FALSE(View()->mapHolder) << "nothing is built from missing templates";
  ASSERT_TRUE(Until([&] { return View()->IsPreparationOver(); }));
  Seconds(0.1);
  // The same 27 ground tiles as in a normal build of round 0; a round laid out twice over would
  // show more.
  EXPECT_EQ(View()->activeMapComponents.at(KIND::TILE_BASIC).size(), 27u);
  EXPECT_NE(Character(), nullptr);
}

// The template is spoilt before the start, since it is read during the preparation. Being over and
// being prepared are separate answers: after a failure the first is true and the second false, so
// code that waits on the first must still ask the second.
TEST_F(TravelWorldTest, AFailedPreparationIsLoggedAndBuildsNothing) {
  assets.Write("Prefabs/CodingGame/AlgorithmTravel/Player.json", "{not a template");
  AskForARoundAtOnce();
  ASSERT_TRUE(Until([&] { return View()->IsPreparationOver(); }));
  Seconds(0.1);
  EXPECT_FALSE(View()->IsPrepared());
  EXPECT_TRUE(log.Contains("Algorithm travel world: the preparation failed")) << ::testing::PrintToString(log.Texts());
  EXPECT_TRUE(log.Contains("Algorithm travel world: the round is not built"));
  EXPECT_FALSE(View()->mapHolder);
}

// An item rises from 0.3 at one unit a second for half a second and then sinks at the same pace:
// 0.4 after 0.1 s, 0.8 after 0.5 s and 0.55 after 0.75 s. Three quarters of a turn by then make
// 270 degrees.
TEST_F(TravelWorldTest, AnItemFloatsAndSpinsAndStartsAfreshWhenShownAgain) {
  Begin();
  StartRound(1);  // 0.1 s in
  engine::GameObject* item = ShownAt(KIND::ITEM, Position2D(1, 0)).at(0);
  EXPECT_NEAR(item->transform()->position().y, 0.3f + 0.1f, 0.02f);
  Seconds(0.4);
  EXPECT_NEAR(item->transform()->position().y, 0.3f + 0.5f, 0.02f) << "the top after 0.5 s";
  Seconds(0.25);
  EXPECT_NEAR(item->transform()->position().y, 0.3f + 0.25f, 0.02f) << "and down again";
  EXPECT_NEAR(item->transform()->eulerAngles().y, 270.0f, 2.0f) << "a turn a second";
  // Had the old motion gone on, the items would be 0.85 s into it and at height 0.45. The expected
  // 0.4, with a tolerance of 0.02, shows that showing an item again restarts its clock.
  StartRound(1);  // the pool hides and shows the items again, 0.1 s in
  for (const auto& placed : View()->activeMapComponents.at(KIND::ITEM))
    EXPECT_NEAR(placed->transform()->position().y, 0.3f + 0.1f, 0.02f) << "a reused item floats from its new place";
}

}  // namespace
}  // namespace KIVO::testing
