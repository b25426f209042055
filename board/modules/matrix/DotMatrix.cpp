// The dot matrix and its LEDs.
#include "board/modules/matrix/DotMatrix.h"

#include <fmt/format.h>

#include <set>

#include "board/core/BoardFailure.h"
#include "board/core/LedMaterials.h"
#include "platform/core/log/Log.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/objects/GameObject.h"

namespace Simulation {

// Turns row bytes, an intensity and a power-save flag into the state of a grid of LED objects, and
// finds chained matrices by position. Awake fills the grid from the child objects, and the loops
// over it skip places without an LED. Calls that change what is shown take a snapshot, update the
// LEDs and raise onChanged at most once, if a new snapshot differs. Each LED swaps materials to go
// lit or dark and keeps its brightness separately in its private lit copy.
const int DotMatrixLed::EMISSION_COLOR = EmissionColorId();

void DotMatrixLed::Awake() {
  meshRenderer_ = gameObject()->GetComponent<engine::MeshRenderer>();
  mat_turnOnInstance_ = CopyLitMaterial(mat_turnOn, "Simulation.DotMatrixLed", gameObject()->name);
  // The factor of 4 is applied once here, so SetBright only blends between black and this colour.
  if (mat_turnOn) emissionColor_ = mat_turnOn->GetColor(EMISSION_COLOR) * MAX_EMISSION_INTENSITY;
}

void DotMatrixLed::TurnOnOffLed(bool isLedOn) {
  isLedOn_ = isLedOn;
  ShowMaterial(meshRenderer_, isLedOn ? mat_turnOnInstance_ : mat_turnOff);
}

// A value of 4 gives 0.5, half way to the stored emission; 15 gives 1.875, clamped to 1. The
// material shown is left alone, so a dark LED stays dark.
void DotMatrixLed::SetBright(int value) {
  // The library's 0 to 15 reach full brightness at 8 already.
  brightness_ = engine::Mathf::Clamp01(static_cast<float>(value) * 0.125f);
  if (mat_turnOnInstance_)
    mat_turnOnInstance_->SetColor(EMISSION_COLOR, engine::Color::Lerp(engine::Color::black, emissionColor_, brightness_));
}

void DotMatrixLed::Fields(engine::FieldVisitor& v) {
  v.Field("mat_turnOn", mat_turnOn);
  v.Field("mat_turnOff", mat_turnOff);
}

void DotMatrix::Awake() {
  engine::Transform* self = transform();
  const int count = self->childCount();
  if (count < TOTAL_LED_COUNT)
    engine::Log::Error(fmt::format("Simulation.DotMatrix on \"{}\" has {} LEDs of {}", gameObject()->name, count,
                                   TOTAL_LED_COUNT));
  // Child order decides the position: child 10 goes to row 1, column 2. Children past the 64th are
  // ignored.
  for (int i = 0; i < TOTAL_LED_COUNT && i < count; ++i)
    leds_[i / LINE_LED_COUNT][i % LINE_LED_COUNT] = self->GetChild(i)->gameObject()->GetComponent<DotMatrixLed>();
}

// Index 2 follows two links. The end of the chain and a return to a visited matrix both leave null
// and fail alike, so in a cycle of two, index 2 throws instead of wrapping round to this matrix.
DotMatrix* DotMatrix::GetDotMatrix(int index) {
  // A visited set bounds the walk even if the chain was made cyclic after the board's check.
  std::set<const DotMatrix*> visited;
  DotMatrix* matrix = this;
  for (int step = 0; matrix && step < index; ++step) {
    visited.insert(matrix);
    matrix = matrix->GetNextDotMatrix();
    if (visited.contains(matrix)) matrix = nullptr;
  }
  if (index < 0 || !matrix)
    throw BoardFailure("GetDotMatrix", std::nullopt, ModuleKind(*this),
                       fmt::format("no matrix at index {} of the chain", index));
  return matrix;
}

// Rows shown before power save are not restored, because LightAll overwrites every LED. Passing
// false again while already out of power save also lights them all.
void DotMatrix::SetPowerSaveMode(bool isPowerSaveMode) {
  const Shown before = Snapshot();
  isPowerSaveMode_ = isPowerSaveMode;
  LightAll(!isPowerSaveMode);
  RaiseIfChanged(before);
}

void DotMatrix::SetIntensity(int intensity) {
  const Shown before = Snapshot();
  ApplyIntensity(intensity);
  RaiseIfChanged(before);
}

void DotMatrix::SetRow(int row, uint8_t onOffByte) {
  // Checked before power save, so a bad row fails even when the write would be ignored.
  if (row < 0 || row >= LINE_LED_COUNT)
    throw BoardFailure("SetRow", std::nullopt, ModuleKind(*this), fmt::format("row {} is outside 0 to 7", row));
  if (isPowerSaveMode_) return;
  const Shown before = Snapshot();
  // The mask starts at bit 7 and moves right: 0xA0 lights columns 0 and 2.
  for (int column = 0; column < LINE_LED_COUNT; ++column)
    if (DotMatrixLed* l = leds_[row][column].Get()) l->TurnOnOffLed(onOffByte & (0x80 >> column));
  RaiseIfChanged(before);
}

void DotMatrix::Reset() {
  CutCyclicChain();
  // One snapshot spans both steps below, so a reset raises a single event at most.
  const Shown before = Snapshot();
  ApplyIntensity(0);
  LightAll(false);
  RaiseIfChanged(before);
}

int DotMatrix::DigitalRead() { throw BoardFailure::Unsupported("DigitalRead", *this); }

void DotMatrix::DigitalWrite(int /*value*/) { throw BoardFailure::Unsupported("DigitalWrite", *this); }

DotMatrixLed* DotMatrix::led(int row, int column) const {
  if (row < 0 || row >= LINE_LED_COUNT || column < 0 || column >= LINE_LED_COUNT) return nullptr;
  return leds_[row][column].Get();
}

// Reads back what SetRow wrote. A missing LED counts as dark: without the one in column 0, a row
// written as 0xFF reads 0x7F.
uint8_t DotMatrix::Row(int row) const {
  uint8_t bits = 0;
  if (row < 0 || row >= LINE_LED_COUNT) return bits;
  for (int column = 0; column < LINE_LED_COUNT; ++column) {
    const DotMatrixLed* l = leds_[row][column].Get();
    if (l && l->isLedOn()) bits |= static_cast<uint8_t>(0x80 >> column);
  }
  return bits;
}

void DotMatrix::LightAll(bool isLedOn) {
  for (auto& row : leds_)
    for (auto& led : row)
      if (DotMatrixLed* l = led.Get()) l->TurnOnOffLed(isLedOn);
}

// The intensity is stored unclamped, so going from 8 to 15 raises onChanged although both give
// full brightness.
void DotMatrix::ApplyIntensity(int intensity) {
  intensity_ = intensity;
  for (auto& row : leds_)
    for (auto& led : row)
      if (DotMatrixLed* l = led.Get()) l->SetBright(intensity);
}

DotMatrix::Shown DotMatrix::Snapshot() const {
  Shown shown{.isPowerSaveMode = isPowerSaveMode_, .intensity = intensity_};
  for (int row = 0; row < LINE_LED_COUNT; ++row) shown.rows[row] = Row(row);
  return shown;
}

void DotMatrix::RaiseIfChanged(const Shown& before) {
  if (!(Snapshot() == before)) onChanged.Invoke();
}

// For A → B → C → B the walk stops at C, whose next matrix is already visited, and removes that
// link, leaving A → B → C. Every matrix stays reachable, and a later reset finds an open chain and
// logs nothing.
void DotMatrix::CutCyclicChain() {
  std::set<const DotMatrix*> visited{this};
  DotMatrix* matrix = this;
  while (DotMatrix* next = matrix->GetNextDotMatrix()) {
    if (visited.insert(next).second) {
      matrix = next;
      continue;
    }
    engine::Log::Error(fmt::format("Simulation.DotMatrix chain from \"{}\" returns to \"{}\"; cut after \"{}\"",
                                   gameObject()->name, next->gameObject()->name, matrix->gameObject()->name));
    matrix->connectedModule.Reset();
    return;
  }
}

void DotMatrix::Fields(engine::FieldVisitor& v) { v.Field("connectedModule", connectedModule); }

}  // namespace Simulation
