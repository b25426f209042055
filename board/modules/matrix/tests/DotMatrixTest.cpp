// The dot matrix: power save, row bits, intensity, reset and the chain, on matrices built in code with
// 64 LEDs each under a board model->
#include "board/modules/matrix/DotMatrix.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/core/Arduino.h"
#include "board/core/BoardFailure.h"
#include "board/core/BoardModelBuilder.h"
#include "board/modules/matrix/testing/MatrixModel.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace Simulation {
namespace {

using engine::Color;

// Times 4 this gives (2, 1, 0.5, 4). The channels differ, so two that were swapped would show up
// in the intensity test.
constexpr Color EMISSION{0.5f, 0.25f, 0.125f, 1};  // of the lit material: the LEDs glow 4 times this

// A test adds its matrices first, then calls Build, then acts on them. The matrices and the board
// are plain pointers into the model and must not be used after it is gone.
class DotMatrices : public ::testing::Test {
 protected:
  // The loop is reset before the builder creates the first object, so nothing from an earlier test
  // runs along. The emission colour is set before any matrix exists because the LEDs' private lit
  // materials take their glow from it.
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    on->SetColor("_EmissionColor", EMISSION);
    model = std::make_unique<BoardModelBuilder>("Board");
  }
  // Runs before the fixture's members are destroyed, so the loop is reset while the model still
  // exists.
  void TearDown() override { engine::Loop::Reset(); }

  // A matrix of 64 LED children on the model, wired to pin when pin >= 0.
  DotMatrix* AddMatrix(const std::string& name, int pin = -2) { return testing::AddDotMatrix(*model, name, on, off, pin); }
  // Matrices chained in order, the first on pin 10.
  std::vector<DotMatrix*> Chain(int count) { return testing::AddDotMatrixChain(*model, count, 10, on, off); }
  // Links between matrices have to be in place before this call, since initialising the board is
  // what checks the chain for cycles.
  Arduino* Build() {
    model->Build();
    model->arduino()->Initialize();
    return model->arduino();
  }
  // One byte per row from row 0 down, with column 0 in bit 7, so a row with just its first LED lit
  // reads 0x80.
  static std::vector<uint8_t> Rows(const DotMatrix& matrix) {
    std::vector<uint8_t> rows;
    for (int row = 0; row < DotMatrix::LINE_LED_COUNT; ++row) rows.push_back(matrix.Row(row));
    return rows;
  }
  // Adds up the set bits of the eight row bytes: eight rows of 0xFF give 64, and the single row
  // 0xF0 gives 4.
  static int LitCount(const DotMatrix& matrix) {
    int lit = 0;
    for (uint8_t row : Rows(matrix)) lit += __builtin_popcount(row);
    return lit;
  }

  // All matrices of a test share this material, so a change made to it for one matrix would show
  // on the others too.
  std::shared_ptr<engine::Material> on = std::make_shared<engine::Material>();
  std::shared_ptr<engine::Material> off = std::make_shared<engine::Material>();
  std::unique_ptr<BoardModelBuilder> model;  // made after the loop's reset
};

// A child's number is row × 8 + column, so (1, 0) is child 8 and (7, 7) is child 63. A row outside
// the grid gives null from led, whereas SetRow throws for it.
TEST_F(DotMatrices, FillTheGridFromTheChildrenRowByRow) {
  DotMatrix* matrix = AddMatrix("Matrix", 10);
  Build();
  EXPECT_EQ(matrix->led(0, 0)->gameObject()->name, "Matrix_0");
  EXPECT_EQ(matrix->led(1, 0)->gameObject()->name, "Matrix_8");
  EXPECT_EQ(matrix->led(7, 7)->gameObject()->name, "Matrix_63");
  EXPECT_EQ(matrix->led(8, 0), nullptr);
  EXPECT_NE(matrix->led(0, 0)->mat_turnOnInstance(), on);  // private copies
}

// A new matrix starts in power save. Leaving that mode does not bring back an earlier row but
// lights all 64 LEDs, so a caller that wants a blank grid must clear the rows afterwards.
TEST_F(DotMatrices, PowerSaveDarkensAllAndLeavingItLightsAll) {
  DotMatrix* matrix = AddMatrix("Matrix", 10);
  Build();
  EXPECT_TRUE(matrix->isPowerSaveMode());
  matrix->SetRow(0, 0xFF);
  EXPECT_EQ(LitCount(*matrix), 0) << "rows are ignored in power save";
  matrix->SetPowerSaveMode(false);
  EXPECT_EQ(LitCount(*matrix), 64);
  // Row 3, column 4 is child 3 × 8 + 4 = 28. While lit, its renderer carries the LED's own copy of
  // the lit material; once dark it goes back to the shared dark one.
  EXPECT_EQ(matrix->led(3, 4)->mat_turnOnInstance(), model->root()->transform()->Find("Matrix/Matrix_28")
                                                         ->gameObject()->GetComponent<engine::MeshRenderer>()
                                                         ->sharedMaterial());
  matrix->SetPowerSaveMode(true);
  EXPECT_EQ(LitCount(*matrix), 0);
  EXPECT_EQ(matrix->led(3, 4)->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial(), off);
}

