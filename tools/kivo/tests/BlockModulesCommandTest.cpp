// kivo blocks with the output, display and sensor blocks, as a learner's programs run: the trace's
// module events at their times on 1 ms frames, both argument layouts by language, the final states,
// --at hub writes read by the sensor blocks at the next pass, and the dino board's screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "blocks/nodes/testing/BlockXml.h"
#include "tools/kivo/tests/RunKivo.h"

namespace {

using namespace KIVO::testing::xml;

// Each test builds a block program as XML, runs it through the kivo binary and compares text. The
// trace on standard error tells when a module changed, and standard output holds the state at the
// end, so the two streams are kept apart. Expected times are exact sums of block durations and
// frames, which is why most runs use 1 ms frames. Lines cuts the trace down to the modules a test
// is about, and the order of the kept lines matters.
class KivoBlockModules : public ::testing::Test {
 protected:
  // Every call writes the same p.xml, so a second Run in a test replaces the program of the first.
  // The trace is in err only when args contain --trace.
  kivo_test::SplitOutcome Run(const std::string& setUp, const std::string& loop, const std::string& args) {
    const std::string program = dir_.Write("p.xml", Program(setUp, loop));
    return kivo_test::RunSplit(std::string(KIVO_BINARY) + " blocks '" + program + "' " + args, dir_.path());
  }
  // The trailing space lets further options be appended directly.
  static std::string Board(const std::string& name) {
    return "--board '" + std::string(KIVO_SOURCE_DIR) + "/assets/boards/" + name + ".json' ";
  }
  // The lines that contain one of the words.
  static std::string Lines(const std::string& text, std::initializer_list<const char*> words) {
    std::string kept;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      for (const char* word : words)
        if (line.find(word) != std::string::npos) {
          kept += line + "\n";
          // Leaving at the first hit keeps a line once even if it contains several of the words.
          break;
        }
    return kept;
  }
  static std::string Melody(const std::string& index, const std::string& pin, const std::string& hz) {
    return Block("piezo_melody", Field(index) + Num(pin) + Num(hz));
  }
  kivo_test::TempDir dir_;
};

TEST_F(KivoBlockModules, OutputBlocksOnTheTestBoardTraceTheirEventsAtTheirTimes) {
  // The melodies run one after another and set the times below: index 1 lasts 256 ms, index 7
  // lasts 1 ms and index 4 lasts 32 ms, so they end at 256, 257, 289 and 321. Servo and LCD follow
  // at 321. The field "On" leaves LED 12 off where "on" lights LED 13, so the case of the letters
  // counts.
  const std::string setUp = Chain({
      Block("led_control", Field("on") + Num("13")),
      Block("led_control", Field("On") + Num("12")),
      Block("led_analog_control", Num("9") + Num("127.6")),
      Block("pin_analog_write", Num("7") + Num("200")),
      Melody("1", "8", "262"),
      Melody("7", "8", "440"),
      Melody("4", "9", "500"),  // an LED at 9: no sound, 32 ms all the same
      Melody("4", "8", "523"),
      Block("servo_motor_control", Num("10") + Num("250")),
      Block("lcd_init"),
      Block("lcd_print", Num("Hi") + Num("3") + Num("1")),
  });
  kivo_test::SplitOutcome r = Run(setUp, "", "--frame-ms 1 --timeout 900 --trace");
  EXPECT_EQ(r.status, 0) << r.err;
  // LEDs 13 and 7 are matched with their "on", so any later line that switches them off is not
  // compared. The pitch is the frequency divided by 1000, 262 giving 0.262, and the servo angle
  // 250 is held at 180.
  EXPECT_EQ(Lines(r.err, {"buzzer", "servo", "lcd", " led 13 on", " led 7 on", "led 12", "led 9"}),
            "t=0 led 13 on alpha=1 scale=1.5\n"
            "t=0 led 12 off alpha=0 scale=1\n"
            "t=0 led 9 off alpha=0 scale=0.6\n"
            "t=0 led 7 on alpha=1 scale=1.5\n"
            "t=0 buzzer 8 on pitch=0.262\n"
            "t=256 buzzer 8 off\n"
            "t=256 buzzer 8 on pitch=0.44\n"
            "t=257 buzzer 8 off\n"
            "t=289 buzzer 8 on pitch=0.523\n"
            "t=321 buzzer 8 off\n"
            "t=321 servo 10 z=180\n"
            "t=321 lcd A4 \"\\n   Hi\\n\"\n")
      << r.err;
  EXPECT_NE(r.out.find("led 9 off alpha=0 scale=0.6\nservo 10 z=180\n"), std::string::npos) << "127.6 reads 0: " << r.out;
  EXPECT_NE(r.out.find("lcd A4 \"\\n   Hi\\n\"\n"), std::string::npos) << r.out;
}

TEST_F(KivoBlockModules, KoreanTakesTheLcdAndNeoPixelArgumentsInItsOrder) {
  // Korean reads column, row, text, so this is "ab" at column 2 of row 0. English reads text,
  // column, row.
  const std::string lcd = Chain({Block("lcd_init"), Block("lcd_print", Num("2") + Num("0") + Num("ab"))});
  EXPECT_NE(Run(lcd, "", "--timeout 0 --language Korean").out.find("lcd A4 \"  ab\\n\\n\"\n"), std::string::npos);
  EXPECT_NE(Run(lcd, "", "--timeout 0").out.find("lcd A4 \"2\\n\\n\"\n"), std::string::npos)
      << "English: the text 2 at column 0 of row 0 (\"ab\" reads 0)";

  // Korean takes the pin from the first input of neopixel_init, English from the second. The later
  // blocks address pin 6, so only the Korean run finds a strip there. Brightness 255 shows as a=1.
  const std::string strip = Chain({Block("neopixel_init", Num("6") + Num("3")),
                                   Block("neopixel_set_brightness", Num("6") + Num("255")),
                                   Block("neopixel_set_color", Num("6") + Num("0") + Field("#FF0000"))});
  const std::string modules = Board("block-modules-board");
  EXPECT_NE(Run(strip, "", modules + "--timeout 0 --trace --language Korean").err.find("t=0 neopixel 6 i=0 #FF0000 a=1\n"),
            std::string::npos);
  EXPECT_EQ(Run(strip, "", modules + "--timeout 0 --trace").err.find(" i=0 "), std::string::npos)
      << "English: the pin is 3, so pin 6 blocks do nothing";
}

TEST_F(KivoBlockModules, DisplayAndMp3BlocksOnTheModulesBoard) {
  const std::string pattern = "1000000100000000000000000000000000000000000000000000000000000001";
  // The MP3 block does not hold the program: playing starts at 0 for 0.1 s, yet the 0.05 s wait
  // after it ends at 50, before the stop at 100. Brightness 510 gives a=2, twice the value of 255.
  // A colour text that cannot be read turns the pixel black and keeps its brightness.
  const std::string setUp = Chain({
      Block("neopixel_init", Num("8") + Num("6")),
      Block("neopixel_set_color", Num("6") + Num("4") + Field("#00FF00")),  // before any brightness: transparent
      Block("neopixel_set_brightness", Num("6") + Num("510")),
      Block("neopixel_set_all_color", Num("6") + Field("#0000FF")),
      Block("neopixel_set_color", Num("6") + Num("5") + Field("no colour")),
      Block("mp3_init", Num("10") + Num("11")),
      Block("mp3_set_volume", Num("30")),
      Block("mp3_play_duration", Num("1") + Num("0.1")),
      Block("dotmatrix_init", Num("4") + Num("12") + Num("14")),
      Block("dotmatrix_print", Field(pattern + "111")),
      Wait("0.05"),
      Declare("int", "waited"),
  });
  kivo_test::SplitOutcome r = Run(setUp, "", Board("block-modules-board") + "--frame-ms 1 --timeout 300 --trace");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.err, {"neopixel", "mp3", "matrix", "waited"}),
            "t=0 neopixel 6 i=4 #00FF00 a=0\n"
            "t=0 neopixel 6 i=0 #0000FF a=2\n"
            "t=0 neopixel 6 i=1 #0000FF a=2\n"
            "t=0 neopixel 6 i=2 #0000FF a=2\n"
            "t=0 neopixel 6 i=3 #0000FF a=2\n"
            "t=0 neopixel 6 i=5 #000000 a=2\n"
            "t=0 mp3 10 volume 30\n"
            "t=0 mp3 10 play 1\n"
            "t=0 matrix 4 " + pattern + "\n"
            "t=50 var waited \"\"\n"
            "t=100 mp3 10 stop\n"
            "t=300 neopixel 6 off\n")
      << r.err;
  // The strip goes off when the run ends at 300, but the matrix still has its pattern in the final
  // state.
  EXPECT_NE(r.out.find("matrix 4 " + pattern + "\n"), std::string::npos) << r.out;
}

