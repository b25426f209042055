/*
 * Runs the block-coding screen: the page owns the widgets, and the controller turns taps into
 * calls on the shared model or the UI controller. Taps reach the controller through std::function
 * hooks on the page, which the controller fills in Initialize. Changes travel back through four
 * callbacks that Open hangs on the model; they redraw the area, speed, blocks and state. The slots
 * load asynchronously, so Open waits for them before it runs the page action and OnRefresh.
 * Tutorial steps work on copies of controls placed under an overlay, and a tap on a copy is passed
 * on to the real control.
 */
#include "games/travel/screens/AlgorithmTravelGame.h"

#include <fmt/format.h>

#include "app/cloud/AnalyticsManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

using AREA = GameEnum::AREA;
using CODE = GameEnum::CODE;
using STATE = GameEnum::STATE;
using PLAY_SPEED = GameEnum::PLAY_SPEED;

// ---- slot ----

void AlgorithmTravelAreaBlock::Fields(engine::FieldVisitor& v) {
  v.Field("_Image_Icon", _Image_Icon);
  v.Field("_Image_Background", _Image_Background);
  v.Field("_GameObject_IconArea", _GameObject_IconArea);
}
void AlgorithmTravelAreaBlock::SetIconSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::Image* icon = _Image_Icon.Get()) icon->sprite = std::move(sprite);
}
void AlgorithmTravelAreaBlock::SetBackgroundImageColor(engine::Color color) {
  if (engine::Image* background = _Image_Background.Get()) background->color = color;
}
// Switches the icon area alone, not the slot's own object; whether the slot itself is there is
// decided by ShowAreaBlocks from the round's limit.
void AlgorithmTravelAreaBlock::ShowBlock() {
  if (engine::GameObject* area = _GameObject_IconArea.Get()) area->SetActive(true);
}
void AlgorithmTravelAreaBlock::HideBlock() {
  if (engine::GameObject* area = _GameObject_IconArea.Get()) area->SetActive(false);
}

// ---- pointer ----

void AlgorithmTravelCursor::Start() {
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (!rect) return;
  // With -1 loops the tween has no end of its own, so the handle is kept for OnDestroy to kill;
  // otherwise it would go on driving a rect that is gone.
  bob_ = engine::tween::AnchorPosY(rect, BOB_Y, BOB_SECONDS).SetLoops(-1, engine::LoopType::YOYO);
}
void AlgorithmTravelCursor::OnDestroy() { bob_.Kill(); }

// ---- page ----

void Page_AlgorithmTravelGame::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("txt_faster", txt_faster);
  v.Field("txt_stage", txt_stage);
  v.Field("txt_tutorialMessage", txt_tutorialMessage);
  v.Field("blockCountTexts", blockCountTexts);
  v.Field("img_faster", img_faster);
  v.Field("img_mainArea", img_mainArea);
  v.Field("img_functionArea", img_functionArea);
  v.Field("btn_blockForward", btn_blockForward);
  v.Field("btn_blockLeft", btn_blockLeft);
  v.Field("btn_blockRight", btn_blockRight);
  v.Field("btn_blockJump", btn_blockJump);
  v.Field("btn_blockInteraction", btn_blockInteraction);
  v.Field("btn_blockFunction", btn_blockFunction);
  v.Field("btn_overlay", btn_overlay);
  v.Field("btn_back", btn_back);
  v.Field("btn_controllState", btn_controllState);
  v.Field("btn_faster", btn_faster);
  v.Field("btn_reset", btn_reset);
  v.Field("btn_overlayMain", btn_overlayMain);
  v.Field("btn_overlayFunction", btn_overlayFunction);
  v.Field("go_mainGridAction", go_mainGridAction);
  v.Field("go_functionGridAction", go_functionGridAction);
  v.Field("go_ready", go_ready);
  v.Field("go_play", go_play);
  v.Field("go_end", go_end);
  v.Field("go_tutorialCursor", go_tutorialCursor);
  v.Field("go_tutorialPopup", go_tutorialPopup);
  v.Field("activeFasterSprite", activeFasterSprite);
  v.Field("deactiveFasterSprite", deactiveFasterSprite);
}