// The highest bit is the leftmost LED: 0b10000001 lights columns 0 and 7, and 0b00000001 lights
// column 7 alone.
TEST_F(DotMatrices, SetRowShowsBitSevenInColumnZero) {
  struct Case {
    int row;
    uint8_t byte;
  };
  DotMatrix* matrix = AddMatrix("Matrix", 10);
  Build();
  matrix->SetPowerSaveMode(false);
  // Waking the matrix has lit every LED, so the rows are cleared first. Without this, rows 3, 4
  // and 6, which no case writes, would read 0xFF in the final comparison.
  for (int row = 0; row < 8; ++row) matrix->SetRow(row, 0);
  // Row 5 is written twice, full and then empty, which shows that a write also turns LEDs off; it
  // therefore ends as 0 in the list below.
  for (Case c : {Case{0, 0b10000001}, Case{1, 0b00000001}, Case{2, 0b10000000}, Case{7, 0b01011010},
                 Case{5, 0xFF}, Case{5, 0}}) {
    SCOPED_TRACE(c.byte);
    matrix->SetRow(c.row, c.byte);
    EXPECT_EQ(matrix->Row(c.row), c.byte);
  }
  EXPECT_TRUE(matrix->led(0, 0)->isLedOn());
  EXPECT_TRUE(matrix->led(0, 7)->isLedOn());
  EXPECT_FALSE(matrix->led(0, 1)->isLedOn());
  EXPECT_TRUE(matrix->led(1, 7)->isLedOn());
  EXPECT_FALSE(matrix->led(1, 6)->isLedOn());
  EXPECT_EQ(Rows(*matrix), (std::vector<uint8_t>{0x81, 0x01, 0x80, 0, 0, 0, 0, 0x5A}));
}

// Brightness is intensity ÷ 8 held between 0 and 1: 4 gives 0.5, 15 gives 1 and −3 gives 0. The
// matrix stays in power save throughout, so the intensity reaches the lit materials even while no
// LED shows them.
TEST_F(DotMatrices, IntensityReachesFullEmissionAtEight) {
  struct Case {
    int intensity;
    float t;
  };
  DotMatrix* matrix = AddMatrix("Matrix", 10);
  Build();
  // The cases run on one matrix, up and down, so each result must come from the original emission
  // and not from the one set before.
  for (Case c : {Case{4, 0.5f}, Case{8, 1}, Case{15, 1}, Case{-3, 0}, Case{0, 0}, Case{1, 0.125f}}) {
    SCOPED_TRACE(c.intensity);
    matrix->SetIntensity(c.intensity);
    // The getter returns the number as it was given, −3 or 15 included; only the brightness made
    // from it is limited.
    EXPECT_EQ(matrix->intensity(), c.intensity);
    for (DotMatrixLed* led : {matrix->led(0, 0), matrix->led(7, 7)}) {
      EXPECT_FLOAT_EQ(led->brightness(), c.t);
      // For intensity 4 the factor is 0.5 and the colour (1, 0.5, 0.25, 2.5).
      const Color emission = led->mat_turnOnInstance()->GetColor("_EmissionColor");
      // alpha runs from 1 (opaque black) to the emission alpha 4
      EXPECT_TRUE(emission == Color(2 * c.t, 1 * c.t, 0.5f * c.t, 1 + 3 * c.t)) << emission.r << " " << emission.a;
    }
  }
  EXPECT_TRUE(on->GetColor("_EmissionColor") == EMISSION) << "the shared material is untouched";
}

// Reset and power save are separate states: after a reset the grid is dark although the matrix is
// awake, so the next row write shows at once.
TEST_F(DotMatrices, ResetDarkensAndZeroesIntensityButKeepsThePowerSaveFlag) {
  DotMatrix* matrix = AddMatrix("Matrix", 10);
  Build();
  matrix->SetPowerSaveMode(false);
  matrix->SetIntensity(8);
  matrix->SetRow(2, 0xF0);
  // Stopping the board resets the modules wired to it, which is how the matrix on pin 10 gets its
  // reset.
  model->arduino()->Stop(false);
  EXPECT_EQ(LitCount(*matrix), 0);
  EXPECT_EQ(matrix->intensity(), 0);
  EXPECT_FLOAT_EQ(matrix->led(2, 0)->brightness(), 0);
  EXPECT_FALSE(matrix->isPowerSaveMode());
  matrix->SetRow(2, 0x0F);  // a next run writes rows without waking the matrix again
  EXPECT_EQ(matrix->Row(2), 0x0F);
}

// The four events come from leaving power save, the first 0x0F, the new intensity and the reset.
// The row written in power save and the repeated 0x0F add none.
TEST_F(DotMatrices, ChangesRaiseTheEventOnlyWhenTheShownStateChanges) {
  DotMatrix* matrix = AddMatrix("Matrix", 10);
  Build();
  int raised = 0;
  matrix->onChanged.AddListener([&] { ++raised; });
  matrix->SetRow(0, 0xFF);  // in power save: nothing shown changes
  EXPECT_EQ(raised, 0);
  matrix->SetPowerSaveMode(false);
  matrix->SetRow(0, 0x0F);
  matrix->SetRow(0, 0x0F);
  matrix->SetIntensity(4);
  matrix->Reset();
  EXPECT_EQ(raised, 4);
}

