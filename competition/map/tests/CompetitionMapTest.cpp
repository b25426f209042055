// The task map on the shipped competition scene and templates: legs and cards, cells and their ids,
// geometry, bad content, the judging of destinations and traps on the fixed step's trigger events, the
// map-out rule and the acceptance rule, with the robot driven by scripted wheel values.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/util/UtilMethod.h"
#include "board/robot/SimulationBot.h"
#include "board/run/SimulationBase.h"
#include "competition/map/VoltiadControllers.h"
#include "platform/assets/Assets.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/SceneAssets.h"

namespace Voltiad::Common {
namespace {

// Seconds per tick of the loop; a duration of 0.1 s is five ticks.
constexpr double STEP = 0.02;

template <class T>
std::shared_ptr<T> Load(const std::string& address) {
  // The static cast does no check of its own, so T has to match the asset at the address.
  return std::static_pointer_cast<T>(engine::Assets::LoadSync(address, "", typeid(T)));
}

// The column and row are not checked, which lets BadContentIsLoggedAndSkipped ask for column 0 or
// row 9.
TaskLocation Place(const std::string& name, int x, Numeric y, bool ignore = false) {
  TaskLocation location(Load<VoltiadTaskBaseData>("Voltiad/TaskBase/asset_taskBase_" + name));
  location.xPoint = x;
  location.yPoint = y;
  location.ignore = ignore;
  return location;
}

std::shared_ptr<VoltiadTaskGroup> Group(std::vector<TaskLocation> locations) {
  auto group = std::make_shared<VoltiadTaskGroup>();
  group->taskGroupId = 901;
  group->taskLocations = std::move(locations);
  return group;
}

// Drives the shipped scene tick by tick. Build makes the map and cards and sends each report
// through AcceptTask, so reports and acceptances grow together and runFinished stays set once the
// run has ended.
class CompetitionMap : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    // The geometry tests expect pixels of this screen size, and a test may change it.
    engine::Screen::SetResolution(1920, 1080);
    // completeTime is shared by all cells and outlives a test, so a value left behind would shift
    // the timings below.
    VoltiadTaskBase::completeTime = 0.9f;
  }
  void TearDown() override {
    // The run state is reached through static calls and is not part of the fixture, so it has to
    // be stopped here.
    StartSimulation::SimulationBase::Pause();
    engine::Loop::Reset();
  }

  // Opens "Scenes/Voltiad" and takes its controllers.
  void OpenScene() {
    engine::AssetHandle<engine::SceneAsset> scene = engine::Assets::LoadSceneAsync("Scenes/Voltiad");
    // The load is waited for by running the loop, so the scene is complete before its objects are
    // looked up.
    ASSERT_TRUE(engine::Loop::RunUntil([&] { return scene.IsDone(); }, 60));
    engine::GameObject* mapObject = engine::GameObject::Find("VoltiadMapController");
    engine::GameObject* taskObject = engine::GameObject::Find("VoltiadTaskController");
    ASSERT_TRUE(mapObject && taskObject);
    map = mapObject->GetComponent<VoltiadMapController>();
    tasks = taskObject->GetComponent<VoltiadTaskController>();
    ASSERT_TRUE(map && tasks);
  }
  // Builds the map of the group, its cards, and wires the reports through the acceptance rule.
  void Build(std::shared_ptr<VoltiadTaskGroup> group) {
    OpenScene();
    // A failed ASSERT returns from OpenScene only; without this test Build would go on with null
    // controllers.
    if (HasFatalFailure()) return;
    tasks->taskGroup = std::move(group);
    ASSERT_TRUE(map->InitMap());
    cardParent = engine::GameObject::Create("MissionList")->transform();
    tasks->InitTaskCards(cardParent);
    map->OnTaskComplete = [this](int id) {
      reports.push_back(id);
      // runFinished is passed as it stood before this report, so the report that ends the run is
      // still judged as part of it. Later ones pass true.
      acceptances.push_back(map->AcceptTask(id, runFinished));
      if (acceptances.back() == TaskAcceptance::RunEnded) runFinished = true;
    };
    map->OnMapOut = [this] {
      ++mapOuts;
      map->Respawn(true);
    };
    bot = map->modelController->simulationBot.Get();
    ASSERT_NE(bot, nullptr);
    engine::Loop::Tick(0);  // starts the new objects
  }

