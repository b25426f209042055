// kivo run with the emulated libraries on the test board, as a learner's sketch meets them: what the
// terminal shows (standard output) and the module states and developer log (standard error, --trace).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/kivo/tests/RunKivo.h"

namespace {

using kivo_test::TempDir;

// kivo run SKETCH --trace ARGS: the serial text on out, the trace and log on err.
kivo_test::SplitOutcome RunSketch(const std::string& sketch, const std::string& args) {
  TempDir dir;
  const std::string file = dir.Write("sketch.ino", sketch);
  return kivo_test::RunSplit(std::string(KIVO_BINARY) + " run '" + file + "' --trace " + args, dir.path());
}

struct Case {
  const char* name;
  const char* sketch;
  const char* args;
  const char* serial;
  const char* trace;
  int status = 0;  // 3 for a run that logged a sketch error
};

TEST(KivoRunLibraries, SketchesShowTheirModuleStatesAndTerminalText) {
  const Case cases[] = {
      {"lcd", R"(#include <LiquidCrystal_I2C.h>
LiquidCrystal_I2C lcd(0x27, 16, 2);
void setup() { lcd.init(); lcd.print("Hello, world!"); lcd.setCursor(2, 1); lcd.print(3.5);
  lcd.setCursor(0, 2); lcd.print("x"); }
void loop() {}
)",
       "--timeout 40", "",
       "t=0 lcd backlight on\n"
       "t=0 lcd text \"Hello, world!\\n\\n\"\n"
       "t=0 lcd text \"Hello, world!\\n  3.5\\n\"\n"
       "error: LiquidCrystal_I2C.print (Simulation.Lcd): cell (column 0, row 2) lies outside the buffer of 2 rows of 40 cells\n"
       "t=40 lcd text \"\"\n",
       3},
      {"neopixel", R"(#include <Adafruit_NeoPixel.h>
Adafruit_NeoPixel strip(8, 6, NEO_GRB + NEO_KHZ800);
void setup() { strip.begin(); strip.setBrightness(128); strip.setPixelColor(0, strip.Color(255, 0, 0));
  strip.setPixelColor(1, 0, 255, 0); strip.setPixelColor(2, strip.gamma32(strip.ColorHSV(43690))); strip.show(); }
void loop() {}
)",
       "--timeout 20", "",
       "t=0 neopixel 6 show b=0.502 #FF0000 #00FF00 #0000FF #000000 #000000 #000000 #000000 #000000\n"},
      {"ledcontrol", R"(#include <LedControl.h>
LedControl lc(12, 11, 10, 1);
void setup() { lc.shutdown(0, false); lc.setIntensity(0, 8); lc.setRow(0, 0, 0xAA); lc.setRow(1, 0, 1); }
void loop() {}
)",
       "--timeout 20", "",
       "t=0 matrix 12 power-save off\n"
       "t=0 matrix 12 row 0 11111111\nt=0 matrix 12 row 1 11111111\nt=0 matrix 12 row 2 11111111\n"
       "t=0 matrix 12 row 3 11111111\nt=0 matrix 12 row 4 11111111\nt=0 matrix 12 row 5 11111111\n"
       "t=0 matrix 12 row 6 11111111\nt=0 matrix 12 row 7 11111111\n"
       "t=0 matrix 12 intensity 8\n"
       "t=0 matrix 12 row 0 10101010\n"
       "error: LedControl.setRow on pin 12 (Simulation.DotMatrix): address 1 lies past the end of the chain\n"
       // The run's end resets the matrix (its power save stays off).
       "t=20 matrix 12 intensity 0\n"
       "t=20 matrix 12 row 0 00000000\nt=20 matrix 12 row 1 00000000\nt=20 matrix 12 row 2 00000000\n"
       "t=20 matrix 12 row 3 00000000\nt=20 matrix 12 row 4 00000000\nt=20 matrix 12 row 5 00000000\n"
       "t=20 matrix 12 row 6 00000000\nt=20 matrix 12 row 7 00000000\n",
       3},
      {"softserial", R"(#include <Arduino.h>
#include <SoftwareSerial.h>
SoftwareSerial bt(1, 0);
void setup() { bt.begin(9600); Serial.begin(9600); bt.write("ready"); }
void loop() { if (bt.available()) { char c = bt.read(); Serial.print(c); Serial.println(Serial.read()); } }
)",
       "--timeout 200 --at 100 'type pq'", "ready\n=>pq\npq\n", "t=100 input type pq\n"},
      {"dht before begin", R"(#include <DHT.h>
DHT dht(11, DHT11);
void setup() { int early = dht.readTemperature(); }
void loop() {}
)",
       "--timeout 0", "", "error: invalid conversion from 'NULL_OBJ' to 'INT_OBJ'\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kivo_test::SplitOutcome run = RunSketch(c.sketch, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.serial);
    EXPECT_EQ(run.err, c.trace);
  }
}

