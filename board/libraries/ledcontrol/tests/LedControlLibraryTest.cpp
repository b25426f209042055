// "LedControl.h" on chains of dot matrices: addressing along the chain, rows from a byte, power save
// and intensity, bytes outside 0 to 255, and the binding that needs a matrix on the DIN pin.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/libraries/ledcontrol/LedControlLibrary.h"
#include "board/libraries/testing/LibrarySketchTest.h"

namespace Simulation::testing {
namespace {

using ::testing::HasSubstr;

// Matrices have to be on the board before Start, because the LedControl constructor looks for one
// on DIN when it runs.
class LedControlLibraryTest : public LibrarySketchTest {
 protected:
  // A sketch with lc on DIN 12, CLK 11, CS 10 that takes every matrix out of power save.
  std::string Start(int matrices) {
    std::string sketch = "#include <LedControl.h>\nLedControl lc(12, 11, 10, " + std::to_string(matrices) + ");\n";
    // A matrix begins in power save, where setRow has no effect, so each one is woken first.
    // Waking lights all its LEDs, so an untouched row reads 0xFF.
    for (int i = 0; i < matrices; ++i) sketch += "lc.shutdown(" + std::to_string(i) + ", false);";
    return Run(sketch);
  }
};

TEST_F(LedControlLibraryTest, AddressesPickMatricesAlongTheChain) {
  std::vector<DotMatrix*> chain = AddChain(3, 12);
  ASSERT_EQ(Start(3), "");
  // Addresses -1 and 0 both reach the first matrix, and 2 the last of three. The second gets no
  // call.
  ASSERT_EQ(Run("lc.setRow(-1, 0, 0x81); lc.setRow(0, 1, 0x42); lc.setRow(2, 7, 0xFF);"), "");
  EXPECT_EQ(chain[0]->Row(0), 0x81);
  EXPECT_EQ(chain[0]->Row(1), 0x42);
  EXPECT_EQ(chain[1]->Row(7), 0xFF);  // untouched: all lit since power save ended
  EXPECT_EQ(chain[2]->Row(7), 0xFF);
  // 3 is the first address past a chain of three. The huge one has to fail in the same way, at the
  // end of the chain.
  for (const char* address : {"3", "2147483647"}) {
    SCOPED_TRACE(address);
    EXPECT_EQ(Run(std::string("lc.setIntensity(") + address + ", 4);"),
              std::string("failure: LedControl.setIntensity on pin 12 (Simulation.DotMatrix): address ") + address +
                  " lies past the end of the chain");
  }
}

TEST_F(LedControlLibraryTest, ADeviceCountAboveTheChainIsAcceptedAndItsAddressesFail) {
  DotMatrix* matrix = AddMatrix("Matrix", 12);
  ASSERT_EQ(Start(1), "");
  // The count of 8 is accepted over a single matrix, but the chain decides: address 0 works, while
  // 1 and 7 fail although both are below 8.
  ASSERT_EQ(Run("LedControl eight(12, 11, 10, 8); eight.setIntensity(0, 6);"), "");
  EXPECT_EQ(matrix->intensity(), 6);
  for (const char* call : {"eight.setRow(1, 0, 1);", "eight.shutdown(7, true);"}) {
    SCOPED_TRACE(call);
    EXPECT_THAT(Run(call), HasSubstr("lies past the end of the chain"));
  }
}

TEST_F(LedControlLibraryTest, RowBytesLightColumnsFromTheTopBit) {
  DotMatrix* matrix = AddMatrix("Matrix", 12);
  ASSERT_EQ(Start(1), "");
  // 0xAA is 10101010 in binary, so column 0 is lit and column 1 dark. 170.9 loses its fraction and
  // becomes 170, the same byte.
  ASSERT_EQ(Run("lc.setRow(0, 3, 0xAA); lc.setRow(0, 4, 170.9);"), "");
  EXPECT_EQ(matrix->Row(3), 0xAA);
  EXPECT_EQ(matrix->Row(4), 0xAA);
  EXPECT_TRUE(matrix->led(3, 0)->isLedOn());
  EXPECT_FALSE(matrix->led(3, 1)->isLedOn());
  // These are the nearest values outside a byte. The argument fails to convert before the matrix
  // is called, so row 3 keeps its old pattern.
  for (const char* value : {"256", "-1"}) {
    SCOPED_TRACE(value);
    EXPECT_THAT(Run(std::string("lc.setRow(0, 3, ") + value + ");"), HasSubstr("LedControl.setRow (bad argument): argument 3"));
    EXPECT_EQ(matrix->Row(3), 0xAA);
  }
  // Row 8 is a valid int and passes the signature; its range is checked only when the row is set.
  EXPECT_THAT(Run("lc.setRow(0, 8, 1);"), HasSubstr("row 8 is outside 0 to 7"));
  EXPECT_EQ(Run("lc.setRow(0, 1);"), "error: wrong type of arguments");
}

TEST_F(LedControlLibraryTest, PowerSaveIgnoresRowsUntilItIsLeft) {
  DotMatrix* matrix = AddMatrix("Matrix", 12);
  ASSERT_EQ(Start(1), "");
  // Entering power save blanks the 0x0F already shown, and the 0xF0 sent afterwards is ignored, so
  // the row reads 0.
  ASSERT_EQ(Run("lc.setRow(0, 0, 0x0F); lc.shutdown(0, true); lc.setRow(0, 0, 0xF0);"), "");
  EXPECT_TRUE(matrix->isPowerSaveMode());
  EXPECT_EQ(matrix->Row(0), 0x00);
  ASSERT_EQ(Run("lc.shutdown(0, 0); lc.setRow(0, 0, 0xF0); lc.setIntensity(0, 3);"), "");  // a number is a Boolean
  EXPECT_FALSE(matrix->isPowerSaveMode());
  EXPECT_EQ(matrix->Row(0), 0xF0);
  EXPECT_EQ(matrix->intensity(), 3);
}

TEST_F(LedControlLibraryTest, OnlyAMatrixOnTheDinPinBinds) {
  DotMatrix* onClk = AddMatrix("OnClk", 11);
  AddLed("Led", 12);
  // With nothing bound, even address 5 does nothing, since no chain is walked. The value 300 still
  // fails, because arguments are converted before the binding is looked at.
  ASSERT_EQ(Run("#include <LedControl.h>\nLedControl lc(12, 11, 10, 1);\n"
                "lc.shutdown(0, false); lc.setRow(0, 0, 0xFF); lc.setRow(5, 0, 0xFF); lc.setRow(0, 0, 300);"),
            "failure: LedControl.setRow (bad argument): argument 3 is not a usable value: "
            "value 300 is too large or too small for UCHAR_OBJ");
  EXPECT_FALSE(Library<CppInterpreter::LedControlLibrary>()->state().isInitialized);
  EXPECT_TRUE(onClk->isPowerSaveMode());
  // A constructor with the matrix on DIN binds it; a later one without keeps that binding.
  ASSERT_EQ(Run("LedControl good(11, 12, 10, 1); LedControl none(3, 4, 5, 1); none.shutdown(0, false); none.setRow(0, 2, 0x18);"), "");
  // The call through none reaches the matrix bound by good on pin 11. The stored DIN is
  // nevertheless 3: a constructor overwrites the pin numbers even when it binds nothing.
  EXPECT_EQ(onClk->Row(2), 0x18);
  EXPECT_EQ(Library<CppInterpreter::LedControlLibrary>()->state().din, 3);
}

TEST_F(LedControlLibraryTest, LedControlNeedsItsArguments) {
  AddMatrix("Matrix", 12);
  // There is no default object, so the form without arguments fails. The include survives that
  // failure, and the next line can go on to test three numbers against the four required.
  EXPECT_THAT(Run("#include <LedControl.h>\nLedControl lc;"), HasSubstr("is not instantiated"));
  EXPECT_EQ(Run("LedControl three(12, 11, 10);"), "error: wrong type of arguments");
}

}  // namespace
}  // namespace Simulation::testing
