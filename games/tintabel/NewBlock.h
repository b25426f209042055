// The paint-by-code game's code blocks: the base of every kind and the child-list runner that the
// container kinds share. A run is a chain of routines resumed once per frame in start order. Whoever
// runs a block starts it through a starter routine (Execute, then one frame), then tests its
// isExecuteComplete once per frame; the block raises the flag at the end of its own run for exactly
// one frame. Child lists and waited-for blocks are held through engine::Ref: a block destroyed during
// a run counts as complete, and a cancel skips it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "games/tintabel/Controller_TintabelGame.h"
#include "games/tintabel/MyCanvas.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class NewBlock : public engine::Behaviour, public engine::Serializable {
 public:
  bool isExecuteComplete = false;

  // Starts the block's run and returns at once.
  virtual void Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) = 0;
  // Stops the block and the blocks that it runs.
  virtual void ExecuteCancel() = 0;
  virtual void Display() {}

  // Every kind but the if-else shows these on its own image: normal when idle, executed while it runs.
  std::shared_ptr<engine::Sprite> normalImage;
  std::shared_ptr<engine::Sprite> executedImage;
  engine::Ref<engine::Image> image;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("executedImage", executedImage); }

 protected:
  // The step time: the game page's gameSpeed when the wait begins.
  float StepTime() const;
  // The end of a run: the flag up for one frame, then down, and the normal look again.
  engine::Routine RaiseComplete();
  // One painting step: the executed look, the code on the player canvas, one step time, the flag.
  engine::Routine PaintStep(int code);
  // The block's own routines, kept so that a cancel can stop them.
  void StartOwnRoutine(engine::Routine routine);
  void StopOwnRoutines();
  void ShowNormal();
  void ShowExecuted();
  // The controllers of the current run, kept across frames.
  void Bind(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas);

  engine::Ref<Controller_TintabelGame> game_;
  engine::Ref<Controller_MyCanvas> canvas_;

 private:
  std::vector<engine::Coroutine> routines_;
};

// A block that runs blocks nested under it: its child list, gathered anew at each start.
class NewContainerBlock : public NewBlock {
 public:
  std::vector<engine::Ref<NewBlock>> Blocks;  // the list gathered at the last start

 protected:
  // The direct children of the object at path (under this block) that carry a block, in order.
  std::vector<engine::Ref<NewBlock>> GatherBlocks(std::string_view path) const;
  // Runs Blocks once: each child through the starter, until its flag is seen, then one step time.
  engine::Routine ExecuteBlocks();
  // The starter of the current child: its Execute, then one frame.
  engine::Routine ExecuteBlock();
  // Cancels every live block of Blocks.
  void CancelBlocks();

 private:
  // Routines take no parameters and capture only this: g++ 12 destroys copied coroutine arguments
  // and captured handles too early, so the child being run is kept here.
  engine::Ref<NewBlock> current_;
};

}  // namespace KIVO
