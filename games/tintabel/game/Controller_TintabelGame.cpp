/*
 * Plays one level of a block-drawing game: it draws the mission code by code, runs the player's
 * blocks against their own canvas and scores the outcome. Opening the page stores the records and
 * leads through ShowLevel either straight to GameReset and GameSetting or to a chapter tutorial
 * that calls the same two. The play button starts a coroutine that executes the blocks in turn and
 * then evaluates the drawing. These paths share the block list, the playing flag and the lock on
 * the editor, so code that cuts a run short must restore flag and lock itself.
 */
#include "games/tintabel/Controller_TintabelGame.h"

#include <cstdint>
#include <functional>
#include <utility>

#include "app/cloud/AnalyticsManager.h"
#include "app/framework/UIManager.h"
#include "app/util/UtilMethod.h"
#include "games/tintabel/Controller_TintabelTutorial.h"
#include "games/tintabel/MissionCanvas.h"
#include "games/tintabel/Model_TintabelGame.h"
#include "games/tintabel/MyCanvas.h"
#include "games/tintabel/NewBlock.h"
#include "games/tintabel/TintabelMapData.h"
#include "games/tintabel/editor/BlockPalette.h"
#include "games/tintabel/editor/Toolbox.h"
#include "games/tintabel/game/Page_TintabelGame.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {
namespace {

using Action = std::function<void()>;
using SubPageType = Enum::TINTABEL_SUBPAGE_TYPE;

constexpr const char* VIEWED_EVENT = "viewed_paintGamePlay";

// A key that was not stored reads as 0 and gives false, the same as a stored 0.
bool IsStoredOne(const std::string& key) { return engine::Prefs::GetInt(key, 0) == 1; }

void OpenFailed(const char* reason) {
  UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_TINTABEL_FAILED, engine::Args{std::string(reason)}).Forget();
}

}  // namespace

Frame* Controller_TintabelGame::GetFrame() const { return page_TintabelGame.Get(); }
// A frame of another type casts to null, which is why the methods below test the page before they
// use it.
void Controller_TintabelGame::SetFrame(Frame* frame) { page_TintabelGame = dynamic_cast<Page_TintabelGame*>(frame); }
Model* Controller_TintabelGame::GetModel() const { return model_TintabelGame.Get(); }
void Controller_TintabelGame::SetModel(Model* model) { model_TintabelGame = dynamic_cast<Model_TintabelGame*>(model); }

void Controller_TintabelGame::Initialize() {
  Page_TintabelGame* page = page_TintabelGame.Get();
  if (!page) return;
  for (SubPageType type : {SubPageType::MISSION_CANVAS, SubPageType::MY_CANVAS, SubPageType::TOOLBOX,
                           SubPageType::BLOCK_PALETTE, SubPageType::TUTORIAL})
    if (Frame* sub = page->GetSubPage(type)) UIManager::Instance()->InitializeFrame(sub);
  // The callbacks hold a Ref instead of a bare this: once the controller is destroyed the Ref
  // tests false and a late click does nothing.
  engine::Ref<Controller_TintabelGame> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickPlay = [self] {
    if (self) self->OnClickPlay();
  };
  page->OnClickSpeed = [self] {
    if (self) self->OnClickSpeed();
  };
  page->OnClickResetPalette = [self] {
    if (self) self->OnClickResetPalette();
  };
}

