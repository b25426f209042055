// The controller of the paint-by-code game page, as far as the blocks and the player canvas use it:
// the step time of one painting step, read afresh at every wait, and the play button's action, which
// the player canvas calls to stop a run that painted past the end of a row. The game page's flow
// (levels, runs, verdicts) completes this class; the block editor reports its count here and asks
// whether the level is a free-drawing one.
#pragma once

#include "app/framework/Controller.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class Controller_TintabelGame : public Controller {
 public:
  static constexpr float GAME_SPEED_DEFAULT = 0.4f;

  float gameSpeed = GAME_SPEED_DEFAULT;  // seconds of one painting step

  void Initialize() override {}
  void OnOpen(const engine::Args& /*objects*/) override {}
  void OnClose() override {}

  // Starts a run, or stops the one in progress.
  virtual void OnClickPlay() {}
  // The block palette's new count of placed blocks, which the page shows.
  virtual void UpdateUsingBlockCount(int count) { (void)count; }
  // Whether the current level is a "free_drawing" one: its colour blocks pick from the colour pad.
  virtual bool IsFreeDrawing() const { return false; }
};

KIVO_COMPONENT(Controller_TintabelGame);

}  // namespace KIVO