// Hands out pointers to the page's own Ref members, so the list is valid only while the page
// lives. Initialize and SetActiveBlocks both walk it, which keeps a button's tap and its
// visibility tied to the same code.
std::array<std::pair<TravelButton*, CODE>, 6> Page_AlgorithmTravelGame::CommandButtons() {
  return {{{&btn_blockForward, CODE::FORWARD},
           {&btn_blockLeft, CODE::LEFT},
           {&btn_blockRight, CODE::RIGHT},
           {&btn_blockJump, CODE::JUMP},
           {&btn_blockInteraction, CODE::INTERACTION},
           {&btn_blockFunction, CODE::FUNCTION}}};
}

void Page_AlgorithmTravelGame::Initialize() {
  BindClick(btn_back.Get(), this, &Page_AlgorithmTravelGame::OnClickBack);
  BindClick(btn_controllState.Get(), this, &Page_AlgorithmTravelGame::OnClickControllState);
  BindClick(btn_faster.Get(), this, &Page_AlgorithmTravelGame::OnClickFaster);
  BindClick(btn_reset.Get(), this, &Page_AlgorithmTravelGame::OnClickReset);
  BindClick(btn_overlay.Get(), this, &Page_AlgorithmTravelGame::OnClickTutorialOverlay);
  BindClick(btn_overlayMain.Get(), this, &Page_AlgorithmTravelGame::OnClickMainArea);
  BindClick(btn_overlayFunction.Get(), this, &Page_AlgorithmTravelGame::OnClickFunctionArea);
  engine::Ref<Page_AlgorithmTravelGame> self(this);
  // The listener looks up OnClickBlock at the moment of the tap, so the controller may fill the
  // hook after this has run. An empty hook or a destroyed page makes the tap do nothing.
  for (const auto& [button, code] : CommandButtons())
    if (DesignSystem::CustomButton* live = button->Get())
      live->onClick.AddListener([self, code = code] {
        if (self && self->OnClickBlock) self->OnClickBlock(code);
      });
  // Indexing creates the empty lists up front, so code that walks them before the slots have
  // loaded simply finds nothing to do.
  actionButtons[AREA::MAIN];
  actionButtons[AREA::FUNCTION];
  areaBlocks[AREA::MAIN];
  areaBlocks[AREA::FUNCTION];
  // Five states share three looks: LEVEL_SELECT borrows the ready look and CLEAR the end look.
  // Because objects repeat under different keys, UpdateState has to work in two passes.
  controllStateButtons = {{STATE::READY, go_ready}, {STATE::PLAY, go_play}, {STATE::END, go_end},
                          {STATE::LEVEL_SELECT, go_ready}, {STATE::CLEAR, go_end}};
}

engine::Task<> Page_AlgorithmTravelGame::LoadAndLinkAreaBlocks() {
  // Held across the await, since the page can be destroyed while the asset loads; after resuming,
  // members are reached through self, and only once it has been tested.
  engine::Ref<Page_AlgorithmTravelGame> self(this);
  engine::Task<std::shared_ptr<engine::Template>> loading =
      ResourceManager::Instance()->LoadAssetAsync<engine::Template>(AREA_ACTION_PREFAB);
  std::shared_ptr<engine::Template> slot = co_await loading;
  if (!self) co_return;
  if (!slot) throw std::runtime_error(std::string("The block slot could not be loaded: ") + AREA_ACTION_PREFAB);
  self->btn_areaAction = std::move(slot);
  // The slots must exist before their listeners are attached, because LinkAreaBlocksEvent walks
  // the lists that LinkAreaBlocks fills. Run this once per page: a second pass would append 12
  // more slots to each list and give the first ones a second listener.
  self->LinkAreaBlocks(AREA::MAIN);
  self->LinkAreaBlocks(AREA::FUNCTION);
  self->LinkAreaBlocksEvent(AREA::MAIN);
  self->LinkAreaBlocksEvent(AREA::FUNCTION);
}

