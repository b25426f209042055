// The curriculum's blocks: placed by a unit page, which fills their arguments (texts). Each kind makes
// its empty argument array at creation (Initialize).
#pragma once

#include <string>
#include <vector>

#include "blocks/runner/widgets/Block.h"

namespace KIVO {

class CurriculumBlock : public Block {
 public:
  std::vector<std::string> Arguments;

  void Awake() override;
  // Makes the kind's empty argument array.
  virtual void Initialize() {}

 protected:
  // Argument i, an empty text when there is no such argument.
  std::string ArgumentAt(size_t i) const { return i < Arguments.size() ? Arguments[i] : std::string(); }
};

// [state, pin]: a digital write of (state is "on") to the module at the pin.
class BlockAnalogWriteCurriculum : public CurriculumBlock {
 public:
  void Initialize() override { Arguments.assign(2, {}); }
  void Execute() override;
};

// [seconds]: stretches the step by the seconds, "random" by a draw from 0.01 to 10, 1 when not a number.
class BlockDelayCurriculum : public CurriculumBlock {
 public:
  void Initialize() override { Arguments.assign(1, {}); }
  void Execute() override;
};

// [count]: repeats its content as BlockLoop does; "infinite" repeats for ever.
class BlockLoopCurriculum : public CurriculumBlock {
 public:
  int childNum = 0;
  std::string _infinite = "infinite";

  void Initialize() override { Arguments.assign(1, {}); }
  void Execute() override;
};

}  // namespace KIVO
