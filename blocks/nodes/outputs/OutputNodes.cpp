// The pin and sound output nodes.
#include "blocks/nodes/outputs/OutputNodes.h"

#include <array>
#include <cmath>

#include "blocks/board/modules/Buzzer.h"
#include "blocks/board/modules/ServoMotor.h"
#include "blocks/nodes/NodeInputs.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/tasks/Waits.h"

namespace KIVO {

namespace {

// Note lengths in ms by index: half, quarter, eighth, sixteenth, thirty-second, whole, double whole.
constexpr std::array<int, 7> BEATS{512, 256, 128, 64, 32, 1024, 2048};

// The state input, then the pin, then one digital write: high only for the exact text.
engine::Task<BlockValue> WriteState(Node& node, Node& stateInput, Node& pinInput, const char* highText) {
  // Run first, so the children are evaluated in order 0 then 1, the reverse of the roles in
  // WriteLevel.
  const BlockValue state = co_await stateInput.GetValue();
  const int pin = co_await IntInput(pinInput);
  // An absent state compares unequal to any text, so it writes low instead of skipping the write.
  // With highText "on", "On" also drives the pin low. Without a board both inputs have still been
  // run, but nothing is written.
  if (Arduino* board = BoardOf(node)) board->DigitalWrite(pin, state == highText);
  co_return std::nullopt;
}

// The pin, then the level, then one analog write.
engine::Task<BlockValue> WriteLevel(Node& node, Node& pinInput, Node& levelInput) {
  const int pin = co_await IntInput(pinInput);
  const int level = co_await IntInput(levelInput);
  // The level goes on as IntInput gave it; no range check happens here.
  if (Arduino* board = BoardOf(node)) board->AnalogWrite(pin, level);
  co_return std::nullopt;
}

}  // namespace

engine::Task<BlockValue> LEDControlNode::GetValue() {
  // The flag is tested before the inputs, so a stopped program evaluates neither child.
  if (!IsOperating()) co_return std::nullopt;
  co_return co_await WriteState(*this, Child(0), Child(1), "on");
}

engine::Task<BlockValue> DigitalWriteNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  co_return co_await WriteState(*this, Child(0), Child(1), "high");
}

engine::Task<BlockValue> LEDAnalogControlNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  co_return co_await WriteLevel(*this, Child(0), Child(1));
}

engine::Task<BlockValue> AnalogWriteNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  co_return co_await WriteLevel(*this, Child(0), Child(1));
}

engine::Task<BlockValue> PiezoTurnOnVolumeNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  co_return co_await WriteLevel(*this, Child(0), Child(1));
}

int PiezoMelodyNode::GetBeat(int index) {
  // The sign test comes before the cast, because a negative index turned into size_t would become
  // a huge number. Index 5 gives 1024; index 7, one past the end, gives 0.
  return index >= 0 && static_cast<size_t>(index) < BEATS.size() ? BEATS[static_cast<size_t>(index)] : 0;
}

engine::Task<BlockValue> PiezoMelodyNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const int index = co_await IntInput(Child(0));
  const int pin = co_await IntInput(Child(1));
  const int hz = co_await IntInput(Child(2));
  const int beat = GetBeat(index);
  Arduino* board = BoardOf(*this);
  // No board and no buzzer at the pin both end as null here and share the silent path below.
  Buzzer* buzzer = board ? board->GetModule<Buzzer>(pin) : nullptr;
  if (buzzer) {
    co_await buzzer->PlayToneAsync(hz, beat);
  } else {
    // The same beat as the audible path, so the following block starts on time either way.
    co_await engine::Delay(beat);
  }
  co_return std::nullopt;
}

engine::Task<BlockValue> ServoMotorNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const int pin = co_await IntInput(Child(0));
  const float angle = co_await FloatInput(Child(1));
  Arduino* board = BoardOf(*this);
  // Truncation drops the fraction, so 45.9 becomes 45 and -0.9 becomes 0. The saturating
  // conversion keeps an angle too large for int, such as 1e12, at the int limit, which the servo
  // then clamps to 180. SetHeadAngle is not awaited, so the next block runs while the head may
  // still be turning.
  if (ServoMotor* servo = board ? board->GetModule<ServoMotor>(pin) : nullptr)
    servo->SetHeadAngle(engine::Mathf::SaturatingToInt(std::trunc(static_cast<double>(angle))));
  co_return std::nullopt;
}

}  // namespace KIVO