  FC1Map& Map() { return *map->fc1Map.Get(); }
  // The index must belong to a cell: -1 from CellIndex would become a huge size_t and read past
  // the anchors.
  engine::Vector3 Cell(int index) { return Map().tr_SpawnGrid()[static_cast<size_t>(index)]->position(); }
  engine::Vector3 Start() { return Map().StartingPoint()->position(); }
  // Sets the moving flag together with the wheels, because a destination starts its timing only
  // while IsMoving is false.
  void Wheels(int value) {
    bot->right = value;
    bot->left = value;
    bot->SetIsMoving(value != 0);
  }
  void Run(double seconds) {
    // Rounding keeps a quotient that lands just under a whole number from losing a tick: 0.36 s is
    // 18 ticks.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / STEP)); ++i) engine::Loop::Tick(STEP);
  }
  // Drives straight up at wheel value 100 (100 px/s on the shipped map) for the seconds.
  void Drive(double seconds, int value = 100) {
    // The wheel values stay set afterwards, so the robot rolls on in the next Run unless they are
    // set to 0.
    Wheels(value);
    Run(seconds);
  }

  VoltiadMapController* map = nullptr;
  VoltiadTaskController* tasks = nullptr;
  SimulationBot* bot = nullptr;
  engine::Transform* cardParent = nullptr;
  std::vector<int> reports;
  std::vector<TaskAcceptance> acceptances;
  bool runFinished = false;
  int mapOuts = 0;
  engine::LogCapture log;
};

// Four places give three legs: construction is the trap, so the leg that leaves the library ends
// at the school.
TEST_F(CompetitionMap, LegsAndCardsFollowTheCountedDestinations) {
  Build(Group({Place("library", 2, Numeric::D), Place("construction", 3, Numeric::D), Place("school", 4, Numeric::B),
               Place("park", 6, Numeric::C)}));
  ASSERT_EQ(tasks->GetTaskCardsCount(), 3);
  const std::pair<const char*, const char*> legs[] = {{"text_start_upper", "text_voltiad_place_library"},
                                                      {"text_voltiad_place_library", "text_voltiad_place_school"},
                                                      {"text_voltiad_place_school", "text_voltiad_place_park"}};
  for (int id = 0; id < 3; ++id) {
    SCOPED_TRACE(id);
    TaskCard* card = tasks->taskCards[static_cast<size_t>(id)].Get();
    EXPECT_EQ(card->taskId, id);
    EXPECT_EQ(card->transform()->parent(), cardParent);
    EXPECT_EQ(card->txt_startPoint->text, KIVO::UtilMethod::GetLocalizedText(legs[id].first));
    EXPECT_EQ(card->txt_endPoint->text, KIVO::UtilMethod::GetLocalizedText(legs[id].second));
    EXPECT_EQ(card->img_startIcon->gameObject()->activeSelf(), id != 0) << "the start has no icon";
    EXPECT_FALSE(card->gmo_checkOn->activeSelf());
  }
  // Cells report 0, -1, 1, 2 in location order; the trap is not listed.
  std::vector<int> ids;
  for (int index : {CellIndex(2, Numeric::D), CellIndex(3, Numeric::D), CellIndex(4, Numeric::B), CellIndex(6, Numeric::C)}) {
    auto* cell = Map().tr_SpawnGrid()[static_cast<size_t>(index)]->gameObject()->GetComponentInChildren<VoltiadTaskBase>();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->MapIndex(), index);
    ids.push_back(cell->BaseIndex());
  }
  EXPECT_EQ(ids, (std::vector<int>{0, -1, 1, 2}));
  EXPECT_EQ(tasks->taskBaseGroup.size(), 3u);
  // GetMapIndex takes a leg id, not a position in the location list: id 2 is the park, listed
  // fourth.
  EXPECT_EQ(tasks->GetMapIndex(2), CellIndex(6, Numeric::C));
}

