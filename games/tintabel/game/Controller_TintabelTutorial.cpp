/*
 * Plays the introduction of a chapter from a table of scripts, where each step is a list of small
 * actions on the tutorial view. InitializeTutorial keeps two callbacks from the game and starts at
 * step 0; taps then move currentOrder on, and SetTutorial carries out the step it points to. A
 * script ends, as a skip does, with the action that clears the canvas and starts the game through
 * those callbacks. A chapter therefore needs a script here for its game to be set up after
 * InitializeTutorial.
 */
#include "games/tintabel/Controller_TintabelTutorial.h"

#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "app/util/UtilMethod.h"
#include "games/tintabel/TintabelMapData.h"
#include "games/tintabel/game/Subpage_TintabelTutorial.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {
namespace {

// One action of a tutorial step.
enum class Op {
  STORY_ON,        // the story layer shown
  STORY_OFF,       // the story layer hidden
  IN_GAME_OFF,     // the in-game layer hidden
  T_SAYS,          // Tintabel speaks key k on the story layer
  Q_SAYS,          // Quillo speaks key k on the story layer
  T_IN,            // Tintabel speaks key k on the in-game layer
  SHOW,            // an in-game child shown by name
  HIDE,            // an in-game child hidden by name
  SKIP_ON,
  SKIP_OFF,
  TO_IN_GAME,      // the switch of layers, then the next step by itself
  PALLETE_OFF,     // the palette's tap area inactive
  RESET_IN,        // every in-game picture and highlight hidden
  TO_THE_GAME,     // the canvas clear, then the game setting
};

struct Step {
  Op op;
  int key = 0;           // the key number of a speech
  // A view, not a copy: the text must outlive the table, as the string literals used below do.
  std::string_view name; // the child of a show or hide
};

using Script = std::vector<std::vector<Step>>;

Step Says(Op op, int key) { return {op, key, {}}; }
Step Show(std::string_view name) { return {Op::SHOW, 0, name}; }
Step Hide(std::string_view name) { return {Op::HIDE, 0, name}; }
const Step STORY_ON{Op::STORY_ON, 0, {}};
const Step STORY_OFF{Op::STORY_OFF, 0, {}};
const Step IN_GAME_OFF{Op::IN_GAME_OFF, 0, {}};
const Step SKIP_ON{Op::SKIP_ON, 0, {}};
const Step SKIP_OFF{Op::SKIP_OFF, 0, {}};
const Step TO_IN_GAME{Op::TO_IN_GAME, 0, {}};
const Step PALLETE_OFF{Op::PALLETE_OFF, 0, {}};
const Step TO_THE_GAME{Op::TO_THE_GAME, 0, {}};

// Maps a chapter to its script; the position of a step in the list is its currentOrder. A speech
// key mostly equals that position, so in "sequence" the steps 4, 8 and 10, which say nothing,
// leave gaps in the keys. In "iteration" the speech at position 5 uses key 4. Inserting a step
// shifts the positions after it but not their keys, which have to keep matching the localized
// texts.
const std::map<std::string_view, Script>& Scripts() {
  static const std::map<std::string_view, Script> scripts = {
      {"sequence",
       {
           {STORY_ON, Show("background"), Says(Op::T_SAYS, 0), SKIP_ON},
           {Says(Op::Q_SAYS, 1)},
           {Says(Op::T_SAYS, 2)},
           {Says(Op::Q_SAYS, 3)},
           {TO_IN_GAME},
           {Says(Op::T_IN, 5), Show("toolbox")},
           {Says(Op::T_IN, 6), Hide("toolbox"), Hide("background"), Show("pallete")},
           {Says(Op::T_IN, 7), Show("background"), Hide("pallete"), Hide("highlightPallete"),
            Show("colorBlockOnToolbox"), Show("pointerColorBlockOnToolbox"), SKIP_ON},
           {Hide("background"), Hide("pointerColorBlockOnToolbox"), Show("pallete"), PALLETE_OFF, Hide("tintabel"),
            SKIP_OFF},
           {Says(Op::T_IN, 9), Hide("colorBlockOnToolbox"), Hide("background"), Show("pallete"),
            Show("palleteBackground"), Show("pointerPallete"), SKIP_ON},
           {Hide("palleteBackground"), Hide("pointerPallete"), Hide("tintabel"), SKIP_OFF},
           {Says(Op::T_IN, 11), Show("palleteBackground"), Hide("pallete"), Show("background"), Show("playButton"),
            SKIP_ON},
           {Says(Op::T_IN, 12), Hide("playButton"), Show("myCanvas")},
           {Says(Op::T_IN, 13), Hide("myCanvas"), Show("speedButton")},
           {Says(Op::T_IN, 14), Hide("speedButton"), Show("resetButton")},
           {Hide("resetButton"), IN_GAME_OFF, STORY_ON, Says(Op::T_SAYS, 15)},
           {Says(Op::Q_SAYS, 16)},
           {Says(Op::T_SAYS, 17)},
           {Says(Op::Q_SAYS, 18)},
           {Says(Op::T_SAYS, 19)},
           {Says(Op::Q_SAYS, 20)},
           {Says(Op::T_SAYS, 21)},
           {STORY_OFF, SKIP_OFF, Hide("tintabel"), TO_THE_GAME},
       }},
      {"iteration",
       {
           {STORY_ON, Show("background"), Says(Op::T_SAYS, 0), SKIP_ON},
           {Says(Op::Q_SAYS, 1)},
           {Says(Op::T_SAYS, 2)},
           {Says(Op::Q_SAYS, 3)},
           {TO_IN_GAME},
           {Says(Op::T_IN, 4), Show("loopBlockOnToolbox")},  // the chapter has no key 5
           {Hide("loopBlockOnToolbox"), IN_GAME_OFF, SKIP_OFF, Hide("tintabel"), TO_THE_GAME},
       }},
      {"condition",
       {
           {STORY_ON, Show("background"), Says(Op::T_SAYS, 0), SKIP_ON},
           {Says(Op::T_SAYS, 1)},
           {TO_IN_GAME},
           {Says(Op::T_IN, 3), Show("conditionOnBlockOnToolbox")},
           {Hide("conditionOnBlockOnToolbox"), IN_GAME_OFF, SKIP_OFF, Hide("tintabel"), TO_THE_GAME},
       }},
      {TINTABEL_FREE_DRAWING,
       {
           {STORY_ON, Show("background"), Says(Op::T_SAYS, 0), SKIP_ON},
           {Says(Op::T_SAYS, 1)},
           {STORY_OFF, SKIP_OFF, Hide("tintabel"), TO_THE_GAME},
       }},
  };
  return scripts;
}

// A skip can come at any step, so this hides both layers and resets the in-game pictures without
// knowing what was showing, then starts the game as a finished script does.
const std::vector<Step> SKIP_STEP = {STORY_OFF, IN_GAME_OFF, {Op::RESET_IN, 0, {}}, SKIP_OFF, TO_THE_GAME};

}  // namespace

