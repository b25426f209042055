// The drawing surfaces with the pointer injected over a real camera and collider, the step's paging and
// save, the loader reading stored text (good and bad), and the shipped machine's switch and straws.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/screens/testing/ScreenFixture.h"
#include "makerspace/exploring/catalogue/ExploringContentCard.h"
#include "makerspace/exploring/catalogue/ExploringContentsContainer.h"
#include "makerspace/exploring/catalogue/ExploringMain.h"
#include "makerspace/exploring/project/ExploringContent.h"
#include "makerspace/exploring/kit/KivoKit.h"
#include "makerspace/steps/cards/MakingAssemblyCard.h"
#include "makerspace/steps/cards/MakingAssemblyTray.h"
#include "makerspace/steps/cards/PartModeling.h"
#include "makerspace/steps/targets/TargetPartModeling.h"
#include "makerspace/steps/viewing/ExaminingTarget.h"
#include "makerspace/steps/viewing/Showcase.h"
#include "makerspace/steps/viewing/TouchButtons.h"
#include "makerspace/making/popups/AlertMakerSpace.h"
#include "makerspace/making/popups/AssemblingComplete.h"
#include "makerspace/making/popups/AssemblyParts.h"
#include "makerspace/making/play/MakingContentResult.h"
#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/candy/CandyDispenser.h"
#include "makerspace/play/tutorials/Tutorials.h"
#include "makerspace/steps/base/AssembleStep.h"
#include "makerspace/steps/base/MakingContentStep.h"
#include "makerspace/making/progress/MakingLoading.h"
#include "makerspace/making/progress/MakingProgressBar.h"
#include "makerspace/making/assemble/MakingContentAssemble.h"
#include "makerspace/play/props/Props.h"
#include "makerspace/play/smartfarm/SmartFarm.h"
#include "makerspace/making/dialogue/Dialogue.h"
#include "makerspace/play/dice/ElectronicDice.h"
#include "makerspace/play/rsp/RockScissorsPaper.h"
#include "makerspace/play/trashcan/SmartTrashCan.h"
#include "makerspace/exploring/kitcourse/KivoKitContent.h"
#include "makerspace/exploring/parts/PartsView.h"
#include "makerspace/exploring/robot/RovikViews.h"
#include "makerspace/making/pages/MakingContentPages.h"
#include "makerspace/exploring/kitmission/KitCodingMission.h"
#include "makerspace/testing/PlayScene.h"
#include "platform/camera/Camera.h"
#include "platform/core/values/Random.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Template.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/Input.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics/Physics.h"

