// The sensor nodes on the two block boards: their argument orders, the flag test of the digital,
// button and ultrasonic reads (and its absence in the others), the same-module checks of the
// ultrasonic and dust reads, pins outside the tables, and a loop seeing a hub change at its next pass.
#include <gtest/gtest.h>

#include "blocks/board/hub/GlobalStateManager.h"
#include "blocks/nodes/sensors/SensorNodes.h"
#include "blocks/nodes/testing/BoardProgramFixture.h"

namespace KIVO::testing {
namespace {

using namespace xml;

class SensorNodesTest : public BoardProgramTest {
 protected:
  void SetUp() override {
    BoardProgramTest::SetUp();
    GlobalStateManager& hub = GlobalStateManager::Instance();
    hub.SetLightSensorValue(512);
    hub.SetUltraSensorValue(23.5f);
    hub.SetDustSensorValue(41.25f);
    hub.SetMoistureSensorValue(300);
    hub.SetHumiditySensorValue(55);
    hub.SetTemperatureSensorValue(21.5f);
    hub.SetIRSensorValue(7);
  }
  // The node of the type evaluated on inputs given as texts, with the flag up or down.
  BlockValue Read(const std::string& type, const std::vector<std::string>& inputs, bool operating = true) {
    std::shared_ptr<Node> node = factory.CreateNode(type);
    EXPECT_TRUE(node) << type;
    if (!node) return "<no node>";
    for (const std::string& text : inputs) {
      auto input = std::make_shared<CountingNode>(text);
      input->SetOperatingEnvironment(environment);
      node->childs.push_back(input);
    }
    environment->SetArduino(board);
    environment->SetIsOperating(operating);
    engine::Task<BlockValue> read = node->GetValue();
    EXPECT_TRUE(read.IsCompleted()) << type << " does not wait";
    return read.IsCompleted() ? read.Result() : "<waiting>";
  }
  static constexpr std::optional<std::string> ABSENT = std::nullopt;
  struct Case {
    const char* type;
    std::vector<std::string> inputs;
    BlockValue value;
  };
};

TEST_F(SensorNodesTest, TheFactoryMakesTheSensorNodes) {
  ExpectMadeAs({
      {"pin_digital_read", &typeid(DigitalReadNode)},
      {"pullupbutton", &typeid(GetButtonSwitchInputNode)},
      {"ultrasonic", &typeid(EchoSensorNode)},
      {"photoresistor", &typeid(BrightSensorNode)},
      {"soil", &typeid(SoilSensorNode)},
      {"ir", &typeid(IRSensorNode)},
      {"dht11", &typeid(DHTSensorNode)},
      {"dust_density", &typeid(DustSensorNode)},
      {"mlx90614", &typeid(NonContactThermometerNode)},
  });
}

TEST_F(SensorNodesTest, TheModulesBoardsSensorsByTheirArgumentOrder) {
  ASSERT_TRUE(UseBoard("block-modules-board"));
  View<ButtonSwitch>("ButtonSwitch_0")->SetButton(true);
  for (const Case& c : std::vector<Case>{
           {"pin_digital_read", {"0"}, "true"},
           {"pullupbutton", {"0"}, "true"},
           {"pullupbutton", {"1"}, "false"},
           {"pin_digital_read", {"3"}, "false"},   // an RGB LED reads false
           {"pin_digital_read", {"40"}, "false"},  // outside the table
           {"pin_digital_read", {"-1"}, "false"},
           {"ultrasonic", {"7", "8"}, "23.5"},
           {"ultrasonic", {"8", "7"}, "23.5"},
           {"ultrasonic", {"7", "9"}, "0"},   // a pump at 9
           {"ultrasonic", {"7", "99"}, "0"},  // outside the table: an empty entry
           {"ultrasonic", {"2", "2"}, ABSENT},  // one module at both, without a distance
           {"ultrasonic", {"50", "99"}, ABSENT},  // both outside: both empty
           {"soil", {"0"}, "300"},
           {"ir", {"1"}, "7"},
           {"photoresistor", {"1"}, "7"},  // any analog view answers its own reading
           {"soil", {"3"}, "0"},
           {"soil", {"6"}, "0"},
           {"dht11", {"temp", "2"}, "21.5"},
           {"dht11", {"humidity", "2"}, "55"},
           {"dht11", {"Temp", "2"}, "55"},
           {"dht11", {"temp", "3"}, ABSENT},
           {"dht11", {"temp", "77"}, ABSENT},
           {"dust_density", {"15", "2"}, "41.25"},
           {"dust_density", {"15", "1"}, "0"},   // an IR sensor at A1
           {"dust_density", {"15", "9"}, "0"},   // outside the analog table
           {"dust_density", {"3", "5"}, ABSENT},  // neither holds a dust sensor
           {"dust_density", {"99", "99"}, ABSENT},
           {"mlx90614", {"4"}, "21.5"},
       }) {
    SCOPED_TRACE(std::string(c.type) + " " + c.inputs[0]);
    EXPECT_EQ(Read(c.type, c.inputs), c.value);
  }
}

TEST_F(SensorNodesTest, TheTestBoardsLightSensorAndAThermometerWithoutOne) {
  ASSERT_TRUE(UseBoard("block-test-board"));
  EXPECT_EQ(Read("photoresistor", {"0"}), "512");
  EXPECT_EQ(Read("mlx90614", {"x"}), "21.5") << "no thermometer in this circuit";
  EXPECT_EQ(Read("dust_density", {"7", "0"}), ABSENT) << "an LED and a light sensor: no dust sensor at either";
  EXPECT_EQ(Read("pin_digital_read", {"13"}), "false");
}

TEST_F(SensorNodesTest, OnlyTheDigitalButtonAndUltrasonicReadsStopWithTheFlag) {
  ASSERT_TRUE(UseBoard("block-modules-board"));
  View<ButtonSwitch>("ButtonSwitch_0")->SetButton(true);
  for (const Case& c : std::vector<Case>{
           {"pin_digital_read", {"0"}, ABSENT},
           {"pullupbutton", {"0"}, ABSENT},
           {"ultrasonic", {"7", "8"}, ABSENT},
           {"soil", {"0"}, "300"},
           {"ir", {"1"}, "7"},
           {"photoresistor", {"0"}, "300"},
           {"dht11", {"temp", "2"}, "21.5"},
           {"dust_density", {"15", "2"}, "41.25"},
           {"mlx90614", {"0"}, "21.5"},
       }) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(Read(c.type, c.inputs, false), c.value);
  }
}

// An input that notes its position when it is run.
class NotingNode : public Node {
 public:
  NotingNode(std::string text, std::string position, std::string& seen) : seen_(seen) {
    value = std::move(text);
    name = std::move(position);
  }
  engine::Task<BlockValue> GetValue() override {
    seen_ += name;
    co_return value;
  }

