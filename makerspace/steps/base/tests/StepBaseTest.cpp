// The step base's end contract on the virtual clock, the placement rule, and the assemble step's
// start (both branches), pose take-over and end on its end targets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "makerspace/steps/base/AssembleStep.h"
#include "makerspace/steps/base/MakingContentStep.h"
#include "platform/camera/Camera.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/render/Material.h"
#include "platform/device/render/Renderer.h"
#include "platform/ui/testing/UiTestSupport.h"

namespace KIVO {
namespace {

using engine::Vector3;

// A quaternion and its negation are the same rotation, hence the absolute value. The limit of
// 0.9999 lets the poses differ by about 1.6 degrees.
bool SamePose(engine::Quaternion a, engine::Quaternion b) { return std::abs(engine::Quaternion::Dot(a, b)) > 0.9999f; }

// Fixture with a main camera and builders for an assemble step, its model and its end targets.
// Tests build with MakeStep, add listeners, targets or OnEnd, and only then call Show, because the
// start can already raise events.
class StepBase : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
  }
  void TearDown() override {
    // The time scale is global, so the slowed test would otherwise slow the tests after it.
    engine::Time::SetTimeScale(1);
    UiTest::TearDown();
  }
  static void Frames(double seconds) {
    // Rounds to whole frames at 60 a second: 0.95 s is 57 frames and 0.1 s is 6.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
  }

  // An inactive step with a model (with its touch rotation) and a card list whose container holds
  // `existingCards` cards, so that building it waits 500 ms when there are some.
  AssembleStep* MakeStep(int existingCards = 0) {
    engine::GameObject* obj = engine::GameObject::Create("AssembleStep");
    // Kept inactive so that the references below are filled in before the step is activated by
    // Show.
    obj->SetActive(false);
    step = obj->AddComponent<AssembleStep>();
    model = engine::GameObject::Create("Model", obj);
    examining = model->AddComponent<ExaminingTarget>();
    step->targetModelingParent = model->transform();
    engine::RectTransform* list = engine::testing::MakeBox("List", root(), {400, 1080}, {760, 0});
    // The card list looks for its ScrollRect on its own object, so both components must sit there.
    list->gameObject()->AddComponent<engine::ScrollRect>();
    engine::RectTransform* container = engine::testing::MakeBox("Content", list, {400, 1080});
    auto* scroll = list->gameObject()->AddComponent<MakingAssemblyScroll>();
    scroll->makingAssemblyCardTransform = container;
    // No card template or part data is set, so the list makes no new cards; these children matter
    // only for the pause they cause.
    for (int i = 0; i < existingCards; ++i) {
      engine::RectTransform* card = engine::testing::MakeBox("Card", container, {360, 270});
      card->gameObject()->AddComponent<MakingAssemblyCard>();
    }
    step->assemblyScroll = scroll;
    return step;
  }
  TargetPartModeling* MakeTarget(const std::string& name, bool assembled = false) {
    engine::GameObject* obj = engine::GameObject::Create(name, model);
    // Inactive while its fields are set, so the part's activation sees the final material and
    // isAssembled. Under a step that is still hidden, SetActive(true) takes effect only when Show
    // activates the parent.
    obj->SetActive(false);
    obj->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("Lit"));
    auto* t = obj->AddComponent<TargetPartModeling>();
    t->defaultMat = ghost;
    t->isAssembled = assembled;
    obj->SetActive(true);
    return t;
  }
  void Show() {
    step->gameObject()->SetActive(true);
    step->Initialize();
  }

  engine::Camera* camera = nullptr;
  AssembleStep* step = nullptr;
  engine::GameObject* model = nullptr;
  ExaminingTarget* examining = nullptr;
  // Every target of a test shares this one material, which lets the fade be read from it directly.
  std::shared_ptr<engine::Material> ghost = std::make_shared<engine::Material>("Ghost");
};

