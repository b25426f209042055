// The controller of the paint-by-code game page PAGE_TINTABEL_GAME (key 21): one level of the list
// handed over by the level page. It shows the level (or its chapter's tutorial first), draws the
// target, runs the learner's blocks one top-level block at a time at one of three speeds, judges the
// drawing, stores the stars and leads on to the next record. The blocks read gameSpeed afresh at
// every step; the player canvas calls OnClickPlay to stop a run that painted past the end of a row.
#pragma once

#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"

namespace KIVO {

class Page_TintabelGame;
class Model_TintabelGame;
class NewBlock;
struct TintabelMapData;

class Controller_TintabelGame : public Controller {
 public:
  static constexpr float GAME_SPEED_DEFAULT = 0.4f;

  engine::Ref<Page_TintabelGame> page_TintabelGame;
  engine::Ref<Model_TintabelGame> model_TintabelGame;
  float gameSpeed = GAME_SPEED_DEFAULT;  // seconds of one painting step
  int gameSpeedIndex = 1;                // 1, 2 or 3
  bool isGamePlaying = false;
  std::vector<engine::Ref<NewBlock>> blocks;  // the top-level blocks of the current run
  engine::Coroutine showMission;
  engine::Coroutine executeBlocks;
  engine::Coroutine executeBlock;

  Frame* GetFrame() const override;
  void SetFrame(Frame* frame) override;
  Model* GetModel() const override;
  void SetModel(Model* model) override;

  // Binds the five sub-pages, then wires the page's four buttons.
  void Initialize() override;
  // [level list, position as a boxed 32-bit integer]: speed x1, the level shown, "viewed_paintGamePlay".
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  // The clear popup's next: the following record once the current one is cleared; on the last
  // record the page closes with refresh, back to the level page.
  void OnRefresh() override;

  // Both canvases cleared (the record too) and every block of the palette deleted.
  void GameReset();
  // The title, the toolbox of the chapter, and the target drawing started.
  void GameSetting();
  // Starts a run, or stops the one in progress.
  virtual void OnClickPlay();
  void OnClickSpeed();
  void OnClickBack();
  void OnClickResetPalette();
  // Stops the target drawing, the run and the block being run, then cancels every top-level block.
  void StopAllBlocks();
  // The block palette's new count of placed blocks, which the page shows.
  virtual void UpdateUsingBlockCount(int count);
  // Whether the current level is a "free_drawing" one: its colour blocks pick from the colour pad.
  virtual bool IsFreeDrawing() const;

  // The verdict's parts: the recorded sequence against the target (extra new lines at the end
  // allowed), the block count against the recommended one, the chapter's signature block.
  static bool CheckDrawingCorrect(const std::vector<int>& correctAnswer, const std::vector<int>& userAnswer);
  bool CheckBlockUsingCount(int correctCount) const;
  bool CheckIsUsingCorrectBlock(const std::string& chapter) const;
  static std::string GetClearPopupMessage(int starScore);
  // Stars, the stored best, then the clear popup (and the level marked cleared) or the failed one.
  void EvaluateResult();

 private:
  void ShowLevel();
  void SetLocked(bool isLocked);
  void ShowPlaying(bool playing);
  TintabelMapData CurrentRecord() const;
  engine::Routine ShowMission();
  engine::Routine ExecuteBlocks();
  engine::Routine ExecuteBlock();

  // Routines take no parameters (g++ 12 destroys copied coroutine arguments too early): the block
  // being run is kept here.
  engine::Ref<NewBlock> current_;
};

}  // namespace KIVO
