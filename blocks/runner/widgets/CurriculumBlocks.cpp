// The curriculum blocks' steps.
#include "blocks/runner/widgets/CurriculumBlocks.h"

#include <cmath>

#include "app/util/Util_Convert.h"
#include "blocks/board/Arduino.h"
#include "blocks/runner/Execution.h"
#include "platform/core/values/Random.h"

namespace KIVO {

// Carries out the curriculum blocks' steps on the board, the runner and the jump list. Waking
// sizes the argument array through the kind's Initialize, so texts must be filled in afterwards or
// they are wiped. Without a board or a runner, the write and the delay do nothing.
void CurriculumBlock::Awake() {
  Block::Awake();
  Initialize();
}

void BlockAnalogWriteCurriculum::Execute() {
  Arduino* board = Arduino::Instance();
  if (!board) return;
  if (Module* module = board->GetDigitalModuleByPin(Util_Convert::StringToInt(ArgumentAt(1), 0)))
    module->DigitalWrite(ArgumentAt(0) == "on");
}

void BlockDelayCurriculum::Execute() {
  Execution* runner = Execution::Instance();
  if (!runner) return;
  const std::string seconds = ArgumentAt(0);
  const float extra = seconds == "random" ? engine::Random::Range(0.01f, 10.0f) : Util_Convert::StringToFloat(seconds, 1);
  // Zero, negative, infinite or NaN seconds leave the step at its normal length.
  if (std::isfinite(extra) && extra > 0) runner->StretchStep(extra);
}

void BlockLoopCurriculum::Execute() {
  childNum = BlockLoop::DescendantBlockCountOf(*this);
  BlockLoop::FillJumpList(childNum, BlockLoop::PushesFor(ArgumentAt(0), _infinite));
}

}  // namespace KIVO
