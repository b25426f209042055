// The display and MP3 module nodes.
#include "blocks/nodes/display/DisplayNodes.h"

#include <initializer_list>

#include "blocks/board/BlockText.h"
#include "blocks/nodes/NodeInputs.h"
#include "blocks/nodes/OperatingEnvironment.h"
#include "platform/core/math/Color.h"

namespace KIVO {

namespace {

// An HTML colour text; anything that does not parse is black.
engine::Color ParseColor(const BlockValue& text) {
  // The second assignment makes the result black after a failed parse whatever the call left in
  // color.
  engine::Color color(0, 0, 0, 1);
  if (!text || !engine::Color::TryParseHtml(*text, color)) color = engine::Color(0, 0, 0, 1);
  return color;
}

// The strip kept for this pin, or none (another pin, or none kept).
NeoPixel* StripAt(const Node& node, int pin) {
  // Callers ask for the strip after their inputs have run, since the environment can go while an
  // input is awaited. A non-null result therefore also means that the environment is there.
  OperatingEnvironment* environment = node.operatingEnvironment();
  if (!environment || pin != environment->NeopixelIndex()) return nullptr;
  return environment->CachedNeoPixel();
}

// The alpha comes from the kept brightness and the colour's own alpha is dropped. A brightness
// block thus affects pixels painted after it and does not repaint those already lit.
void PaintPixel(NeoPixel& strip, const OperatingEnvironment& environment, int index, engine::Color color) {
  strip.SetColor(index, color.r, color.g, color.b, environment.NeopixelBrightness());
}

// The modules kept by the set-up blocks, or none (also once the environment is gone).
MP3* KeptMP3(const Node& node) {
  // Action blocks fetch the module anew at each use instead of holding the pointer across an
  // await, during which the module could be destroyed.
  OperatingEnvironment* environment = node.operatingEnvironment();
  return environment ? environment->CachedMP3() : nullptr;
}

DotMatrix* KeptDotMatrix(const Node& node) {
  OperatingEnvironment* environment = node.operatingEnvironment();
  return environment ? environment->CachedDotMatrix() : nullptr;
}

// GetModule finds nothing when the pin is empty or holds another kind of module, and one such pin
// fails the whole check.
template <class T>
bool AllPinsHold(const Arduino& board, std::initializer_list<int> pins) {
  for (int pin : pins)
    if (!board.GetModule<T>(pin)) return false;
  return true;
}

}  // namespace

// Unlike the MP3 and dot matrix set-ups, this one overwrites the kept module even when the search
// finds none, so a board without an LCD leaves none kept.
engine::Task<BlockValue> LCDInitializeNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  Arduino* board = BoardOf(*this);
  operatingEnvironment()->SetCachedLCD(board ? board->GetModule<LCD>() : nullptr);
  co_return std::nullopt;
}

engine::Task<BlockValue> LCDWriteNode::GetValue() {
  // The LCD is tested before the inputs are awaited, so without one the input blocks do not run at
  // all.
  if (!IsOperating() || !operatingEnvironment()->CachedLCD()) co_return std::nullopt;
  const BlockValue first = co_await Child(0).GetValue();
  const BlockValue second = co_await Child(1).GetValue();
  const BlockValue third = co_await Child(2).GetValue();
  // Reading the inputs may have suspended the program, so the environment, and further down the
  // LCD, are fetched again and not taken from the test at the top.
  OperatingEnvironment* environment = operatingEnvironment();
  if (!environment) co_return std::nullopt;
  const bool korean = environment->IsKorean();
  // text refers to one of the locals above. English inputs "Hi", "3", "1" give column 3 and row 1;
  // Korean inputs "2", "1", "Hi" give column 2 and row 1.
  const BlockValue& text = korean ? third : first;
  const int column = BlockText::ToInt(korean ? first : second);
  const int row = BlockText::ToInt(korean ? second : third);
  LCD* lcd = environment->CachedLCD();
  // Write takes the row before the column, the reverse of the order in the block.
  if (lcd && text) lcd->Write(row, column, *text);
  co_return std::nullopt;
}

engine::Task<BlockValue> LCDClearNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  // Only the picture is emptied: the LCD stays kept, so a later print needs no new set-up.
  if (LCD* lcd = operatingEnvironment()->CachedLCD()) lcd->OffModule();
  co_return std::nullopt;
}

// Both inputs are run in either language, and the one that is not the pin is then dropped.
engine::Task<BlockValue> NeoPixelInitializeNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const int first = co_await IntInput(Child(0));
  const int second = co_await IntInput(Child(1));
  OperatingEnvironment* environment = operatingEnvironment();
  if (!environment) co_return std::nullopt;
  const int pin = environment->IsKorean() ? first : second;
  Arduino* board = environment->arduino();
  environment->SetCachedNeoPixel(board ? board->GetModule<NeoPixel>(pin) : nullptr);
  // The pin is kept even when no strip was found there. Later blocks for that pin then match it
  // but get no strip from StripAt, and do nothing.
  environment->SetNeopixelIndex(pin);
  co_return std::nullopt;
}