void Page_AlgorithmTravelGame::LinkAreaBlocks(AREA area) {
  engine::GameObject* parent = (area == AREA::MAIN ? go_mainGridAction : go_functionGridAction).Get();
  if (!btn_areaAction || !parent) return;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    engine::GameObject* slot = engine::Instantiate(*btn_areaAction, parent->transform());
    if (!slot) continue;
    // Both lists grow in step, so index i means the same slot in actionButtons and areaBlocks. A
    // copy that could not be made is skipped in both, and later slots then move up by one index.
    actionButtons[area].push_back(TravelButton(slot->GetComponent<DesignSystem::CustomButton>()));
    areaBlocks[area].push_back(engine::Ref<AlgorithmTravelAreaBlock>(slot->GetComponent<AlgorithmTravelAreaBlock>()));
  }
}

void Page_AlgorithmTravelGame::LinkAreaBlocksEvent(AREA area) {
  engine::Ref<Page_AlgorithmTravelGame> self(this);
  const std::vector<TravelButton>& buttons = actionButtons[area];
  // A slot reports its position but not its area: slot 3 of MAIN and slot 3 of FUNCTION both send
  // 3. The controller reads the number as an index into the model's current area, which relies on
  // UpdateArea laying an overlay on the other one.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (DesignSystem::CustomButton* button = buttons[i].Get())
      button->onClick.AddListener([self, index = static_cast<int>(i)] {
        if (self && self->OnClickAreaBlock) self->OnClickAreaBlock(index);
      });
}

void Page_AlgorithmTravelGame::SetText(const std::string& text) {
  if (Typography* label = txt_stage.Get()) label->text = text;
}

void Page_AlgorithmTravelGame::SetFunctionAreaActive(bool active) {
  if (img_functionArea) img_functionArea->gameObject()->SetActive(active);
}

// Indexes outside the list and slots that are gone are ignored, so with 12 slots neither -1 nor 12
// changes anything. CancelHighlightCode undoes this, but takes its two arguments in the opposite
// order.
void Page_AlgorithmTravelGame::HighlightBlock(AREA area, int index) {
  const auto& slots = areaBlocks[area];
  if (index >= 0 && static_cast<size_t>(index) < slots.size())
    if (AlgorithmTravelAreaBlock* slot = slots[static_cast<size_t>(index)].Get())
      slot->SetBackgroundImageColor(HIGHLIGHT_BLOCK_COLOR);
}

void Page_AlgorithmTravelGame::CancelHighlightCode(int index, AREA area) {
  const auto& slots = areaBlocks[area];
  if (index >= 0 && static_cast<size_t>(index) < slots.size())
    if (AlgorithmTravelAreaBlock* slot = slots[static_cast<size_t>(index)].Get())
      slot->SetBackgroundImageColor(ORIGINAL_BLOCK_COLOR);
}

// Seven blocks over both areas against a target of 12 give "0712", which SetBlockCountText hands
// out to the digits by position. The pairs line up only while both numbers are below 100, since
// {:02} sets a minimum width and not a maximum.
std::string Page_AlgorithmTravelGame::BlockCountText(const AlgorithmTravelModel& model) {
  const size_t used = model.BlocksOf(AREA::MAIN).size() + model.BlocksOf(AREA::FUNCTION).size();
  return fmt::format("{:02}{:02}", used, model.MapData.minimumBlockCount);
}

void Page_AlgorithmTravelGame::RefreshBlocks(const AlgorithmTravelModel& model) {
  SetBlockCountText(BlockCountText(model));
  RefreshBlock(AREA::MAIN, model.BlocksOf(AREA::MAIN));
  RefreshBlock(AREA::FUNCTION, model.BlocksOf(AREA::FUNCTION));
}