void Controller_TintabelGame::OnOpen(const engine::Args& objects) {
  Model_TintabelGame* model = model_TintabelGame.Get();
  if (!model) return;
  // Without a list or an index in the arguments, an empty list and 0 replace whatever an earlier
  // opening left in the model.
  model->TintabelMapDatas = ArgOf<std::vector<TintabelMapData>>(objects, 0).value_or(std::vector<TintabelMapData>{});
  model->CurrentIndex = ArgOf<int32_t>(objects, 1).value_or(0);
  // Index, wait time and button are reset together, and before ShowLevel, which may start
  // ShowMission with this gameSpeed.
  gameSpeedIndex = 1;
  gameSpeed = GAME_SPEED_DEFAULT;
  if (Page_TintabelGame* page = page_TintabelGame.Get()) page->ConvertSpeedButton(gameSpeedIndex);
  ShowLevel();
  // The index counts from 0 and the logged stage from 1, so index 4 is sent as stage 5.
  AnalyticsManager::Instance()->SendEventLog(VIEWED_EVENT, AnalyticsManager::Parameter("stage", model->CurrentIndex + 1));
}

TintabelMapData Controller_TintabelGame::CurrentRecord() const {
  Model_TintabelGame* model = model_TintabelGame.Get();
  return model ? model->GetCurrentLevelMapData() : TintabelMapData{};
}

void Controller_TintabelGame::ShowLevel() {
  Page_TintabelGame* page = page_TintabelGame.Get();
  if (!page) return;
  const TintabelMapData record = CurrentRecord();
  page->SetCurrentStage("Stage " + std::to_string(record.level) + "   ");
  // The recommended count stays hidden as "/?" until the level's mark is 1; a blockCount of 5 then
  // reads "/5".
  page->SetRecommendedCount(IsStoredOne(ClearStateKey(record.level)) ? "/" + std::to_string(record.blockCount) : "/?");
  Controller_TintabelTutorial* tutorial = page->GetTutorialController();
  // The chapter's mark decides here, not the level's. The tutorial sets it as it starts, so later
  // levels of that chapter go straight to play.
  if (IsStoredOne(ClearStateKey(record.chapter)) || !tutorial) {
    page->ShowTitle(true);
    GameReset();
    GameSetting();
    return;
  }
  page->ShowTitle(false);
  engine::Ref<Controller_TintabelGame> self(this);
  // The tutorial calls the first action at once and both at its end, so the canvases are cleared
  // twice and the mission waits for the last step or a skip.
  tutorial->InitializeTutorial(
      record.chapter,
      [self] {
        if (self) self->GameReset();
      },
      [self] {
        if (self) self->GameSetting();
      });
}

void Controller_TintabelGame::OnRefresh() {
  Model_TintabelGame* model = model_TintabelGame.Get();
  Page_TintabelGame* page = page_TintabelGame.Get();
  if (!model || !page) return;
  Controller_BlockPalette* palette = page->GetBlockPaletteController();
  // While the level's mark is not 1, the same level stays open and just the block count is
  // renewed.
  if (!IsStoredOne(ClearStateKey(CurrentRecord().level))) {
    if (palette) palette->UpdateBlockUsingCount();
    return;
  }
  // Past the last record there is nothing to play: back to the level page, which shows the progress.
  if (static_cast<size_t>(model->CurrentIndex) + 1 >= model->TintabelMapDatas.size()) {
    UIManager::Instance()->CloseFrame(true);
    return;
  }
  // With 5 records, index 3 moves on to 4 here, while index 4 has already closed the page above.
  ++model->CurrentIndex;
  if (palette) palette->UpdateBlockUsingCount();
  ShowLevel();
}

void Controller_TintabelGame::GameReset() {
  Page_TintabelGame* page = page_TintabelGame.Get();
  if (!page) return;
  if (Controller_MissionCanvas* mission = page->GetMissionCanvasController()) mission->ResetColor();
  if (Controller_MyCanvas* mine = page->GetMyCanvasController()) mine->ResetColor();
  if (Controller_BlockPalette* palette = page->GetBlockPaletteController()) palette->DeletaAllBlocks();
}