TEST_F(CompetitionMap, CellIndexRunsColumnByColumn) {
  EXPECT_EQ(CellIndex(3, Numeric::C), 12);
  EXPECT_EQ(CellIndex(1, Numeric::A), 0);
  EXPECT_EQ(CellIndex(2, Numeric::A), 5);
  // The last cell, (7 - 1) * 5 + 4 = 34, is one below GRID_CELLS.
  EXPECT_EQ(CellIndex(7, Numeric::E), 34);
  EXPECT_EQ(CellIndex(0, Numeric::A), -1);
  EXPECT_EQ(CellIndex(8, Numeric::A), -1);
  // Numeric ends at 5, so the row past the grid has to be cast.
  EXPECT_EQ(CellIndex(1, static_cast<Numeric>(6)), -1);
  Build(Group({Place("library", 3, Numeric::C)}));
  // Checks the formula against the real anchors, so a template that lists them in another order
  // would fail here.
  EXPECT_EQ(Map().tr_SpawnGrid()[12]->gameObject()->GetComponentInChildren<VoltiadTaskBase>()->MapIndex(), 12);
  EXPECT_EQ(Map().tr_SpawnGrid().size(), 35u);
}

// An ignored destination is placed but has no card, so it takes an id after the counted ones: the
// three legs use 0 to 2 and the station gets 3. With id 0 it would complete the library's leg.
TEST_F(CompetitionMap, AnIgnoredDestinationListedFirstCompletesNothing) {
  Build(Group({Place("station", 1, Numeric::A, true), Place("library", 2, Numeric::D), Place("school", 4, Numeric::B),
               Place("park", 6, Numeric::C)}));
  ASSERT_EQ(tasks->GetTaskCardsCount(), 3);
  auto idAt = [this](int x, Numeric y) {
    return Map().tr_SpawnGrid()[static_cast<size_t>(CellIndex(x, y))]->gameObject()->GetComponentInChildren<VoltiadTaskBase>()->BaseIndex();
  };
  EXPECT_EQ(idAt(2, Numeric::D), 0);
  EXPECT_EQ(idAt(4, Numeric::B), 1);
  EXPECT_EQ(idAt(6, Numeric::C), 2);
  EXPECT_EQ(idAt(1, Numeric::A), 3);
  EXPECT_EQ(tasks->GetMapIndex(3), CellIndex(1, Numeric::A)) << "the list follows BaseIndex";
  // The cards end at id 2, so 3 is refused, and neither the cards nor the checkpoint may change.
  EXPECT_EQ(map->AcceptTask(3, false), TaskAcceptance::Refused);
  for (int id = 0; id < 3; ++id) EXPECT_FALSE(tasks->GetTaskCardIsComplete(id));
  EXPECT_EQ(map->currentCompleteTaskId, -1);
}

TEST_F(CompetitionMap, GeometryComesFromTheTemplatesSizes) {
  Build(Group({Place("library", 1, Numeric::E)}));
  // The map is 1920 wide, its picture and playground 700 x 600 flush left.
  engine::BoxCollider2D* box = Map().collider2D.Get();
  EXPECT_FLOAT_EQ(box->size.x, 700);
  EXPECT_FLOAT_EQ(box->size.y, 600);
  // (700 - 1920) / 2 = -610: the playground's centre lies that far left of the map's centre.
  EXPECT_FLOAT_EQ(box->offset.x, (700 - 1920) * 0.5f);
  EXPECT_FLOAT_EQ(box->offset.y, 0);
  EXPECT_FLOAT_EQ(map->mapWidthSize, 1920 - (700 + 36));
  EXPECT_FLOAT_EQ(Map().GetPlaygroundRectWidth(), 700);
  EXPECT_FLOAT_EQ(bot->movementVelocity(), 1.0f) << "a 700-pixel playground";
  // 700 pixels over 7 columns give 100 for each.
  EXPECT_FLOAT_EQ(Map().GetGridRectSize().x, 100);
  auto* rect = dynamic_cast<engine::RectTransform*>(bot->transform());
  ASSERT_NE(rect, nullptr);
  EXPECT_FLOAT_EQ(rect->sizeDelta.x, 100) << "the robot takes the cell size";
  EXPECT_NEAR(bot->position().x, Start().x, 1e-3);
  EXPECT_NEAR(bot->heading(), 0, 1e-3);
  EXPECT_EQ(StartSimulation::SimulationBase::arduino(), bot->arduino.Get());
  EXPECT_TRUE(bot->gameObject()->CompareTag("Target"));

  // Driving straight at wheel value 100 crosses one column a second.
  Drive(1.0);
  // 1 s is 50 ticks of 2 pixels each; the tolerance leaves room for rounding errors that add up
  // over them.
  EXPECT_NEAR(bot->position().y - Start().y, 100, 1e-2);

  // A half-size screen keeps one column a second in screen pixels.
  engine::Screen::SetResolution(960, 540);
  // The velocity has to be set again for the new screen. The same playground width on half the
  // pixels gives half of 1.0.
  map->SetModelVelocity(Map().GetPlaygroundRectWidth());
  EXPECT_FLOAT_EQ(bot->movementVelocity(), 0.5f);
  // A playground without width stops the robot instead of leaving the earlier 0.5 in force.
  map->SetModelVelocity(0);
  EXPECT_FLOAT_EQ(bot->movementVelocity(), 0);
  EXPECT_TRUE(log.Contains("no width"));
}

