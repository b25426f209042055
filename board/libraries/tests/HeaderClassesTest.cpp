// Every header's library declares exactly the classes of the parser's header table, so that a run and
// `kivo parse` lex a sketch alike, and each is the library class the header names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/libraries/Linker.h"
#include "board/libraries/lcd/LiquidCrystal_I2CLibrary.h"
#include "board/libraries/ledcontrol/LedControlLibrary.h"
#include "board/libraries/motor/AFMotorLibrary.h"
#include "board/libraries/motor/DhtLibrary.h"
#include "board/libraries/motor/ServoLibrary.h"
#include "board/libraries/neopixel/NeoPixelLibrary.h"
#include "board/libraries/softserial/SoftwareSerialLibrary.h"
#include "interpreter/parser/HeaderNameLinker.h"
#include "platform/core/loop/Loop.h"

namespace {

using namespace CppInterpreter;

// Walks the parser's header table, asks the linker for each header's library, initialises it and
// compares the class names it declares with the table's as sets, so order and repeats play no
// part. It then checks by cast which concrete class stands behind seven headers. The board is null
// and nothing is linked, so the test covers declarations and types, not behaviour on a board.
TEST(HeaderClasses, EachLibraryDeclaresTheClassesOfTheParsersTable) {
  engine::Loop::Reset();
  Tokenizer tokenizer;
  Evaluator evaluator;
  Linker linker(evaluator, tokenizer, nullptr);
  for (const auto& [header, classNames] : HeaderNameLinker::Libraries()) {
    SCOPED_TRACE(std::string(header.begin(), header.end()));
    auto library = linker.GetLibrary(header);
    // An unknown header ends the test here, because the library is dereferenced below; the trace
    // tells which header it was.
    ASSERT_TRUE(library);
    library->Initialize();
    std::set<std::u16string> declared;
    for (const auto& [name, constructor] : library->Header()) declared.insert(name);
    EXPECT_EQ(declared, std::set<std::u16string>(classNames.begin(), classNames.end()));
  }
  // The temporary library lives until the end of its statement, long enough for the cast. A null
  // pointer casts to null and fails the check instead of crashing.
  EXPECT_TRUE(dynamic_cast<AFMotorLibrary*>(linker.GetLibrary(u"AFMotor.h").get()));
  EXPECT_TRUE(dynamic_cast<DhtLibrary*>(linker.GetLibrary(u"DHT.h").get()));
  EXPECT_TRUE(dynamic_cast<ServoLibrary*>(linker.GetLibrary(u"Servo.h").get()));
  EXPECT_TRUE(dynamic_cast<LiquidCrystal_I2CLibrary*>(linker.GetLibrary(u"LiquidCrystal_I2C.h").get()));
  EXPECT_TRUE(dynamic_cast<NeoPixelLibrary*>(linker.GetLibrary(u"Adafruit_NeoPixel.h").get()));
  EXPECT_TRUE(dynamic_cast<LedControlLibrary*>(linker.GetLibrary(u"LedControl.h").get()));
  EXPECT_TRUE(dynamic_cast<SoftwareSerialLibrary*>(linker.GetLibrary(u"SoftwareSerial.h").get()));
  engine::Loop::Reset();
}

}  // namespace