// The overlay lies on the area that is not being edited. With MAIN current the function overlay is
// active, and a tap on it leads through OnClickFunctionArea to SwitchArea.
void Page_AlgorithmTravelGame::UpdateArea(AREA area) {
  if (btn_overlayMain) btn_overlayMain->gameObject()->SetActive(area == AREA::FUNCTION);
  if (btn_overlayFunction) btn_overlayFunction->gameObject()->SetActive(area == AREA::MAIN);
}

void Page_AlgorithmTravelGame::UpdateSpeed(PLAY_SPEED speed) {
  // FASTER and FASTEST share the active sprite; the label alone tells x2 from x3.
  const bool on = speed != PLAY_SPEED::NORMAL;
  if (engine::Image* icon = img_faster.Get()) icon->sprite = on ? activeFasterSprite : deactiveFasterSprite;
  if (Typography* label = txt_faster.Get())
    label->text = speed == PLAY_SPEED::FASTER ? "x2" : speed == PLAY_SPEED::FASTEST ? "x3" : "x1";
}

// Slot i mirrors block i: with 3 blocks, slots 0 to 2 show their icons and slots 3 to 11 hide
// theirs. A null entry counts as empty, and blocks beyond the last slot are not drawn.
void Page_AlgorithmTravelGame::RefreshBlock(AREA area, const AlgorithmTravelModel::BlockList& blocks) {
  const auto& slots = areaBlocks[area];
  for (size_t i = 0; i < slots.size(); ++i) {
    AlgorithmTravelAreaBlock* slot = slots[i].Get();
    if (!slot) continue;
    if (i < blocks.size() && blocks[i]) {
      slot->ShowBlock();
      slot->SetIconSprite(blocks[i]->CodeSprite());
    } else {
      slot->HideBlock();
    }
  }
}

void Page_AlgorithmTravelGame::UpdateState(STATE state) {
  // Everything is switched off before one look is switched on. A single pass that set each entry
  // by comparing its key would let LEVEL_SELECT turn go_ready off again right after READY had
  // turned it on.
  for (const auto& [key, look] : controllStateButtons)
    if (look) look->SetActive(false);
  if (auto it = controllStateButtons.find(state); it != controllStateButtons.end() && it->second)
    it->second->SetActive(true);
}

// A code that is not in the list hides its button, so an empty list leaves no command button
// visible.
void Page_AlgorithmTravelGame::SetActiveBlocks(const std::vector<CODE>& codes) {
  for (const auto& [button, code] : CommandButtons())
    if (DesignSystem::CustomButton* live = button->Get())
      live->gameObject()->SetActive(std::find(codes.begin(), codes.end(), code) != codes.end());
}

void Page_AlgorithmTravelGame::SetBlockCountText(const std::string& text) {
  for (size_t i = 0; i < blockCountTexts.size() && i < 4; ++i) {
    Typography* digit = blockCountTexts[i].Get();
    if (!digit) continue;
    // Text shorter than four characters leaves the remaining digits blank, and the loop's bound
    // drops whatever follows the fourth.
    const char c = i < text.size() ? text[i] : ' ';
    digit->text = std::string(1, c);
    // Positions 0 and 2 are the tens, where a zero is hidden: "0712" reads as 7 and 12. The ones
    // keep their zero, so an empty program still shows 0.
    digit->gameObject()->SetActive(!((i == 0 || i == 2) && c == '0'));
  }
}

void Page_AlgorithmTravelGame::ShowAreaBlocks(AREA area, int limit) {
  const std::vector<TravelButton>& buttons = actionButtons[area];
  // A limit of 8 leaves slots 0 to 7 active and hides 8 to 11. Zero or less hides the whole area,
  // and 12 or more shows every slot.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (DesignSystem::CustomButton* slot = buttons[i].Get()) slot->gameObject()->SetActive(static_cast<int>(i) < limit);
}

// ---- tutorial ----

void Page_AlgorithmTravelGame::ShowOverlay(bool shown) {
  if (btn_overlay) btn_overlay->gameObject()->SetActive(shown);
}