TEST(KivoRunLibraries, MotorsServoAndSensorDriveTheRobotAndReadThePanel) {
  kivo_test::SplitOutcome run = RunSketch(R"(#include <Arduino.h>
#include <AFMotor.h>
#include <Servo.h>
#include <DHT.h>
AF_DCMotor left(1);
AF_DCMotor right(2);
Servo arm;
DHT dht(11, DHT11);
void setup() { Serial.begin(9600); arm.attach(9); arm.write(180); dht.begin();
  left.run(FORWARD); left.setSpeed(200); right.run(FORWARD); right.setSpeed(300);
  Serial.println(dht.readTemperature()); Serial.println(dht.readHumidity()); }
void loop() {}
)",
                      "--timeout 60");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "25\n50\n");  // the panel's starting values
  EXPECT_NE(run.err.find("t=0 servo 9 z=90\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("left=200 right=255"), std::string::npos) << run.err;
}

// A turn under a delay stops at its cap, the same both ways: one wheel at 250 for delay(400) turns a
// quarter, the spin at 200 / -200 for delay(1000) a whole turn, from the first frame on.
TEST(KivoRunLibraries, TheRobotsTurnUnderADelayEndsAtItsCapBothWays) {
  struct Case {
    const char* name;
    const char* wheels;  // the sketch's setup before the delay
    int delayMs;
    float turn;  // degrees, positive to the left
  };
  const Case cases[] = {
      {"right wheel", "right.run(FORWARD); right.setSpeed(250); left.run(RELEASE);", 400, 90},
      {"left wheel", "left.run(FORWARD); left.setSpeed(250); right.run(RELEASE);", 400, -90},
      {"spin left", "right.run(FORWARD); right.setSpeed(200); left.run(BACKWARD); left.setSpeed(200);", 1000, 360},
      {"spin right", "right.run(BACKWARD); right.setSpeed(200); left.run(FORWARD); left.setSpeed(200);", 1000, -360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kivo_test::SplitOutcome run = RunSketch(std::string("#include <Arduino.h>\n#include <AFMotor.h>\n"
                                                        "AF_DCMotor left(1);\nAF_DCMotor right(2);\nvoid setup() { ") +
                                                c.wheels + " delay(" + std::to_string(c.delayMs) +
                                                "); right.run(RELEASE); left.run(RELEASE); }\nvoid loop() {}\n",
                                            "--timeout " + std::to_string(c.delayMs + 100));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.rfind("t=20 robot ", 0), 0u) << "the first frame moves the robot: " << run.err;
    const size_t at = run.err.rfind("heading=");
    ASSERT_NE(at, std::string::npos) << run.err;
    const float heading = std::stof(run.err.substr(at + 8));
    const float expected = std::fmod(c.turn + 720, 360.0f);
    // Headings are normalised to [0, 360): a whole turn may print as 0 or as 360.
    const float off = std::fmod(std::fabs(heading - expected), 360.0f);
    EXPECT_LT(std::min(off, 360 - off), 0.01f) << run.err;
  }
}

}  // namespace
