// The candy dispenser's shipped play target, placed as the play page places it, with its contacts and
// the pointer injected: the crank's checkpoint rule, the hints, the first-play lock, the stick's pull
// and launch, the gravity zones and the entrance.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
#include "platform/core/loop/Loop.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Template.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/events/Input.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics/Physics.h"

namespace KIVO {
namespace {

using engine::Vector3;

// Each hint is expected to store 1 under its key once it has been stopped; a crank key already set
// keeps the crank hint hidden.
constexpr const char* CRANK_KEY = "playCandyDispenserRotationTutorialIsDone";
constexpr const char* STICK_KEY = "playCandyDispenserLaunchTutorialIsDone";

std::shared_ptr<engine::Template> CandyTemplate() { return testing::ShippedPlayTarget("PlayTarget_CandyDispenser"); }

// Places the target and calls the components' handlers directly, so each test decides the order of
// contacts and needs no simulated physics to produce them.
class CandyDispenser : public engine::testing::UiTest {
 protected:
  // Loads the template but places nothing, so that a test can seed Prefs before it calls Play().
  void SetUp() override {
    UiTest::SetUp();
    testing::MakePlayScene();
    page = engine::testing::MakeBox("Page", root(), {1920, 1080});
    candyTemplate = CandyTemplate();
  }
  // Places the target and caches the parts the tests drive. The closing Frame() lets the lever
  // start up, since CanPlay is false until its Start runs.
  void Play() {
    placed = PlayTargetPlacement::Place(*candyTemplate, page, "exploring_candyDispenser");
    ASSERT_TRUE(placed.target);
    engine::Transform* model = placed.model->transform();
    lever = model->Find("Lever")->gameObject()->GetComponent<CandyDispenserLever>();
    stick = model->Find("Hinge/Stick")->gameObject()->GetComponent<CandyDispenserStick>();
    hinge = model->Find("Hinge");
    Frame();
  }
  // The zones are looked up under the same names that the handlers compare against.
  engine::Collider* Zone(const char* name) const {
    return placed.model->transform()->Find(name)->gameObject()->GetComponent<engine::Collider>();
  }
  engine::GameObject* Candy(int i) const { return lever->playCandys[static_cast<size_t>(i)].Get(); }
  void Leave(const char* zone) { lever->OnTriggerExit(Zone(zone)); }
  void Enter(const char* zone) { lever->OnTriggerEnter(Zone(zone)); }
  // One forward turn that ends inside the final zone. The flags stay set until that zone is left,
  // so a test that wants a fresh turn calls Leave("FinalCheckPoint") first.
  void Turn() {
    Leave("FirstCheckPoint");
    Leave("SecondCheckPoint");
    Enter("FinalCheckPoint");
  }
  // The hints hang under the placed root, not under the model that holds the lever and stick.
  bool Shown(const char* hint) const { return placed.root->transform()->Find(hint)->gameObject()->activeSelf(); }
  // A candy lands on the stick.
  void Land(int i) {
    // Fills in both the collider and the rigidbody of the contact, so that the stick can find the
    // candy's game object and check its tag.
    engine::Collision contact;
    contact.collider = Candy(i)->GetComponent<engine::Collider>();
    contact.rigidbody = Candy(i)->GetComponent<engine::Rigidbody>();
    stick->OnCollisionEnter(contact);
  }
  float StickScreenY() const { return engine::Camera::main()->WorldToScreenPoint(stick->transform()->position()).y; }
  // Puts the pointer the given number of pixels below the stick; screen y grows upwards, hence the
  // subtraction. The x of 900 plays no part, as the drag handler reads only y.
  void Pull(float pixels) {
    engine::Input::InjectMousePosition({900, StickScreenY() - pixels});
    Frame();
    stick->OnMouseDrag();
  }