void Page_AlgorithmTravelGame::ShowTutorialPopup(const std::string& text) {
  if (Typography* message = txt_tutorialMessage.Get()) message->text = text;
  if (go_tutorialPopup) go_tutorialPopup->SetActive(true);
}

void Page_AlgorithmTravelGame::HideTutorialPopup() {
  if (go_tutorialPopup) go_tutorialPopup->SetActive(false);
}

engine::GameObject* Page_AlgorithmTravelGame::CopyUnderOverlay(engine::GameObject* original) {
  if (!original || !btn_overlay) return nullptr;
  engine::GameObject* copy = engine::Instantiate(original, btn_overlay->transform());
  if (!copy) return nullptr;
  copy->SetActive(true);
  copy->transform()->SetPosition(original->transform()->position());
  // The copy performs none of the real control's own actions.
  if (auto* button = copy->GetComponent<DesignSystem::CustomButton>()) {
    // Listeners added in code and persistent ones are cleared separately. Any left on the copy
    // would run the action on the tap, and OnClickTutorialButton would then run it again on the
    // real button.
    button->onClick.RemoveAllListeners();
    button->onClick.RemoveAllPersistentListeners();
  }
  return copy;
}

// The caller sets GuideTarget and EventTarget beforehand. The previous step's popup and copies go
// first, so a false result also leaves none of them on screen. With "different" set, the tap
// listener goes on a second copy, made from EventTarget, and the guide's copy is only there to be
// seen.
bool Page_AlgorithmTravelGame::HighlightTutorialTarget(bool different) {
  HideTutorialPopup();
  DestroyClonedTargets();
  engine::GameObject* guide = CopyUnderOverlay(GuideTarget.Get());
  if (!guide) return false;
  auto* from = dynamic_cast<engine::RectTransform*>(GuideTarget->transform());
  auto* to = dynamic_cast<engine::RectTransform*>(guide->transform());
  if (from && to) {
    // Stretched anchors would size the copy against the overlay instead of its old parent. Once
    // the anchors meet in one point, sizeDelta is the plain size, so a control of 200 by 100 stays
    // 200 by 100. The position is set again last because changing anchors and size can shift the
    // copy.
    const engine::Vector3 at = from->position();
    to->anchorMin = to->anchorMax = {0.5f, 0.5f};
    to->sizeDelta = {from->rect().width, from->rect().height};
    to->SetPosition(at);
  }
  GuideTargetClone = engine::Ref<engine::GameObject>(guide);
  engine::GameObject* tapTarget = guide;
  if (different) {
    EventTargetClone = engine::Ref<engine::GameObject>(CopyUnderOverlay(EventTarget.Get()));
    // When the event target cannot be copied, the guide's copy takes the listener, so that the
    // step can still be tapped through.
    if (EventTargetClone) tapTarget = EventTargetClone.Get();
  }
  if (auto* button = tapTarget->GetComponent<DesignSystem::CustomButton>()) {
    engine::Ref<Page_AlgorithmTravelGame> self(this);
    button->onClick.AddListener([self] {
      if (self && self->OnClickTutorialButton) self->OnClickTutorialButton();
    });
  }
  return true;
}

engine::Vector2 Page_AlgorithmTravelGame::CursorPivot(engine::Vector2 targetSize, engine::Vector2 targetPivot,
                                                      engine::Vector2 cursorSize) {
  // A cursor without width or height would divide by zero, so it gets a plain top-centre pivot.
  if (cursorSize.x == 0 || cursorSize.y == 0) return {0.5f, 1};
  // ShowCursor puts this pivot on the target's own pivot point, so the offset between the two is
  // expressed in cursor sizes. For a target of 200 by 100 with pivot (0.5, 0.5) and a cursor of 80
  // by 50 the result is (0.5, 2): the cursor's top edge lies (2 - 1) * 50 = 50 below the point,
  // exactly at the target's bottom edge.
  return {targetSize.x * (targetPivot.x - 0.5f) / cursorSize.x + 0.5f, targetSize.y * targetPivot.y / cursorSize.y + 1};
}

