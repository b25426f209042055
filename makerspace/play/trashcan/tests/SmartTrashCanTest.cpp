// The smart trash can's shipped play target, placed as the play page places it, with the drag handlers
// of the plug and the trash called as the event system calls them: the plug's clamp, snap and cable
// end, plugging in and out, the lid, the throw and the return.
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
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Template.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/testing/UiTestSupport.h"

namespace KIVO {
namespace {

using engine::Vector2;
using engine::Vector3;

// Gives each test a freshly placed trash can with its plug, sensor and trash looked up, and counts
// the events they raise. The tests call the drag handlers directly with screen pixel positions and
// then compare world positions, so nearly every expectation passes through the main camera's
// projection.
class TrashCan : public engine::testing::UiTest {
 protected:
  // Parts are found by child name, so "Plug", "Sensor" and "Trash0" must exist in the shipped
  // template. A failed ASSERT here keeps the test body from running, which is why the tests use
  // the three pointers without null checks.
  void SetUp() override {
    UiTest::SetUp();
    testing::MakePlayScene();
    page = engine::testing::MakeBox("Page", root(), {1920, 1080});
    canTemplate = testing::ShippedPlayTarget("PlayTarget_SmartTrashCan");
    placed = PlayTargetPlacement::Place(*canTemplate, page, "exploring_smartTrashCan");
    ASSERT_TRUE(placed.target);
    engine::Transform* model = placed.model->transform();
    plug = model->Find("Plug")->gameObject()->GetComponent<TrashCanPlug>();
    sensor = model->Find("Sensor")->gameObject()->GetComponent<MakingContent_UltrasonicSensor>();
    trash = model->Find("Trash0")->gameObject()->GetComponent<MakingContent_Trash>();
    ASSERT_TRUE(plug && sensor && trash);
    plug->onPlugIn.AddListener([this] { ++plugIns; });
    plug->onPlugOut.AddListener([this] { ++plugOuts; });
    trash->onDragEnd.AddListener([this] { ++returns; });
    sensor->onTrashIn.AddListener([this] { ++trashIns; });
    Frame();
  }
  static engine::Camera* Eye() { return engine::Camera::main(); }
  static Vector2 Screen(Vector3 world) {
    const Vector3 p = Eye()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // Only the position is filled in; every other field of the event keeps its default.
  static engine::PointerEventData At(Vector2 p) {
    engine::PointerEventData data;
    data.position = p;
    return data;
  }
  // One event object serves all the handlers called. The flags let a test spread a single gesture
  // over several calls: begin without end leaves the part held, and a later call with begin false
  // carries on that same drag.
  template <class T>
  static void DragTo(T* target, Vector2 p, bool begin = true, bool end = true) {
    auto data = At(p);
    if (begin) target->OnBeginDrag(data);
    target->OnDrag(data);
    if (end) target->OnEndDrag(data);
  }
  // Reads the hint's own active flag, so an inactive parent would not make it count as hidden.
  bool HintShown() const { return placed.root->transform()->Find("Tutorial_Plug")->gameObject()->activeSelf(); }
  Vector3 Slot() const { return plug->targetSlot->position(); }
  Vector3 Lid() const { return sensor->cover->localRotation().eulerAngles(); }
  // Runs the loop for whole milliseconds; the cast drops any fraction.
  static void Seconds(double s) { engine::Loop::RunFor(static_cast<int64_t>(s * 1000)); }

  std::shared_ptr<engine::Template> canTemplate;
  engine::RectTransform* page = nullptr;
  PlayTargetPlacement::Placed placed;
  TrashCanPlug* plug = nullptr;
  MakingContent_UltrasonicSensor* sensor = nullptr;
  MakingContent_Trash* trash = nullptr;
  // These start at zero for each test, as gtest builds a new fixture object every time.
  int plugIns = 0, plugOuts = 0, returns = 0, trashIns = 0;
};

// On the 1920 x 1080 page the plug may go from x 40 to 1880 and from y 300 to 1060. A pointer at
// (-500, 600) gives (40, 600), and (0, 0) is held on both axes, giving (40, 300).
TEST_F(TrashCan, ThePlugStaysWithinTheScreenMargins) {
  struct Case {
    Vector2 pointer, clamped;
  };
  for (const Case& c : std::vector<Case>{{{-500, 600}, {40, 600}},
                                         {{3000, 600}, {1880, 600}},
                                         {{900, -100}, {900, 300}},
                                         {{900, 2000}, {900, 1060}},
                                         {{0, 0}, {40, 300}}}) {
    // The drag is not ended, so the position measured is the clamped one and no snap can replace
    // it.
    DragTo(plug, c.pointer, true, false);
    const Vector2 at = Screen(plug->transform()->position());
    EXPECT_NEAR(at.x, c.clamped.x, 0.05f) << c.pointer.x << "," << c.pointer.y;
    EXPECT_NEAR(at.y, c.clamped.y, 0.05f) << c.pointer.x << "," << c.pointer.y;
  }
}

TEST_F(TrashCan, TheCableEndFollowsSixTenthsOfTheSidewaysMotionAtTheFirstDragsDepth) {
  const Vector3 end = plug->endPlug->position();
  const Vector3 start = plug->transform()->position();
  // Taken before the drag, since the drag moves the plug and with it the distance to the camera.
  const float depth = (start - Eye()->transform()->position()).magnitude();
  // The offset has a vertical part as well, so the y and z checks below show that the cable end
  // answers to sideways motion alone.
  const Vector2 p = Screen(start) + Vector2{-150, 40};
  DragTo(plug, p, true, false);
  EXPECT_FLOAT_EQ(plug->distanceWithEndPlug, depth);
  EXPECT_FALSE(plug->isFirstDrag);
  const float moved = plug->transform()->position().x - start.x;
  // Without this, a plug that never moved would satisfy the 0.6 check too.
  EXPECT_NE(moved, 0);
  EXPECT_NEAR(plug->endPlug->position().x, end.x + moved * 0.6f, 1e-5f);
  EXPECT_FLOAT_EQ(plug->endPlug->position().y, end.y);
  EXPECT_FLOAT_EQ(plug->endPlug->position().z, end.z);
  EXPECT_NEAR((plug->transform()->position() - Eye()->ScreenToWorldPoint(p.x, p.y, depth)).magnitude(), 0, 1e-5f);
}

TEST_F(TrashCan, ReleasedNearTheSocketThePlugIsInAndFartherOutItIsOutAgain) {
  EXPECT_TRUE(HintShown());
  DragTo(plug, Screen(plug->transform()->position()), true, false);  // measures the depth
  // The socket sits about as deep as the plug is dragged: a finger 15 px beside it snaps the plug in.
  const Vector2 near = Screen(Slot()) + Vector2{15, -10};
  // Confirms that the chosen pixel lies inside the 0.15 snap distance in world units, so a failure
  // below points at the snap and not at the test's own geometry.
  ASSERT_LT((Eye()->ScreenToWorldPoint(near.x, near.y, plug->distanceWithEndPlug) - Slot()).magnitude(), 0.15f);
  // Continues the drag begun above, then lets go. The exact comparison that follows holds because
  // the snap puts the plug on the slot itself, not just near it.
  DragTo(plug, near, false, true);
  EXPECT_EQ(plug->transform()->position(), Slot());
  EXPECT_EQ(plugIns, 1);
  EXPECT_TRUE(sensor->IsPlugIn());
  EXPECT_FALSE(HintShown()) << "plugging in stops the hint";
  EXPECT_EQ(engine::Prefs::GetInt("playSmartTrashCanPlugTutorialIsDone"), 1);

  // Let go at the snap distance (a hair over, as world points are floats): out.
  engine::PointerEventData data = At({0, 0});
  plug->OnBeginDrag(data);
  // Set directly in world space, because a pointer position would go through the clamp and the
  // projection and could not land this close to the limit. 0.1502 is out, and 0.149 below is in.
  plug->transform()->SetPosition(Slot() + Vector3{0.1502f, 0, 0});
  plug->OnEndDrag(data);
  EXPECT_EQ(plugOuts, 1);
  EXPECT_FALSE(sensor->IsPlugIn());
  plug->transform()->SetPosition(Slot() + Vector3{0.149f, 0, 0});
  plug->OnEndDrag(data);
  EXPECT_TRUE(sensor->IsPlugIn());
  DragTo(plug, {200, 900});
  EXPECT_EQ(plugOuts, 2);
  EXPECT_FALSE(sensor->IsPlugIn());
}

TEST_F(TrashCan, UnpluggedTheLidStaysShutAndTheTrashReturnsToItsRest) {
  const Vector3 rest = trash->transform()->localPosition();
  DragTo(trash, Screen(sensor->transform()->position()), true, false);
  // Shows that the trash is well within reach of the sensor, so the missing plug is what keeps the
  // lid shut.
  EXPECT_LT((trash->transform()->position() - sensor->transform()->position()).magnitude(), 0.6f);
  auto data = At(Screen(sensor->transform()->position()));
  trash->OnEndDrag(data);
  // Longer than the 0.55 s in which the plugged lid swings fully open, so an opening lid would
  // show by now.
  Seconds(0.6);
  EXPECT_FALSE(sensor->IsCoverOpened);
  EXPECT_EQ(Lid(), Vector3::zero);
  EXPECT_EQ(trash->transform()->localPosition(), rest);
  EXPECT_EQ(returns, 1);
  EXPECT_TRUE(trash->rigidbody->isKinematic);
  EXPECT_FALSE(trash->rigidbody->useGravity);
}

TEST_F(TrashCan, PluggedTheLidOpensNearTheSensorAndClosesFarFromIt) {
  // Sets the plugged state on the sensor itself, so the test doesn't depend on the plug's drag and
  // snap.
  sensor->SetIsPlugIn(true);
  const Vector2 atSensor = Screen(sensor->transform()->position());
  DragTo(trash, atSensor, true, false);
  DragTo(trash, atSensor, false, false);  // the lid follows where the trash was at the drag event
  EXPECT_TRUE(sensor->IsCoverOpened);
  Seconds(0.55);
  // Euler angles are read here in the range up to 360, so a quarter turn backwards, -90 degrees,
  // appears as 270.
  EXPECT_NEAR(Lid().x, 270, 0.1f);
  DragTo(trash, {100, 900}, false, false);
  DragTo(trash, {100, 900}, false, false);
  EXPECT_FALSE(sensor->IsCoverOpened);
  Seconds(0.55);
  EXPECT_NEAR(Lid().x, 0, 0.1f);
  // Let go far from the sensor, the trash returns even though the can is plugged in.
  auto data = At({100, 900});
  trash->OnEndDrag(data);
  EXPECT_EQ(returns, 1);
}

TEST_F(TrashCan, ReleasedNearThePluggedSensorTheTrashIsThrownAtTheLidAndTheLidClosesHalfASecondLater) {
  sensor->SetIsPlugIn(true);
  const Vector2 atSensor = Screen(sensor->transform()->position());
  DragTo(trash, atSensor, true, false);
  DragTo(trash, atSensor, false, false);
  ASSERT_TRUE(sensor->IsCoverOpened);
  // Both points are read before the release, as the expected velocity follows from the gap between
  // them at that moment.
  const Vector3 p = trash->transform()->position();
  const Vector3 c = sensor->cover->position();
  auto data = At(atSensor);
  trash->OnEndDrag(data);
  const Vector3 v = trash->rigidbody->velocity;
  // Sideways, the gap is covered in half a second, so the speed is the gap divided by 0.5. The
  // vertical speed starts at 2.5 and gains 3 per unit of height: a lid 0.1 higher gives 2.8.
  EXPECT_NEAR(v.x, (c - p).x / 0.5f, 1e-4f);
  EXPECT_NEAR(v.y, 2.5f + 3 * (c - p).y, 1e-4f);
  EXPECT_NEAR(v.z, (c - p).z / 0.5f, 1e-4f);
  EXPECT_FALSE(trash->rigidbody->isKinematic);
  EXPECT_TRUE(trash->rigidbody->useGravity);
  EXPECT_EQ(returns, 0);
  // The two waits bracket the half second: at 0.45 s nothing has happened yet, and at 0.55 s the
  // trash is counted and the lid is closing.
  Seconds(0.45);
  EXPECT_EQ(trashIns, 0);
  EXPECT_TRUE(sensor->IsCoverOpened);
  Seconds(0.1);
  EXPECT_EQ(trashIns, 1);
  EXPECT_FALSE(sensor->IsCoverOpened);
}

TEST_F(TrashCan, TheVerticalSpeedIsWorkedInDoublePrecision) {
  const Vector3 c = sensor->cover->position();
  for (float dy : {0.0f, 0.1f, -0.37f, 1.234567f}) {
    const Vector3 v = sensor->CalculateForce(c - Vector3{0, dy, 0});
    // The height difference is rounded as a float before it is widened, just as the sensor
    // receives it, so the exact comparison holds. For dy near 0.1 this is (1.25 + 0.15) / 0.5 =
    // 2.8.
    EXPECT_EQ(v.y, static_cast<float>((5.0 * 0.25 + 1.5 * static_cast<double>(c.y - (c.y - dy))) / 0.5)) << dy;
  }
}

TEST_F(TrashCan, ReEnabledTrashIsBackAtRest) {
  const Vector3 rest = trash->transform()->localPosition();
  sensor->SetIsPlugIn(true);
  const Vector2 atSensor = Screen(sensor->transform()->position());
  DragTo(trash, atSensor, true, false);
  DragTo(trash, atSensor, false, true);
  Seconds(0.3);
  // Makes sure the trash has really left its rest; otherwise the checks after re-enabling would
  // pass without any reset.
  EXPECT_NE(trash->transform()->localPosition(), rest) << "thrown trash keeps flying";
  trash->gameObject()->SetActive(false);
  trash->gameObject()->SetActive(true);
  EXPECT_EQ(trash->transform()->localPosition(), rest);
  EXPECT_TRUE(trash->rigidbody->isKinematic);
  EXPECT_EQ(trash->rigidbody->velocity, Vector3::zero);
}

}  // namespace
}  // namespace KIVO