// The index counts from the matrix that is asked, with 0 for itself, so second finds third at 1.
// The last matrix has no next one and gives null.
TEST_F(DotMatrices, WalkTheChainByIndex) {
  const std::vector<DotMatrix*> chain = Chain(3);
  DotMatrix *first = chain[0], *second = chain[1], *third = chain[2];
  Build();
  EXPECT_EQ(first->GetDotMatrix(0), first);
  EXPECT_EQ(first->GetDotMatrix(1), second);
  EXPECT_EQ(first->GetDotMatrix(2), third);
  EXPECT_EQ(first->GetNextDotMatrix(), second);
  EXPECT_EQ(third->GetNextDotMatrix(), nullptr);
  EXPECT_EQ(second->GetDotMatrix(1), third);
}

// A chain of two accepts the indices 0 and 1, so 2 is the first one past the end. A negative index
// fails the same way instead of being taken as 0.
TEST_F(DotMatrices, IndexErrorsFailWithBoardFailure) {
  const std::vector<DotMatrix*> chain = Chain(2);
  DotMatrix* first = chain[0];
  Build();
  first->SetPowerSaveMode(false);
  for (int index : {2, 3, -1}) {
    SCOPED_TRACE(index);
    // The exception is caught by hand because its operation and module kind are checked too. The
    // explicit failure after the call is needed, as a call that did not throw would otherwise pass
    // unnoticed.
    try {
      first->GetDotMatrix(index);
      ADD_FAILURE() << "no failure";
    } catch (const BoardFailure& failure) {
      EXPECT_EQ(failure.operation(), "GetDotMatrix");
      EXPECT_EQ(failure.moduleKind(), "Simulation.DotMatrix");
    }
  }
  for (int row : {8, -1, 100}) {
    SCOPED_TRACE(row);
    EXPECT_THROW(first->SetRow(row, 0xFF), BoardFailure);
  }
  EXPECT_EQ(LitCount(*first), 64) << "a rejected row changes nothing";
  // The row is checked before the power save rule applies: a valid row is silently ignored in this
  // mode, but row 8 still throws.
  first->SetPowerSaveMode(true);
  EXPECT_THROW(first->SetRow(8, 0), BoardFailure) << "also in power save";
}

// The matrix takes its data through its own methods and refuses plain pin traffic. The pin is put
// in the matching direction before each call, output for the write and input for the read.
TEST_F(DotMatrices, PinReadsAndWritesAreUnsupported) {
  AddMatrix("Matrix", 10);
  Arduino* board = Build();
  board->PinMode(10, Arduino::PIN_MODE::OUTPUT);
  EXPECT_THROW(board->DigitalWrite(10, 1), BoardFailure);
  board->PinMode(10, Arduino::PIN_MODE::INPUT);
  EXPECT_THROW(board->DigitalRead(10), BoardFailure);
}

// The links run M0, M1, M2 and back to M1. The link that returns is the one removed, so M2 becomes
// the end and the three matrices keep the indices 0 to 2.
TEST_F(DotMatrices, ACyclicChainIsCutAtTheRepeatWhenTheBoardIsInitialised) {
  const std::vector<DotMatrix*> chain = Chain(3);
  DotMatrix *first = chain[0], *second = chain[1], *third = chain[2];
  third->connectedModule = second;
  // The capture has to exist before Build, because the error is logged while the board is
  // initialised.
  engine::LogCapture log;
  Build();
  model->arduino()->Stop(false);  // a later reset finds the chain already cut
  ASSERT_EQ(log.Count(engine::LogLevel::ERROR), 1u);
  EXPECT_TRUE(log.Contains("returns to \"M1\"")) << log.Texts()[0];
  EXPECT_EQ(third->GetNextDotMatrix(), nullptr);
  EXPECT_EQ(first->GetDotMatrix(2), third);
  EXPECT_THROW(first->GetDotMatrix(3), BoardFailure);
}

// Here the loop is closed after the board's check has run, so the walk itself has to notice it.
// Index 2 would lead back to first and throws instead.
TEST_F(DotMatrices, AWalkStopsAtARepeatMadeAfterTheCheck) {
  const std::vector<DotMatrix*> chain = Chain(2);
  DotMatrix *first = chain[0], *second = chain[1];
  Build();
  second->connectedModule = first;
  EXPECT_EQ(first->GetDotMatrix(1), second);
  EXPECT_THROW(first->GetDotMatrix(2), BoardFailure);
  // The walk gives up at the first repeated matrix, so even this index fails at once and does not
  // go round a billion times.
  EXPECT_THROW(first->GetDotMatrix(1'000'000'000), BoardFailure);
}

}  // namespace
}  // namespace Simulation
