// The view of the paint-by-code game page PAGE_TINTABEL_GAME (key 21): the four buttons, the title,
// speed, stage and count labels, the two faces of the play button and the five sub-pages (mission
// canvas, player canvas, toolbox, block palette, tutorial). Every widget is assigned on the template.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "games/GamesEnum.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class Controller_MissionCanvas;
class Controller_MyCanvas;
class Controller_Toolbox;
class Controller_BlockPalette;
class Controller_TintabelTutorial;

class Page_TintabelGame : public Frame {
 public:
  using SubPageType = Enum::TINTABEL_SUBPAGE_TYPE;

  std::function<void()> OnClickBack;
  std::function<void()> OnClickPlay;
  std::function<void()> OnClickSpeed;
  std::function<void()> OnClickResetPalette;

  engine::Ref<DesignSystem::CustomButton> btn_back;
  engine::Ref<DesignSystem::CustomButton> btn_play;
  engine::Ref<DesignSystem::CustomButton> btn_speed;
  engine::Ref<DesignSystem::CustomButton> btn_resetPalette;
  engine::Ref<Typography> txt_title;
  engine::Ref<Typography> txt_speed;
  engine::Ref<Typography> txt_currentStage;
  engine::Ref<Typography> txt_usingBlockCount;
  engine::Ref<Typography> txt_recommendedCount;
  engine::Ref<engine::Image> img_blockCount;
  engine::Ref<engine::Image> img_play;
  engine::Ref<engine::Image> img_stop;
  engine::Ref<Frame> missionCanvas;
  engine::Ref<Frame> myCanvas;
  engine::Ref<Frame> toolbox;
  engine::Ref<Frame> blockPalette;
  engine::Ref<Frame> tutorial;
  std::map<SubPageType, engine::Ref<Frame>> subPages;

  void Fields(engine::FieldVisitor& v) override;
  // Wires the four buttons to their actions (each run only when set) and fills subPages.
  void Initialize() override;

  Frame* GetSubPage(SubPageType type) const;
  Controller_MissionCanvas* GetMissionCanvasController() const;
  Controller_MyCanvas* GetMyCanvasController() const;
  Controller_Toolbox* GetToolBoxController() const;
  Controller_BlockPalette* GetBlockPaletteController() const;
  Controller_TintabelTutorial* GetTutorialController() const;

  // The stop face while a run goes, the play face otherwise.
  void ConvertPlayButton(bool isGamePlaying);
  // "x1", "x2" or "x3" for 1, 2 or 3; any other index changes nothing.
  void ConvertSpeedButton(int speedIndex);
  void SetCurrentStage(const std::string& text);
  void SetUsingBlockCountText(const std::string& text);
  void SetRecommendedCount(const std::string& text);
  // The chapter's localised title; empty text for a chapter the game does not know.
  void SetTitle(const std::string& chapter, int level);
  // The title and the frame of the two counts, together.
  void ShowTitle(bool isShow);
};

}  // namespace KIVO
