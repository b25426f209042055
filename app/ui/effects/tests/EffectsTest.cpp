/*
 * Drives fades, loading indicators and small UI animations through an engine loop ticked by hand,
 * then checks the state left on the objects. A typical test builds its objects, runs a counted
 * number of frames of fixed length and compares colours, angles, texts or positions, so the
 * expected values follow from frames times frame length. Several tests keep an object inactive
 * while its components are filled in, because activation is what starts them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "app/ui/effects/Animations.h"
#include "app/ui/effects/FadeModule.h"
#include "app/ui/effects/LoadingIndicators.h"
#include "platform/camera/Camera.h"
#include "platform/core/tasks/TaskCompletionSource.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/testing/UiTestSupport.h"

namespace KIVO {
namespace {

using engine::testing::UiTest;

class Effects : public UiTest {
 protected:
  // Game time moves only through these ticks: at the default length 15 frames are 0.25 s, and a
  // test that needs coarser steps passes its own dt.
  static void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine::Loop::Tick(dt);
  }
  // Folds the 0 to 360 range into -180 to 180, so a turn of 45 degrees in the negative direction
  // reads as -45 and not as 315.
  static float ZAngle(const engine::Transform* t) {
    float z = t->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
};

TEST_F(Effects, AOneShotFadeRunsItsCallbackOnceAndRemovesTheFadeWhileAReusableOneStays) {
  FadeModule fade(canvas);
  ASSERT_NE(fade.fadeImage(), nullptr);
  EXPECT_FALSE(fade.fadeImage()->raycastTarget);
  EXPECT_EQ(fade.fadeImage()->gameObject()->name, "Fade");
  EXPECT_FLOAT_EQ(fade.fadeImage()->rectTransform()->sizeDelta.x, 1920);
  int calls = 0;
  fade.FadeIn(0.5f, engine::Ease::LINEAR).OnComplete([&] { ++calls; });  // set after the start
  EXPECT_FLOAT_EQ(fade.fadeImage()->color.a, 1);
  // 15 frames are 0.25 s, half of the linear 0.5 s fade from alpha 1 to 0, hence 0.5 below. The 20
  // frames after that bring the total to about 0.58 s, past the end.
  Frames(15);
  EXPECT_EQ(calls, 0);
  ASSERT_NE(fade.fadeImage(), nullptr);
  EXPECT_NEAR(fade.fadeImage()->color.a, 0.5f, 0.02f);
  Frames(20);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine::GameObject::Find("Fade"), nullptr);
  fade.FadeOut(0.5f, engine::Ease::LINEAR);  // nothing left to fade: no effect, no crash
  Frames(40);
  EXPECT_EQ(calls, 1);

  // This fade's object carries the name "Fade" too, so the lookup by name below proves something
  // only because the first one is already gone.
  FadeModule kept(canvas);
  int keptCalls = 0;
  // The callback is set once, before the start, and outlives the run: the later FadeOutReuse
  // raises it again without a new OnComplete, which takes keptCalls to 2.
  kept.OnComplete([&] { ++keptCalls; }).FadeInReuse(0.5f, engine::Ease::LINEAR);
  Frames(40);
  EXPECT_EQ(keptCalls, 1);
  ASSERT_NE(engine::GameObject::Find("Fade"), nullptr);
  EXPECT_FLOAT_EQ(kept.fadeImage()->color.a, 0);
  kept.FadeOutReuse(0.25f, engine::Ease::LINEAR);
  Frames(20);
  EXPECT_EQ(keptCalls, 2);
  EXPECT_FLOAT_EQ(kept.fadeImage()->color.a, 1);
}

TEST_F(Effects, AFadeAfterATaskStartsWhenTheTaskEndsAndAFailedTaskLeavesTheStartColour) {
  engine::TaskCompletionSource<> work;
  FadeModule fade(canvas);
  // While the task is pending the image already stands at the start colour of a fade-in, alpha 1,
  // and the ten frames below must not change it.
  engine::Task<FadeModule> started = fade.FadeInAfterTask(work.Task(), 0.5f, engine::Ease::LINEAR);
  Frames(10);
  EXPECT_FALSE(started.IsCompleted());
  EXPECT_FLOAT_EQ(fade.fadeImage()->color.a, 1);
  work.TrySetResult();
  // One tick lets the waiting fade notice the result and start its tween.
  Frames(1);
  EXPECT_TRUE(started.IsCompleted());  // at the start of the tween, not its end
  ASSERT_NE(fade.fadeImage(), nullptr);
  Frames(40);
  EXPECT_EQ(engine::GameObject::Find("Fade"), nullptr);

  engine::TaskCompletionSource<> failing;
  FadeModule cover(canvas);
  engine::Task<FadeModule> failed = cover.FadeOutAfterTask(failing.Task(), 0.5f, engine::Ease::LINEAR);
  failing.TrySetException(std::make_exception_ptr(std::runtime_error("no data")));
  // 40 frames are about 0.67 s, longer than the 0.5 s fade, so an alpha still at 0 shows that no
  // tween ran after the failure.
  Frames(40);
  EXPECT_TRUE(failed.IsFaulted());
  ASSERT_NE(cover.fadeImage(), nullptr);
  EXPECT_FLOAT_EQ(cover.fadeImage()->color.a, 0);
}

TEST_F(Effects, TheSpinnerAt25FramesASecondStepsEveryThirdFrameWithoutCarryingTheRest) {
  auto* circle = engine::GameObject::Create("Spinner")->AddComponent<LoadingCircle>();
  // Two frames add up to 0.08 s, short of a step; the third makes 0.12 s and turns the circle by
  // 45 degrees.
  Frames(2, 0.04);
  EXPECT_FLOAT_EQ(ZAngle(circle->transform()), 0);
  Frames(1, 0.04);
  EXPECT_NEAR(ZAngle(circle->transform()), -45, 0.01f);
  Frames(3, 0.04);  // 0.12 s again, not 0.10 s: the 0.02 s beyond the step were dropped
  EXPECT_NEAR(ZAngle(circle->transform()), -90, 0.01f);
  circle->SetEnabled(false);
  // Six frames would be two more steps if the disabled component still turned.
  Frames(6, 0.04);
  EXPECT_NEAR(ZAngle(circle->transform()), -90, 0.01f);
}

TEST_F(Effects, TheDotCycleGoesOnAcrossADisableWithAnEmptiedMessage) {
  auto* object = engine::GameObject::Create("Loading");
  object->AddComponent<engine::Text>()->text = "Loading";
  // The child has to exist before LoadingText is added: the test never assigns text_dots, yet
  // expects it to be set right after AddComponent.
  engine::GameObject::Create("Text_Dots", object)->AddComponent<engine::Text>();
  auto* text = object->AddComponent<LoadingText>();
  ASSERT_TRUE(text->text_dots);
  // Runs frames of 0.1 s and returns the dots then shown. Four frames exceed the 0.3 s interval
  // once, so a call with 4 moves the cycle on by one step.
  auto dotsAfter = [&](int frames) {
    Frames(frames, 0.1);
    return text->text_dots->text;
  };
  EXPECT_EQ(dotsAfter(4), ".");  // 0.4 s > 0.3 s
  EXPECT_EQ(dotsAfter(4), "..");
  text->SetEnabled(false);
  EXPECT_EQ(object->GetComponent<engine::Text>()->text, "");
  // Eight frames would be two steps. The dots stay at ".." while disabled, and the cycle resumes
  // from there with "..." instead of starting over.
  EXPECT_EQ(dotsAfter(8), "..");
  text->SetEnabled(true);
  EXPECT_EQ(dotsAfter(4), "...");
  EXPECT_EQ(dotsAfter(4), "");
  EXPECT_EQ(dotsAfter(4), ".");
  text->SetMessage("Saving");
  EXPECT_EQ(object->GetComponent<engine::Text>()->text, "Saving");
}

TEST_F(Effects, ABlinkImageCyclesItsSpritesAndWithoutSpritesDoesNothing) {
  auto* object = engine::GameObject::Create("Blink");
  object->AddComponent<engine::RectTransform>();
  object->AddComponent<engine::Image>();
  // Inactive until blinkSprites is filled, so the first activation already finds both sprites and
  // shows the first.
  object->SetActive(false);
  auto* blink = object->AddComponent<BlinkImage>();
  auto a = std::make_shared<engine::Sprite>(engine::Sprite{"a", nullptr, {}});
  auto b = std::make_shared<engine::Sprite>(engine::Sprite{"b", nullptr, {}});
  blink->blinkSprites = {a, b};
  object->SetActive(true);
  EXPECT_EQ(blink->image_blink->sprite, a);
  Frames(4, 0.1);
  EXPECT_EQ(blink->image_blink->sprite, b);
  Frames(4, 0.1);
  EXPECT_EQ(blink->image_blink->sprite, a);
  blink->StopLoading();
  EXPECT_EQ(blink->image_blink->sprite, b);
  EXPECT_FALSE(blink->isLoading);

  // With an empty sprite list both calls must return without touching the image or the index.
  auto* bare = engine::GameObject::Create("Bare");
  bare->AddComponent<engine::Image>();
  auto* empty = bare->AddComponent<BlinkImage>();
  Frames(10, 0.1);
  empty->NextImage();
  empty->StopLoading();
  EXPECT_EQ(empty->image_blink->sprite, nullptr);
  EXPECT_EQ(empty->currentIndex, 0);
}

TEST_F(Effects, TheLoadingCameraNarrowsAWideScreensView) {
  // The resolution is set before the camera exists, so its first frame already sees an aspect of
  // 2400 / 1080, about 2.22.
  engine::Screen::SetResolution(2400, 1080);
  auto* object = engine::GameObject::Create("LoadingCamera");
  auto* camera = object->AddComponent<engine::Camera>();
  object->AddComponent<LoadingCamera>();
  Frames(1);
  EXPECT_NEAR(camera->fieldOfView, 48, 1e-3);
}

TEST_F(Effects, GlobalMovesOnA960WideScreenGoHalfOfEachDeltaFromTheFixedTarget) {
  engine::Screen::SetResolution(960, 540);
  auto* target = engine::GameObject::Create("Target");
  target->transform()->SetPosition({100, 100, 0});
  auto* object = engine::GameObject::Create("Mover");
  object->SetActive(false);
  auto* mover = object->AddComponent<SimpleMoveAnimator>();
  mover->Target = engine::Ref<engine::Transform>(target->transform());
  mover->IsInitPosition = true;
  mover->InitDelta = {0, -200, 0};
  // Both goals count from the target at (100, 100) with halved deltas: the first is (100 + 200 /
  // 2, 100) = (200, 100), the second (100, 100 + 400 / 2) = (100, 300).
  mover->TweenDetails = {{{200, 0, 0}, 0.5f, engine::Ease::LINEAR, MOVE_TYPE::GLOBAL},
                         {{0, 400, 0}, 0.5f, engine::Ease::LINEAR, MOVE_TYPE::GLOBAL}};
  // Activation applies InitDelta at once; the start position is checked before any frame has run.
  object->SetActive(true);
  auto position = [&] { return object->transform()->position(); };
  EXPECT_FLOAT_EQ(position().y, 0);  // 100 + (-200) / 2
  Frames(31);  // the first frame starts the sequence with no time passed
  EXPECT_NEAR(position().x, 200, 0.01f);
  EXPECT_NEAR(position().y, 100, 0.01f);
  // The second move also lasts 0.5 s, which is 30 frames; the extra starting frame was already
  // spent in the 31 above.
  Frames(30);
  EXPECT_NEAR(position().x, 100, 0.01f);  // from the target, not from the end of the first move
  EXPECT_NEAR(position().y, 300, 0.01f);
}

TEST_F(Effects, AnImageHeightFollowsItsAspectAndAZeroHeightSpriteLeavesTheLayout) {
  auto* object = engine::GameObject::Create("Picture");
  auto* image = object->AddComponent<engine::Image>();
  auto* element = object->AddComponent<engine::LayoutElement>();
  auto* fitter = object->AddComponent<engine::AspectRatioFitter>();
  auto* ratio = object->AddComponent<ImageAspectRatio>();
  image->sprite = std::make_shared<engine::Sprite>(engine::Sprite{"wide", nullptr, {0, 0, 200, 100}});
  ratio->SetInsideLayoutGroupImageHeightByWidth();
  // A sprite of 200 by 100 has aspect 2; a height of 400 at that aspect belongs to a width of 800.
  EXPECT_FLOAT_EQ(element->preferredHeight, 400);
  EXPECT_FLOAT_EQ(fitter->aspectRatio, 2);

  // 200 / 0 gives no usable aspect, so the height and ratio from the call before must remain. A
  // null sprite, further down, is treated the same way.
  image->sprite = std::make_shared<engine::Sprite>(engine::Sprite{"flat", nullptr, {0, 0, 200, 0}});
  ratio->SetInsideLayoutGroupImageHeightByWidth();
  EXPECT_FLOAT_EQ(element->preferredHeight, 400);
  EXPECT_FLOAT_EQ(fitter->aspectRatio, 2);
  image->sprite = nullptr;
  ratio->SetInsideLayoutGroupImageHeightByWidth();
  EXPECT_FLOAT_EQ(element->preferredHeight, 400);
}

TEST_F(Effects, GrayScaleSwapsTheImageMaterialAndBack) {
  auto* object = engine::GameObject::Create("Thumb");
  auto* image = object->AddComponent<engine::Image>();
  auto* gray = object->AddComponent<GrayScale>();
  auto material = std::make_shared<engine::Material>();
  gray->ApplyToImageGrayScale(material);
  EXPECT_EQ(image->material, material);
  gray->UnApplyToImageGrayScale();
  // The image had been given no material of its own, so going back means null.
  EXPECT_EQ(image->material, nullptr);
}

TEST_F(Effects, AClipEventAtTheEndRaisesTheLoadingAnimationsEndEvent) {
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimatorState state;
  state.name = "Close";
  state.length = 0.5f;
  state.loop = false;
  engine::AnimationEvent end;
  // Event time is a fraction of the state's length, not seconds: 1 is the end of the 0.5 s clip,
  // reached within the 40 frames (about 0.67 s) run below.
  end.time = 1;
  // The event finds its receiver by this name, so the string must match the method that
  // LoadingAnimationController offers.
  end.method = "OnAnimationEnd";
  state.events.push_back(end);
  controller->states.push_back(state);
  auto* object = engine::GameObject::Create("Mascot");
  object->SetActive(false);
  object->AddComponent<engine::Animator>()->controller = controller;
  auto* hook = object->AddComponent<LoadingAnimationController>();
  object->SetActive(true);
  int ended = 0;
  hook->onEventEnded.AddListener([&] { ++ended; });
  ASSERT_NE(hook->Animator(), nullptr);
  Frames(40);
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace KIVO