TEST_F(StepBase, EndsOnceAfterTheFirstDelayInScaledTimeNeverInsideTheCall) {
  engine::GameObject* obj = engine::GameObject::Create("Step");
  auto* plain = obj->AddComponent<MakingContentStep>();
  int ends = 0;
  plain->OnEnd = [&] { ++ends; };
  engine::Time::SetTimeScale(0.5f);
  plain->EndStep(500);
  // A second call while the first is pending must neither shorten the 500 ms nor add another end.
  plain->EndStep(0);
  EXPECT_TRUE(plain->isEnd);
  EXPECT_EQ(ends, 0);
  Frames(0.95);  // 475 ms of game time
  EXPECT_EQ(ends, 0);
  // 63 frames in all are 1.05 s, or 525 ms at half speed, which is past the delay.
  Frames(0.1);
  EXPECT_EQ(ends, 1);
  plain->EndStep(0);
  Frames(1);
  EXPECT_EQ(ends, 1);
}

TEST_F(StepBase, EndWithoutOnEndIsSilentAndZeroDelayWaitsAFrame) {
  engine::GameObject* obj = engine::GameObject::Create("Step");
  auto* plain = obj->AddComponent<MakingContentStep>();
  // OnEnd is empty here, and calling an empty std::function would throw, so the delayed end has to
  // check it first.
  plain->EndStep(0);
  Frames(0.5);
  EXPECT_TRUE(plain->isEnd);

  auto* other = engine::GameObject::Create("Other")->AddComponent<MakingContentStep>();
  int ends = 0;
  other->OnEnd = [&] { ++ends; };
  // A negative delay is clamped to 0 and so behaves like the shortest wait: nothing inside the
  // call, the end one frame later.
  other->EndStep(-20);
  EXPECT_EQ(ends, 0);
  Frame();
  EXPECT_EQ(ends, 1);
}

TEST_F(StepBase, DefaultInitializeRaisesStepStart) {
  auto* plain = engine::GameObject::Create("Step")->AddComponent<MakingContentStep>();
  int starts = 0;
  plain->onStepStart.AddListener([&] { ++starts; });
  plain->Initialize();
  EXPECT_EQ(starts, 1);
}

TEST_F(StepBase, ViewDepthGrowsWithScreenWidth) {
  // Set before the step is shown, since the placement uses the width it finds when it runs.
  engine::Screen::SetResolution(1280, 720);
  MakeStep();
  Show();
  const Vector3 screen = camera->WorldToScreenPoint(model->transform()->position());
  // The world position is projected back to the screen to check the rule: depth 0.5 × 1280 / 1920
  // is about 0.333, x is 512 and y is 360.
  EXPECT_NEAR(screen.z, 0.5f * 1280 / 1920, 1e-3f);
  EXPECT_NEAR(screen.x, 0.4f * 1280, 0.5f);
  EXPECT_NEAR(screen.y, 0.5f * 720, 0.5f);

  auto* other = engine::GameObject::Create("Other")->transform();
  SetPositionWithCam(other, {0.5f, 0.5f}, -0.2f, 13);
  const Vector3 otherScreen = camera->WorldToScreenPoint(other->position());
  EXPECT_NEAR(otherScreen.y, 0.8f * 0.5f * 720, 0.5f);
  EXPECT_NEAR(otherScreen.z, 13.0f * 1280 / 1920, 1e-3f);
}

// No frame passes between Show and the checks, so the model and the start event cannot have waited
// for the 500 ms card pause.
TEST_F(StepBase, PlainStepShowsItsModelWhileTheCardsBuild) {
  MakeStep(1);
  int starts = 0;
  step->onStepStart.AddListener([&] { ++starts; });
  Show();
  EXPECT_TRUE(model->activeSelf());
  EXPECT_EQ(starts, 1);
}