namespace KIVO::testing {
namespace {

using engine::Vector2;
using engine::Vector3;
using Loader = RockSissorsPaperDrawingLoader;
using Strokes = std::vector<std::vector<float>>;

// The stored value is 1 once the switch has been tapped. A test that wants no hint must set it
// before Play().
constexpr const char* SWITCH_KEY = "playRockScissorsPaperSwitchTutorialIsDone";

// The angle between two rotations is twice the arc cosine of their dot product. A quaternion and
// its negative are the same rotation, hence the absolute value. Rounding can lift the dot just
// above 1, where acos gives NaN, hence the cap. For example, a dot of 0.7071 gives 2 * 45 = 90
// degrees.
float Degrees(engine::Quaternion a, engine::Quaternion b) {
  const float dot = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2 * std::acos(std::min(1.0f, dot)) * 57.29578f;
}

// Gives each test a camera and sheets with real colliders, then plays pointer input one frame at a
// time. The pointer helpers take screen points, so a test first turns a place on a sheet into one
// with OnSheet.
class Drawing : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    Start();
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    // OnSheet and the raycasts go through Camera::main(), which finds the camera by this tag.
    eye->tag = "MainCamera";
    eye->AddComponent<engine::Camera>();
  }
  // A sheet facing the camera from depth 5, turned and moved so that local and world points differ.
  RockScissorsPaperDrawing* Sheet(const std::string& name, Vector3 at = {0.3f, -0.2f, 5}, Vector3 euler = {0, 25, 10}) {
    // Each sheet gets its own parent because erasing depends on whether the parent is shown, and
    // tests hide a sheet by switching this holder off.
    engine::GameObject* holder = engine::GameObject::Create(name + "Holder");
    engine::GameObject* sheet = engine::GameObject::Create(name, holder);
    sheet->transform()->SetPosition(at);
    sheet->transform()->SetRotation(engine::Quaternion::Euler(euler));
    auto* collider = sheet->AddComponent<engine::BoxCollider>();
    // A thin box, so the point a ray hits lies close to the sheet's plane.
    collider->size = {2, 2, 0.02f};
    // Strokes go under a child that holds nothing else, so its child count is the number of
    // strokes.
    engine::GameObject* lines = engine::GameObject::Create("Lines", sheet);
    auto* surface = sheet->AddComponent<RockScissorsPaperDrawing>();
    surface->lineParent = lines->transform();
    // The wait runs frames, so the lambda holds a Ref and tests it before reading the template,
    // which a task loads after the surface is made.
    engine::Ref<RockScissorsPaperDrawing> held = surface;
    EXPECT_TRUE(Until([held] { return held && held->line; })) << "the stroke template loads";
    return surface;
  }
  // Projects the sheet's centre to the screen and adds the offset there, so offsets are in screen
  // units and not in the sheet's own turned axes.
  static Vector2 OnSheet(RockScissorsPaperDrawing* s, Vector2 offset = {}) {
    const Vector3 p = engine::Camera::main()->WorldToScreenPoint(s->transform()->position());
    return {p.x + offset.x, p.y + offset.y};
  }
  // The position is injected before the button, so the one frame that follows sees the press
  // already at p.
  static void Press(Vector2 p) {
    engine::Input::InjectMousePosition(p);
    engine::Input::InjectMouseButton(0, true);
    Seconds(1.0 / 60);
  }
  // Leaves the button as it was: after Press this is a drag, after Release a plain move.
  static void MoveTo(Vector2 p) {
    engine::Input::InjectMousePosition(p);
    Seconds(1.0 / 60);
  }
  static void Release(Vector2 p) {
    engine::Input::InjectMousePosition(p);
    engine::Input::InjectMouseButton(0, false);
    Seconds(1.0 / 60);
  }
  static int StrokeCount(RockScissorsPaperDrawing* s) { return s->lineParent->childCount(); }
};

// The sheet is turned about two axes, so a surface that stored world points, or mixed up the two
// spaces, would fail here.
TEST_F(Drawing, AStrokeStoresTheLocalHitPointsAtTheFixedDepthOfATurnedSheet) {
  RockScissorsPaperDrawing* sheet = Sheet("Sheet");
  const std::vector<Vector2> path{OnSheet(sheet, {-60, 10}), OnSheet(sheet, {0, 40}), OnSheet(sheet, {50, -30})};
  // The expected hits come from the same camera ray a pointer at that place would cast. The result
  // is dereferenced unchecked, so every point of the path has to lie on the sheet.
  std::vector<Vector3> hits;
  for (Vector2 p : path)
    hits.push_back(engine::Physics::Raycast(engine::Camera::main()->ScreenPointToRay({p.x, p.y, 0}))->point);
  Press(path[0]);
  MoveTo(path[1]);
  MoveTo(path[2]);
  // Press and the two moves give one point each, and the release adds none: three points in all.
  Release(path[2]);
  ASSERT_EQ(StrokeCount(sheet), 1);
  engine::LineRenderer* line = sheet->lineParent->GetChild(0)->gameObject()->GetComponent<engine::LineRenderer>();
  ASSERT_EQ(sheet->XPoints().size(), 1u);
  const size_t n = sheet->XPoints()[0].size();
  ASSERT_EQ(n, 3u);
  ASSERT_EQ(sheet->YPoints()[0].size(), n);
  ASSERT_EQ(line->positionCount(), static_cast<int>(n));
  // The stored lists must equal the line's local positions exactly. Only x and y are kept, as z is
  // the same fixed value for every point.
  for (size_t i = 0; i < n; ++i) {
    const Vector3 local = line->GetPosition(static_cast<int>(i));
    EXPECT_FLOAT_EQ(local.z, 0.005f);
    EXPECT_FLOAT_EQ(sheet->XPoints()[0][i], local.x);
    EXPECT_FLOAT_EQ(sheet->YPoints()[0][i], local.y);
    // Back in the world, the point lies where the ray hit the sheet (up to the fixed depth).
    Vector3 world = line->transform()->TransformPoint({local.x, local.y, line->transform()->InverseTransformPoint(hits[i]).z});
    // This comparison has a tolerance because the point has gone from world to local space and
    // back in floats.
    EXPECT_NEAR((world - hits[i]).magnitude(), 0, 1e-4f) << "point " << i;
  }
}

