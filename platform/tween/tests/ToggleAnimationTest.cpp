// The open/close toggle of pad windows and spotlights, on the virtual clock.
#include "platform/tween/ToggleAnimation.h"

#include <string>
#include <vector>

#include "platform/core/objects/GameObject.h"
#include "platform/tween/tests/TweenTestSupport.h"

namespace engine::testing {
namespace {

// Builds one window per test and records its callbacks in calls, in order, so a test can check
// which ends were reached as well as how many.
class ToggleAnimations : public TweenTest {
 protected:
  ToggleAnimation* MakeWindow(bool startOpened = false) {
    GameObject* go = GameObject::Create("Window");
    // Inactive while its fields are filled in, because the tests expect the box in its starting
    // place straight after activation, before a frame has run.
    go->SetActive(false);
    box = go->AddComponent<RectTransform>();
    auto* animation = go->AddComponent<ToggleAnimation>();
    animation->closedPosition = {0, -500};
    animation->openedPosition = {0, 0};
    animation->closedScale = Vector3(0.5f, 0.5f, 1);
    animation->duration = 0.2f;
    animation->startOpened = startOpened;
    animation->onOpened.AddListener([this] { calls.push_back("opened"); });
    animation->onClosed.AddListener([this] { calls.push_back("closed"); });
    go->SetActive(true);
    return animation;
  }
  RectTransform* box = nullptr;
  std::vector<std::string> calls;
};

TEST_F(ToggleAnimations, EachCallOpensAClosedWindowOrClosesAnOpenOneAndCallsBackAtTheEnd) {
  ToggleAnimation* window = MakeWindow();
  EXPECT_FALSE(window->IsOpen());
  EXPECT_TRUE(box->anchoredPosition == Vector2(0, -500));

  window->Play();
  EXPECT_TRUE(window->IsOpen());
  // Five frames of 0.02 s are 0.1 s of the 0.2 s duration.
  Loop::RunFrames(5, 0.02);  // halfway: moving, no call yet
  EXPECT_TRUE(calls.empty());
  EXPECT_GT(box->anchoredPosition.y, -500);
  EXPECT_LT(box->anchoredPosition.y, 0);
  // Eleven frames in all make 0.22 s, one frame beyond the duration.
  Loop::RunFrames(6, 0.02);
  EXPECT_EQ(calls, std::vector<std::string>{"opened"});
  EXPECT_TRUE(box->anchoredPosition == Vector2(0, 0));
  // MakeWindow sets no opened scale, so this also pins its default of one.
  EXPECT_TRUE(box->localScale() == Vector3::one);

  window->Play();
  EXPECT_FALSE(window->IsOpen());
  Loop::RunFrames(11, 0.02);
  EXPECT_EQ(calls, (std::vector<std::string>{"opened", "closed"}));
  EXPECT_TRUE(box->anchoredPosition == Vector2(0, -500));
  EXPECT_TRUE(box->localScale() == Vector3(0.5f, 0.5f, 1));
}

TEST_F(ToggleAnimations, ACallDuringAnAnimationTurnsItRoundWithOnlyTheLastEndCalled) {
  ToggleAnimation* window = MakeWindow();
  window->Play();
  Loop::RunFrames(4, 0.02);
  window->Play();  // closes from where it is
  EXPECT_FALSE(window->IsOpen());
  // 0.24 s is longer than a full run, so a leftover end of the interrupted opening would show up
  // in calls as "opened".
  Loop::RunFrames(12, 0.02);
  EXPECT_EQ(calls, std::vector<std::string>{"closed"});
  EXPECT_TRUE(box->anchoredPosition == Vector2(0, -500));
  EXPECT_FALSE(window->IsAnimating());
}

TEST_F(ToggleAnimations, AWindowThatStartsOpenClosesFirstAndADestroyedOneCallsNothing) {
  ToggleAnimation* window = MakeWindow(true);
  EXPECT_TRUE(window->IsOpen());
  EXPECT_TRUE(box->anchoredPosition == Vector2(0, 0));
  window->Play();
  Loop::RunFrames(11, 0.02);
  EXPECT_EQ(calls, std::vector<std::string>{"closed"});

  window->Play();
  // Destroyed just after opening began; the frames that follow outlast the duration, so a
  // surviving tween would have added "opened".
  Object::Destroy(window->gameObject());
  Loop::RunFrames(12, 0.02);
  EXPECT_EQ(calls, std::vector<std::string>{"closed"});
}

}  // namespace
}  // namespace engine::testing