// No scene is opened, so the canvas cannot be found. The message is expected right after
// AddComponent, before InitMap is called, and InitMap then has to return false.
TEST_F(CompetitionMap, NoMapParentIsLogged) {
  engine::GameObject* object = engine::GameObject::Create("Controllers");
  object->AddComponent<VoltiadMapController>();
  EXPECT_TRUE(log.Contains("Not Found PopupCanvas"));
  EXPECT_FALSE(object->GetComponent<VoltiadMapController>()->InitMap());
}

// Column 0, row 9 and a place without a template are skipped as cells, yet each keeps its leg and
// card. The park, listed fourth, therefore still has id 3.
TEST_F(CompetitionMap, BadContentIsLoggedAndSkipped) {
  TaskLocation noTemplate(std::make_shared<VoltiadTaskBaseData>("text_voltiad_place_library"));
  noTemplate.xPoint = 2;
  noTemplate.yPoint = Numeric::A;
  Build(Group({Place("library", 0, Numeric::A), Place("school", 3, static_cast<Numeric>(9)), noTemplate,
               Place("park", 4, Numeric::B)}));
  EXPECT_TRUE(log.Contains("outside the grid"));
  EXPECT_TRUE(log.Contains("has no template"));
  EXPECT_EQ(tasks->GetTaskCardsCount(), 4);
  EXPECT_EQ(tasks->GetMapIndex(3), CellIndex(4, Numeric::B)) << "skipped places shift no id";
  EXPECT_EQ(tasks->GetMapIndex(0), -1);
  EXPECT_EQ(tasks->GetMapIndex(17), -1);
  EXPECT_FALSE(tasks->GetTaskCardIsComplete(9));
  // This call has no result to compare; the test only needs it to return.
  tasks->SetTaskCardComplete(-2);
  // A checkpoint whose cell was skipped leaves the robot where it is.
  engine::Vector3 before = bot->position();
  EXPECT_EQ(map->AcceptTask(0, false), TaskAcceptance::Accepted);
  EXPECT_NEAR((bot->position() - before).magnitude(), 0, 1e-4);

  // A map template with fewer anchors: the places beyond them are skipped.
  Map().tr_spawnGrid.resize(10);
  VoltiadTaskController& controller = *tasks;
  controller.taskGroup = Group({Place("library", 1, Numeric::A), Place("school", 7, Numeric::E)});
  controller.CreateTasks(100, 100, &Map(), nullptr);
  EXPECT_TRUE(log.Contains("has no cell anchor"));
  EXPECT_EQ(controller.GetMapIndex(0), 0);
  EXPECT_EQ(controller.GetMapIndex(1), -1);
}

// ---- judging ----

class Judging : public CompetitionMap {
 protected:
  // A destination on 1E right above the start and the shipped trap on 1D above it, unless asked.
  void BuildColumn(bool trapFirst = false) {
    // With the trap on 1E the destinations move out of column 1, so a robot driving straight up
    // can meet no cell but the trap.
    if (trapFirst)
      Build(Group({Place("construction", 1, Numeric::E), Place("library", 3, Numeric::A), Place("park", 4, Numeric::A)}));
    else
      Build(Group({Place("library", 1, Numeric::E), Place("school", 1, Numeric::C), Place("park", 1, Numeric::A)}));
  }
};

// The moving flag is set for the whole drive, so OnTriggerStay2D returns before it starts a
// timing.
TEST_F(Judging, RollingThroughADestinationCountsNothing) {
  BuildColumn();
  Drive(2.5);  // through 1E and 1D to 1C's edge without stopping
  EXPECT_TRUE(reports.empty());
}