// A press at the place of the last recorded point adds no point, even when that point belongs to
// the stroke before. The stroke is opened all the same, so the x lists, the y lists and the line
// objects stay equal in number.
TEST_F(Drawing, ATapIsAOnePointStrokeAndASecondTapOnTheSamePointAnEmptyOne) {
  RockScissorsPaperDrawing* sheet = Sheet("Sheet");
  const Vector2 at = OnSheet(sheet, {20, 20});
  Press(at);
  Release(at);
  Press(at);
  Release(at);
  ASSERT_EQ(sheet->XPoints().size(), 2u);
  EXPECT_EQ(sheet->XPoints()[0].size(), 1u);
  EXPECT_TRUE(sheet->XPoints()[1].empty());
  EXPECT_TRUE(sheet->YPoints()[1].empty());
  EXPECT_EQ(StrokeCount(sheet), 2) << "the empty stroke has its line too";
}

// The points near the screen's corner miss the sheet, so neither a list nor a line object may be
// made.
TEST_F(Drawing, APressWhereNoColliderIsHitStartsNothing) {
  RockScissorsPaperDrawing* sheet = Sheet("Sheet");
  Press({10, 10});
  MoveTo({20, 20});
  Release({30, 30});
  EXPECT_TRUE(sheet->XPoints().empty());
  EXPECT_EQ(StrokeCount(sheet), 0);
}

TEST_F(Drawing, StrokesBeginAndEndWithTheirOwnPressWhereverTheReleaseFalls) {
  RockScissorsPaperDrawing* sheet = Sheet("Sheet");
  // Pressed off the sheet, released on it: no stroke, and the next stroke writes its own lists.
  Press({10, 10});
  MoveTo(OnSheet(sheet));
  // The drag reached the sheet with the button held, but its press hit nothing, so no stroke may
  // start halfway.
  Release(OnSheet(sheet, {5, 5}));
  Press(OnSheet(sheet, {-30, 0}));
  MoveTo(OnSheet(sheet, {-10, 0}));
  Release(OnSheet(sheet, {10, 0}));  // a release frame adds no point
  ASSERT_EQ(sheet->XPoints().size(), 1u);
  EXPECT_EQ(sheet->XPoints()[0].size(), 2u);
  EXPECT_EQ(sheet->YPoints()[0].size(), 2u);
  // Released off the sheet, then another stroke: two strokes, each with its own points.
  Press(OnSheet(sheet, {0, 30}));
  MoveTo(OnSheet(sheet, {0, 50}));
  // The release misses the sheet and must still end the stroke. Otherwise the next press would add
  // to this one, and there would be two strokes in place of three.
  Release({10, 10});
  Press(OnSheet(sheet, {40, -40}));
  Release(OnSheet(sheet, {40, -40}));
  ASSERT_EQ(sheet->XPoints().size(), 3u);
  EXPECT_EQ(sheet->XPoints()[1].size(), 2u);
  EXPECT_EQ(sheet->XPoints()[2].size(), 1u);
  EXPECT_EQ(StrokeCount(sheet), 3);
}

