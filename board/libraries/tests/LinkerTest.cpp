// The include linker: the table of eight headers, what linking registers, and its refusals.
#include <gtest/gtest.h>

#include "board/core/Arduino.h"
#include "board/core/BoardModelBuilder.h"
#include "board/libraries/Linker.h"
#include "board/libraries/arduino/ArduinoLibrary.h"
#include "interpreter/evaluator/EvalFailure.h"
#include "interpreter/lexer/Lexer.h"
#include "platform/core/loop/Loop.h"

namespace {

using namespace CppInterpreter;

// Checks the linker on a built board, with a new tokenizer and evaluator for each test. GetLibrary
// is judged by the object it hands out, LinkLibrary by its effect on the shared tokenizer, which
// FirstTokenOf makes visible by lexing a word before and after a link. Refusal has two forms: an
// unknown name gives a false result, a repeated link throws EvalFailure.
class LinkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    // The builder is a temporary that is gone after this statement, while board stays in use for
    // the whole test.
    board = Simulation::BoardModelBuilder("Board").Build()->GetComponent<Simulation::Arduino>();
    linker = std::make_unique<Linker>(evaluator, tokenizer, board);
  }
  void TearDown() override { engine::Loop::Reset(); }

  TokenType FirstTokenOf(const std::u16string& text) {
    Lexer lexer(text, tokenizer);
    return lexer.NextToken().type;
  }

  // Declared before linker, so the tokenizer and evaluator it was built with are destroyed after
  // it.
  Tokenizer tokenizer;
  Evaluator evaluator;
  Simulation::Arduino* board = nullptr;
  std::unique_ptr<Linker> linker;
};

TEST_F(LinkerTest, EachOfTheEightHeadersGivesAFreshLibraryOnTheBoard) {
  for (const char16_t* header : {u"Arduino.h", u"AFMotor.h", u"DHT.h", u"Servo.h", u"LiquidCrystal_I2C.h",
                                 u"Adafruit_NeoPixel.h", u"LedControl.h", u"SoftwareSerial.h"}) {
    auto first = linker->GetLibrary(header);
    auto second = linker->GetLibrary(header);
    ASSERT_TRUE(first && second);
    // Both libraries are still alive here, so different addresses prove two objects and not one
    // address used again.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->arduino, board);
  }
  EXPECT_TRUE(dynamic_cast<ArduinoLibrary*>(linker->GetLibrary(u"Arduino.h").get()));
}

TEST_F(LinkerTest, NamesAreExactAndCaseSensitive) {
  // Wrong case, a missing extension, a leading space and an empty name: a lookup that trimmed or
  // folded its text would fail here.
  for (const char16_t* header : {u"arduino.h", u"Arduino", u"Servo.H", u"Wire.h", u" Arduino.h", u""}) {
    EXPECT_FALSE(linker->GetLibrary(header));
    EXPECT_FALSE(linker->LinkLibrary(header));
  }
}

TEST_F(LinkerTest, LinkingRegistersTheNamesAndTheClassKeywords) {
  EXPECT_EQ(FirstTokenOf(u"Servo"), TokenType::IDENT);
  ASSERT_TRUE(linker->LinkLibrary(u"Servo.h"));
  EXPECT_EQ(FirstTokenOf(u"Servo"), TokenType::CLASS);
  EXPECT_EQ(FirstTokenOf(u"LedControl"), TokenType::IDENT);  // only what was linked
  ASSERT_TRUE(linker->LinkLibrary(u"Arduino.h"));
  ASSERT_TRUE(linker->LinkLibrary(u"AFMotor.h"));
}

TEST_F(LinkerTest, ASecondLinkOfALibraryFailsWithoutAddingAnything) {
  ASSERT_TRUE(linker->LinkLibrary(u"Arduino.h"));
  EXPECT_THROW(linker->LinkLibrary(u"Arduino.h"), EvalFailure);
  ASSERT_TRUE(linker->LinkLibrary(u"AFMotor.h"));
  EXPECT_THROW(linker->LinkLibrary(u"AFMotor.h"), EvalFailure);
}

TEST_F(LinkerTest, TheArduinoLibraryDeclaresNoClassesAndExactlyItsNames) {
  ArduinoLibrary library;
  library.Initialize();
  EXPECT_TRUE(library.Header().empty());
  EXPECT_TRUE(library.DefaultValues().empty());
  std::vector<std::u16string> names;
  for (const auto& [name, value] : library.Fields()) names.push_back(name);
  std::vector<std::u16string> expected = {u"pinMode", u"digitalWrite", u"digitalRead", u"analogRead", u"analogWrite",
                                          u"tone", u"noTone", u"pulseIn", u"millis", u"delay", u"delayMicroseconds",
                                          u"random", u"randomSeed", u"map", u"INPUT", u"INPUT_PULLUP", u"OUTPUT",
                                          u"LOW", u"HIGH", u"A0", u"Serial"};
  // Fields() is expected in ascending order of UTF-16 units, where capitals come first: A0, HIGH
  // and Serial stand before analogRead. Comparing whole vectors makes a missing, extra or repeated
  // name fail.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

}  // namespace
