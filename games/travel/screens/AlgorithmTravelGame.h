// The algorithm travel game page PAGE_ALGORITHM_TRAVEL_GAME_UI: the round's command buttons, 12 block
// slots in each of the two areas (main and function), the block counter, the start and stop control,
// reset, speed and back, with the 3D round visible behind it. The page is a fresh instance at every
// opening (not reused) and builds its slots once. Editing works only in READY. The tutorial overlay,
// its copies of controls and the bobbing pointer live here too; their logic is the UI controller's.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "app/util/GameEnum.h"
#include "games/travel/AlgorithmTravelModel.h"
#include "games/travel/AlgorithmTravelUIController.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

using TravelButton = engine::Ref<DesignSystem::CustomButton>;

// One block slot: its icon (shown when the slot holds a block) on a background that marks execution.
class AlgorithmTravelAreaBlock : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Image> _Image_Icon;
  engine::Ref<engine::Image> _Image_Background;
  engine::Ref<engine::GameObject> _GameObject_IconArea;

  void Fields(engine::FieldVisitor& v) override;
  void SetIconSprite(std::shared_ptr<engine::Sprite> sprite);
  void SetBackgroundImageColor(engine::Color color);
  void ShowBlock();
  void HideBlock();
};

// The tutorial pointer: bobs its anchored y to 25 and back in 0.35 s, for ever.
class AlgorithmTravelCursor : public engine::Behaviour {
 public:
  static constexpr float BOB_Y = 25;
  static constexpr float BOB_SECONDS = 0.35f;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Tween bob_;
};

class Page_AlgorithmTravelGame : public Frame, public IAlgorithmTravelGamePage {
 public:
  using AREA = GameEnum::AREA;
  using CODE = GameEnum::CODE;
  using STATE = GameEnum::STATE;
  using PLAY_SPEED = GameEnum::PLAY_SPEED;

  static constexpr const char* AREA_ACTION_PREFAB = "Prefabs/CodingGame/AlgorithmTravel/Area_Action";
  static constexpr int SLOT_COUNT = 12;
  static constexpr float UPSIDE_CURSOR_DEGREE = 0;
  static constexpr float DOWNSIDE_CURSOR_DEGREE = 180;
  static constexpr float UPSIDE_Y_POSITION = 750;
  static constexpr engine::Color ORIGINAL_BLOCK_COLOR{1, 0.42745098f, 0.43529412f, 1};
  static constexpr engine::Color HIGHLIGHT_BLOCK_COLOR{1, 0.7058824f, 0.7058824f, 1};

  std::function<void()> OnClickBack, OnClickControllState, OnClickFaster, OnClickReset, OnClickTutorialOverlay;
  std::function<void(CODE)> OnClickBlock;
  std::function<void()> OnClickMainArea, OnClickFunctionArea;
  std::function<void(int)> OnClickAreaBlock;
  std::function<void()> OnClickTutorialButton;
  engine::Ref<engine::GameObject> GuideTarget, EventTarget, GuideTargetClone, EventTargetClone;
  std::map<AREA, std::vector<TravelButton>> actionButtons;
  std::map<AREA, std::vector<engine::Ref<AlgorithmTravelAreaBlock>>> areaBlocks;
  std::map<STATE, engine::Ref<engine::GameObject>> controllStateButtons;
  engine::Ref<Typography> txt_faster, txt_stage, txt_tutorialMessage;
  std::vector<engine::Ref<Typography>> blockCountTexts;  // four digits: used tens, ones, target tens, ones
  engine::Ref<engine::Image> img_faster, img_mainArea, img_functionArea;
  TravelButton btn_blockForward, btn_blockLeft, btn_blockRight, btn_blockJump, btn_blockInteraction, btn_blockFunction;
  TravelButton btn_overlay;
  TravelButton btn_back, btn_controllState, btn_faster, btn_reset;
  TravelButton btn_overlayMain, btn_overlayFunction;
  engine::Ref<engine::GameObject> go_mainGridAction, go_functionGridAction;
  engine::Ref<engine::GameObject> go_ready, go_play, go_end;
  engine::Ref<engine::GameObject> go_tutorialCursor, go_tutorialPopup;
  std::shared_ptr<engine::Sprite> activeFasterSprite, deactiveFasterSprite;
  std::shared_ptr<engine::Template> btn_areaAction;  // the slot template, once loaded

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;