Frame* Controller_TintabelTutorial::GetFrame() const { return subpage_TintabelTutorial.Get(); }
void Controller_TintabelTutorial::SetFrame(Frame* frame) {
  subpage_TintabelTutorial = dynamic_cast<Subpage_TintabelTutorial*>(frame);
}

void Controller_TintabelTutorial::Initialize() {
  Subpage_TintabelTutorial* view = subpage_TintabelTutorial.Get();
  if (!view) return;
  engine::Ref<Controller_TintabelTutorial> self(this);
  // Each tap area of the view gets the same handler, so a tap on any of them moves one step on.
  for (std::function<void()>* action : view->TapActions())
    *action = [self] {
      if (self) self->OnClickTutorial();
    };
  view->OnClickSkip = [self] {
    if (self) self->OnClickSkip();
  };
}

void Controller_TintabelTutorial::InitializeTutorial(const std::string& chapter, std::function<void()> canvasClear,
                                                     std::function<void()> gameSetting) {
  // Stored before the first step runs, because SetTutorial takes both actions from these members.
  CanvasClear = std::move(canvasClear);
  GameSetting = std::move(gameSetting);
  if (CanvasClear) CanvasClear();
  currentChapter = chapter;
  // The controller may have played another chapter before, so the count starts again from 0.
  currentOrder = 0;
  SetTutorial();
  // The chapter is marked when its tutorial starts, not when it ends: a player who leaves halfway
  // does not see it again. The game controller reads this same key in ShowLevel.
  engine::Prefs::SetInt(ClearStateKey(chapter), 1);
}