void Controller_TintabelGame::GameSetting() {
  Page_TintabelGame* page = page_TintabelGame.Get();
  if (!page) return;
  const TintabelMapData record = CurrentRecord();
  // The title was hidden if a tutorial ran first, so it is shown again here.
  page->ShowTitle(true);
  page->SetTitle(record.chapter, record.level);
  if (Controller_Toolbox* toolbox = page->GetToolBoxController()) {
    toolbox->LinkEventButtonAction();
    toolbox->InializeToolBox(record.chapter);
  }
  showMission = StartCoroutine(ShowMission());
}

// The lock takes taps away from the toolbox and the palette but leaves the page's own buttons
// alone, so a run can still be stopped while the editor is locked.
void Controller_TintabelGame::SetLocked(bool isLocked) {
  Page_TintabelGame* page = page_TintabelGame.Get();
  if (!page) return;
  if (Controller_Toolbox* toolbox = page->GetToolBoxController()) toolbox->SetRaycastTarget(!isLocked);
  if (Controller_BlockPalette* palette = page->GetBlockPaletteController()) palette->SetRaycastTarget(!isLocked);
}

void Controller_TintabelGame::ShowPlaying(bool playing) {
  isGamePlaying = playing;
  if (Page_TintabelGame* page = page_TintabelGame.Get()) page->ConvertPlayButton(playing);
}

engine::Routine Controller_TintabelGame::ShowMission() {
  SetLocked(true);
  Page_TintabelGame* page = page_TintabelGame.Get();
  Controller_MissionCanvas* mission = page ? page->GetMissionCanvasController() : nullptr;
  if (!mission) co_return;
  // A cursor away from 0 means something is already drawn; without the reset the map would
  // continue from there.
  if (mission->GetCursor() != 0) mission->ResetColor();
  const std::vector<int32_t> map = CurrentRecord().map;
  for (int32_t code : map) {
    // The page is looked up again for each code, because it may be gone after a wait.
    if (Controller_MissionCanvas* live = page_TintabelGame ? page_TintabelGame->GetMissionCanvasController() : nullptr)
      live->SetColor(code);
    // gameSpeed is read at each wait, so a click on the speed button changes the pace from the
    // next wait on.
    co_yield engine::WaitForSeconds(gameSpeed);
  }
  // A run started meanwhile keeps the editor locked until it ends.
  if (!isGamePlaying) SetLocked(false);
}

void Controller_TintabelGame::OnClickPlay() {
  Page_TintabelGame* page = page_TintabelGame.Get();
  if (!page) return;
  Controller_BlockPalette* palette = page->GetBlockPaletteController();
  // The list is rebuilt from the palette on each press. It holds Refs, so a block deleted later
  // tests null instead of dangling.
  blocks.clear();
  if (palette)
    for (NewBlock* block : palette->GetAllBlocks()) blocks.emplace_back(block);
  if (blocks.empty()) {
    OpenFailed("pallete");
    return;
  }
  // The same button stops a run. StopAllBlocks ends ExecuteBlocks before its closing lines, so the
  // flag and the lock are restored here.
  if (isGamePlaying) {
    ShowPlaying(false);
    StopAllBlocks();
    SetLocked(false);
    return;
  }
  ShowPlaying(true);
  if (Controller_MyCanvas* mine = page->GetMyCanvasController(); mine && mine->GetCursor() != 0) mine->ResetColor();
  executeBlocks = StartCoroutine(ExecuteBlocks());
}

engine::Routine Controller_TintabelGame::ExecuteBlocks() {
  SetLocked(true);
  // The size is read on each pass, since OnClickPlay can clear the list while this coroutine is
  // suspended.
  for (size_t i = 0; i < blocks.size(); ++i) {
    current_ = blocks[i];
    if (!current_) continue;  // deleted before its turn
    executeBlock = StartCoroutine(ExecuteBlock());
    // A block destroyed while it runs counts as done.
    co_yield engine::Routine::WaitUntil([this] { return !current_ || current_->isExecuteComplete; });
  }
  current_.Reset();
  SetLocked(false);
  ShowPlaying(false);
  // A free drawing is not compared with a map, so no score, result popup or clear mark follows it.
  if (CurrentRecord().chapter != TINTABEL_FREE_DRAWING) EvaluateResult();
}

