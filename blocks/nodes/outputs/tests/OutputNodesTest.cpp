// The pin and sound output nodes on the block test board: exact state texts, the PWM rule, integer
// levels, the beat table and a melody's timing note after note (also on a silent buzzer and on a pin
// without one), the servo's truncation and clamp, and nothing done once the flag has fallen.
#include <gtest/gtest.h>

#include "blocks/nodes/outputs/OutputNodes.h"
#include "blocks/nodes/testing/BoardProgramFixture.h"

namespace KIVO::testing {
namespace {

using namespace xml;

// Builds one-block program texts for the output nodes and runs them on the test board. The helpers
// differ in argument order because the blocks do: State puts the pin last, Level and Servo put it
// first, and Melody has it in the middle.
class OutputNodesTest : public BoardProgramTest {
 protected:
  // The base fixture is set up first, since UseBoard works on what it prepares; ASSERT stops a
  // test whose board did not load.
  void SetUp() override {
    BoardProgramTest::SetUp();
    ASSERT_TRUE(UseBoard("block-test-board"));
  }
  // The state is a field and the pin a number block, matching child 0 and child 1 of WriteState.
  static std::string State(const std::string& type, const std::string& state, const std::string& pin) {
    return Block(type, Field(state) + Num(pin));
  }
  static std::string Level(const std::string& type, const std::string& pin, const std::string& level) {
    return Block(type, Num(pin) + Num(level));
  }
  static std::string Melody(const std::string& index, const std::string& pin, const std::string& hz) {
    return Block("piezo_melody", Field(index) + Num(pin) + Num(hz));
  }
  static std::string Servo(const std::string& pin, const std::string& angle) {
    return Block("servo_motor_control", Num(pin) + Num(angle));
  }
  // The alpha is compared as text, and std::to_string prints six decimals, so the expected strings
  // must be written as "1.000000" or built with std::to_string too.
  static std::string LedWords(LED* led) {
    return "alpha=" + std::to_string(led->light_in->color.a);
  }
};

TEST_F(OutputNodesTest, TheFactoryMakesTheOutputNodes) {
  // "led_control" and "piezo_turn_on" share one class, while the three analog blocks each have
  // their own although they behave alike.
  ExpectMadeAs({
      {"led_control", &typeid(LEDControlNode)},
      {"piezo_turn_on", &typeid(LEDControlNode)},
      {"pin_digital_write", &typeid(DigitalWriteNode)},
      {"led_analog_control", &typeid(LEDAnalogControlNode)},
      {"pin_analog_write", &typeid(AnalogWriteNode)},
      {"piezo_turn_on_volumn", &typeid(PiezoTurnOnVolumeNode)},
      {"piezo_melody", &typeid(PiezoMelodyNode)},
      {"servo_motor_control", &typeid(ServoMotorNode)},
  });
}

// Each case runs its blocks in order and then looks at one LED. The two-block cases light the LED
// first, so a final alpha of 0 shows that the second block really wrote low. Pin 9 follows the
// level, whereas pin 7 is only full or dark: 200 lights it and 100 does not. The level "127.6" is
// no integer and ends as 0, while " 12 " with its spaces counts as 12. Writes to pins 6 and 99
// leave LED_13 dark.
TEST_F(OutputNodesTest, WritesFollowTheExactStateTextsThePwmRuleAndIntegerLevels) {
  struct Case {
    std::vector<std::string> blocks;
    const char* led;
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{
           {{State("led_control", "on", "13")}, "LED_13", "alpha=1.000000"},
           {{State("led_control", "on", "13"), State("led_control", "off", "13")}, "LED_13", "alpha=0.000000"},
           {{State("led_control", "On", "13")}, "LED_13", "alpha=0.000000"},
           {{State("led_control", "on", "13"), State("led_control", "On", "13")}, "LED_13", "alpha=0.000000"},
           {{State("pin_digital_write", "high", "13")}, "LED_13", "alpha=1.000000"},
           {{State("pin_digital_write", "HIGH", "13")}, "LED_13", "alpha=0.000000"},
           {{State("pin_digital_write", "on", "13")}, "LED_13", "alpha=0.000000"},
           {{Level("led_analog_control", "9", "200")}, "LED_9", "alpha=" + std::to_string(LED::AlphaOf(200))},
           {{Level("pin_analog_write", "9", "200")}, "LED_9", "alpha=" + std::to_string(LED::AlphaOf(200))},
           {{Level("led_analog_control", "7", "200")}, "LED_7", "alpha=1.000000"},
           {{Level("led_analog_control", "7", "100")}, "LED_7", "alpha=0.000000"},
           {{Level("led_analog_control", "9", "200"), Level("led_analog_control", "9", "127.6")}, "LED_9",
            "alpha=0.000000"},
           {{Level("pin_analog_write", "9", "255"), Level("pin_analog_write", "9", " 12 ")}, "LED_9",
            "alpha=" + std::to_string(LED::AlphaOf(12))},
           {{State("led_control", "on", "6"), State("led_control", "on", "99")}, "LED_13", "alpha=0.000000"},
       }) {
    // The last block's text names the failing case.
    SCOPED_TRACE(c.blocks.back());
    RunSetUp(c.blocks);
    EXPECT_EQ(LedWords(View<LED>(c.led)), c.expected);
  }
}

TEST_F(OutputNodesTest, TheBuzzerSwitchesByStateAndByLevelOnItsNonPwmPin) {
  // Fetched once and used over three runs, so the view has to outlive each of them.
  Buzzer* buzzer = View<Buzzer>("Buzzer_8");
  RunSetUp({State("piezo_turn_on", "on", "8")});
  EXPECT_TRUE(buzzer->IsOn());
  RunSetUp({Level("piezo_turn_on_volumn", "8", "127")});
  EXPECT_FALSE(buzzer->IsOn()) << "a new run starts with the board off, and 127 is below the non-PWM threshold";
  // Together with 127 above, this pins the threshold from both sides.
  RunSetUp({Level("piezo_turn_on_volumn", "8", "128")});
  EXPECT_TRUE(buzzer->IsOn());
}

TEST_F(OutputNodesTest, TheBeatTableAndNothingElse) {
  const int expected[] = {512, 256, 128, 64, 32, 1024, 2048};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(PiezoMelodyNode::GetBeat(i), expected[i]) << i;
  // The first index past the table, negative ones and the smallest int all take the range check's
  // 0 branch.
  for (int i : {7, -1, 100, INT32_MIN}) EXPECT_EQ(PiezoMelodyNode::GetBeat(i), 0) << i;
}

TEST_F(OutputNodesTest, AMelodyPlaysNoteAfterNoteAtTheBeatLengths) {
  // The result is dropped on purpose: the list below is compared exactly, so changes recorded
  // during the set-up must be taken out first.
  TakeChanges();
  // Read before the run, because the expected times are offsets from this moment.
  const int64_t start = NowMs();
  // Two notes with a length are followed by two of 0 ms, and the last block is a declaration that
  // makes no sound.
  const int64_t took = RunSetUp({Melody("5", "8", "262"), Melody("1", "8", "440"), Melody("7", "8", "500"),
                                 Melody("-1", "8", "600"), Declare("int", "after")});
  auto at = [&](int ms) { return "t=" + std::to_string(start + ms) + " Buzzer_8 "; };
  EXPECT_EQ(TakeChanges(), (std::vector<std::string>{
                               at(0) + "sound on pitch 0.262", at(1024) + "sound off",
                               at(1024) + "sound on pitch 0.44", at(1280) + "sound off",
                               // Index 7 and -1: 0 ms, so the sound starts and stops on the next frame.
                               at(1280) + "sound on pitch 0.5", at(1281) + "sound off",
                               at(1281) + "sound on pitch 0.6", at(1282) + "sound off"}));
  // 1024 + 256 for the two timed notes, plus one 1 ms frame for each of the two zero-length notes.
  EXPECT_EQ(took, 1282);
}

TEST_F(OutputNodesTest, AMelodyWithoutASoundStillTakesItsTime) {
  // The buzzer stays on its pin but cannot sound, which tests the path through PlayToneAsync
  // rather than the plain delay.
  View<CircuitItem>("Buzzer_8")->currentCircuitState = Enum::CIRCUIT_STATE::NOT_ASSEMBLED;
  TakeChanges();
  // Pin 8 holds a buzzer that is not assembled; pin 7 an LED, pin 3 nothing: no sound, the same time.
  EXPECT_EQ(RunSetUp({Melody("0", "8", "262"), Melody("1", "7", "262"), Melody("2", "3", "262"),
                      Melody("3", "55", "262")}),
            512 + 256 + 128 + 64);
  // The changes carry a time prefix, hence the search for a part of the text. The IsOn test below
  // could not replace this loop, as a note that had sounded would be off again by then.
  for (const std::string& change : TakeChanges()) EXPECT_EQ(change.find("Buzzer_8 sound on"), std::string::npos) << change;
  EXPECT_FALSE(View<Buzzer>("Buzzer_8")->IsOn());
  EXPECT_FALSE(View<LED>("LED_7")->isOn) << "a melody does not write the pin";
}

TEST_F(OutputNodesTest, TheServoAngleIsTruncatedThenClamped) {
  // The transform is read after every run, so the pointer is taken once and checked before the
  // loop uses it.
  engine::Transform* head = View<ServoMotor>("ServoMotor_10")->head.Get();
  ASSERT_TRUE(head);
  struct Case {
    const char* angle;
    float z;
  };
  // 179.99 gives 179, which rules out rounding. "abc" reads as 0, and since it follows 179 the
  // head has to move back for the case to pass.
  for (const Case& c : std::initializer_list<Case>{
           {"45.9", 45}, {"250", 180}, {"-10", 0}, {"-0.9", 0}, {"179.99", 179}, {"abc", 0}, {"1e12", 180}, {"90", 90}}) {
    SCOPED_TRACE(c.angle);
    RunSetUp({Servo("10", c.angle)});
    // 600 frames of 1 ms are 0.6 s, a little more than the turn needs, so the angle is read at
    // rest.
    for (int i = 0; i < 600; ++i) Frame();  // the turn takes 0.5 s
    EXPECT_NEAR(head->localEulerAngles().z, c.z, 0.01);
  }
  // The last case left the head at 90, so a stray turn to 30 from the blocks below would show.
  const float before = head->localEulerAngles().z;
  RunSetUp({Servo("9", "30"), Servo("4", "30")});
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_NEAR(head->localEulerAngles().z, before, 0.01) << "an LED at 9, nothing at 4: no servo, no effect";
  EXPECT_FALSE(View<LED>("LED_9")->isOn);
}

TEST_F(OutputNodesTest, NothingIsWrittenOnceTheFlagHasFallen) {
  // The wait at the head of the chain holds back the four output blocks, which gives the test time
  // to lower the flag before any of them starts.
  Run(Program(Chain({Wait("0.01"), State("led_control", "on", "13"), Melody("5", "8", "262"),
                     Level("led_analog_control", "9", "200"), Servo("10", "90"), })));
  Frame();
  // Lowered after one frame, while the chain is still in its wait; UntilEnd then lets the
  // remaining blocks run through their flag tests.
  environment->SetIsOperating(false);
  UntilEnd();
  EXPECT_FALSE(View<LED>("LED_13")->isOn);
  EXPECT_FALSE(View<LED>("LED_9")->isOn);
  EXPECT_FALSE(View<Buzzer>("Buzzer_8")->IsOn());
}

}  // namespace
}  // namespace KIVO::testing