void Controller_TintabelTutorial::SetTutorial() {
  const std::vector<Step>* step = nullptr;
  // Tested before the range check, since SKIP_ORDER selects SKIP_STEP and is not a position in a
  // script.
  if (currentOrder == SKIP_ORDER) {
    step = &SKIP_STEP;
  } else {
    auto script = Scripts().find(currentChapter);
    // An unknown chapter or a position outside the script changes nothing. "condition" has 5
    // steps, so a tap that raises the order to 5 ends here.
    if (script == Scripts().end() || currentOrder < 0 || static_cast<size_t>(currentOrder) >= script->second.size()) return;
    step = &script->second[static_cast<size_t>(currentOrder)];
  }
  Subpage_TintabelTutorial* view = subpage_TintabelTutorial.Get();
  auto text = [this](int key) {
    // Key 5 of the chapter "sequence" looks up "tintabel_tutorial_sequence_case_5".
    return UtilMethod::GetLocalizedText("tintabel_tutorial_" + currentChapter + "_case_" + std::to_string(key));
  };
  engine::Ref<Controller_TintabelTutorial> self(this);
  for (const Step& action : *step) {
    // Handled before the view is tested, so the game still starts when there is no view to draw
    // on.
    if (action.op == Op::TO_THE_GAME) {
      // Kept apart: the game setting may start a new tutorial, which replaces these actions.
      std::function<void()> clear = CanvasClear, setting = GameSetting;
      // Clearing comes first because the setting starts the mission drawing; the other way round,
      // the clear would wipe what had just begun.
      if (clear) clear();
      if (setting) setting();
      continue;
    }
    if (!view) continue;
    switch (action.op) {
      case Op::STORY_ON: view->ShowOutGameTutorial(true); break;
      case Op::STORY_OFF: view->ShowOutGameTutorial(false); break;
      case Op::IN_GAME_OFF: view->ShowInGameTutorial(false); break;
      case Op::T_SAYS: view->SayTintabelOut(text(action.key)); break;
      case Op::Q_SAYS: view->SayQuilloOut(text(action.key)); break;
      case Op::T_IN: view->SayTintabelIn(text(action.key)); break;
      case Op::SHOW: view->ShowInGameTutorialChildren(std::string(action.name), true); break;
      case Op::HIDE: view->ShowInGameTutorialChildren(std::string(action.name), false); break;
      case Op::SKIP_ON: view->SetSkipButton(true); break;
      case Op::SKIP_OFF: view->SetSkipButton(false); break;
      case Op::PALLETE_OFF: view->SetPalleteButtonInActive(); break;
      case Op::RESET_IN: view->ResetTintabelIn(); break;
      case Op::TO_IN_GAME:
        // The view calls back to move to the next step, so no tap is needed. In the scripts this
        // action stands alone in its step, which leaves nothing of the old step to run after the
        // callback.
        view->ConvertTutorialOutToIn([self] {
          if (self) self->SetNextOrder();
        });
        break;
      // Already dealt with above the switch; the case just keeps the list of operations complete.
      case Op::TO_THE_GAME: break;
    }
  }
}

void Controller_TintabelTutorial::OnClickTutorial() {
  ++currentOrder;
  SetTutorial();
}

void Controller_TintabelTutorial::SetNextOrder() {
  ++currentOrder;
  SetTutorial();
}

// Runs the actions of the step before, but does not undo what the later step showed or hid.
void Controller_TintabelTutorial::SetPreviousOrder() {
  --currentOrder;
  SetTutorial();
}

// The position in the script is overwritten, so the tutorial cannot be resumed where it was
// skipped.
void Controller_TintabelTutorial::OnClickSkip() {
  currentOrder = SKIP_ORDER;
  SetTutorial();
}

// Without a view the count is 0, the same as for an empty palette.
int Controller_TintabelTutorial::GetBlockCountInPallete() const {
  Subpage_TintabelTutorial* view = subpage_TintabelTutorial.Get();
  return view ? view->GetBlockCountInPallete() : 0;
}

}  // namespace KIVO