TEST_F(StepBase, FirstModelingOrHandOverKeepsTheModelHiddenUntilTheCardsAreBuilt) {
  // Each round builds a fresh step. The first modeling goes first, while the shared ghost material
  // is still untouched by a fade.
  for (bool withFirst : {true, false}) {
    SCOPED_TRACE(withFirst);
    MakeStep(1);
    if (withFirst)
      step->firstModeling = MakeTarget("First");
    else
      step->shouldCompleteAnimPlay = true;
    int starts = 0;
    step->onStepStart.AddListener([&] { ++starts; });
    Show();
    EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(starts, 0);
    // The existing card makes the list pause 500 ms: at 450 ms the model must still be hidden, and
    // at 550 ms it must be shown with the start raised once.
    Frames(0.45);
    EXPECT_FALSE(model->activeSelf());
    Frames(0.1);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(starts, 1);
    if (withFirst) {
      const engine::Color start = ghost->color();
      EXPECT_LT(start.a, 0.05f);  // a few frames into the fade from clear black
      EXPECT_LT(start.r, 0.15f);
      // By now the fade must have finished at white with alpha 0.3, not at full opacity.
      Frames(1.05);
      const engine::Color end = ghost->color();
      EXPECT_NEAR(end.r, 1, 1e-3f);
      EXPECT_NEAR(end.g, 1, 1e-3f);
      EXPECT_NEAR(end.b, 1, 1e-3f);
      EXPECT_NEAR(end.a, 0.3f, 1e-3f);
    }
  }
}

TEST_F(StepBase, DefaultPoseTurnsThenTiltsWithTailingAndSlowSpeeds) {
  MakeStep();
  Show();
  // Rebuilds the expected pose from no rotation: 30 degrees about up, then 20 about the world's
  // right axis. Tilting in SELF space instead would give another pose.
  auto* reference = engine::GameObject::Create("Reference")->transform();
  reference->Rotate(Vector3::up, 30, engine::Space::SELF);
  reference->Rotate(Vector3::right, 20, engine::Space::WORLD);
  EXPECT_TRUE(SamePose(model->transform()->rotation(), reference->rotation()));
  // The tilt must also be recorded in the touch rotation, so that its running total agrees with
  // the pose.
  EXPECT_FLOAT_EQ(examining->AccumulatedXRotation, 20);
  EXPECT_TRUE(examining->isUseTailing);
  EXPECT_FLOAT_EQ(examining->rotationSpeedX, 0.2f);
  EXPECT_FLOAT_EQ(examining->rotationSpeedY, 0.2f);
}