void Page_AlgorithmTravelGame::ShowCursor(bool different) {
  // Points at the copies, so HighlightTutorialTarget has to run first; without a copy the method
  // returns and leaves the cursor as it was. The guide's copy stands in when there is no event
  // copy.
  engine::GameObject* target = (different && EventTargetClone ? EventTargetClone : GuideTargetClone).Get();
  engine::GameObject* cursor = go_tutorialCursor.Get();
  if (!target || !cursor) return;
  cursor->SetActive(true);
  cursor->transform()->SetAsLastSibling();
  const engine::Vector3 at = target->transform()->position();
  // A target below y 750 gets the pointer turned by 180 degrees about the x axis. The turn goes
  // around the pivot, so the pointer flips from under the target to above it; at exactly 750 it
  // stays unturned.
  cursor->transform()->SetRotation(
      engine::Quaternion::Euler(at.y < UPSIDE_Y_POSITION ? DOWNSIDE_CURSOR_DEGREE : UPSIDE_CURSOR_DEGREE, 0, 0));
  auto* targetRect = dynamic_cast<engine::RectTransform*>(target->transform());
  auto* cursorRect = dynamic_cast<engine::RectTransform*>(cursor->transform());
  if (targetRect && cursorRect)
    cursorRect->pivot = CursorPivot({targetRect->rect().width, targetRect->rect().height}, targetRect->pivot,
                                    {cursorRect->rect().width, cursorRect->rect().height});
  // Comes after the pivot is set, since it is the pivot that lands on the target's position.
  cursor->transform()->SetPosition(at);
}

void Page_AlgorithmTravelGame::HideCursor() {
  if (go_tutorialCursor) go_tutorialCursor->SetActive(false);
}

// Finds the button on the real EventTarget rather than on its copy, so that its own listeners can
// be invoked.
DesignSystem::CustomButton* Page_AlgorithmTravelGame::GetGuinTargetButton() const {
  return EventTarget ? EventTarget->GetComponent<DesignSystem::CustomButton>() : nullptr;
}

void Page_AlgorithmTravelGame::DestroyClonedTargets() {
  if (GuideTargetClone) engine::Object::Destroy(GuideTargetClone.Get());
  if (EventTargetClone) engine::Object::Destroy(EventTargetClone.Get());
  // Emptying the refs makes ShowCursor find no target until HighlightTutorialTarget has made new
  // copies.
  GuideTargetClone = {};
  EventTargetClone = {};
}

// ---- controller ----

void Controller_AlgorithmTravelGame::Initialize() {
  Page_AlgorithmTravelGame* page = page_AlgorithmTravelGame.Get();
  if (!page) return;
  engine::Ref<Controller_AlgorithmTravelGame> self(this);
  // Wraps a handler so that the page's hook holds a Ref to the controller instead of a bare
  // pointer; a tap that comes after the controller is gone does nothing.
  auto route = [self](void (Controller_AlgorithmTravelGame::*handler)()) {
    return [self, handler] {
      if (self) (self.Get()->*handler)();
    };
  };
  page->OnClickBack = route(&Controller_AlgorithmTravelGame::OnClickBack);
  page->OnClickControllState = route(&Controller_AlgorithmTravelGame::OnClickControllState);
  page->OnClickFaster = route(&Controller_AlgorithmTravelGame::OnClickFaster);
  page->OnClickReset = route(&Controller_AlgorithmTravelGame::OnClickReset);
  page->OnClickTutorialOverlay = route(&Controller_AlgorithmTravelGame::OnClickTutorialOverlay);
  page->OnClickMainArea = route(&Controller_AlgorithmTravelGame::OnClickMainArea);
  page->OnClickFunctionArea = route(&Controller_AlgorithmTravelGame::OnClickFunctionArea);
  page->OnClickTutorialButton = route(&Controller_AlgorithmTravelGame::OnClickTutorialButton);
  page->OnClickBlock = [self](CODE code) {
    if (self) self->OnClickBlock(code);
  };
  page->OnClickAreaBlock = [self](int index) {
    if (self) self->OnClickAreaBlock(index);
  };
}

