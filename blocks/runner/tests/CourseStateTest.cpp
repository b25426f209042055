// CourseState: one event per change, none for the same value, and the first-instance rule.
#include "blocks/runner/CourseState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {
namespace {

using Status = CourseState::ExecutionStatus;

// Both class-wide events are written as texts into one list, so a test can compare kind, value,
// sender and order at once. SetUp creates no CourseState; each test makes the instances it needs
// through Create.
class CourseStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset comes before the subscriptions because it also clears the class-wide listeners; the
    // other way round, events would stay empty.
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    CourseState::UnitChanged.AddListener([this](CourseState* sender, const UnitChangedEventArgs& e) {
      // The sender is compared with Instance() at the moment of the event, so a change on an
      // unregistered instance reads "unit 2 other".
      events.push_back("unit " + std::to_string(e.CurrentUnitIndex) + (sender == CourseState::Instance() ? "" : " other"));
    });
    CourseState::ExecutionStatusChanged.AddListener(
        [this](CourseState* sender, const ExecutionStatusChangedEventArgs& e) {
          events.push_back("status " + std::to_string(static_cast<int>(e.ExecutionStatus)) +
                           (sender == CourseState::Instance() ? "" : " other"));
        });
  }
  // The listeners capture this fixture, so they have to be gone before it is destroyed; Reset
  // drops them.
  void TearDown() override { engine::Loop::Reset(); }

  static CourseState* Create(const char* name = "CourseState") {
    return engine::GameObject::Create(name)->AddComponent<CourseState>();
  }

  std::vector<std::string> events;
};

TEST_F(CourseStateTest, StartsAtUnitMinusOneAndStop) {
  CourseState* state = Create();
  EXPECT_EQ(state->CurrentUnitIndex(), -1);
  EXPECT_EQ(state->CurrentExecutionStatus(), Status::Stop);
  EXPECT_EQ(static_cast<int>(Status::Pause), 2);
  EXPECT_EQ(static_cast<int>(CourseState::Session::Manual), 4);
}

// Ten setter calls, of which five repeat the value already held. In the expected texts status 1 is
// Play, 2 is Pause and 0 is Stop.
TEST_F(CourseStateTest, EachChangeRaisesOneEventAndTheSameValueNone) {
  CourseState* state = Create();
  state->SetCurrentExecutionStatus(Status::Stop);  // already Stop
  state->SetCurrentUnitIndex(-1);                  // already -1
  state->SetCurrentUnitIndex(3);
  state->SetCurrentUnitIndex(3);
  state->SetCurrentExecutionStatus(Status::Play);
  state->SetCurrentExecutionStatus(Status::Play);
  state->SetCurrentExecutionStatus(Status::Pause);
  state->SetCurrentExecutionStatus(Status::Stop);
  state->SetCurrentExecutionStatus(Status::Stop);
  state->SetCurrentUnitIndex(0);
  EXPECT_EQ(events, (std::vector<std::string>{"unit 3", "status 1", "status 2", "status 0", "unit 0"}));
  EXPECT_EQ(state->CurrentUnitIndex(), 0);
}

TEST_F(CourseStateTest, EventsAreClassWideAndNameTheirSender) {
  CourseState* first = Create("First");
  CourseState* second = Create("Second");
  second->SetCurrentUnitIndex(2);
  // The second instance already holds 2, yet this still raises an event: each instance compares
  // with its own value, and this one is at -1.
  first->SetCurrentUnitIndex(2);
  EXPECT_EQ(events, (std::vector<std::string>{"unit 2 other", "unit 2"}));
}

TEST_F(CourseStateTest, TheFirstLiveInstanceHoldsAndTheNextRegistersOnceItIsDestroyed) {
  CourseState* first = Create("First");
  CourseState* second = Create("Second");
  EXPECT_EQ(CourseState::Instance(), first);
  engine::Object::Destroy(first->gameObject());
  engine::Loop::RunFrames(1);
  // The second instance is still alive but does not move up. The place stays empty until a newly
  // created instance takes it.
  EXPECT_EQ(CourseState::Instance(), nullptr);
  CourseState* third = Create("Third");
  EXPECT_EQ(CourseState::Instance(), third);
  EXPECT_NE(third, second);
}

TEST_F(CourseStateTest, ResetClearsTheClassWideListeners) {
  // SetUp has already subscribed both listeners, so this second Reset is the one under test.
  engine::Loop::Reset();
  Create()->SetCurrentUnitIndex(5);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(CourseState::UnitChanged.listenerCount(), 0);
  EXPECT_EQ(CourseState::ExecutionStatusChanged.listenerCount(), 0);
}

}  // namespace
}  // namespace KIVO