// Erasing must clear the x lists, the y lists, the count and the line objects together, as a later
// stroke relies on them matching.
TEST_F(Drawing, EraseClearsOnlyWhileTheParentIsShown) {
  RockScissorsPaperDrawing* sheet = Sheet("Sheet");
  Press(OnSheet(sheet));
  Release(OnSheet(sheet, {10, 0}));
  engine::GameObject* holder = sheet->transform()->parent()->gameObject();
  holder->SetActive(false);
  sheet->RemoveAllDrawingLines();
  EXPECT_EQ(sheet->XPoints().size(), 1u) << "a hidden sheet keeps its drawing";
  holder->SetActive(true);
  sheet->RemoveAllDrawingLines();
  // The stroke objects are counted after a frame, which gives their removal time to take effect.
  Seconds(1.0 / 60);
  EXPECT_TRUE(sheet->XPoints().empty());
  EXPECT_TRUE(sheet->YPoints().empty());
  EXPECT_EQ(sheet->lineCount, 0);
  EXPECT_EQ(StrokeCount(sheet), 0);
}

// ---- the step and the loader ----

class DrawingStep : public Drawing {
 protected:
  // Unturned, rock spans x from -1.5 to 0.5 and paper from -3 to -1, so the two sheets overlap.
  // Draw therefore hides the sheets it does not use.
  void SetUp() override {
    Drawing::SetUp();
    engine::GameObject* root = engine::GameObject::Create("Step");
    step = root->AddComponent<RockScissorsPaperDrawingStep>();
    rock = Sheet("Rock", {-0.5f, 0, 5});
    scissors = Sheet("Scissors", {2, 0, 5});
    paper = Sheet("Paper", {-2, 0, 5});
    step->rockDrawings = rock;
    step->scissorsDrawings = scissors;
    step->paperDrawings = paper;
  }
  // Every shown surface draws on whatever collider the ray hits, so only the sheet drawn on is shown,
  // as the step's paging keeps it.
  void Draw(RockScissorsPaperDrawing* s, int points) {
    // Hides through the holders and leaves only s shown afterwards, so a later save also covers
    // sheets that are hidden by then.
    for (RockScissorsPaperDrawing* sheet : {rock, scissors, paper}) sheet->transform()->parent()->gameObject()->SetActive(sheet == s);
    Press(OnSheet(s));
    // The press is the first point, so the loop adds points - 1 more. With 3 points the offsets
    // are (0,0), (10,7) and (20,14), each different from the last, as a repeated place would add
    // nothing.
    for (int i = 1; i < points; ++i) MoveTo(OnSheet(s, {10.0f * i, 7.0f * i}));
    engine::Input::InjectMouseButton(0, false);
    Seconds(1.0 / 60);
  }
  RockScissorsPaperDrawingStep* step = nullptr;
  RockScissorsPaperDrawing *rock = nullptr, *scissors = nullptr, *paper = nullptr;
};