// The end of this coroutine does not mean the block is done: ExecuteBlocks waits for the block's
// isExecuteComplete instead.
engine::Routine Controller_TintabelGame::ExecuteBlock() {
  Page_TintabelGame* page = page_TintabelGame.Get();
  if (NewBlock* live = current_.Get()) live->Execute(this, page ? page->GetMyCanvasController() : nullptr);
  co_yield engine::Routine::NextFrame{};
}

// Steps through 1, 2, 3 and back to 1, with waits of the full, half and quarter default time.
void Controller_TintabelGame::OnClickSpeed() {
  switch (gameSpeedIndex) {
    case 1:
      gameSpeedIndex = 2;
      gameSpeed = GAME_SPEED_DEFAULT * 0.5f;
      break;
    case 2:
      gameSpeedIndex = 3;
      gameSpeed = GAME_SPEED_DEFAULT * 0.25f;
      break;
    default:
      gameSpeedIndex = 1;
      gameSpeed = GAME_SPEED_DEFAULT;
      break;
  }
  if (Page_TintabelGame* page = page_TintabelGame.Get()) page->ConvertSpeedButton(gameSpeedIndex);
}

// Coroutines stop first, so ExecuteBlocks cannot move on to the next block while the blocks are
// being cancelled. This ends a running ShowMission too, and its unlock with it.
void Controller_TintabelGame::StopAllBlocks() {
  StopAllCoroutines();
  for (const engine::Ref<NewBlock>& block : blocks)
    if (NewBlock* live = block.Get()) live->ExecuteCancel();
}

void Controller_TintabelGame::UpdateUsingBlockCount(int count) {
  if (Page_TintabelGame* page = page_TintabelGame.Get()) page->SetUsingBlockCountText(std::to_string(count));
}

bool Controller_TintabelGame::IsFreeDrawing() const {
  Model_TintabelGame* model = model_TintabelGame.Get();
  // The negative test must precede the cast, because -1 as size_t becomes a huge number.
  if (!model || model->CurrentIndex < 0 || static_cast<size_t>(model->CurrentIndex) >= model->TintabelMapDatas.size())
    return false;
  return model->TintabelMapDatas[static_cast<size_t>(model->CurrentIndex)].chapter == TINTABEL_FREE_DRAWING;
}

// The drawing must match the whole answer, and extra entries must be 0. For the answer 1, 2 the
// drawing 1, 2, 0 passes, while 1 alone or 1, 2, 3 fails.
bool Controller_TintabelGame::CheckDrawingCorrect(const std::vector<int>& correctAnswer, const std::vector<int>& userAnswer) {
  if (userAnswer.size() < correctAnswer.size()) return false;
  for (size_t i = 0; i < userAnswer.size(); ++i) {
    const int expected = i < correctAnswer.size() ? correctAnswer[i] : 0;  // only new lines may follow
    if (userAnswer[i] != expected) return false;
  }
  return true;
}

// Using fewer blocks than recommended also earns the star: with 5 recommended, 4 and 5 pass and 6
// fails. Without a palette the answer is false.
bool Controller_TintabelGame::CheckBlockUsingCount(int correctCount) const {
  Page_TintabelGame* page = page_TintabelGame.Get();
  Controller_BlockPalette* palette = page ? page->GetBlockPaletteController() : nullptr;
  return palette && correctCount >= palette->GetUsingBlockCount();
}

bool Controller_TintabelGame::CheckIsUsingCorrectBlock(const std::string& chapter) const {
  Page_TintabelGame* page = page_TintabelGame.Get();
  Controller_BlockPalette* palette = page ? page->GetBlockPaletteController() : nullptr;
  return palette && palette->CheckUsingCorrectBlock(chapter);
}