  std::shared_ptr<engine::Template> candyTemplate;
  engine::RectTransform* page = nullptr;
  PlayTargetPlacement::Placed placed;
  CandyDispenserLever* lever = nullptr;
  CandyDispenserStick* stick = nullptr;
  engine::Transform* hinge = nullptr;
};

// ---- the crank ----

TEST_F(CandyDispenser, AFullTurnDispensesTheFirstCandySwapsTheHintsAndLocksAFreshDevice) {
  // No Prefs are seeded, so this is a device's first play: the crank hint shows and the lock
  // applies.
  Play();
  EXPECT_TRUE(Shown("Tutorial_Rotation"));
  EXPECT_FALSE(Shown("Tutorial_Launch"));
  EXPECT_TRUE(lever->CanPlay);
  Turn();
  EXPECT_EQ(Candy(0)->transform()->localPosition(), (Vector3{-0.21f, 0.24f, -0.02f}));
  EXPECT_EQ(lever->candyCount, 1);
  // Dispensing stops the crank hint, which is what records it as done.
  EXPECT_EQ(engine::Prefs::GetInt(CRANK_KEY), 1);
  EXPECT_FALSE(Shown("Tutorial_Rotation"));
  EXPECT_TRUE(Shown("Tutorial_Launch"));
  EXPECT_EQ(engine::Prefs::GetInt(CandyDispenserLever::FIRST_PLAY_KEY), 1);
  EXPECT_FALSE(lever->CanPlay) << "the first play on a device locks the crank";
}

TEST_F(CandyDispenser, ADeviceThatPlayedBeforeKeepsTheCrankFreeAndShowsNoCrankHint) {
  // With this key present, Dispense skips the lock; the crank key separately keeps the hint from
  // showing.
  engine::Prefs::SetInt(CandyDispenserLever::FIRST_PLAY_KEY, 1);
  engine::Prefs::SetInt(CRANK_KEY, 1);
  Play();
  EXPECT_FALSE(Shown("Tutorial_Rotation"));
  Turn();
  EXPECT_EQ(lever->candyCount, 1);
  EXPECT_TRUE(lever->CanPlay);
}

TEST_F(CandyDispenser, OnlyAFreshFirstSecondFinalPassDispenses) {
  // Without this key the first dispense would lock the crank, and every later refusal would pass
  // for the wrong reason.
  engine::Prefs::SetInt(CandyDispenserLever::FIRST_PLAY_KEY, 1);
  Play();
  // The second point copies the first point's flag, still false here, so leaving the first point
  // afterwards sets only one of the two.
  Leave("SecondCheckPoint");
  Leave("FirstCheckPoint");
  Enter("FinalCheckPoint");
  EXPECT_EQ(lever->candyCount, 0) << "turned backwards";
  // Clears the first flag left over from the backward turn.
  Leave("FinalCheckPoint");

  Turn();
  ASSERT_EQ(lever->candyCount, 1);
  // The landing sets CanMoveCandy to false, so the next complete turn is refused although both
  // flags are set.
  Land(0);
  Leave("FinalCheckPoint");
  Turn();
  EXPECT_EQ(lever->candyCount, 1) << "a candy still rests on the stick";
  Leave("FinalCheckPoint");
  EXPECT_FALSE(lever->isCheckFirstPoint);
  EXPECT_FALSE(lever->isCheckSecondPoint);
  // Frees the stick, which leaves the cleared flags as the only reason for the next refusal.
  stick->OnMouseUp();
  Enter("FinalCheckPoint");
  EXPECT_EQ(lever->candyCount, 1) << "leaving the final checkpoint cleared the flags";

  // Two more turns take the count from 1 to 2 and then to 3, the size of the shipped candy list.
  for (int i = 1; i < 3; ++i) {
    Leave("FinalCheckPoint");
    Turn();
    stick->OnMouseUp();
  }
  EXPECT_EQ(lever->candyCount, 3);
  // The stick is free and the turn complete, so only the count limit can stop the fourth dispense;
  // the last candy must not be moved again either.
  const Vector3 last = Candy(2)->transform()->localPosition();
  Leave("FinalCheckPoint");
  Turn();
  EXPECT_EQ(lever->candyCount, 3) << "every candy has gone";
  EXPECT_EQ(Candy(2)->transform()->localPosition(), last);
}

// ---- the stick ----

TEST_F(CandyDispenser, APullTiltsTheHingePastItsDeadZoneUpToFortyFiveDegrees) {
  Play();
  const struct {
    float pixels, degrees;
  } pulls[] = {{60, 0}, {100, 30}, {115, 45}, {200, 45}};
  for (const auto& pull : pulls) {
    SCOPED_TRACE(pull.pixels);
    Pull(pull.pixels);
    const float x = hinge->localEulerAngles().x;
    // A hinge a hair below zero may read close to 360, so the angle is made signed before it is
    // compared.
    EXPECT_NEAR(x > 180 ? x - 360 : x, pull.degrees, 1e-2);
  }
}

TEST_F(CandyDispenser, AReleaseWithACandyLaunchesItByTheHingesTiltAndEndsTheStickHint) {
  engine::Prefs::SetInt(CandyDispenserLever::FIRST_PLAY_KEY, 1);
  Play();
  Turn();
  ASSERT_TRUE(Shown("Tutorial_Launch"));
  auto* body = Candy(0)->GetComponent<engine::Rigidbody>();
  const struct {
    const char* what;
    float hingeX;
    float impulse;
  } releases[] = {{"tilted 45°", 45, 10}, {"at rest reading 359.99°", -0.01f, 0}};
  // No frame runs inside the loop, so neither the first release's spring-back nor gravity can
  // disturb the second case.
  for (const auto& release : releases) {
    SCOPED_TRACE(release.what);
    // Each release forgets its candy, so the candy has to land again before the next one.
    Land(0);
    EXPECT_FALSE(stick->CanMoveCandy);
    // Sets the tilt directly instead of pulling, which allows the slightly negative angle that a
    // drag would clamp away.
    hinge->SetLocalRotation(engine::Quaternion::Euler(release.hingeX, 0, 0));
    const Vector3 before = body->velocity;
    stick->OnMouseUp();
    // 45 / 4.5 gives 10. The -0.01° case is clamped to 0 and must leave the speed unchanged.
    EXPECT_NEAR(body->velocity.y - before.y, release.impulse, 1e-3);
    EXPECT_NEAR(body->velocity.x - before.x, 0, 1e-6);
    EXPECT_TRUE(stick->CanMoveCandy);
    EXPECT_FALSE(stick->playCandy);
  }
  EXPECT_FALSE(Shown("Tutorial_Launch"));
  EXPECT_EQ(engine::Prefs::GetInt(STICK_KEY), 1);
}

TEST_F(CandyDispenser, AReleaseWithoutACandyOnlySpringsTheStickBack) {
  Play();
  const engine::Quaternion rest = stick->orgRotation;
  Pull(115);
  // Knocks the stick's own rotation off, so that the check below proves the tween's completion
  // restores it and not just the hinge.
  stick->transform()->SetLocalEulerAngles({0, 0, 12});
  bool otherTweenDone = false;
  // An unrelated tween on another object: it must still finish, which shows that the release kills
  // only the stick's own spring-back.
  engine::GameObject* lid = engine::GameObject::Create("Lid");
  engine::tween::LocalMoveY(lid->transform(), 1, 0.5f).OnComplete([&] { otherTweenDone = true; });
  stick->OnMouseUp();
  EXPECT_TRUE(stick->CanMoveCandy) << "at once, not after the spring back";
  // With no candy held, the stick hint isn't stopped and so isn't recorded as done.
  EXPECT_FALSE(engine::Prefs::HasKey(STICK_KEY));
  // Four ticks of 0.02 s make 0.08 s, enough for the 0.05 s spring-back but not for the lid's 0.5
  // s.
  for (int i = 0; i < 4; ++i) engine::Loop::Tick(0.02);
  EXPECT_NEAR(hinge->localEulerAngles().x, 0, 1e-2);
  EXPECT_EQ(stick->transform()->localRotation(), rest);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_TRUE(otherTweenDone);
}

// ---- the candies ----

TEST_F(CandyDispenser, TheGravityZonesSwitchACandysConstantForce) {
  Play();
  auto* candy = Candy(1)->GetComponent<CandyDispenserCandy>();
  auto* force = Candy(1)->GetComponent<engine::ConstantForce>();
  const struct {
    const char* zone;
    bool enter;
    Vector3 after;
  } steps[] = {
      {"DecelerationPoint", true, {0, 0, 0}},      {"FirstCheckPoint", true, {0, 0, 0}},
      {"DecelerationPoint", false, {0, -30, 0}},   {"DecelerationPoint", true, {0, 0, 0}},
      {"AccelerationPoint", true, {0, -30, 0}},    {"AccelerationPoint", false, {0, -30, 0}},
  };
  // The steps share one candy, so each starts from the force the last one left. The crank zone and
  // leaving the acceleration zone are there to show that they change nothing.
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.enter ? "enter " : "leave ") + step.zone);
    if (step.enter) candy->OnTriggerEnter(Zone(step.zone));
    else candy->OnTriggerExit(Zone(step.zone));
    EXPECT_EQ(force->force, step.after);
  }
}

TEST_F(CandyDispenser, TheEntranceAnnouncesOnlyTheFirstCandy) {
  Play();
  auto* wall = placed.model->transform()->Find("EntranceWall")->gameObject()->GetComponent<CandyDispenserEntranceWall>();
  int passed = 0;
  wall->onCandyPassed.AddListener([&passed] { ++passed; });
  // The lever lacks the candy tag. It must neither raise the event nor use up the single
  // announcement, which the first candy then triggers.
  wall->OnTriggerEnter(placed.model->transform()->Find("Lever")->gameObject()->GetComponent<engine::Collider>());
  EXPECT_EQ(passed, 0) << "not a candy";
  wall->OnTriggerEnter(Candy(0)->GetComponent<engine::Collider>());
  wall->OnTriggerEnter(Candy(1)->GetComponent<engine::Collider>());
  EXPECT_EQ(passed, 1);
  EXPECT_FALSE(wall->isFirstCandy);
}

}  // namespace
}  // namespace KIVO