 private:
  std::string& seen_;
};

TEST_F(SensorNodesTest, InputsRunInTheirOrderAndFlagTestedNodesRunNone) {
  ASSERT_TRUE(UseBoard("block-modules-board"));
  auto order = [&](const char* type, bool operating) {
    std::string seen;
    std::shared_ptr<Node> node = factory.CreateNode(type);
    node->childs = {std::make_shared<NotingNode>("2", "0", seen), std::make_shared<NotingNode>("2", "1", seen)};
    environment->SetArduino(board);
    environment->SetIsOperating(operating);
    (void)node->GetValue();
    return seen;
  };
  EXPECT_EQ(order("ultrasonic", false), "") << "the flag test comes first";
  EXPECT_EQ(order("pin_digital_read", false), "");
  EXPECT_EQ(order("ultrasonic", true), "01");
  EXPECT_EQ(order("dust_density", false), "01");
  EXPECT_EQ(order("dht11", false), "10") << "the pin before the kind";
  EXPECT_EQ(order("mlx90614", false), "0");
}

TEST_F(SensorNodesTest, ALoopSeesAHubChangeAtItsNextPass) {
  ASSERT_TRUE(UseBoard("block-test-board"));
  Run(Program(Declare("String", "light"),
              Block("variables_assign_string", Value(Block("photoresistor", Num("0"))) + Field("light"))));
  Frame();
  EXPECT_EQ(Variable("light"), "512");
  GlobalStateManager::Instance().SetLightSensorValue(40);
  EXPECT_EQ(Variable("light"), "512");
  Frame();
  EXPECT_EQ(Variable("light"), "40");
}

}  // namespace
}  // namespace KIVO::testing