engine::Task<BlockValue> NeoPixelSetBrightnessNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const int pin = co_await IntInput(Child(0));
  const int level = co_await IntInput(Child(1));
  OperatingEnvironment* environment = operatingEnvironment();
  // The cast comes before the division, which would otherwise cut 128 / 255 down to 0 instead of
  // about 0.5. A level of 510 gives 2. A block for another pin leaves the brightness as it was.
  if (environment && pin == environment->NeopixelIndex())
    environment->SetNeopixelBrightness(static_cast<float>(level) / 255.0f);
  co_return std::nullopt;
}

// The inputs are all run before the pin is compared, so a block for another pin still has the side
// effects of its inputs.
engine::Task<BlockValue> NeoPixelSetColorNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const int pin = co_await IntInput(Child(0));
  const int index = co_await IntInput(Child(1));
  const BlockValue text = co_await Child(2).GetValue();
  // No await lies between StripAt and the paint, so the environment that StripAt found can be
  // dereferenced here.
  if (NeoPixel* strip = StripAt(*this, pin)) PaintPixel(*strip, *operatingEnvironment(), index, ParseColor(text));
  co_return std::nullopt;
}

// The text is awaited once and then serves all four pixels, so an input with side effects runs
// once per block and not once per pixel.
engine::Task<BlockValue> NeoPixelSetAllColorNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const int pin = co_await IntInput(Child(0));
  const BlockValue text = co_await Child(1).GetValue();
  // SetColor ignores an index the strip does not have, so a shorter strip takes what it has.
  if (NeoPixel* strip = StripAt(*this, pin))
    for (int index = 0; index < 4; ++index) PaintPixel(*strip, *operatingEnvironment(), index, ParseColor(text));
  co_return std::nullopt;
}

// The strip, its pin and the brightness stay kept, so painting can go on without another set-up.
engine::Task<BlockValue> NeoPixelClearNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const int pin = co_await IntInput(Child(0));
  if (NeoPixel* strip = StripAt(*this, pin)) strip->SetOff();
  co_return std::nullopt;
}

engine::Task<BlockValue> MP3InitializeNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const int first = co_await IntInput(Child(0));
  const int second = co_await IntInput(Child(1));
  OperatingEnvironment* environment = operatingEnvironment();
  Arduino* board = BoardOf(*this);
  // A failed check skips the assignment altogether, which keeps the earlier module. Once it
  // passes, the lookup at the first pin cannot come back empty.
  if (environment && board && AllPinsHold<MP3>(*board, {first, second}))
    environment->SetCachedMP3(board->GetModule<MP3>(first));
  co_return std::nullopt;
}

engine::Task<BlockValue> MP3PlayNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const int file = co_await IntInput(Child(0));
  // The play call is not awaited, so the next block follows while the track sounds.
  if (MP3* mp3 = KeptMP3(*this)) mp3->PlayInfinite(file);
  co_return std::nullopt;
}

engine::Task<BlockValue> MP3PlayDurationNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const int file = co_await IntInput(Child(0));
  // The length is read as a float, so fractions of a second count.
  const float seconds = co_await FloatInput(Child(1));
  // The track stops by itself; the next block runs while it plays.
  if (MP3* mp3 = KeptMP3(*this)) mp3->PlayDurationAsync(file, seconds).Forget();
  co_return std::nullopt;
}

// The volume is handed on as it was read; no range is applied here.
engine::Task<BlockValue> MP3SetVolumeNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const int volume = co_await IntInput(Child(0));
  if (MP3* mp3 = KeptMP3(*this)) mp3->SetVolume(volume);
  co_return std::nullopt;
}

// The rule is that of the MP3 set-up with three pins: one pin without a dot matrix leaves the kept
// one in place.
engine::Task<BlockValue> DotMatrixInitializeNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const int first = co_await IntInput(Child(0));
  const int second = co_await IntInput(Child(1));
  const int third = co_await IntInput(Child(2));
  OperatingEnvironment* environment = operatingEnvironment();
  Arduino* board = BoardOf(*this);
  if (environment && board && AllPinsHold<DotMatrix>(*board, {first, second, third}))
    environment->SetCachedDotMatrix(board->GetModule<DotMatrix>(first));
  co_return std::nullopt;
}

engine::Task<BlockValue> DotMatrixBrightNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const int level = co_await IntInput(Child(0));
  // The matrix is looked up after the level has been read, so one destroyed in the meantime is not
  // touched.
  if (DotMatrix* matrix = KeptDotMatrix(*this)) matrix->SetDotMatrixBright(level);
  co_return std::nullopt;
}

engine::Task<BlockValue> DotMatrixPrintNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const BlockValue pattern = co_await Child(0).GetValue();
  // SetDotMatrix stops at the last dot.
  if (DotMatrix* matrix = KeptDotMatrix(*this)) matrix->SetDotMatrix(pattern.value_or(""));
  co_return std::nullopt;
}

}  // namespace KIVO