TEST_F(StepBase, ContinuedStepTakesThePreviousPoseAndSkipsTheDefaultTurn) {
  engine::GameObject* previous = engine::GameObject::Create("Previous");
  auto* previousExamining = previous->AddComponent<ExaminingTarget>();
  previous->transform()->SetEulerAngles({100, 40, 0});
  previous->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
  // Differs on purpose from the Euler angle of 100 and from the default tilt of 20, so the check
  // passes only if the accumulated value itself is carried over.
  previousExamining->AccumulatedXRotation = 108;
  MakeStep();
  step->isContinueTransformation = true;
  step->gameObject()->SetActive(true);
  // The pose is taken over before Initialize, which must then leave it alone and still set the
  // tailing and speeds.
  step->SetPreviousTransformInfo(previous->transform());
  step->Initialize();
  EXPECT_TRUE(SamePose(model->transform()->rotation(), previous->transform()->rotation()));
  EXPECT_FLOAT_EQ(examining->AccumulatedXRotation, 108);
  EXPECT_EQ(model->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
  EXPECT_TRUE(examining->isUseTailing);
  EXPECT_FLOAT_EQ(examining->rotationSpeedX, 0.2f);
  step->SetPreviousTransformInfo(nullptr);  // nothing to take
  EXPECT_FLOAT_EQ(examining->AccumulatedXRotation, 108);
}

TEST_F(StepBase, HandsThePreviousModelToItsCardList) {
  MakeStep();
  auto* previous = engine::GameObject::Create("Previous")->transform();
  // The step has not been shown yet: the hand-over reaches the list before any card is built,
  // which is when the list needs it.
  step->SetCardInitialisedCallback(previous, 2);
  EXPECT_EQ(step->assemblyScroll->previousModel.Get(), previous);
  EXPECT_EQ(step->assemblyScroll->animTargetIndex, 2);
  EXPECT_EQ(step->GetResultModeling(), model->transform());
}

TEST_F(StepBase, EndsAtTheOnAssembledThatFindsEveryEndTargetIn) {
  MakeStep();
  std::vector<TargetPartModeling*> targets = {MakeTarget("A"), MakeTarget("B"), MakeTarget("C")};
  for (TargetPartModeling* t : targets) step->targetLastModelings.emplace_back(t);
  int ends = 0;
  step->OnEnd = [&] { ++ends; };
  // Having targets is not enough; none of the three is assembled yet.
  EXPECT_FALSE(step->IsTargetLastModelingsAssembled());
  Show();
  Frame();
  for (size_t i = 0; i < targets.size(); ++i) {
    targets[i]->SetMaterialAssembled();  // no effect, no sub-parts: onAssembled at once
    Frames(0.1);
    // A and B leave the count at 0, and only C, the last of the three, brings it to 1.
    EXPECT_EQ(ends, i + 1 == targets.size() ? 1 : 0) << i;
  }
}

TEST_F(StepBase, EndsAtTheEarlierTargetsEventWhenTheLaterFlagIsAlreadySet) {
  MakeStep();
  TargetPartModeling* a = MakeTarget("A");
  TargetPartModeling* b = MakeTarget("B");
  // An effect puts a delay between the assembled flag and the onAssembled event, which is what
  // lets B's flag be set before A's event arrives.
  a->VFX = engine::GameObject::Create("Confetti");
  b->VFX = engine::GameObject::Create("Confetti");
  step->targetLastModelings = {a, b};
  int ends = 0;
  step->OnEnd = [&] { ++ends; };
  Show();
  Frame();
  a->SetMaterialAssembled();
  Frames(1);
  b->SetMaterialAssembled();  // both flags set; A's event comes first, 2 s later
  // Counted from A's assembly, B follows at 1 s and A's event comes at 3 s, so the check at 3.1 s
  // falls before B's own event at 4 s.
  Frames(2.1);
  EXPECT_EQ(ends, 1);
  Frames(1.5);  // B's event finds the step ended
  EXPECT_EQ(ends, 1);
}

TEST_F(StepBase, AllEndTargetsAuthoredAssembledEndTheStepWhenFirstActivated) {
  MakeStep();
  // The targets hang under the inactive step, so their activation, and with it the end, waits for
  // Show.
  step->targetLastModelings = {MakeTarget("A", true), MakeTarget("B", true)};
  int ends = 0;
  step->OnEnd = [&] { ++ends; };
  Frames(0.2);
  EXPECT_EQ(ends, 0);  // hidden: not yet activated
  Show();
  Frames(0.1);
  EXPECT_EQ(ends, 1);
}

TEST_F(StepBase, EmptyEndListNeverEndsByItself) {
  MakeStep();
  int ends = 0;
  step->OnEnd = [&] { ++ends; };
  Show();
  Frames(0.5);
  EXPECT_EQ(ends, 0);
  // An empty list counts as not assembled. If it counted as complete, a step without end targets
  // could end by itself.
  EXPECT_FALSE(step->IsTargetLastModelingsAssembled());
}

TEST_F(StepBase, MissingModelAndCardListAreLoggedNotACrash) {
  engine::LogCapture log;
  auto* bare = engine::GameObject::Create("BareStep")->AddComponent<AssembleStep>();
  int starts = 0;
  bare->onStepStart.AddListener([&] { ++starts; });
  // Without a model or a card list the step must still raise its start once, or whoever waits for
  // it would be stuck.
  bare->Initialize();
  bare->SetPreviousTransformInfo(engine::GameObject::Create("Previous")->transform());
  bare->SetCardInitialisedCallback(nullptr, 0);
  Frames(0.1);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(log.Contains("\"BareStep\" has no targetModelingParent"));
  EXPECT_TRUE(log.Contains("\"BareStep\" has no assemblyScroll"));

  MakeStep();
  engine::Object::Destroy(examining);
  // Lets a frame pass so the component is gone before Show starts the step.
  Frame();
  Show();
  EXPECT_TRUE(log.Contains("has no ExaminingTarget"));
}

}  // namespace
}  // namespace KIVO