TEST_F(KivoBlockModules, HubWritesReachTheSensorBlocksAtTheNextPass) {
  // "wrong" differs from "dist" only in its second pin, 9 instead of 8, and so stays at 0 after
  // the write. "temp" and "therm" both read the one hub temperature.
  const std::vector<std::pair<std::string, std::string>> reads = {
      {"soil", Block("soil", Num("0"))},
      {"dist", Block("ultrasonic", Num("7") + Num("8"))},
      {"wrong", Block("ultrasonic", Num("7") + Num("9"))},
      {"temp", Block("dht11", Field("temp") + Num("2"))},
      {"hum", Block("dht11", Field("humidity") + Num("2"))},
      {"dust", Block("dust_density", Num("15") + Num("2"))},
      {"therm", Block("mlx90614", Num("0"))},
      {"button", Block("pullupbutton", Num("0"))},
  };
  std::vector<std::string> declare, assign;
  for (const auto& [name, read] : reads) {
    declare.push_back(Declare("String", name));
    assign.push_back(Block("variables_assign_string", Value(read) + Field(name)));
  }
  // The wait sets the length of a pass: 20 ms and one more 1 ms frame make 21.
  assign.push_back(Wait("0.02"));
  kivo_test::SplitOutcome r =
      Run(Chain(declare), Chain(assign),
          Board("block-modules-board") + "--frame-ms 1 --timeout 100 --trace --at 30 'hub moisture 300' "
                                         "--at 30 'hub temperature 21.5' --at 30 'hub humidity 40' "
                                         "--at 30 'hub ultrasonic 12.5' --at 30 'hub dust 7' --at 30 'press 0'");
  EXPECT_EQ(r.status, 0) << r.err;
  // Passes at 0, 21, 42, …: the writes at 30 are read at 42.
  EXPECT_EQ(Lines(r.err, {"t=21 var", "t=42 var"}),
            "t=21 var soil \"0\"\nt=21 var dist \"0\"\nt=21 var wrong \"0\"\nt=21 var temp \"0\"\nt=21 var hum \"0\"\n"
            "t=21 var dust \"0\"\nt=21 var therm \"0\"\nt=21 var button \"false\"\n"
            "t=42 var soil \"300\"\nt=42 var dist \"12.5\"\nt=42 var wrong \"0\"\nt=42 var temp \"21.5\"\n"
            "t=42 var hum \"40\"\nt=42 var dust \"7\"\nt=42 var therm \"21.5\"\nt=42 var button \"true\"\n")
      << r.err;
}

TEST_F(KivoBlockModules, TheDinoBoardShowsTheGamesEmptyScreenWhileTheProgramPlays) {
  kivo_test::SplitOutcome r = Run(Declare("int", "n"), "", Board("block-dino-board") + "--timeout 100 --trace");
  EXPECT_EQ(r.status, 0) << r.err;
  // The trace prints a line break as a backslash and an n, so the expected row ends in those two
  // characters.
  std::string row = std::string(20, ' ') + "\\n";
  // One LCD line in the whole run means the screen is drawn once, four rows of 20 spaces, and does
  // not change before the time-out.
  EXPECT_EQ(Lines(r.err, {"lcd"}), "t=20 lcd A4 \"" + row + row + row + row + "\"\n") << r.err;
}

}  // namespace