TEST_F(Judging, StandingHalfASecondAndLeavingCountsNothing) {
  BuildColumn();
  Drive(1.0);  // the centre of 1E
  Drive(0.5, 0);
  // The exit comes within 0.5 + 0.36 = 0.86 s of the stop, so isTriggered is false when the timing
  // reads it at 0.9 s. The distance is 0.36 * 300 = 108 pixels.
  Drive(0.36, 300);  // out of 1E within the 0.9 s, short of 1C
  // Runs past the end of the timing, so that a wrong report would have time to arrive.
  Drive(1.0, 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Judging, StandingThenDrivingOnInsideCountsOnceAndAgainOnlyAfterReEntering) {
  BuildColumn();
  Drive(1.0);
  Drive(0.2, 0);
  // 0.2 + 0.6 = 0.8 s is still short of completeTime, and 0.6 s at 20 px/s moves the robot only 12
  // pixels.
  Drive(0.6, 20);  // moving again, still inside
  EXPECT_TRUE(reports.empty());
  Wheels(20);
  // Goes tick by tick and stops at the report, so the position can be compared before the robot
  // could roll away from the centre. The 15 ticks allow 0.3 s for the 0.1 s that is left.
  for (int step = 0; step < 15 && reports.empty(); ++step) Run(STEP);
  EXPECT_EQ(reports, std::vector<int>{0});
  EXPECT_TRUE(tasks->GetTaskCardIsComplete(0));
  EXPECT_EQ(map->currentCompleteTaskId, 0);
  EXPECT_NEAR(bot->position().y, Cell(CellIndex(1, Numeric::E)).y, 1e-3) << "the robot jumps to the cell centre";
  // The cell was disarmed when its timing began, and only a new entry arms it again.
  Drive(2.0, 0);  // standing on: no second report
  EXPECT_EQ(reports.size(), 1u);
  Drive(1.0, -100);  // back out to the start strip
  Drive(0.2, 0);
  Drive(1.0, 100);  // in again
  Drive(1.2, 0);
  // The cell knows nothing of the cards, so a completed leg reports its id again; whether it
  // counts is up to AcceptTask.
  EXPECT_EQ(reports, (std::vector<int>{0, 0}));
}

TEST_F(Judging, ATrapSendsTheRobotBackOnlyAfterATenthOfASecond) {
  BuildColumn(true);
  // At 50 pixels a tick the contact stays below TRAP_TIME. The exit clears isTriggered, so the
  // timings already started end without a report.
  Drive(0.2, 2500);  // through the trap on 1E: three steps (0.06 s) of contact
  Wheels(0);
  Run(0.5);
  EXPECT_TRUE(reports.empty());

  // The fast drive covered 0.2 * 2500 = 500 pixels, so the robot is put back before the slow pass.
  map->Respawn(true);
  Run(0.1);
  engine::Task<> run = StartSimulation::SimulationBase::Run(u"void setup() {} void loop() {}");
  Run(0.1);
  // Without a running sketch here, the later check that it is paused would prove nothing.
  ASSERT_TRUE(StartSimulation::SimulationBase::IsRunning());
  bot->zInitialValue = 100;  // squared to 90 when sent back
  Drive(1.0);
  Drive(0.2, 0);
  // A trap cell carries id -1, which AcceptTask answers with Respawned instead of Refused.
  EXPECT_EQ(reports, std::vector<int>{-1});
  EXPECT_EQ(acceptances, std::vector<TaskAcceptance>{TaskAcceptance::Respawned});
  EXPECT_NEAR(bot->position().x, Start().x, 1e-3);
  EXPECT_NEAR(bot->position().y, Start().y, 1e-3);
  EXPECT_NEAR(bot->heading(), 90, 1e-3);
  EXPECT_FALSE(bot->IsMoving());
  EXPECT_EQ(bot->right, 0);
  EXPECT_EQ(bot->left, 0);
  EXPECT_FALSE(StartSimulation::SimulationBase::IsRunning()) << "the sketch is paused";
  // Each step of contact started a timing of its own; this wait would show any that outlived the
  // first report.
  Run(1.0);
  EXPECT_EQ(reports.size(), 1u) << "the trap reports once";
}

TEST_F(Judging, LeavingThePlaygroundRespawnsTwoSecondsLaterEvenAfterComingBack) {
  BuildColumn();
  Drive(0.85, -100);  // out through the bottom edge
  Wheels(0);
  Run(0.02);
  Drive(0.9, 100);  // back in within 2 s
  Wheels(0);
  Run(0.1);
  EXPECT_EQ(mapOuts, 0);
  engine::Vector3 back = bot->position();
  // About 85 pixels down and 90 up leave the robot near 5 above the start, so the return to the
  // exact start below can only come from the respawn.
  EXPECT_GT(back.y, Start().y - 10);
  // At least 0.02 + 0.9 + 0.1 = 1.02 s have gone by since the exit, and 1.2 s more pass the two
  // seconds.
  Run(1.2);
  EXPECT_EQ(mapOuts, 1);
  EXPECT_NEAR(bot->position().y, Start().y, 1e-3);
}

// ---- acceptance ----

TEST_F(CompetitionMap, AcceptanceFollowsTheCardOrderAndEndsTheRun) {
  Build(Group({Place("library", 2, Numeric::D), Place("school", 4, Numeric::B), Place("park", 6, Numeric::C)}));
  EXPECT_EQ(map->AcceptTask(1, false), TaskAcceptance::Refused) << "D2 before D1";
  EXPECT_FALSE(tasks->GetTaskCardIsComplete(1));
  EXPECT_EQ(map->AcceptTask(3, false), TaskAcceptance::Refused);
  EXPECT_EQ(map->AcceptTask(0, false), TaskAcceptance::Accepted);
  EXPECT_TRUE(tasks->taskCards[0]->gmo_checkOn->activeSelf());
  EXPECT_FALSE(tasks->taskCards[0]->gmo_checkOff->activeSelf());
  EXPECT_NEAR(bot->position().x, Cell(CellIndex(2, Numeric::D)).x, 1e-3);
  EXPECT_EQ(map->AcceptTask(1, false), TaskAcceptance::Accepted);
  EXPECT_EQ(map->AcceptTask(0, false), TaskAcceptance::Accepted) << "re-accepted: the checkpoint moves back";
  EXPECT_EQ(map->currentCompleteTaskId, 0);
  // The checkpoint is back at leg 0, yet leg 2 is accepted: having completed leg 1 earlier still
  // counts.
  EXPECT_EQ(map->AcceptTask(2, false), TaskAcceptance::RunEnded);
  // The second argument says that the run is over, so the id that has just ended it is now
  // refused.
  EXPECT_EQ(map->AcceptTask(2, true), TaskAcceptance::Refused) << "the run has finished";
  EXPECT_EQ(map->AcceptTask(0, true), TaskAcceptance::Accepted) << "id 0 at any time";
}

TEST_F(CompetitionMap, StoredHeadingsRespawnSquared) {
  Build(Group({Place("library", 2, Numeric::D), Place("school", 4, Numeric::B)}));
  struct Case {
    float stored;
    float squared;
  };
  // The values sit on both sides of a boundary: 44.9 goes down to 0 and 45 up to 90. From 315 on
  // the heading wraps to 0, not 360.
  for (Case c : {Case{44.9f, 0}, Case{45, 90}, Case{134.9f, 90}, Case{135, 180}, Case{314.9f, 270}, Case{315, 0}}) {
    SCOPED_TRACE(c.stored);
    bot->transform()->SetEulerAngles({0, 0, c.stored});
    // Id 0 can be accepted again and again, so one map serves all the cases.
    EXPECT_EQ(map->AcceptTask(0, false), TaskAcceptance::Accepted);
    // Adding 360 before fmod brings a negative heading into range: -90 compares as 270.
    EXPECT_NEAR(std::fmod(bot->heading() + 360, 360.0f), c.squared, 1e-2);
    // 200 is none of the expected headings, so the check passes only if Respawn restores the
    // stored one.
    bot->transform()->SetEulerAngles({0, 0, 200});
    map->Respawn(true);
    EXPECT_NEAR(std::fmod(bot->heading() + 360, 360.0f), c.squared, 1e-2) << "the initial heading as well";
  }
}

}  // namespace
}  // namespace Voltiad::Common
