/*
 * Connects the widgets of the game page's template to code: taps leave through the page's four
 * public actions, and state comes in through its methods, which write labels and switch objects on
 * or off. Initialize has to run before the controller getters are used, because they look the
 * sub-pages up in the map it fills and return null until then. The page works nothing out about
 * the game itself, so the caller passes in the finished text, the speed index or the running flag.
 */
#include "games/tintabel/game/Page_TintabelGame.h"

#include "app/util/UtilMethod.h"
#include "games/tintabel/Controller_TintabelTutorial.h"
#include "games/tintabel/MissionCanvas.h"
#include "games/tintabel/MyCanvas.h"
#include "games/tintabel/TintabelMapData.h"
#include "games/tintabel/TintabelWidgets.h"
#include "games/tintabel/editor/BlockPalette.h"
#include "games/tintabel/editor/Toolbox.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {
namespace {

// Switches the whole game object, not just the component. An unassigned widget is skipped.
void SetShown(engine::Component* component, bool isShow) {
  if (component) component->gameObject()->SetActive(isShow);
}

// Looks for the controller on the sub-page's own object, so a missing sub-page gives null here
// instead of a call through a null frame.
template <class T>
T* ControllerOn(Frame* frame) {
  return frame ? frame->GetComponent<T>() : nullptr;
}

}  // namespace

// The base class's fields come first, then each widget under its member name. The subPages map is
// left out, since Initialize builds it from the five frames.
void Page_TintabelGame::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_back", btn_back);
  v.Field("btn_play", btn_play);
  v.Field("btn_speed", btn_speed);
  v.Field("btn_resetPalette", btn_resetPalette);
  v.Field("txt_title", txt_title);
  v.Field("txt_speed", txt_speed);
  v.Field("txt_currentStage", txt_currentStage);
  v.Field("txt_usingBlockCount", txt_usingBlockCount);
  v.Field("txt_recommendedCount", txt_recommendedCount);
  v.Field("img_blockCount", img_blockCount);
  v.Field("img_play", img_play);
  v.Field("img_stop", img_stop);
  v.Field("missionCanvas", missionCanvas);
  v.Field("myCanvas", myCanvas);
  v.Field("toolbox", toolbox);
  v.Field("blockPalette", blockPalette);
  v.Field("tutorial", tutorial);
}

void Page_TintabelGame::Initialize() {
  WireTintabelButton(btn_back, &OnClickBack);
  WireTintabelButton(btn_play, &OnClickPlay);
  WireTintabelButton(btn_speed, &OnClickSpeed);
  WireTintabelButton(btn_resetPalette, &OnClickResetPalette);
  // The map holds copies of the references, so a sub-page field assigned after this line is not
  // seen by GetSubPage.
  subPages = {{SubPageType::MISSION_CANVAS, missionCanvas},
              {SubPageType::MY_CANVAS, myCanvas},
              {SubPageType::TOOLBOX, toolbox},
              {SubPageType::BLOCK_PALETTE, blockPalette},
              {SubPageType::TUTORIAL, tutorial}};
}

// Null has two causes: the type is not in the map, or its entry holds an empty reference. Using
// find keeps a failed lookup from inserting an entry.
Frame* Page_TintabelGame::GetSubPage(SubPageType type) const {
  auto found = subPages.find(type);
  return found == subPages.end() ? nullptr : found->second.Get();
}

// This getter and the four below also return null when the sub-page exists but carries no such
// controller.
Controller_MissionCanvas* Page_TintabelGame::GetMissionCanvasController() const {
  return ControllerOn<Controller_MissionCanvas>(GetSubPage(SubPageType::MISSION_CANVAS));
}
Controller_MyCanvas* Page_TintabelGame::GetMyCanvasController() const {
  return ControllerOn<Controller_MyCanvas>(GetSubPage(SubPageType::MY_CANVAS));
}
Controller_Toolbox* Page_TintabelGame::GetToolBoxController() const {
  return ControllerOn<Controller_Toolbox>(GetSubPage(SubPageType::TOOLBOX));
}
Controller_BlockPalette* Page_TintabelGame::GetBlockPaletteController() const {
  return ControllerOn<Controller_BlockPalette>(GetSubPage(SubPageType::BLOCK_PALETTE));
}
Controller_TintabelTutorial* Page_TintabelGame::GetTutorialController() const {
  return ControllerOn<Controller_TintabelTutorial>(GetSubPage(SubPageType::TUTORIAL));
}

void Page_TintabelGame::ConvertPlayButton(bool isGamePlaying) {
  SetShown(img_stop.Get(), isGamePlaying);
  SetShown(img_play.Get(), !isGamePlaying);
}

// The index counts from 1 and is printed as it is, so a caller with a zero-based index has to add
// 1 first.
void Page_TintabelGame::ConvertSpeedButton(int speedIndex) {
  if (speedIndex < 1 || speedIndex > 3) return;
  SetTintabelText(txt_speed, "x" + std::to_string(speedIndex));
}

void Page_TintabelGame::SetCurrentStage(const std::string& text) { SetTintabelText(txt_currentStage, text); }
void Page_TintabelGame::SetUsingBlockCountText(const std::string& text) { SetTintabelText(txt_usingBlockCount, text); }
void Page_TintabelGame::SetRecommendedCount(const std::string& text) { SetTintabelText(txt_recommendedCount, text); }

// An unknown chapter writes an empty string, which clears the title of the chapter shown before.
void Page_TintabelGame::SetTitle(const std::string& chapter, int /*level*/) {
  const TintabelChapter* known = FindTintabelChapter(chapter);
  SetTintabelText(txt_title, known ? UtilMethod::GetLocalizedText(known->titleKey) : std::string());
}

void Page_TintabelGame::ShowTitle(bool isShow) {
  SetShown(txt_title.Get(), isShow);
  SetShown(img_blockCount.Get(), isShow);
}

}  // namespace KIVO