std::string Controller_TintabelGame::GetClearPopupMessage(int starScore) {
  switch (starScore) {
    case 1: return UtilMethod::GetLocalizedText("tintabel_result_star_one");
    case 2: return UtilMethod::GetLocalizedText("tintabel_result_star_two");
    default: return UtilMethod::GetLocalizedText("tintabel_result_star_three");
  }
}

// A correct drawing gives the first star and opens the way to the other two. A right picture with
// 6 blocks where 5 are recommended, but with the chapter's block check passed, scores 2; a wrong
// picture scores 0 however few blocks it took.
void Controller_TintabelGame::EvaluateResult() {
  Model_TintabelGame* model = model_TintabelGame.Get();
  Page_TintabelGame* page = page_TintabelGame.Get();
  if (!model || !page) return;
  const TintabelMapData record = CurrentRecord();
  Controller_MyCanvas* mine = page->GetMyCanvasController();
  const std::vector<int> recorded = mine ? mine->GetMyMap() : std::vector<int>{};
  int score = 0;
  if (CheckDrawingCorrect(std::vector<int>(record.map.begin(), record.map.end()), recorded)) {
    score = 1;
    if (CheckBlockUsingCount(record.blockCount)) ++score;
    if (CheckIsUsingCorrectBlock(record.chapter)) ++score;
  }
  model->RecordStarScore(score);
  if (score == 0) {
    OpenFailed("fail");
    return;
  }
  engine::Ref<Page_TintabelGame> view(page);
  // Handed to the popup for later use, so it keeps the count by value and the page by Ref instead
  // of pointing into this method.
  Action showRecommended = [view, count = record.blockCount] {
    if (Page_TintabelGame* live = view.Get()) live->SetRecommendedCount("/" + std::to_string(count));
  };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TINTABEL_CLEAR,
                       engine::Args{static_cast<int32_t>(score), GetClearPopupMessage(score), std::move(showRecommended)})
      .Forget();
  model->SetClearState(true);
}

void Controller_TintabelGame::OnClickBack() {
  Action confirm = [] {
    // The first close takes the popup, the second the page beneath it; cancel does just the first.
    UIManager::Instance()->CloseFrame(false);
    UIManager::Instance()->CloseFrame(true);
  };
  Action cancel = [] { UIManager::Instance()->CloseFrame(false); };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TINTABEL_ALERT,
                       engine::Args{UtilMethod::GetLocalizedText("tintabel_result_exit_alert"),
                                    UtilMethod::GetLocalizedText("tintabel_result_exit"),
                                    UtilMethod::GetLocalizedText("tintabel_result_cancel_button"), std::move(confirm),
                                    std::move(cancel)})
      .Forget();
}

void Controller_TintabelGame::OnClickResetPalette() {
  engine::Ref<Controller_TintabelGame> self(this);
  Action confirm = [self] {
    // The popup closes before self is tested, so it goes away even when the controller no longer
    // exists.
    UIManager::Instance()->CloseFrame(false);
    if (!self) return;
    // A run in progress is stopped first, as the stop button does: its blocks are about to go.
    if (self->isGamePlaying) {
      self->ShowPlaying(false);
      self->StopAllBlocks();
      self->SetLocked(false);
    }
    Page_TintabelGame* page = self->page_TintabelGame.Get();
    if (Controller_BlockPalette* palette = page ? page->GetBlockPaletteController() : nullptr) palette->DeletaAllBlocks();
  };
  Action cancel = [] { UIManager::Instance()->CloseFrame(false); };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TINTABEL_ALERT,
                       engine::Args{UtilMethod::GetLocalizedText("tintabel_result_delete_alert"),
                                    UtilMethod::GetLocalizedText("tintabel_result_delete_button"),
                                    UtilMethod::GetLocalizedText("tintabel_result_cancel_button"), std::move(confirm),
                                    std::move(cancel)})
      .Forget();
}

}  // namespace KIVO