// Follows the points from drawing through the stored text to the line objects. Rock has strokes of
// 3 and 2 points, scissors one of 4, and paper none.
TEST_F(DrawingStep, SavedDrawingsFillEverySurfaceOfTheirKindWithTheSamePoints) {
  Draw(rock, 3);
  Draw(rock, 2);
  Draw(scissors, 4);
  step->SaveRockScissorsPaperLines();
  EXPECT_EQ(engine::Prefs::GetString(Loader::ROCK_X), Loader::StrokesJson(rock->XPoints()));
  EXPECT_EQ(engine::Prefs::GetString(Loader::PAPER_Y), "[]");
  // Compared for exact equality, so the text has to carry enough digits to give back the same
  // floats.
  const Strokes stored = Loader::ParseStrokes(Loader::ROCK_Y);
  EXPECT_EQ(stored, rock->YPoints());

  engine::GameObject* shown = engine::GameObject::Create("Shown");
  auto* loader = shown->AddComponent<Loader>();
  std::vector<RockScissorsPaperDrawing*> surfaces;
  // The order matters below: indexes 0 and 1 are the rock surfaces, 2 and 3 scissors, 4 and 5
  // paper.
  for (const char* name : {"DR", "AR", "DS", "AS", "DP", "AP"}) {
    engine::GameObject* s = engine::GameObject::Create(name, shown);
    auto* surface = s->AddComponent<RockScissorsPaperDrawing>();
    surface->isActivated = false;
    surface->lineParent = s->transform();
    surfaces.push_back(surface);
  }
  loader->draggedRockDrawings = surfaces[0];
  loader->assembledRockDrawings = surfaces[1];
  loader->draggedScissorsDrawings = surfaces[2];
  loader->assembledScissorsDrawings = surfaces[3];
  loader->draggedPaperDrawings = surfaces[4];
  loader->assembledPaperDrawings = surfaces[5];
  loader->LoadRockScissorsPaperLines();
  // Loading fills LinePoints at once, but the line objects have to wait until each new surface has
  // its stroke template.
  ASSERT_TRUE(Until([&] { return surfaces[3]->lineParent->childCount() == 1; }));
  for (int i : {0, 1}) {
    ASSERT_EQ(surfaces[i]->LinePoints.size(), 2u);
    ASSERT_EQ(surfaces[i]->lineParent->childCount(), 2);
    for (size_t k = 0; k < 2; ++k) {
      auto* line = surfaces[i]->lineParent->GetChild(static_cast<int>(k))->gameObject()->GetComponent<engine::LineRenderer>();
      ASSERT_EQ(line->positionCount(), static_cast<int>(rock->XPoints()[k].size()));
      for (int j = 0; j < line->positionCount(); ++j)
        EXPECT_EQ(line->GetPosition(j), (Vector3{rock->XPoints()[k][static_cast<size_t>(j)],
                                                 rock->YPoints()[k][static_cast<size_t>(j)], 0.005f}));
    }
  }
  EXPECT_EQ(surfaces[2]->LinePoints, surfaces[3]->LinePoints);
  EXPECT_EQ(surfaces[3]->LinePoints.at(0).size(), 4u);
  EXPECT_EQ(surfaces[4]->lineParent->childCount(), 0) << "paper was saved empty";
  // The loader's shared list must end empty, or strokes of one kind could carry over into the next
  // load.
  EXPECT_TRUE(loader->tempLinePoints.empty());
}

// An undrawn sheet is stored as an empty list, which replaces an older drawing. A surface that is
// not set is skipped instead, and the marker text written to the paper key shows that it was left
// alone.
TEST_F(DrawingStep, SavingNothingStoresAnEmptyListSixTimesAndAMissingSurfaceKeepsItsKeys) {
  step->SaveRockScissorsPaperLines();
  for (const char* key : {Loader::ROCK_X, Loader::ROCK_Y, Loader::SCISSORS_X, Loader::SCISSORS_Y, Loader::PAPER_X, Loader::PAPER_Y})
    EXPECT_EQ(engine::Prefs::GetString(key), "[]") << key;
  engine::Prefs::SetString(Loader::PAPER_X, "[[1]]");
  step->paperDrawings = {};
  step->SaveRockScissorsPaperLines();
  EXPECT_EQ(engine::Prefs::GetString(Loader::PAPER_X), "[[1]]");
}

