// The sensor-value hub: change-only events in subscription order, and the instrument controller.
#include "blocks/board/hub/GlobalStateManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {
namespace {

// Runs the sensor-value hub singleton through its public setters and checks what reaches listeners
// and the registered controller. The fixture resets the engine loop before and after each test,
// which gives every test a hub with zero readings and no handlers. A recording controller turns
// each forwarded call into a string, so one comparison covers the calls, their arguments and their
// order. Controllers are components on game objects of their own, so a test can destroy one and
// watch the hub's weak hold let go.
class RecordingController : public IBopliController {
 public:
  std::vector<std::string> calls;
  void SetType(int type) override { calls.push_back("type " + std::to_string(type)); }
  void ReceiveValue(int pre, int cur) override {
    calls.push_back("value " + std::to_string(pre) + " " + std::to_string(cur));
  }
};

class HubTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Loop::Reset(); }
  void TearDown() override { engine::Loop::Reset(); }
  static GlobalStateManager& Hub() { return GlobalStateManager::Instance(); }
  static RecordingController* NewController() {
    return engine::GameObject::Create("Bopli")->AddComponent<RecordingController>();
  }
};

// One row of the table test. The members are pointers to the hub's members, so the same loop body
// can drive any reading on whichever hub instance is current.
struct Reading {
  const char* name;
  GlobalStateManager::ChangedEvent GlobalStateManager::*event;
  void (GlobalStateManager::*set)(float);
  float (GlobalStateManager::*get)() const;
};

TEST_F(HubTest, EachReadingRaisesItsEventOnlyOnAChangeWithTheHubAsSender) {
  using G = GlobalStateManager;
  const std::vector<Reading> readings = {
      {"light", &G::LightSensorValueChanged, &G::SetLightSensorValue, &G::LightSensorValue},
      {"ultra", &G::UltraSensorValueChanged, &G::SetUltraSensorValue, &G::UltraSensorValue},
      {"dust", &G::DustSensorValueChanged, &G::SetDustSensorValue, &G::DustSensorValue},
      {"moisture", &G::MoistureSensorValueChanged, &G::SetMoistureSensorValue, &G::MoistureSensorValue},
      {"humidity", &G::HumiditySensorValueChanged, &G::SetHumiditySensorValue, &G::HumiditySensorValue},
      {"temperature", &G::TemperatureSensorValueChanged, &G::SetTemperatureSensorValue, &G::TemperatureSensorValue},
      {"ir", &G::IRSensorValueChanged, &G::SetIRSensorValue, &G::IRSensorValue},
      {"red", &G::ColorSensorValueChanged, &G::SetColorSensorValueR, &G::ColorSensorValueR},
      {"green", &G::ColorSensorValueChanged, &G::SetColorSensorValueG, &G::ColorSensorValueG},
      {"blue", &G::ColorSensorValueChanged, &G::SetColorSensorValueB, &G::ColorSensorValueB},
  };
  for (const Reading& r : readings) {
    SCOPED_TRACE(r.name);
    // A new hub for each row. Red, green and blue share one event, so without this the red row's
    // handler would still be subscribed in the green row and would write to a counter that no
    // longer exists.
    engine::Loop::Reset();
    G& hub = Hub();
    EXPECT_EQ((hub.*r.get)(), 0);
    int raised = 0;
    (hub.*r.event).AddListener([&](GlobalStateManager* sender, const engine::EventArgs&) {
      EXPECT_EQ(sender, &hub);
      ++raised;
    });
    (hub.*r.set)(300);
    (hub.*r.set)(300);
    EXPECT_EQ(raised, 1);
    (hub.*r.set)(23.5f);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ((hub.*r.get)(), 23.5f);
  }
}

TEST_F(HubTest, TheColourChannelsShareOneEventRaisedPerChangedChannel) {
  int raised = 0;
  Hub().ColorSensorValueChanged.AddListener([&](GlobalStateManager*, const engine::EventArgs&) { ++raised; });
  Hub().SetColorSensorValueR(10);
  // Green is already 0, so this write raises nothing; only red and blue count, which makes 2.
  Hub().SetColorSensorValueG(0);
  Hub().SetColorSensorValueB(20);
  EXPECT_EQ(raised, 2);
}

TEST_F(HubTest, HandlersRunInSubscriptionOrderAndAWriteWithoutHandlersStillStores) {
  Hub().SetMoistureSensorValue(12);
  EXPECT_EQ(Hub().MoistureSensorValue(), 12);
  std::vector<int> order;
  for (int i = 0; i < 3; ++i)
    Hub().MoistureSensorValueChanged.AddListener([&order, i](GlobalStateManager*, const engine::EventArgs&) {
      order.push_back(i);
    });
  Hub().SetMoistureSensorValue(13);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(HubTest, StoredValuesWithoutEventsAndAFreshHubAfterReset) {
  Hub().SetIsGameStarted(true);
  Hub().SetVelocityValue(7);
  Hub().SetLightSensorValue(5);
  EXPECT_TRUE(Hub().IsGameStarted());
  EXPECT_EQ(Hub().VelocityValue(), 7);
  // The reset discards the hub, so the next Instance call builds one with its default values.
  engine::Loop::Reset();
  EXPECT_FALSE(Hub().IsGameStarted());
  EXPECT_EQ(Hub().LightSensorValue(), 0);
}

TEST_F(HubTest, OnlyATypeThatDiffersFromTheLastAppliedReachesTheController) {
  RecordingController* controller = NewController();
  Hub().SetBopliController(controller);
  // The remembered type starts at 0, so of the four type calls only the changes 0 to 1 and 1 to 0
  // are recorded.
  Hub().SetBopliControllerType(0);  // already 0
  Hub().SetBopliControllerType(1);
  Hub().SetBopliControllerType(1);
  Hub().SetBopliControllerType(0);
  Hub().SendToBopliController(3, 4);
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"type 1", "type 0", "value 3 4"}));
  EXPECT_EQ(Hub().CurrentType(), 0);
}

TEST_F(HubTest, NothingIsForwardedWithoutAControllerOrAfterItIsDestroyed) {
  Hub().SetBopliControllerType(2);
  Hub().SendToBopliController(1, 2);
  // A type that reached no controller is not remembered either.
  EXPECT_EQ(Hub().CurrentType(), 0);

  RecordingController* controller = NewController();
  Hub().SetBopliController(controller);
  engine::Object::Destroy(controller->gameObject());
  // The destruction takes effect during the frame, after which the hub's reference reads as null.
  engine::Loop::RunFrames(1);
  EXPECT_EQ(Hub().BopliController(), nullptr);
  Hub().SetBopliControllerType(2);  // must not touch the destroyed controller
  Hub().SendToBopliController(1, 2);
  EXPECT_EQ(Hub().CurrentType(), 0);

  RecordingController* next = NewController();
  Hub().SetBopliController(next);
  // This gets through only because the two earlier tries with 2 left the remembered type at 0; had
  // either been stored, 2 would count as unchanged here.
  Hub().SetBopliControllerType(2);
  EXPECT_EQ(next->calls, (std::vector<std::string>{"type 2"}));
}

}  // namespace
}  // namespace KIVO
