// "AFMotor.h", "Servo.h" and "DHT.h" on a board built in code: motor numbers per object and by
// default, commands passed to the shield as given, both Servo forms and the pin-0 default, the DHT
// truncation, its shared binding and the reads that give no result.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "board/libraries/testing/LibrarySketchTest.h"
#include "board/robot/Shields.h"

namespace Simulation::testing {
namespace {

using ::testing::HasSubstr;
using Wheel = KIVO::Enum::SIMULATION_BOT_WHEEL;

// Shields, servos and sensors are added in code before the sketch that uses them, and each test
// wires only the pins it needs.
class MotorLibrary : public LibrarySketchTest {
 protected:
  AFMotor* AddShield() {
    auto* shield = model().AddModule<AFMotor>("AFMotor");
    // The pin must equal AFMotorLibrary::SHIELD_PIN; on another one the motor calls would find no
    // shield and silently do nothing.
    model().WireDigital(1111, shield->gameObject());
    return shield;
  }
};

TEST_F(MotorLibrary, ConstantsAreTheShieldsDirections) {
  ASSERT_EQ(Run("#include <AFMotor.h>\nint f = FORWARD; int b = BACKWARD; int r = RELEASE;"), "");
  EXPECT_EQ(Global(u"f"), "INT_OBJ 1");
  EXPECT_EQ(Global(u"b"), "INT_OBJ -1");
  EXPECT_EQ(Global(u"r"), "INT_OBJ 0");
}

TEST_F(MotorLibrary, DefaultMotorTakesTheNumberOfTheLatestConstruction) {
  AFMotor* shield = AddShield();
  // early is declared before any construction and takes number 0, while late follows three(3) and
  // takes 3.
  ASSERT_EQ(Run("#include <AFMotor.h>\nAF_DCMotor early; AF_DCMotor three(3); AF_DCMotor late;"), "");
  // Number 0 keeps the wheel the shield has; 3 is the right wheel, 1 the left.
  shield->motorData.wheelType = Wheel::LEFT;
  ASSERT_EQ(Run("early.run(FORWARD);"), "");
  EXPECT_EQ(shield->motorData.wheelType, Wheel::LEFT);
  ASSERT_EQ(Run("late.run(FORWARD);"), "");
  EXPECT_EQ(shield->motorData.wheelType, Wheel::RIGHT);
  // again takes 1 from the construction just before it. three runs last, so the shield ends with
  // three's wheel and direction.
  ASSERT_EQ(Run("AF_DCMotor one(1); AF_DCMotor again; again.run(BACKWARD); three.run(RELEASE);"), "");
  EXPECT_EQ(shield->motorData.wheelType, Wheel::RIGHT);  // three keeps its own number
  EXPECT_EQ(shield->motorData.dir, 0);
  // The shield holds one wheel and direction at a time, so again has to run once more for its own
  // number to show.
  ASSERT_EQ(Run("again.run(BACKWARD);"), "");
  EXPECT_EQ(shield->motorData.wheelType, Wheel::LEFT);
  EXPECT_EQ(shield->motorData.dir, -1);
}

TEST_F(MotorLibrary, SetSpeedGoesToTheWheelOfTheMostRecentRun) {
  AFMotor* shield = AddShield();
  // m2 selects the right wheel, and m1.setSpeed carries no number, so the 200 lands there although
  // m1 is the left motor.
  ASSERT_EQ(Run("#include <AFMotor.h>\nAF_DCMotor m1(1); AF_DCMotor m2(2);\nm2.run(FORWARD); m1.setSpeed(200);"), "");
  EXPECT_EQ(shield->motorData.wheelType, Wheel::RIGHT);
  EXPECT_EQ(shield->motorData.spd, 200);
}

TEST_F(MotorLibrary, ValuesArePassedOnAndTheShieldClampsThem) {
  AFMotor* shield = AddShield();
  ASSERT_EQ(Run("#include <AFMotor.h>\nAF_DCMotor m(4);"), "");
  struct Case {
    const char* call;
    int dir;
    int spd;
  };
  // Direction 5 is stored as given, while speeds are held to 0 to 255: 300 becomes 255 and -20
  // becomes 0. 128.9 is cut to 128 when converted to an int.
  for (const Case& c : {Case{"m.run(5); m.setSpeed(300);", 5, 255}, Case{"m.run(RELEASE); m.setSpeed(-20);", 0, 0},
                        Case{"m.run(FORWARD); m.setSpeed(128.9);", 1, 128}}) {
    SCOPED_TRACE(c.call);
    ASSERT_EQ(Run(c.call), "");
    EXPECT_EQ(shield->motorData.dir, c.dir);
    EXPECT_EQ(shield->motorData.spd, c.spd);
  }
}

TEST_F(MotorLibrary, MotorCallsWithoutAShieldDoNothingAndGiveNull) {
  // An LED on the shield's pin shows that the module's type counts, not just that the pin is in
  // use.
  AddLed("Led", 1111);
  ASSERT_EQ(Run("#include <AFMotor.h>\nAF_DCMotor m(1); m.run(FORWARD); m.setSpeed(100);"), "");
  EXPECT_EQ(Run("AF_DCMotor m2(2); int r = m2.run(FORWARD);"), "error: invalid conversion from 'NULL_OBJ' to 'INT_OBJ'");
}

TEST_F(MotorLibrary, WrongArgumentFormsAreRefusedByTheSignatureTest) {
  AddShield();
  // The includes run on their own, so each sketch below can fail only by its arguments.
  ASSERT_EQ(Run("#include <AFMotor.h>\n#include <Servo.h>\n"), "");
  for (const char* sketch : {"AF_DCMotor m(1, 2);", "Servo s(1);", "Servo t; t.write();", "AF_DCMotor n(1); n.run(\"x\");"}) {
    SCOPED_TRACE(sketch);
    EXPECT_EQ(Run(sketch), "error: wrong type of arguments");
  }
}

TEST_F(MotorLibrary, BothServoFormsTurnTheServoOnTheAttachedPin) {
  ServoMotor* servo = AddServo("Servo", 9);
  ASSERT_EQ(Run("#include <Servo.h>\nServo a(1, 2, 3, 4); Servo b;\na.attach(9); a.write(90);"), "");
  EXPECT_FLOAT_EQ(servo->targetZ(), 0);
  // The target is the written angle minus 90, so 180 gives 90, and 45 below gives -45.
  ASSERT_EQ(Run("b.attach(9); b.write(180);"), "");
  EXPECT_FLOAT_EQ(servo->targetZ(), 90);
  // a still holds pin 9 after b moves to pin 3, so only a's write reaches the servo.
  ASSERT_EQ(Run("b.attach(3); b.write(0); a.write(45);"), "");  // b moved away; nothing on pin 3
  EXPECT_FLOAT_EQ(servo->targetZ(), -45);
}

TEST_F(MotorLibrary, WriteBeforeAttachActsOnPinZero) {
  ServoMotor* servo = AddServo("Servo", 0);
  // The pin is 0 until attach, so the write finds the servo there and 150 gives a target of 60.
  ASSERT_EQ(Run("#include <Servo.h>\nServo s; s.write(150);"), "");
  EXPECT_FLOAT_EQ(servo->targetZ(), 60);
}

TEST_F(MotorLibrary, WriteToAPinWithoutAServoDoesNothing) {
  Led* led = AddLed("Led", 0);
  // The first write meets an LED on pin 0, the second an empty pin 7; neither may fail or switch
  // the LED.
  ASSERT_EQ(Run("#include <Servo.h>\nServo s; s.write(150); s.attach(7); s.write(10);"), "");
  EXPECT_FALSE(led->isLedOn());
}

TEST_F(MotorLibrary, DhtReadingsDropTheirFraction) {
  DhtSensor* sensor = AddDht("Dht", 2, 23.7f, 55.9f);
  ASSERT_EQ(Run("#include <DHT.h>\nDHT dht(2, DHT11); dht.begin();\nint t = dht.readTemperature(); int h = dht.readHumidity(); int type = DHT11;"), "");
  EXPECT_EQ(Global(u"t"), "INT_OBJ 23");
  EXPECT_EQ(Global(u"h"), "INT_OBJ 55");
  EXPECT_EQ(Global(u"type"), "INT_OBJ 14");
  // Source 1 is the temperature and source 0 the humidity. Negative readings tell dropping the
  // fraction from rounding down, which would give -1 and -8.
  DhtSource(sensor, 1)->value = -0.5f;
  DhtSource(sensor, 0)->value = -7.9f;
  ASSERT_EQ(Run("t = dht.readTemperature(); h = dht.readHumidity();"), "");
  EXPECT_EQ(Global(u"t"), "INT_OBJ 0");
  EXPECT_EQ(Global(u"h"), "INT_OBJ -7");
}

TEST_F(MotorLibrary, AllDhtObjectsReadTheSensorTheLatestConstructorFound) {
  AddDht("Near", 2, 20, 40);
  AddDht("Far", 3, 30, 60);
  AddLed("Led", 4);
  // c finds an LED and d an empty pin, so both leave b's sensor bound. a therefore reads 30 and
  // not the 20 of its own pin, and its begin also serves d.
  ASSERT_EQ(Run("#include <DHT.h>\nDHT a(2, DHT11); DHT b(3, DHT11); DHT c(4, DHT11); DHT d(5, DHT11);\n"
                "a.begin(); int ta = a.readTemperature(); int td = d.readTemperature();"),
            "");
  EXPECT_EQ(Global(u"ta"), "INT_OBJ 30");
  EXPECT_EQ(Global(u"td"), "INT_OBJ 30");
}

TEST_F(MotorLibrary, ReadsBeforeASuccessfulBeginGiveNoResult) {
  AddDht("Dht", 2, 21, 50);
  AddLed("Led", 4);
  // Used as a value, no result reads as NULL, which an int refuses: an Error, not a crash.
  EXPECT_EQ(Run("#include <DHT.h>\nDHT dht(2, DHT11); int t = dht.readTemperature();"),
            "error: invalid conversion from 'NULL_OBJ' to 'INT_OBJ'");
  // As plain statements the same reads pass, since nobody uses the missing result.
  EXPECT_EQ(Run("dht.readTemperature(); dht.readHumidity();"), "");
}

TEST_F(MotorLibrary, BeginWithoutABoundSensorLeavesReadsWithoutResult) {
  AddLed("Led", 4);
  // begin itself raises no error when no sensor is bound; the failure shows only when the reading
  // is used as an int.
  EXPECT_EQ(Run("#include <DHT.h>\nDHT dht(4, DHT11); dht.begin(); int h = dht.readHumidity();"),
            "error: invalid conversion from 'NULL_OBJ' to 'INT_OBJ'");
}

TEST_F(MotorLibrary, DhtHasNoDefaultObject) {
  // The class can only be made with a pin and a type, so the bare form has nothing to copy from
  // and one number fails the signature.
  EXPECT_THAT(Run("#include <DHT.h>\nDHT dht;"), HasSubstr("is not instantiated"));
  EXPECT_EQ(Run("DHT other(2);"), "error: wrong type of arguments");
}

}  // namespace
}  // namespace Simulation::testing