TEST_F(DrawingStep, StoredTextThatIsNoListOfStrokesShowsBlankAndShapesPairUp) {
  struct Case {
    const char* x;
    const char* y;
    std::vector<std::vector<Vector3>> shown;
  };
  // A list that cannot be read counts as no strokes, and one bad element, such as the "a",
  // discards the whole list. Readable lists are paired up to the shorter one, both in strokes and
  // in points: x [[1,2]] with y [[1]] leaves the single point (1,1), and x [[1,2],[3]] with y
  // [[5,6]] drops the second stroke.
  const std::vector<Case> cases{
      {"not json", "[[1,2]]", {}},
      {"[[1,2]]", "[[1]]", {{{1, 1, 0.005f}}}},
      {"[[1,2],[3]]", "[[5,6]]", {{{1, 5, 0.005f}, {2, 6, 0.005f}}}},
      {"5", "[[1]]", {}},
      {"[[1,\"a\"]]", "[[1,2]]", {}},
      {"[3]", "[3]", {}},
      {"", "[[1]]", {}},
  };
  for (const Case& c : cases) {
    engine::Prefs::SetString(Loader::ROCK_X, c.x);
    engine::Prefs::SetString(Loader::ROCK_Y, c.y);
    engine::GameObject* shown = engine::GameObject::Create("Shown");
    auto* loader = shown->AddComponent<Loader>();
    auto* surface = shown->AddComponent<RockScissorsPaperDrawing>();
    surface->isActivated = false;
    surface->lineParent = shown->transform();
    // Only this one surface is set, so the case also needs the loader to pass over the five unset
    // ones.
    loader->assembledRockDrawings = surface;
    loader->LoadRockScissorsPaperLines();
    // Checked without running a frame, as the points are in place when the load returns, whether
    // or not anything is drawn yet.
    EXPECT_EQ(surface->LinePoints, c.shown) << c.x << " / " << c.y;
    engine::Object::Destroy(shown);
  }
}

TEST_F(DrawingStep, PagingWrapsBothWaysAndShowsOneSheet) {
  std::vector<engine::GameObject*> sheets;
  for (RockScissorsPaperDrawing* s : {rock, scissors, paper}) sheets.push_back(s->transform()->parent()->gameObject());
  // The pages are the holders, so paging hides a sheet's parent, which is the state erasing looks
  // at.
  for (engine::GameObject* s : sheets) step->gameObjs_paper.emplace_back(s);
  // One digit per sheet in the order rock, scissors, paper, so "001" means only paper is shown.
  const auto shown = [&] {
    std::string s;
    for (engine::GameObject* sheet : sheets) s += sheet->activeSelf() ? '1' : '0';
    return s;
  };
  // From index 0 a step back wraps to 2, and the next step forward wraps from 2 to 0.
  step->ClickPreviousBtn();
  EXPECT_EQ(step->currentIndex, 2);
  EXPECT_EQ(shown(), "001");
  step->ClickNextBtn();
  EXPECT_EQ(step->currentIndex, 0);
  EXPECT_EQ(shown(), "100");
  step->ClickNextBtn();
  EXPECT_EQ(shown(), "010");
}

// ---- the shipped machine ----

class Machine : public Drawing {
 protected:
  // Stored keys must be set before this call, as the machine reads them while starting. It returns
  // void because gtest's ASSERT macros leave the function with a plain return.
  void Play() {
    engine::GameObject* canvasObject = engine::GameObject::Create("PlayCanvas");
    canvasObject->AddComponent<engine::Canvas>();
    testing::MakePlayScene(false);
    engine::RectTransform* page = engine::testing::MakeBox("Page", canvasObject->transform(), {1920, 1080});
    // Kept in the fixture so that the template lives through the test, as long as the machine
    // placed from it.
    machineTemplate = testing::ShippedPlayTarget("PlayTarget_RockScissorsPaper");
    placed = PlayTargetPlacement::Place(*machineTemplate, page, "exploring_rockScissorsPaper");
    ASSERT_TRUE(placed.target);
    machine = dynamic_cast<PlayTarget_RockScissorsPaper*>(placed.target.Get());
    ASSERT_NE(machine, nullptr);
    Seconds(1.0 / 60);
  }
  engine::Quaternion Straw(int k) const { return machine->straws[static_cast<size_t>(k)]->transform()->localRotation(); }
  bool HintShown() const { return placed.root->transform()->Find("Tutorial_Switch")->gameObject()->activeSelf(); }
  // Calls the callback directly, without a pointer event or the null check of OnPointerClick, so
  // Play() must have run first.
  void Tap() { machine->rockScissorsPaperSwitch->onClickSwitch(); }

