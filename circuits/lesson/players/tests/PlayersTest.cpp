/*
 * Drives the animation players through a simulated clock and checks where their objects stand,
 * whether they are shown and what gets logged. No real time passes: a play call starts the tweens,
 * then hand-made 60 Hz ticks advance them to exact frames, so the tests can pin the very tick on
 * which a motion ends. The fixture resets the shared loop around each test and builds a part whose
 * local and world positions differ, which exposes any mix-up of the two spaces. The last two tests
 * leave motion aside and check how step lists are edited and how models and practices are read
 * from JSON.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "circuits/lesson/players/AnimationPlayer.h"
#include "circuits/lesson/players/CircuitAnimationPlayer.h"
#include "circuits/lesson/players/CircuitAssemble.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/templates/DataAssets.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"

namespace LearningCourse::CircuitAssemble {
namespace {

using engine::GameObject;
using engine::Vector3;

// One tick of the simulated clock. It has to agree with the factor 60 in Seconds, or the tick
// counts below would no longer add up to whole seconds.
constexpr double FRAME = 1.0 / 60;

// Turns a duration into whole ticks, adding 0.5 before the cast so that a product just under an
// integer is not cut down. For example 59.0 / 60 - 0.5 comes to about 29 and gives 29 ticks, and
// 0.25 gives 15.
void Seconds(double s) {
  for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine::Loop::Tick(FRAME);
}

// The loop is static state shared by all tests, so it is reset both before and after each one.
// Console output is switched off, while the capture member still lets tests count the messages.
class Players : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
  }
  void TearDown() override { engine::Loop::Reset(); }

  // A part under a parent placed at (10, 0, 0), so world and local positions differ.
  ModuleAnimationPlayer* Part(HandleRotationEnum space, Direction direction, float moveValue) {
    // The board is neither rotated nor scaled, so the part's world position is simply the sum:
    // (10, 0, 0) + (1, 2, 3) = (11, 2, 3). Each call creates a new board, which lets one test hold
    // several independent parts.
    GameObject* board = GameObject::Create("Board");
    board->transform()->SetPosition({10, 0, 0});
    GameObject* part = GameObject::Create("Part", board);
    part->transform()->SetLocalPosition({1, 2, 3});
    auto* player = part->AddComponent<ModuleAnimationPlayer>();
    player->handleRotationEnum = space;
    player->direction = direction;
    player->moveValue = moveValue;
    return player;
  }
  engine::LogCapture log;
};

TEST_F(Players, JumperWiresUpToTheIndexAreShownAndAnIndexPastTheLastShowsThemAll) {
  GameObject* circuit = GameObject::Create("Circuit");
  // Hidden first, so that the first case proves that the play call shows the circuit itself. Later
  // cases find it already active.
  circuit->SetActive(false);
  auto* player = circuit->AddComponent<PracticeAnimationPlayer>();
  std::vector<GameObject*> wires;
  for (int k = 0; k < 5; ++k) {
    wires.push_back(GameObject::Create("Wire" + std::to_string(k), circuit));
    player->JumperWires.emplace_back(wires.back());
  }
  struct Case {
    int index;
    std::vector<bool> shown;
  };
  // The order of the cases matters, as all run on the same player. Index 2 follows 9, when all
  // five wires are on, so wires 3 and 4 must be switched off and not merely left alone. Index -1
  // then has to clear the remaining three.
  for (const Case& c : {Case{0, {true, false, false, false, false}}, Case{9, {true, true, true, true, true}},
                        Case{2, {true, true, true, false, false}}, Case{-1, {false, false, false, false, false}}}) {
    SCOPED_TRACE(c.index);
    player->PlayJumperWireOn(c.index);
    EXPECT_TRUE(circuit->activeSelf());
    for (int k = 0; k < 5; ++k) EXPECT_EQ(wires[k]->activeSelf(), c.shown[k]) << "wire " << k;
  }
}

TEST_F(Players, AnInsertStartsOffsetAlongItsAxisAndReturnsInOneSecond) {
  struct Case {
    HandleRotationEnum space;
    Direction direction;
    Vector3 offset;
  };
  // The last row passes a direction outside the named axes and expects the X offset, which pins
  // the fallback.
  const Case cases[] = {
      {HandleRotationEnum::Global, Direction::X_Axis, {5, 0, 0}}, {HandleRotationEnum::Global, Direction::Y_Axis, {0, 5, 0}},
      {HandleRotationEnum::Global, Direction::Z_Axis, {0, 0, 5}}, {HandleRotationEnum::Local, Direction::X_Axis, {5, 0, 0}},
      {HandleRotationEnum::Local, Direction::Y_Axis, {0, 5, 0}},  {HandleRotationEnum::Local, Direction::Z_Axis, {0, 0, 5}},
      {HandleRotationEnum::Global, static_cast<Direction>(7), {5, 0, 0}},
  };
  for (const Case& c : cases) {
    // Packs both enums into one number for the failure message: Local (1) with Z_Axis (2) reads as
    // 12.
    SCOPED_TRACE(static_cast<int>(c.space) * 10 + static_cast<int>(c.direction));
    // SetUp runs once per test, not once per row, so each row clears the loop itself and starts
    // without ticks or tweens from the one before.
    engine::Loop::Reset();
    ModuleAnimationPlayer* player = Part(c.space, c.direction, 5);
    engine::Transform* t = player->transform();
    const bool local = c.space == HandleRotationEnum::Local;
    // The resting place in the space under test: the plain local position, or the same point with
    // the board's 10 added to x.
    const Vector3 rest = local ? Vector3{1, 2, 3} : Vector3{11, 2, 3};
    player->gameObject()->SetActive(false);

    player->PlayInsert();
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_TRUE(player->isPlayed);
    // The insert must store the resting place before it applies the offset. Stored afterwards, it
    // would hold the displaced point, and the part would never come home.
    EXPECT_EQ((Vector3{player->xPos, player->yPos, player->zPos}), rest);
    EXPECT_EQ(local ? t->localPosition() : t->position(), rest + c.offset);
    Seconds(0.5);
    const Vector3 halfway = local ? t->localPosition() : t->position();
    // Only the two ends are excluded here, so the easing curve can change without breaking the
    // test.
    EXPECT_NE(halfway, rest);
    EXPECT_NE(halfway, rest + c.offset);
    // 30 ticks have run and this adds 29. After tick 59 the insert must still count as playing,
    // and the single tick below, the 60th, must both clear the flag and land exactly on the
    // resting place.
    Seconds(59.0 / 60 - 0.5);
    EXPECT_TRUE(player->isPlayed);
    engine::Loop::Tick(FRAME);
    EXPECT_FALSE(player->isPlayed);
    EXPECT_EQ(local ? t->localPosition() : t->position(), rest);
  }
}

TEST_F(Players, AnInsertDuringAnInsertOnlyShowsTheObjectAndTheFirstFinishes) {
  ModuleAnimationPlayer* player = Part(HandleRotationEnum::Local, Direction::Y_Axis, 4);
  player->PlayInsert();
  Seconds(0.5);
  player->gameObject()->SetActive(false);
  // Halfway through, the part is displaced. A second insert that took this point as its resting
  // place would end in the wrong spot, so the stored position is checked to be still (1, 2, 3).
  const Vector3 before = player->transform()->localPosition();
  player->PlayInsert();
  EXPECT_TRUE(player->gameObject()->activeSelf());
  EXPECT_EQ(player->transform()->localPosition(), before);
  EXPECT_EQ((Vector3{player->xPos, player->yPos, player->zPos}), (Vector3{1, 2, 3}));
  // Another 30 ticks make 60 since the first call. Had the second call restarted the motion, the
  // part would still be on its way here.
  Seconds(0.5);
  EXPECT_FALSE(player->isPlayed);
  EXPECT_EQ(player->transform()->localPosition(), (Vector3{1, 2, 3}));
}

TEST_F(Players, OffHidesAndReturnsToTheStoredPositionAlsoBeforeAnyInsert) {
  ModuleAnimationPlayer* never = Part(HandleRotationEnum::Local, Direction::X_Axis, 5);
  never->PlayOff();
  EXPECT_FALSE(never->gameObject()->activeSelf());
  // With no insert the stored position is still zero, so the part goes to its parent's origin and
  // not back to (1, 2, 3).
  EXPECT_EQ(never->transform()->localPosition(), Vector3::zero);

  ModuleAnimationPlayer* global = Part(HandleRotationEnum::Global, Direction::X_Axis, 5);
  // Setting one stored coordinate by hand shows which space is written: y and z stay 0 and the
  // result is world (20, 0, 0), whereas a local write would have given world (30, 0, 0).
  global->xPos = 20;
  global->PlayOff();
  EXPECT_EQ(global->transform()->position(), (Vector3{20, 0, 0}));

  ModuleAnimationPlayer* inserted = Part(HandleRotationEnum::Local, Direction::Z_Axis, 5);
  inserted->PlayInsert();
  Seconds(0.25);
  inserted->PlayOff();  // a step that hides the part mid-insert puts it where the insert started from
  EXPECT_EQ(inserted->transform()->localPosition(), (Vector3{1, 2, 3}));
}

TEST_F(Players, AnArriveWithOneWaypointPlacesTheObjectAtOnce) {
  ModuleAnimationPlayer* player = Part(HandleRotationEnum::Global, Direction::X_Axis, 0);
  player->arrivePointValues = {{{4, 5, 6}, {0, 90, 0}}};
  player->gameObject()->SetActive(false);
  player->PlayArrive();
  EXPECT_TRUE(player->gameObject()->activeSelf());
  // Waypoints are local positions even though the player is set to Global. Under this board the
  // world position would be (14, 5, 6).
  EXPECT_EQ(player->transform()->localPosition(), (Vector3{4, 5, 6}));
  EXPECT_EQ(player->transform()->localEulerAngles(), (Vector3{0, 90, 0}));
  // Six more ticks must change nothing, so a single waypoint leaves no motion behind.
  Seconds(0.1);
  EXPECT_EQ(player->transform()->localPosition(), (Vector3{4, 5, 6}));
}

TEST_F(Players, AnArriveWithThreeWaypointsPassesTheSecondAtOneSecondAndReachesTheLastAtTwo) {
  ModuleAnimationPlayer* player = Part(HandleRotationEnum::Global, Direction::X_Axis, 0);
  // Three waypoints make two legs of one second each. The first leg moves along y and the second
  // along x, so a leg that is skipped or cut short shows in the position.
  player->arrivePointValues = {{{0, 0, 0}, {0, 0, 0}}, {{0, 4, 0}, {0, 90, 0}}, {{8, 4, 0}, {0, 180, 0}}};
  player->PlayArrive();
  EXPECT_EQ(player->transform()->localPosition(), Vector3::zero);
  Seconds(1);
  EXPECT_EQ(player->transform()->localPosition(), (Vector3{0, 4, 0}));
  EXPECT_NEAR(player->transform()->localEulerAngles().y, 90, 1e-3);
  // Ticks 61 to 119 of 120. The part must not be at the last waypoint yet; the next tick puts it
  // there.
  Seconds(59.0 / 60);
  EXPECT_NE(player->transform()->localPosition(), (Vector3{8, 4, 0}));
  engine::Loop::Tick(FRAME);
  EXPECT_EQ(player->transform()->localPosition(), (Vector3{8, 4, 0}));
  EXPECT_NEAR(player->transform()->localEulerAngles().y, 180, 1e-3);
}

TEST_F(Players, AnArriveWithoutWaypointsOnlyShowsTheObjectAndLogsOnce) {
  ModuleAnimationPlayer* player = Part(HandleRotationEnum::Local, Direction::X_Axis, 0);
  player->gameObject()->SetActive(false);
  player->PlayArrive();
  // The repeated call is deliberate: the warning must appear once per player, not once per call.
  player->PlayArrive();
  EXPECT_TRUE(player->gameObject()->activeSelf());
  EXPECT_EQ(player->transform()->localPosition(), (Vector3{1, 2, 3}));
  int warnings = 0;
  for (const std::string& line : log.Texts()) warnings += line.find("arrive without waypoints") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(Players, AModelDestroyedMidInsertOrMidArriveEndsItsTweensSilently) {
  ModuleAnimationPlayer* inserting = Part(HandleRotationEnum::Global, Direction::X_Axis, 3);
  ModuleAnimationPlayer* arriving = Part(HandleRotationEnum::Local, Direction::X_Axis, 0);
  arriving->arrivePointValues = {{{0, 0, 0}, {0, 0, 0}}, {{0, 4, 0}, {0, 90, 0}}};
  inserting->PlayInsert();
  arriving->PlayArrive();
  Seconds(0.3);
  // Destroys the parent board, so the player goes as a child of the destroyed object. Both kinds
  // of motion are 18 ticks into at least 60, hence still running.
  engine::Object::Destroy(inserting->transform()->parent()->gameObject());
  engine::Object::Destroy(arriving->transform()->parent()->gameObject());
  // Two seconds outlast the 42 ticks that were left in either motion, so a tween that survived its
  // target would have run to its end callback by now.
  Seconds(2);  // sanitizers catch a callback that reaches a destroyed player
  EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u);
}

TEST_F(Players, OnAndOffShowAndHideAPlainPlayer) {
  GameObject* led = GameObject::Create("Led");
  auto* player = led->AddComponent<CircuitAnimationPlayer>();
  // Off comes first so that the following On has a hidden object to show.
  player->PlayOff();
  EXPECT_FALSE(led->activeSelf());
  player->PlayOn();
  EXPECT_TRUE(led->activeSelf());
}

// The authoring operations on a code-built model: Root (player) > Board (module) > [Led (player),
// Hidden (inactive player), Wires (practice)].
TEST_F(Players, AuthoringOperationsBuildTheStepListFromTheModel) {
  GameObject* root = GameObject::Create("Model");
  auto* animation = root->AddComponent<Modules::AnimationPlayer>();
  auto* rootPlayer = root->AddComponent<CircuitAnimationPlayer>();
  GameObject* board = GameObject::Create("Board", root);
  auto* boardPlayer = board->AddComponent<ModuleAnimationPlayer>();
  auto* ledPlayer = GameObject::Create("Led", board)->AddComponent<CircuitAnimationPlayer>();
  GameObject* hidden = GameObject::Create("Hidden", board);
  hidden->AddComponent<CircuitAnimationPlayer>();
  // An inactive object with a player on it, placed between Led and Wires so that its absence from
  // the collected list is visible in the order.
  hidden->SetActive(false);
  auto* wires = GameObject::Create("Wires", board)->AddComponent<PracticeAnimationPlayer>();

  animation->AddCircuit();  // no entry yet: nothing
  EXPECT_TRUE(animation->AnimationInfos.empty());
  animation->AddEmptyInfo();
  ASSERT_EQ(animation->AnimationInfos.size(), 1u);
  EXPECT_TRUE(animation->AnimationInfos[0].AnimationPlayers.empty());
  animation->RemoveFirstPair();  // on an empty entry: nothing
  animation->RemoveLastPair();

  // Appends a new entry and leaves the empty one alone. Active players are listed parent before
  // child and siblings in creation order, each paired with "off".
  animation->AddAllModules();
  ASSERT_EQ(animation->AnimationInfos.size(), 2u);
  // A reference into the vector, usable to the end of the test only because no further entry is
  // added; growth could move the entries.
  const Modules::AnimationInfo& all = animation->AnimationInfos[1];
  ASSERT_EQ(all.AnimationPlayers.size(), 4u);
  EXPECT_EQ(all.AnimationPlayers[0].Get(), rootPlayer);
  EXPECT_EQ(all.AnimationPlayers[1].Get(), boardPlayer);
  EXPECT_EQ(all.AnimationPlayers[2].Get(), ledPlayer);
  EXPECT_EQ(all.AnimationPlayers[3].Get(), wires);
  EXPECT_EQ(all.Name, (std::vector<std::string>{"off", "off", "off", "off"}));

  // Works on the last entry. The practice player is added a second time, now named "wire", so one
  // player may occur more than once in a step.
  animation->AddCircuit();
  ASSERT_EQ(all.AnimationPlayers.size(), 5u);
  EXPECT_EQ(all.AnimationPlayers[4].Get(), wires);
  EXPECT_EQ(all.Name.back(), "wire");

  // Players and names are parallel lists and must shrink together. Removing one pair at each end
  // takes the root's "off" and the added "wire", leaving board, led and wires with three times
  // "off".
  animation->RemoveFirstPair();
  EXPECT_EQ(all.AnimationPlayers.front().Get(), boardPlayer);
  animation->RemoveLastPair();
  EXPECT_EQ(all.AnimationPlayers.back().Get(), wires);
  EXPECT_EQ(all.Name, (std::vector<std::string>{"off", "off", "off"}));
  EXPECT_TRUE(animation->AnimationInfos[0].AnimationPlayers.empty());
}

TEST_F(Players, APracticeReadsFromJsonAndItsModelTemplateWiresThePlayers) {
  // References are paths from the model's root, even inside a nested component: the Wires player
  // names its own child as "Wires/W0".
  const char* model = R"({"name": "Model", "components": [
      {"type": "Modules.AnimationPlayer", "fields": {"AnimationInfos": [
         {"AnimationPlayers": [{"ref": "Led"}, {"ref": "Wires"}], "Name": ["insert", "wire1"]}]}}],
    "children": [
      {"name": "Led", "components": [{"type": "LearningCourse.CircuitAssemble.ModuleAnimationPlayer",
         "fields": {"handleRotationEnum": 1, "direction": 2, "moveValue": 0.5,
                    "arrivePointValues": [{"position": [1, 2, 3], "rotation": [0, 90, 0]}]}}]},
      {"name": "Wires", "components": [{"type": "LearningCourse.CircuitAssemble.PracticeAnimationPlayer",
         "fields": {"JumperWires": [{"ref": "Wires/W0"}, {"ref": "Wires/W1"}]}}],
       "children": [{"name": "W0"}, {"name": "W1"}]}]})";
  std::shared_ptr<engine::Template> tpl = engine::Template::Parse(model);
  ASSERT_TRUE(tpl);
  GameObject* copy = engine::Instantiate(*tpl);
  auto* animation = copy->GetComponent<Modules::AnimationPlayer>();
  ASSERT_TRUE(animation);
  ASSERT_EQ(animation->AnimationInfos.size(), 1u);
  const Modules::AnimationInfo& info = animation->AnimationInfos[0];
  ASSERT_EQ(info.AnimationPlayers.size(), 2u);
  // The list holds base-class references. The cast shows that a reference to an object was
  // resolved to the derived player sitting on it.
  auto* led = dynamic_cast<ModuleAnimationPlayer*>(info.AnimationPlayers[0].Get());
  ASSERT_TRUE(led);
  EXPECT_EQ(led->handleRotationEnum, HandleRotationEnum::Local);
  EXPECT_EQ(led->direction, Direction::Z_Axis);
  EXPECT_FLOAT_EQ(led->moveValue, 0.5f);
  ASSERT_EQ(led->arrivePointValues.size(), 1u);
  EXPECT_EQ(led->arrivePointValues[0].position, (Vector3{1, 2, 3}));
  auto* wires = dynamic_cast<PracticeAnimationPlayer*>(info.AnimationPlayers[1].Get());
  ASSERT_TRUE(wires);
  EXPECT_EQ(wires->JumperWires.size(), 2u);

  const char* practice = R"({"id": 7, "parts": [{"name": "LED", "count": 2,
      "partImage": {"assetGUID": "Images/Parts", "subObjectName": "led"}}],
    "circuitStep": [{"text": "text_step0", "isGuided": true, "guideGroup": true, "isWiring": true,
      "wiringInfo": [{"wireText": "Red", "portText": "5V", "isWireTextWhite": true, "isPortTextWhite": false,
                      "wireColorHexCode": "#FF0000", "portColorHexCode": "#00FF00"}],
      "guideImage": {"assetGUID": "Images/Guides", "subObjectName": ""}}]})";
  // The registry returns an untyped asset and this cast is not checked at run time, so the name
  // given to Load must belong to the type cast to.
  auto loaded = std::static_pointer_cast<Common::CircuitAssemble>(
      engine::DataAssetRegistry::Load("CircuitAssemble", practice));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->id, 7);
  ASSERT_EQ(loaded->parts.size(), 1u);
  EXPECT_EQ(loaded->parts[0].name, "LED");
  EXPECT_EQ(loaded->parts[0].count, 2);
  EXPECT_EQ(loaded->parts[0].partImage.assetGUID, "Images/Parts");
  EXPECT_EQ(loaded->parts[0].partImage.subObjectName, "led");
  ASSERT_EQ(loaded->circuitStep.size(), 1u);
  const Common::CircuitStep& step = loaded->circuitStep[0];
  EXPECT_TRUE(step.isGuided && step.guideGroup && step.isWiring);
  EXPECT_EQ(step.text, "text_step0");
  ASSERT_EQ(step.wiringInfo.size(), 1u);
  EXPECT_EQ(step.wiringInfo[0].wireColorHexCode, "#FF0000");
  EXPECT_TRUE(step.wiringInfo[0].isWireTextWhite);
  EXPECT_EQ(step.guideImage.assetGUID, "Images/Guides");
  EXPECT_EQ(step.guideImage.subObjectName, "");
  // The JSON has no model entry, so the member stays empty.
  EXPECT_FALSE(loaded->model);
}

}  // namespace
}  // namespace LearningCourse::CircuitAssemble