void Controller_AlgorithmTravelGame::OnOpen(const engine::Args& objects) {
  // An argument that ArgOf does not deliver becomes null. Without a model Open stops at once;
  // without a UI controller, reset, start and stop, back and the tutorial taps do nothing.
  uiController = ArgOf<std::shared_ptr<AlgorithmTravelUIController>>(objects, 0).value_or(nullptr);
  algorithmTravelModel = ArgOf<std::shared_ptr<AlgorithmTravelModel>>(objects, 1).value_or(nullptr);
  auto pageAction = ArgOf<std::function<void(Page_AlgorithmTravelGame*)>>(objects, 2).value_or(nullptr);
  Open(std::move(pageAction)).Forget();
}

engine::Task<> Controller_AlgorithmTravelGame::Open(std::function<void(Page_AlgorithmTravelGame*)> pageAction) {
  engine::Ref<Controller_AlgorithmTravelGame> self(this);
  engine::Ref<Page_AlgorithmTravelGame> page = page_AlgorithmTravelGame;
  std::shared_ptr<AlgorithmTravelModel> model = algorithmTravelModel;
  if (!page || !model) co_return;
  AnalyticsManager::Instance()->SendEventLog(VIEWED_EVENT, AnalyticsManager::Parameter("stage", model->MapData.round));
  // The callbacks are in place before the slots load, so model changes made during the wait
  // already reach the page. They capture Refs and check them, because the model is shared and may
  // outlive both page and controller.
  model->OnAreaChanged = [page](AREA area) {
    if (page) page->UpdateArea(area);
  };
  model->OnSpeedChanged = [page](GameEnum::PLAY_SPEED speed) {
    if (page) page->UpdateSpeed(speed);
  };
  model->OnBlocksChanged = [self](AREA area) {
    if (self) self->UpdateBlock(area);
  };
  model->OnStateChanged = [page](STATE state) {
    if (page) page->UpdateState(state);
  };
  engine::Task<> slots = page->LoadAndLinkAreaBlocks();
  co_await slots;
  // Either object may have been destroyed during the wait, and from here on the controller is used
  // through self only.
  if (!self || !page) co_return;
  // Runs when the slots exist but before OnRefresh, so whatever it sets up is in place when the
  // tutorial starts.
  if (pageAction) pageAction(page.Get());
  self->OnRefresh();
}

void Controller_AlgorithmTravelGame::OnRefresh() {
  Page_AlgorithmTravelGame* page = page_AlgorithmTravelGame.Get();
  AlgorithmTravelModel* model = algorithmTravelModel.get();
  if (!page || !model) return;
  // A refresh begins the round's program anew, so the blocks are cleared before the counter and
  // slots are redrawn.
  model->ClearBlocks();
  // The round index counts from 0, so index 0 reads "Stage 1".
  page->SetText(fmt::format("Stage {0}", model->CurrentRoundIndex() + 1));
  const std::vector<CODE>& codes = model->MapData.activeCode;
  page->SetFunctionAreaActive(std::find(codes.begin(), codes.end(), CODE::FUNCTION) != codes.end());
  page->SetActiveBlocks(codes);
  if (uiController) uiController->RefreshBlocks();
  page->ShowMainAreaBlocks(model->MapData.mainBlockLimit);
  page->ShowFunctionAreaBlocks(model->MapData.functionBlockLimit);
  // Kept last, when the buttons and slots already have this round's visibility, since tutorial
  // steps copy and point at those controls.
  if (uiController) uiController->StartTutorial();
}

void Controller_AlgorithmTravelGame::OnClose() {
  // Empties the four callbacks that Open assigned, so the shared model stops notifying a closed
  // page.
  if (AlgorithmTravelModel* model = algorithmTravelModel.get()) {
    model->OnAreaChanged = nullptr;
    model->OnSpeedChanged = nullptr;
    model->OnBlocksChanged = nullptr;
    model->OnStateChanged = nullptr;
  }
}