  std::shared_ptr<engine::Template> machineTemplate;
  PlayTargetPlacement::Placed placed;
  PlayTarget_RockScissorsPaper* machine = nullptr;
};

TEST_F(Machine, TheStrawsComeToRestAndATapTurnsOneForThreeSecondsIgnoringTapsMeanwhile) {
  Play();
  EXPECT_TRUE(HintShown());
  Seconds(1.5);
  for (int k = 0; k < 3; ++k) EXPECT_LT(Degrees(Straw(k), machine->DEFAULT_STRAW_ROTATION), 0.1f) << k;

  // The same seed is set twice: the first draw tells the test which straw will turn, and the tap
  // then repeats that draw. This holds only while the tap's first random draw is a Range(0, 3).
  engine::Random::InitState(11);
  const int k = engine::Random::Range(0, 3);
  engine::Random::InitState(11);
  Tap();
  EXPECT_EQ(engine::Prefs::GetInt(SWITCH_KEY), 1);
  EXPECT_FALSE(HintShown());
  EXPECT_TRUE(machine->isSwitchOn);
  // Just past the 0.3 seconds of the turn. The straw now stands at -180 degrees, 90 away from its
  // rest at -270.
  Seconds(0.31);
  const engine::Quaternion turned = engine::Quaternion::AngleAxis(-180, Vector3::right);
  EXPECT_LT(Degrees(Straw(k), turned), 0.5f);
  Tap();  // ignored
  Seconds(1.5);
  // A second tap that was not ignored could have turned another straw by now, 1.81 seconds after
  // the first tap.
  for (int other = 0; other < 3; ++other) {
    if (other == k) continue;
    EXPECT_LT(Degrees(Straw(other), machine->DEFAULT_STRAW_ROTATION), 0.1f) << other;
  }
  EXPECT_LT(Degrees(Straw(k), turned), 0.5f);
  // The return starts at 3.3 seconds and takes 0.3, so it ends at 3.6. This wait stops at 3.55,
  // where the switch must still be on, and the next one reaches 3.65, where it must be off and the
  // straw back at rest.
  Seconds(3.6 - 0.31 - 1.5 - 0.05);
  EXPECT_TRUE(machine->isSwitchOn);
  Seconds(0.1);
  EXPECT_FALSE(machine->isSwitchOn);
  EXPECT_LT(Degrees(Straw(k), machine->DEFAULT_STRAW_ROTATION), 0.5f);
}

TEST_F(Machine, StoredDrawingsAppearOnTheStrawsAndASecondPlayShowsNoHint) {
  // The second stroke is empty and still counts, which is why two line objects are expected below.
  engine::Prefs::SetString(Loader::SCISSORS_X, "[[0.1,0.2],[]]");
  engine::Prefs::SetString(Loader::SCISSORS_Y, "[[0.3,0.4],[]]");
  engine::Prefs::SetInt(SWITCH_KEY, 1);
  Play();
  EXPECT_FALSE(HintShown());
  engine::Transform* lines = placed.model->transform()->Find("Straw1/Card/ScissorsDrawing");
  ASSERT_NE(lines, nullptr);
  ASSERT_TRUE(Until([lines] { return lines->childCount() == 2; }));
  // Nothing was stored for rock, so its straw stays blank. This is read after the scissors strokes
  // have appeared, when drawing has had time to happen.
  EXPECT_EQ(placed.model->transform()->Find("Straw0/Card/RockDrawing")->childCount(), 0);
}

}  // namespace
}  // namespace KIVO::testing