  engine::Task<> LoadAndLinkAreaBlocks();
  void LinkAreaBlocks(AREA area);
  void LinkAreaBlocksEvent(AREA area);
  void SetText(const std::string& text);
  void SetFunctionAreaActive(bool active);
  void HighlightBlock(AREA area, int index) override;
  void CancelHighlightCode(int index, AREA area) override;
  void RefreshBlocks(const AlgorithmTravelModel& model) override;
  void UpdateArea(AREA area);
  void UpdateSpeed(PLAY_SPEED speed);
  void RefreshBlock(AREA area, const AlgorithmTravelModel::BlockList& blocks);
  void UpdateState(STATE state);
  void SetActiveBlocks(const std::vector<CODE>& codes);
  void SetBlockCountText(const std::string& text);
  void ShowMainAreaBlocks(int limit) { ShowAreaBlocks(AREA::MAIN, limit); }
  void ShowFunctionAreaBlocks(int limit) { ShowAreaBlocks(AREA::FUNCTION, limit); }
  // "00" pairs: the blocks of both areas, then the round's three-star target.
  static std::string BlockCountText(const AlgorithmTravelModel& model);

  // ---- tutorial ----
  void ShowOverlay(bool shown);
  void ShowTutorialPopup(const std::string& text);
  void HideTutorialPopup();
  // Copies of the targets under the overlay; false (nothing copied) when the guide target is gone.
  bool HighlightTutorialTarget(bool different);
  void ShowCursor(bool different);
  void HideCursor();
  DesignSystem::CustomButton* GetGuinTargetButton() const;
  void DestroyClonedTargets();
  // The pointer's pivot that puts its top edge on the target's bottom edge, centred on the target.
  static engine::Vector2 CursorPivot(engine::Vector2 targetSize, engine::Vector2 targetPivot, engine::Vector2 cursorSize);

 private:
  // The six command buttons with the code each adds.
  std::array<std::pair<TravelButton*, CODE>, 6> CommandButtons();
  void ShowAreaBlocks(AREA area, int limit);
  engine::GameObject* CopyUnderOverlay(engine::GameObject* original);
};

class Controller_AlgorithmTravelGame : public Controller {
 public:
  using AREA = GameEnum::AREA;
  using CODE = GameEnum::CODE;
  using STATE = GameEnum::STATE;
  static constexpr const char* VIEWED_EVENT = "viewed_algorithmGamePlay";

  engine::Ref<Page_AlgorithmTravelGame> page_AlgorithmTravelGame;
  std::shared_ptr<AlgorithmTravelModel> algorithmTravelModel;
  std::shared_ptr<AlgorithmTravelUIController> uiController;

  Frame* GetFrame() const override { return page_AlgorithmTravelGame.Get(); }
  void SetFrame(Frame* frame) override {
    page_AlgorithmTravelGame = engine::Ref<Page_AlgorithmTravelGame>(dynamic_cast<Page_AlgorithmTravelGame*>(frame));
  }
  void Initialize() override;
  // [the UI controller (shared), the model (shared), the page action].
  void OnOpen(const engine::Args& objects) override;
  void OnRefresh() override;
  void OnClose() override;

  void UpdateBlock(AREA area);
  void OnClickBlock(CODE code);
  void OnClickAreaBlock(int index);
  void OnClickMainArea() { SwitchArea(AREA::MAIN); }
  void OnClickFunctionArea() { SwitchArea(AREA::FUNCTION); }
  void SwitchArea(AREA area);
  void OnClickFaster();
  void OnClickReset();
  void OnClickControllState();
  void OnClickBack();
  void OnClickTutorialButton();
  void OnClickTutorialOverlay();

 private:
  engine::Task<> Open(std::function<void(Page_AlgorithmTravelGame*)> pageAction);
};

}  // namespace KIVO
