// "SoftwareSerial.h" with the serial module and its shipped terminal: begin binding only when both pins
// lead to the module (in either order), the Boolean available, read and write before and after begin,
// and the queue of typed characters that Serial shares.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/libraries/testing/LibrarySketchTest.h"

namespace Simulation::testing {
namespace {

using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

// The serial module has its tx on pin 2 and its rx on pin 3; the LED makes pin 4 one that is
// occupied, but not by the serial module.
class SoftwareSerialTest : public LibrarySketchTest {
 protected:
  void SetUp() override {
    // Creates the model that the next two calls wire, so it must run first.
    LibrarySketchTest::SetUp();
    serial = AddSerial(2, 3);
    AddLed("Led", 4);
  }
  // Typed text appears among these lines with a leading "=>", so an expected list shows input and
  // output in the order they happened.
  Lines Shown() { return serial->source()->ShownLines(); }
  Bluetooth* serial = nullptr;
};

TEST_F(SoftwareSerialTest, ReadsTypedCharactersOnBothPinOrders) {
  for (const char* pins : {"2, 3", "3, 2"}) {
    SCOPED_TRACE(pins);
    ASSERT_EQ(Run(std::string("#include <SoftwareSerial.h>\nSoftwareSerial bt(") + pins + "); bt.begin(9600);"), "");
    Type(serial, "ab");
    // Reading both characters empties the queue, which the second available then has to notice.
    ASSERT_EQ(Run("bool first = bt.available(); char a = bt.read(); char b = bt.read(); bool last = bt.available();"), "");
    EXPECT_EQ(Global(u"first"), "BOOLEAN_OBJ True");
    EXPECT_EQ(Global(u"a"), "CHAR_OBJ a");
    EXPECT_EQ(Global(u"b"), "CHAR_OBJ b");
    EXPECT_EQ(Global(u"last"), "BOOLEAN_OBJ False");
    // Gives the next pin order a fresh board and a new sketch, in which bt is declared again.
    TearDown();
    SetUp();
  }
}

// Typed text reaches the sketch as its own characters: 'é' and '가' read whole, and a character
// outside the BMP as its surrogate pair, not as UTF-8 bytes.
TEST_F(SoftwareSerialTest, ReadsTypedTextAsTheSketchLanguagesCharacters) {
  ASSERT_EQ(Run("#include <SoftwareSerial.h>\nSoftwareSerial bt(2, 3); bt.begin(9600);"), "");
  Type(serial, "\xC3\xA9\xEA\xB0\x80\xF0\x9F\x98\x80");  // é가😀
  // Run converts the whole text from UTF-8 to UTF-16 before lexing, so each of these byte
  // sequences is one character in the sketch.
  ASSERT_EQ(Run("bool e = bt.read() == '\xC3\xA9'; bool ga = bt.read() == '\xEA\xB0\x80';\n"
                "int high = bt.read(); int low = bt.read(); bool last = bt.available();"),
            "");
  EXPECT_EQ(Global(u"e"), "BOOLEAN_OBJ True");
  EXPECT_EQ(Global(u"ga"), "BOOLEAN_OBJ True");
  // U+1F600 less 0x10000 is 0xF600. Its upper ten bits (0x3D) added to 0xD800 give 0xD83D, and its
  // lower ten (0x200) added to 0xDC00 give 0xDE00.
  EXPECT_EQ(Global(u"high"), "INT_OBJ 55357");  // 0xD83D
  EXPECT_EQ(Global(u"low"), "INT_OBJ 56832");   // 0xDE00
  EXPECT_EQ(Global(u"last"), "BOOLEAN_OBJ False");
}

TEST_F(SoftwareSerialTest, AnObjectWithoutBeginIsSilent) {
  ASSERT_EQ(Run("#include <SoftwareSerial.h>\nSoftwareSerial bt(2, 3); bt.write(\"hidden\");"), "");
  Type(serial, "z");
  // ready is stored before the Null from read stops the sketch, so it can still be checked below.
  ASSERT_EQ(Run("bool ready = bt.available(); int got = bt.read();"), "error: invalid conversion from 'NULL_OBJ' to 'INT_OBJ'");
  EXPECT_EQ(Global(u"ready"), "BOOLEAN_OBJ False");
  EXPECT_EQ(Shown(), (Lines{"=>z"}));
}

TEST_F(SoftwareSerialTest, BeginNeedsBothPinsOnTheModule) {
  // In turn: rx on the LED, tx on the LED, rx on a pin that SetUp leaves unwired, and both on that
  // pin. The last pair has equal owners, both null, and must still not bind.
  for (const char* pins : {"2, 4", "4, 3", "2, 9", "9, 9"}) {
    SCOPED_TRACE(pins);
    ASSERT_EQ(Run(std::string("#include <SoftwareSerial.h>\nSoftwareSerial bt(") + pins + "); bt.begin(9600);"), "");
    Type(serial, "q");
    ASSERT_EQ(Run("bool ready = bt.available(); bt.write(\"x\");"), "");
    EXPECT_EQ(Global(u"ready"), "BOOLEAN_OBJ False");
    EXPECT_EQ(Shown(), (Lines{"=>q"}));
    TearDown();
    SetUp();
  }
}

TEST_F(SoftwareSerialTest, EachWriteIsATerminalLineOfItsOwn) {
  ASSERT_EQ(Run("#include <SoftwareSerial.h>\nSoftwareSerial bt(2, 3); bt.begin(9600); bt.write(\"hi\"); bt.write(\"hi\");"), "");
  // Two equal writes stay two lines; they are neither joined nor merged.
  EXPECT_EQ(Shown(), (Lines{"hi", "hi"}));
  EXPECT_EQ(Run("bt.write(5);"), "error: wrong type of arguments");
  EXPECT_EQ(Run("bt.write('c');"), "error: wrong type of arguments");
  EXPECT_EQ(Run("bt.print(\"x\");"), "error: 'print' was not declared in this scope");
}

TEST_F(SoftwareSerialTest, ObjectsKeepTheirOwnBindingAndAFailingBeginKeepsIt) {
  // other shares pin 2 with bound, but its second pin leads to the LED, so its begin binds nothing
  // and "two" is dropped.
  ASSERT_EQ(Run("#include <SoftwareSerial.h>\nSoftwareSerial bound(2, 3); SoftwareSerial other(2, 4);\n"
                "bound.begin(9600); other.begin(9600); bound.write(\"one\"); other.write(\"two\");"),
            "");
  EXPECT_EQ(Shown(), (Lines{"one"}));
  ASSERT_EQ(Run("SoftwareSerial moved(4, 5); bound.begin(1); bound.write(\"still\");"), "");
  EXPECT_EQ(Shown(), (Lines{"one", "still"}));
}

TEST_F(SoftwareSerialTest, ReadingAnEmptyQueueFails) {
  ASSERT_EQ(Run("#include <SoftwareSerial.h>\nSoftwareSerial bt(2, 3); bt.begin(9600);"), "");
  // An exception reaches Run and is reported as "failure: ", unlike the "error: " of an error
  // value that the sketch itself returns.
  EXPECT_THAT(Run("char c = bt.read();"), HasSubstr("failure: "));
}

TEST_F(SoftwareSerialTest, SerialSharesTheQueue) {
  ASSERT_EQ(Run("#include <Arduino.h>\n#include <SoftwareSerial.h>\nSoftwareSerial bt(3, 2); bt.begin(9600); Serial.begin(9600);"), "");
  Type(serial, "xy");
  // Whoever reads first takes the character: bt gets x, Serial gets y, and nothing is left for
  // either.
  ASSERT_EQ(Run("char first = bt.read(); char second = Serial.read(); bool more = bt.available();"), "");
  EXPECT_EQ(Global(u"first"), "CHAR_OBJ x");
  EXPECT_EQ(Global(u"second"), "CHAR_OBJ y");
  EXPECT_EQ(Global(u"more"), "BOOLEAN_OBJ False");
  ASSERT_EQ(Run("Serial.println(\"to serial\"); bt.write(\"to bt\");"), "");
  // println ends its line with a newline, whereas write passes its text on unchanged.
  EXPECT_EQ(Shown(), (Lines{"=>xy", "to serial\n", "to bt"}));
}

TEST_F(SoftwareSerialTest, SoftwareSerialNeedsItsPins) {
  EXPECT_THAT(Run("#include <SoftwareSerial.h>\nSoftwareSerial bt;"), HasSubstr("is not instantiated"));
  // The class is known without another include, because the header from the Run above stays in
  // effect although that sketch failed.
  EXPECT_EQ(Run("SoftwareSerial one(2);"), "error: wrong type of arguments");
}

}  // namespace
}  // namespace Simulation::testing