// Handles the model's OnBlocksChanged: the slots are redrawn for the changed area alone, but the
// counter is rebuilt in full because it adds up both areas.
void Controller_AlgorithmTravelGame::UpdateBlock(AREA area) {
  Page_AlgorithmTravelGame* page = page_AlgorithmTravelGame.Get();
  AlgorithmTravelModel* model = algorithmTravelModel.get();
  if (!page || !model) return;
  page->SetBlockCountText(Page_AlgorithmTravelGame::BlockCountText(*model));
  page->RefreshBlock(area, model->BlocksOf(area));
}

void Controller_AlgorithmTravelGame::OnClickBlock(CODE code) {
  AlgorithmTravelModel* model = algorithmTravelModel.get();
  if (!model || model->CurrentState() != STATE::READY) return;
  // With a limit of 8, the eighth block is still accepted and a ninth tap is dropped. The page is
  // not touched here; redrawing is left to the OnBlocksChanged callback.
  if (static_cast<int>(model->BlocksOf(model->CurrentArea()).size()) >= model->GetBlockLimit()) return;
  model->Addblock(code);
}

void Controller_AlgorithmTravelGame::OnClickAreaBlock(int index) {
  AlgorithmTravelModel* model = algorithmTravelModel.get();
  if (!model || model->CurrentState() != STATE::READY) return;
  // Empty slots can be tapped too: with 3 blocks, a tap on slot 5 ends here.
  if (index < 0 || index >= static_cast<int>(model->BlocksOf(model->CurrentArea()).size())) return;
  model->RemoveBlock(index);
}

void Controller_AlgorithmTravelGame::SwitchArea(AREA area) {
  AlgorithmTravelModel* model = algorithmTravelModel.get();
  // Outside READY the tap is ignored, so the edited area cannot change through the overlays while
  // a program runs.
  if (model && model->CurrentState() == STATE::READY) model->SetCurrentArea(area);
}

void Controller_AlgorithmTravelGame::OnClickFaster() {
  AlgorithmTravelModel* model = algorithmTravelModel.get();
  if (!model) return;
  // Cycles x1, x2, x3 and back to x1. Unlike the editing taps it has no READY check, so the speed
  // can be changed during play.
  const PLAY_SPEED speed = model->CurrentSpeed();
  model->SetCurrentSpeed(speed == PLAY_SPEED::NORMAL   ? PLAY_SPEED::FASTER
                         : speed == PLAY_SPEED::FASTER ? PLAY_SPEED::FASTEST
                                                       : PLAY_SPEED::NORMAL);
}

void Controller_AlgorithmTravelGame::OnClickReset() {
  if (uiController) uiController->Reset(AlgorithmTravelCodeExecutionController::RESET_TYPE::STRONG);
}

void Controller_AlgorithmTravelGame::OnClickControllState() {
  if (uiController) uiController->ControllGameState();
}

void Controller_AlgorithmTravelGame::OnClickBack() {
  if (uiController) uiController->GoLobby();
}

void Controller_AlgorithmTravelGame::OnClickTutorialButton() {
  Page_AlgorithmTravelGame* page = page_AlgorithmTravelGame.Get();
  if (!page || !uiController) return;
  // As a tap on the real control would: its own rules decide what happens.
  if (DesignSystem::CustomButton* real = page->GetGuinTargetButton()) real->onClick.Invoke();
  // The copies go before NextTutorial, so that any the next step makes are not destroyed here. The
  // step advances even when no real button was found.
  page->DestroyClonedTargets();
  uiController->NextTutorial();
}

void Controller_AlgorithmTravelGame::OnClickTutorialOverlay() {
  // A tap anywhere on the overlay advances TEXT steps only; in other steps it is ignored, so the
  // player has to tap the highlighted copy.
  if (uiController && uiController->currentTutorialType == AlgorithmTravelUIController::TUTORIAL_TYPE::TEXT)
    uiController->NextTutorial();
}

}  // namespace KIVO
