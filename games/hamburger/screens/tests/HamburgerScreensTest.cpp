// The hamburger game's screens on the shipped assets: the coding space under injected pointers, the
// game flow on the virtual clock, submissions, the end of a game, the tutorial popup and the lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/audio/AudioManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/user/UserManager.h"
#include "app/resources/ResourceManager.h"
#include "games/hamburger/Controller_HamburgerRankingBoard.h"
#include "games/hamburger/HamburgerOrder.h"
#include "games/hamburger/HamburgerRecord.h"
#include "games/hamburger/Model_HamburgerGame.h"
#include "games/hamburger/Model_HamburgerRankingBoard.h"
#include "games/hamburger/Page_HamburgerRankingBoard.h"
#include "games/hamburger/screens/Controller_HamburgerGame.h"
#include "games/hamburger/screens/HamburgerBlocks.h"
#include "games/hamburger/screens/HamburgerIngredient.h"
#include "games/hamburger/screens/HamburgerLobby.h"
#include "games/hamburger/screens/HamburgerPopups.h"
#include "games/hamburger/screens/Page_HamburgerGame.h"
#include "games/tintabel/Controller_TintabelGame.h"
#include "games/tintabel/MissionCanvas.h"
#include "games/tintabel/Model_TintabelGame.h"
#include "games/tintabel/Model_TintabelLevel.h"
#include "games/tintabel/MyCanvas.h"
#include "games/tintabel/NewColorBlock.h"
#include "games/tintabel/NewConditionBlock.h"
#include "games/tintabel/NewLoopBlock.h"
#include "games/tintabel/TintabelPopups.h"
#include "games/tintabel/Controller_TintabelTutorial.h"
#include "games/tintabel/editor/BlockDragAndDrop.h"
#include "games/tintabel/editor/BlockPads.h"
#include "games/tintabel/editor/BlockPalette.h"
#include "games/tintabel/editor/HighlightBlockInTintabel.h"
#include "games/tintabel/editor/Toolbox.h"
#include "games/tintabel/level/Controller_TintabelLevel.h"
#include "games/tintabel/level/PaintGameInitializer.h"
#include "games/tintabel/game/Page_TintabelGame.h"
#include "games/tintabel/game/Subpage_TintabelTutorial.h"
#include "games/hub/Controller_CodingGameWorld.h"
#include "games/hub/Page_CodingGameWorld.h"
#include "games/travel/AlgorithmTravelCodeExecutionController.h"
#include "games/travel/AlgorithmTravelInGameView.h"
#include "games/travel/AlgorithmTravelItem.h"
#include "games/travel/AlgorithmTravelPlayer.h"
#include "games/gridpaint/MyPaint.h"
#include "games/gridpaint/PaintBlocks.h"
#include "games/gridpaint/PaintGameLevels.h"
#include "games/gridpaint/RunToggle.h"
#include "games/travel/screens/AlgorithmTravelClear.h"
#include "games/travel/screens/AlgorithmTravelGame.h"
#include "games/travel/screens/AlgorithmTravelInitializer.h"
#include "games/travel/screens/AlgorithmTravelLevel.h"
#include "games/hamburger/HamburgerRecipeReader.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/audio/Audio.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/device/render/Renderer.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/events/Input.h"

namespace KIVO::testing {
namespace {

using Type = HAMBURGER_INGREDIENT_TYPE;
// Path below the page to the box that holds the placed blocks, the same child the page binds as
// blockCodingBox.
constexpr const char* BLOCKS = "Area_BlockCodingSpace/BlockDropSpace/Blocks";
// One step of the virtual clock at 60 frames a second; the helpers let one pass after input so
// that the page can react.
constexpr double FRAME = 1.0 / 60;

// Opens the hamburger pages in a test world and drives them with taps and injected pointers. A
// test usually calls Play, reads positions from the live layout, acts, lets virtual time pass with
// Seconds and then checks the state. The page and controller pointers are set by OpenGame and must
// not be used once that page is closed.
class HamburgerScreens : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    templates->Add(FRAME_KEY::PAGE_CODING_GAME_WORLD, {.name = "Hub"});
    // The hook has to run before Start, as a subclass uses it to replace an asset that is loaded
    // later.
    BeforeStart();
    Start();
    AudioManager::Instance()->Initialize();
    engine::Task<> ui = AudioManager::Instance()->LoadClips(AudioManager::Contents::GAME);
    ASSERT_TRUE(Until([&] { return ui.IsCompleted(); }));
    // Clears what the start-up recorded, so that sound counts begin at zero.
    engine::AudioRecorder::Clear();
  }

  virtual void BeforeStart() {}

  // Sets or deletes the stored tutorial flag before opening, since the flag decides whether the
  // tutorial popup comes first. On failure the expectation is recorded and null returned, so
  // callers assert on the result.
  Page_HamburgerGame* OpenGame(bool tutorialDone) {
    if (tutorialDone)
      engine::Prefs::SetInt("isTutorialDone", 1);
    else
      engine::Prefs::DeleteKey("isTutorialDone");
    Manager().OpenPageAsync(FRAME_KEY::PAGE_HAMBURGER_GAME, {}).Forget();
    EXPECT_TRUE(Until([] { return dynamic_cast<Page_HamburgerGame*>(Manager().CurrentPage()) != nullptr; }));
    page = dynamic_cast<Page_HamburgerGame*>(Manager().CurrentPage());
    controller = page ? page->gameObject()->GetComponent<Controller_HamburgerGame>() : nullptr;
    return page;
  }
  void OpenLobby() {
    Manager().OpenPageAsync(FRAME_KEY::PAGE_HAMBURGER_LOBBY, {}).Forget();
    ASSERT_TRUE(Until([] { return dynamic_cast<Page_HamburgerLobby*>(Manager().CurrentPage()) != nullptr; }));
  }
  // A game past its countdown with the first order shown.
  void Play() {
    ASSERT_NE(OpenGame(true), nullptr);
    ASSERT_TRUE(Until([&] { return controller->isPlaying && controller->orderCreator->currentOrder; }));
    // Longer than the 0.5 s slide of the order, so the first order has come to rest.
    Seconds(0.6);
  }
  engine::Transform* Blocks() const { return page->blockCodingBox.Get(); }
  std::vector<HamburgerCreatedBlockInCodingSpace*> Placed() const {
    return GetBlocks<HamburgerCreatedBlockInCodingSpace>(Blocks());
  }
  HamburgerRecipe Recipe() const { return GetRecipeFromBlock<HamburgerCreatedBlockInCodingSpace>(Blocks()); }
  // The names end the palette objects' names and are picked by enum value, so their order must
  // follow the enum.
  static const char* Name(Type type) {
    static const char* NAMES[] = {"BreadTop", "BreadBottom", "Patty", "Lettuce", "Cheese", "Tomato", "Onion"};
    return NAMES[static_cast<int>(type)];
  }
  void Tap(Type type) {
    ASSERT_TRUE(engine::ui::Click(std::string("Area_ingredients/Block_") + Name(type)));
    Seconds(FRAME);
  }
  static int Played(const std::string& clip) {
    const auto& calls = engine::AudioRecorder::Calls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const engine::AudioCall& c) { return c.clip == clip; }));
  }
  // The object must have a place on the screen, because the result is dereferenced directly.
  static engine::Vector2 Centre(engine::GameObject* obj) { return *engine::ui::ScreenCentre(obj); }
  static engine::Vector2 Centre(engine::Transform* t) { return Centre(t->gameObject()); }
  // The position is injected before the button, so the press begins at that point. The frame at
  // the end counts towards the time the button is held.
  static void Press(engine::Vector2 at) {
    engine::Input::InjectMousePosition(at);
    engine::Input::InjectMouseButton(0, true);
    Seconds(FRAME);
  }
  // Moves the pointer in equal parts, one a frame: ten steps take a sixth of a second, and the
  // last one has the factor 1 and lands on the target.
  static void MoveTo(engine::Vector2 from, engine::Vector2 to, int steps = 10) {
    for (int i = 1; i <= steps; ++i) {
      engine::Input::InjectMousePosition(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      Seconds(FRAME);
    }
  }
  static void Release() {
    engine::Input::InjectMouseButton(0, false);
    Seconds(FRAME);
  }
  static engine::GameObject* Indicator(HamburgerCodingBlock* palette) { return palette->BlockIndicator.Get(); }
  HamburgerCodingBlock* Palette(Type type) const {
    return page->transform()->Find(std::string("Area_ingredients/Block_") + Name(type))->gameObject()->GetComponent<HamburgerCodingBlock>();
  }
  // Builds the recipe by taps.
  void Build(const HamburgerRecipe& recipe) {
    // Each tap appends, so the recipe is given in the order in which the blocks are placed.
    for (Type type : recipe) Tap(type);
  }

  Page_HamburgerGame* page = nullptr;
  Controller_HamburgerGame* controller = nullptr;
};

// ---- coding space ----

TEST_F(HamburgerScreens, ATapOnAPaletteBlockAppendsItsBlockWithTheClickSoundAndOneChange) {
  Play();
  Tap(Type::BREAD_BOTTOM);
  int changes = 0;
  auto preview = page->blockCodingSpace->OnBlockChanged;
  // The page's own handler is wrapped and still called, so the preview keeps working while the
  // changes are counted. It goes in after the first tap, so the count covers the patty alone.
  page->blockCodingSpace->OnBlockChanged = [&] {
    ++changes;
    preview();
  };
  engine::AudioRecorder::Clear();
  Tap(Type::PATTY);
  EXPECT_EQ(Recipe(), (HamburgerRecipe{Type::BREAD_BOTTOM, Type::PATTY}));
  EXPECT_EQ(Blocks()->GetChild(Blocks()->childCount() - 1)->gameObject()->GetComponent<HamburgerCreatedBlockInCodingSpace>()->ingredientType,
            Type::PATTY);
  EXPECT_EQ(Played("ui_click_default"), 1);
  EXPECT_EQ(changes, 1);
}

TEST_F(HamburgerScreens, ADraggedPaletteBlockShowsAPlaceholderInTheGapAndLandsThere) {
  Play();
  Build({Type::BREAD_BOTTOM, Type::CHEESE, Type::BREAD_TOP});
  Seconds(0.2);
  HamburgerCodingBlock* patty = Palette(Type::PATTY);
  const engine::Vector2 from = Centre(patty->gameObject());
  // Between the second and the third block.
  const engine::Vector2 gap = (Centre(Blocks()->GetChild(1)) + Centre(Blocks()->GetChild(2))) * 0.5f;
  Press(from);
  MoveTo(from, gap);
  Seconds(FRAME * 3);
  engine::GameObject* indicator = Indicator(patty);
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->transform()->parent(), Blocks());
  // The placeholder is a real child of the box: at index 2 it pushes the top bread to index 3.
  EXPECT_EQ(indicator->transform()->GetSiblingIndex(), 2);
  EXPECT_FLOAT_EQ(indicator->GetComponent<engine::CanvasGroup>()->alpha, 0.4f);
  Release();
  EXPECT_EQ(Recipe(), (HamburgerRecipe{Type::BREAD_BOTTOM, Type::CHEESE, Type::PATTY, Type::BREAD_TOP}));
  EXPECT_FLOAT_EQ(Blocks()->GetChild(2)->gameObject()->GetComponent<engine::CanvasGroup>()->alpha, 1);
}

// Even above block 0 the drop takes index 1, so the bottom bread stays first.
TEST_F(HamburgerScreens, AboveTheFirstBlockADraggedBlockLandsSecond) {
  Play();
  Build({Type::BREAD_BOTTOM, Type::BREAD_TOP});
  Seconds(0.2);
  HamburgerCodingBlock* cheese = Palette(Type::CHEESE);
  const engine::Vector2 from = Centre(cheese->gameObject());
  engine::Vector2 above = Centre(Blocks()->GetChild(0));
  above.y += 20;
  Press(from);
  MoveTo(from, above);
  Seconds(FRAME * 3);
  Release();
  EXPECT_EQ(Recipe(), (HamburgerRecipe{Type::BREAD_BOTTOM, Type::CHEESE, Type::BREAD_TOP}));
}

// The drag enters the space before it leaves, so that there is a placeholder to remove; the order
// view serves as the place outside.
TEST_F(HamburgerScreens, LeavingTheSpaceRemovesThePlaceholderAndAReleaseOutsideAddsNothing) {
  Play();
  Build({Type::BREAD_BOTTOM});
  Seconds(0.2);
  HamburgerCodingBlock* patty = Palette(Type::PATTY);
  const engine::Vector2 from = Centre(patty->gameObject());
  const engine::Vector2 inside = Centre(page->blockCodingSpace->gameObject());
  const engine::Vector2 outside = Centre(page->transform()->Find("Area_OrderView"));
  Press(from);
  MoveTo(from, inside);
  Seconds(FRAME * 3);
  ASSERT_NE(Indicator(patty), nullptr);
  MoveTo(inside, outside);
  Seconds(FRAME * 3);
  EXPECT_EQ(Indicator(patty), nullptr);
  Release();
  Seconds(FRAME * 2);
  EXPECT_EQ(Recipe(), (HamburgerRecipe{Type::BREAD_BOTTOM}));
  EXPECT_EQ(patty->DraggingBlock.Get(), nullptr) << "the ghost is gone";
}

TEST_F(HamburgerScreens, AShortPressOnAPlacedBlockShrinksItAwayWithTheBackSound) {
  Play();
  Build({Type::BREAD_BOTTOM, Type::PATTY});
  Seconds(0.2);
  engine::AudioRecorder::Clear();
  const engine::Vector2 at = Centre(Blocks()->GetChild(1));
  Press(at);
  // Press has already used one frame, so the button is down for 0.1 s in all, shorter than the
  // hold that lifts a block in the next test.
  Seconds(0.1 - FRAME);
  Release();
  EXPECT_EQ(Played("ui_click_back"), 1);
  EXPECT_EQ(Recipe().size(), 2u) << "it shrinks first";
  // The block is still a child while it shrinks, so the recipe is read again after the animation.
  Seconds(0.16);
  EXPECT_EQ(Recipe(), (HamburgerRecipe{Type::BREAD_BOTTOM}));
}

TEST_F(HamburgerScreens, ALongPressLiftsAPlacedBlockWhichMovesInsideAndIsDeletedOutside) {
  Play();
  Build({Type::BREAD_BOTTOM, Type::PATTY, Type::CHEESE});
  Seconds(0.2);
  // The request list keeps growing, so the test compares with its size at this point.
  const size_t vibrations = engine::Vibration::requests().size();
  // Lift the cheese and drop it above the patty: it lands second (the search starts at the second child).
  const engine::Vector2 cheese = Centre(Blocks()->GetChild(2));
  Press(cheese);
  // Together with the frame in Press the hold is about 0.167 s, enough to count as a long press.
  Seconds(0.15);
  ASSERT_EQ(engine::Vibration::requests().size(), vibrations + 1);
  EXPECT_EQ(engine::Vibration::requests().back(), 40);
  // The lifted block stays in the box at the same index with alpha 0.4. The pointer is kept to
  // show later that the drop gives this same object its full alpha back.
  auto* lifted = Blocks()->GetChild(2)->gameObject()->GetComponent<HamburgerCreatedBlockInCodingSpace>();
  EXPECT_FLOAT_EQ(lifted->gameObject()->GetComponent<engine::CanvasGroup>()->alpha, 0.4f);
  engine::Vector2 abovePatty = Centre(Blocks()->GetChild(1));
  abovePatty.y += 20;
  MoveTo(cheese, abovePatty);
  Seconds(FRAME * 3);
  Release();
  Seconds(FRAME * 2);
  EXPECT_EQ(Recipe(), (HamburgerRecipe{Type::BREAD_BOTTOM, Type::CHEESE, Type::PATTY}));
  EXPECT_FLOAT_EQ(lifted->gameObject()->GetComponent<engine::CanvasGroup>()->alpha, 1);

  // The patty is at index 2 now, since the cheese has taken index 1.
  const engine::Vector2 patty = Centre(Blocks()->GetChild(2));
  Press(patty);
  Seconds(0.15);
  MoveTo(patty, Centre(page->transform()->Find("Area_OrderView")));
  Seconds(FRAME * 3);
  Release();
  Seconds(FRAME * 2);
  EXPECT_EQ(Recipe(), (HamburgerRecipe{Type::BREAD_BOTTOM, Type::CHEESE}));
  // One request for each of the two lifts, none for the drops.
  EXPECT_EQ(engine::Vibration::requests().size(), vibrations + 2);
}

// ---- flow ----

TEST_F(HamburgerScreens, AFirstPlayShowsTheTutorialAndStartsOnlyAfterTheClearButton) {
  ASSERT_NE(OpenGame(false), nullptr);
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_HAMBURGER_TUTORIAL"; }));
  // Longer than the 2.3 s countdown, so a game started behind the popup would be playing by now.
  Seconds(3);
  EXPECT_FALSE(controller->isPlaying);
  EXPECT_EQ(Played("game_hamburger_ready"), 0);
  EXPECT_TRUE(Sent("viewed_hamburgerGamePlay"));

  ASSERT_TRUE(engine::ui::Click("Window/Button_Skip"));
  Seconds(0.1);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(engine::Prefs::GetInt("isTutorialDone"), 1);
  EXPECT_TRUE(page->button_tutorialClear->gameObject()->activeSelf());
  ASSERT_TRUE(page->clearAnimTween && page->clearAnimTween->IsActive()) << "the clear button pulses";
  Seconds(2);
  EXPECT_FALSE(controller->isPlaying);

  ASSERT_TRUE(engine::ui::Click("Button_TutorialClear"));
  // The fade of 0.5 s, then the countdown: ready at 0.5, 1.0, 1.5 s, start at 2.0 s, the clock at 2.3 s.
  Seconds(0.5);
  // The times below are counted from here, the end of the fade.
  engine::AudioRecorder::Clear();
  const double beats[] = {0.5, 1.0, 1.5};
  double at = 0;
  // Looks 0.05 s before and after each beat, with at holding the time of the last look. For the
  // second beat the wait is 1.0 - 0.55 - 0.05 = 0.4 s, so it looks at 0.95 s and at 1.05 s.
  for (int beat = 0; beat < 3; ++beat) {
    Seconds(beats[beat] - at - 0.05);
    EXPECT_EQ(Played("game_hamburger_ready"), beat) << beat;
    Seconds(0.1);
    EXPECT_EQ(Played("game_hamburger_ready"), beat + 1) << beat;
    at = beats[beat] + 0.05;
  }
  // The last look was at 1.55 s, so 0.4 s more leads to 1.95 s, just before the start sound.
  Seconds(2.0 - at - 0.05);
  EXPECT_EQ(Played("game_hamburger_start"), 0);
  Seconds(0.1);
  EXPECT_EQ(Played("game_hamburger_start"), 1);
  EXPECT_FALSE(controller->isPlaying);
  // From 2.05 s the limit reaches 2.45 s, which leaves room for the clock to start at 2.3 s.
  ASSERT_TRUE(Until([&] { return controller->isPlaying; }, 0.4));
  EXPECT_TRUE(controller->timer->IsRunning());
}

TEST_F(HamburgerScreens, TheFirstTickReadsOneFiftyNineAndTheClockNeverShowsANegativeTime) {
  ASSERT_NE(OpenGame(true), nullptr);
  EXPECT_TRUE(PopupKeys().empty());
  ASSERT_TRUE(Until([&] { return controller->isPlaying; }, 3));
  // Two frames into the 120 s the remaining time is a little under two minutes, and the display
  // drops the fraction: 119.97 s reads as 01 : 59.
  Seconds(FRAME * 2);
  EXPECT_EQ(page->text_time->text, "01 : 59");
  // Below zero the text stays at zero, and 61.5 s loses its half second.
  EXPECT_EQ(Controller_HamburgerGame::FormatTime(-0.4f), "00 : 00");
  EXPECT_EQ(Controller_HamburgerGame::FormatTime(61.5f), "01 : 01");
}

TEST_F(HamburgerScreens, AClosedCountdownStartsNoClockAndCreatesNoTile) {
  // The lobby is opened first so that the back button has a page to return to.
  OpenLobby();
  ASSERT_NE(OpenGame(true), nullptr);
  // One second is inside the 2.3 s countdown, so the page closes before the countdown is over.
  Seconds(1);
  HamburgerTimer* timer = controller->timer.get();
  (void)timer;
  engine::ui::Result back = engine::ui::Click("Button_Back");
  ASSERT_TRUE(back) << back.message;
  Seconds(FRAME * 3);
  EXPECT_EQ(dynamic_cast<Page_HamburgerGame*>(Manager().CurrentPage()), nullptr);
  // Passes the moment at which the countdown would have ended. The page pointer is stale by now,
  // so the checks search the world instead.
  Seconds(3);
  EXPECT_EQ(engine::GameObject::FindObjectOfType<HamburgerOrder>(), nullptr);
  EXPECT_EQ(engine::GameObject::FindObjectOfType<Page_HamburgerGame>(), nullptr);
}

// ---- submit ----

TEST_F(HamburgerScreens, ACorrectBurgerScoresItsPiecesWithTheHappyFaceAndClearsTheBlocks) {
  Play();
  // A copy, because the current order can change once the burger is submitted.
  const HamburgerRecipe order = controller->orderCreator->currentOrder->ingredients;
  Build(order);
  Seconds(0.6);
  engine::AudioRecorder::Clear();
  ASSERT_TRUE(engine::ui::Click("Button_Submit"));
  // The result comes some time after the click. The face fades within one second, so an alpha
  // above 0.5 shows that it was started a short while ago.
  Seconds(0.55);
  EXPECT_EQ(controller->scoreChecker->TotalScore(), controller->scoreChecker->GetScoreByRecipe(order));
  EXPECT_EQ(page->text_score->text, std::to_string(controller->scoreChecker->TotalScore()));
  EXPECT_EQ(Played("game_hamburger_success"), 1);
  EXPECT_GT(page->image_success->color.a, 0.5f);
  Seconds(FRAME * 2);
  EXPECT_TRUE(Placed().empty());
  EXPECT_TRUE(controller->userIngredients[controller->currentUserAreaIndex].empty());
  EXPECT_EQ(controller->scoreChecker->ComboCount(), 1);
}

TEST_F(HamburgerScreens, AWrongBurgerFailsWithTheSickFaceAndEndsTheCombo) {
  Play();
  // Gives the game a score in advance, so the last check can tell that a failure takes nothing
  // away.
  controller->scoreChecker->IncreaseScore(100);
  Build({Type::PATTY});
  Seconds(0.2);
  engine::AudioRecorder::Clear();
  ASSERT_TRUE(engine::ui::Click("Button_Submit"));
  Seconds(0.55);
  EXPECT_EQ(Played("game_hamburger_fail"), 1);
  EXPECT_GT(page->image_failed->color.a, 0.5f);
  EXPECT_EQ(controller->scoreChecker->ComboCount(), 0);
  EXPECT_EQ(controller->scoreChecker->TotalScore(), 100);
}

TEST_F(HamburgerScreens, AppendingDropsOnePieceWhileInsertingOrRemovingRedrawsTheExplodedBurger) {
  Play();
  // Looks up the list on each call and returns a copy, so a list replaced by a redraw is not
  // missed.
  auto pieces = [&] { return controller->userIngredients[controller->currentUserAreaIndex]; };
  Build({Type::BREAD_BOTTOM, Type::PATTY});
  Seconds(FRAME);
  ASSERT_EQ(pieces().size(), 2u);
  // Kept for comparing addresses; after the redraw it must not be dereferenced.
  HamburgerIngredient* firstPiece = pieces()[0].Get();
  Tap(Type::CHEESE);
  Seconds(FRAME);
  ASSERT_EQ(pieces().size(), 3u);
  EXPECT_EQ(pieces()[0].Get(), firstPiece) << "growing adds only the last piece";
  Seconds(0.6);
  // Removing the patty redraws: piece k raised 50 k, turned -3° on odd k and +3° on even k.
  ASSERT_TRUE(engine::ui::Click(std::string(BLOCKS) + "/BlockOnCodingSpace(Clone)[1]"));
  Seconds(0.3);
  ASSERT_EQ(Recipe(), (HamburgerRecipe{Type::BREAD_BOTTOM, Type::CHEESE}));
  ASSERT_EQ(pieces().size(), 2u);
  EXPECT_NE(pieces()[0].Get(), firstPiece);
  for (int k = 0; k < 2; ++k) {
    engine::Transform* moving = pieces()[k]->animator->transform();
    EXPECT_FLOAT_EQ(moving->localPosition().y, 50.0f * static_cast<float>(k)) << k;
  }
  // Angles read back between 0 and 360, so the turn of -3 degrees appears as 357.
  EXPECT_NEAR(pieces()[1]->animator->transform()->localEulerAngles().z, 357, 0.01);
  // The ready animation needs the old recipe to be an unchanged beginning of a longer new one; two
  // added pieces still qualify, while an insertion at the front or an equal recipe does not.
  EXPECT_TRUE(Controller_HamburgerGame::ShouldPlayReadyAnim({Type::PATTY}, {Type::PATTY, Type::CHEESE, Type::ONION}));
  EXPECT_FALSE(Controller_HamburgerGame::ShouldPlayReadyAnim({Type::PATTY}, {Type::CHEESE, Type::PATTY}));
  EXPECT_FALSE(Controller_HamburgerGame::ShouldPlayReadyAnim({Type::PATTY}, {Type::PATTY}));
}

// ---- end of a game ----

TEST_F(HamburgerScreens, AGuestsGameEndsInTheClearPopupAndReplayStartsAfresh) {
  // The user is made a guest before the game starts, so that it ends as a guest's game.
  UserManager::Instance()->CurrentUser().authProvider = Enum::AUTH_PROVIDER::ANONYMOUS;
  Play();
  Build(controller->orderCreator->currentOrder->ingredients);
  ASSERT_TRUE(engine::ui::Click("Button_Submit"));
  Seconds(1);
  const int score = controller->scoreChecker->TotalScore();
  ASSERT_GT(score, 0);
  controller->timer->currentTime = 1;  // the rest of the 120 s
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_HAMBURGER_CLEAR"; }, 2));
  auto* clear = engine::GameObject::FindObjectOfType<Popup_HamburgerClear>();
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->text_score->text, std::to_string(score));
  EXPECT_EQ(clear->text_hamburgerCount->text, "1");
  EXPECT_FALSE(controller->isPlaying);

  ASSERT_TRUE(engine::ui::Click("button_replay"));
  Seconds(FRAME * 2);
  EXPECT_TRUE(PopupKeys().empty());
  ASSERT_TRUE(Until([&] { return controller->isPlaying; }, 3));
  EXPECT_EQ(page->text_score->text, "0");
  EXPECT_TRUE(controller->orderCreator->orders.empty() || controller->orderCreator->orders.size() <= 1u);
}

TEST_F(HamburgerScreens, ASubmitInFlightAtTheEndAddsNothingAndHomeReturnsToTheLobby) {
  OpenLobby();
  Play();
  Build(controller->orderCreator->currentOrder->ingredients);
  // The end comes 0.3 s after this point, before the submission has its result, which the tests
  // above read after 0.55 s.
  controller->timer->currentTime = 0.3f;  // the end of the 120 s
  ASSERT_TRUE(controller->isPlaying);
  ASSERT_TRUE(engine::ui::Click("Button_Submit"));
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_HAMBURGER_CLEAR"; }, 2));
  // Waits past the time when the result would have come, to show that it is dropped.
  Seconds(0.6);
  EXPECT_EQ(controller->scoreChecker->TotalScore(), 0);
  EXPECT_EQ(engine::GameObject::FindObjectOfType<Popup_HamburgerClear>()->text_score->text, "0");
  ASSERT_TRUE(engine::ui::Click("button_home"));
  ASSERT_TRUE(Until([] { return dynamic_cast<Page_HamburgerLobby*>(Manager().CurrentPage()) != nullptr; }));
}

// ---- tutorial popup ----

class HamburgerTutorial : public HamburgerScreens {
 protected:
  Controller_HamburgerTutorial* Open() {
    // Reset on each opening, so the count covers the newest popup's callback.
    done = 0;
    std::function<void()> callback = [this] { ++done; };
    Manager().OpenPopupAsync(FRAME_KEY::POPUP_HAMBURGER_TUTORIAL, {callback}).Forget();
    EXPECT_TRUE(Until([] { return TopPopupKey() == "POPUP_HAMBURGER_TUTORIAL"; }));
    return engine::GameObject::FindObjectOfType<Controller_HamburgerTutorial>();
  }
  int done = 0;
};

// Walks through the three units in order: a click, a drag and an explanation. The index moves on
// when a unit is cleared, and clearing the last one closes the popup and calls back once.
TEST_F(HamburgerTutorial, EachKindOfStepClearsItsOwnWayAndTheLastClosesLikeSkip) {
  Controller_HamburgerTutorial* tutorial = Open();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_EQ(tutorial->tutorialUnits.size(), 3u);
  EXPECT_TRUE(tutorial->tutorialUnits[0]->gameObject()->activeSelf());
  ASSERT_TRUE(engine::ui::Click("Window/Unit_Click/Button_Target"));
  EXPECT_EQ(tutorial->tutorialIndex, 1);

  auto* drag = dynamic_cast<DragTutorialUnit*>(tutorial->tutorialUnits[1].Get());
  ASSERT_NE(drag, nullptr);
  engine::Transform* button = drag->dragableButton_target->transform();
  const engine::Vector3 start = button->position();
  const engine::Vector2 from = Centre(button);
  const engine::Vector2 area = Centre(drag->dragArea.Get());
  // Released just outside the area: back to the start, the step stays.
  const engine::Vector2 outside{area.x, area.y + 140};
  // Drag takes an offset from the button, so the start is subtracted.
  ASSERT_TRUE(engine::ui::Drag("Window/Unit_Drag/Button_Drag", outside - from));
  Seconds(FRAME);
  EXPECT_EQ(tutorial->tutorialIndex, 1);
  EXPECT_FLOAT_EQ(button->position().x, start.x);
  EXPECT_FLOAT_EQ(button->position().y, start.y);
  ASSERT_TRUE(engine::ui::Drag("Window/Unit_Drag/Button_Drag", area - from));
  Seconds(FRAME);
  EXPECT_EQ(tutorial->tutorialIndex, 2);

  engine::ui::Result tap = engine::ui::Click("Window/Unit_Explain/Background");
  ASSERT_TRUE(tap) << tap.message;
  EXPECT_EQ(tutorial->tutorialIndex, 2) << "two explanations need two taps";
  EXPECT_EQ(done, 0);
  ASSERT_TRUE(engine::ui::Click("Window/Unit_Explain/Background"));
  Seconds(FRAME * 2);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(done, 1);

  // A second opening is a fresh popup: unit 0 again, one listener per unit.
  Controller_HamburgerTutorial* again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->tutorialIndex, 0);
  ASSERT_TRUE(engine::ui::Click("Window/Unit_Click/Button_Target"));
  // With a leftover second listener one click would have led to index 2.
  EXPECT_EQ(again->tutorialIndex, 1);
  ASSERT_TRUE(engine::ui::Click("Window/Button_Skip"));
  Seconds(FRAME * 2);
  EXPECT_TRUE(PopupKeys().empty());
  // Open has set the count to 0, so this 1 belongs to the skip button alone.
  EXPECT_EQ(done, 1);
}

// Runs the tutorial on a popup without steps. The shipped file is read, its tutorialUnits list is
// emptied and the result is written to the test's assets under the same path, so the rest of the
// popup stays as shipped.
class HamburgerEmptyTutorial : public HamburgerTutorial {
 protected:
  void BeforeStart() override {
    std::ifstream in(std::string(KIVO_SOURCE_DIR) + "/assets/Prefabs/Popups/Popup_HamburgerTutorial.json");
    nlohmann::json popup = nlohmann::json::parse(in);
    for (auto& component : popup["components"])
      if (component["type"] == "Controller_HamburgerTutorial") component["fields"]["tutorialUnits"] = nlohmann::json::array();
    assets.Write("Prefabs/Popups/Popup_HamburgerTutorial.json", popup.dump());
  }
};

// Opens the popup directly, since Open waits to see it on top and this one may close before that
// is noticed.
TEST_F(HamburgerEmptyTutorial, APopupWithoutStepsClosesAtOnceAndStillCallsBack) {
  done = 0;
  std::function<void()> callback = [this] { ++done; };
  Manager().OpenPopupAsync(FRAME_KEY::POPUP_HAMBURGER_TUTORIAL, {callback}).Forget();
  Seconds(0.2);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(done, 1);
}

// ---- lobby ----

TEST_F(HamburgerScreens, TheSceneStartShowsTheLobbyWhosePagesReturnToItAndBackLeavesForTheHub) {
  Manager().OpenPageAsync(FRAME_KEY::PAGE_CODING_GAME_WORLD, {}).Forget();
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_CODING_GAME_WORLD) != nullptr; }));
  ResourceManager::Instance()->LoadSceneAsync("Scenes/CodingGame_Hamburger", nullptr).Forget();
  ASSERT_TRUE(Until([] { return dynamic_cast<Page_HamburgerLobby*>(Manager().CurrentPage()) != nullptr; }));
  // The loading popup may be absent or merely hidden; either way it no longer covers the lobby's
  // buttons.
  ASSERT_TRUE(Until([] { return Manager().LoadingPopup() == nullptr || !Manager().LoadingPopup()->gameObject()->activeInHierarchy(); }));
  // Kept to check that closing a page brings back this very lobby and not a new one.
  Frame* lobby = Manager().CurrentPage();
  // Without the flag the play button would lead to the tutorial popup first.
  engine::Prefs::SetInt("isTutorialDone", 1);
  for (const char* button : {"btn_play", "btn_ranking"}) {
    SCOPED_TRACE(button);
    engine::ui::Result click = engine::ui::Click(button);
    ASSERT_TRUE(click) << click.message;
    ASSERT_TRUE(Until([&] { return Manager().CurrentPage() != lobby; }));
    const std::optional<FRAME_KEY> opened = Manager().KeyOf(Manager().CurrentPage());
    EXPECT_EQ(opened, std::string(button) == "btn_play" ? FRAME_KEY::PAGE_HAMBURGER_GAME : FRAME_KEY::PAGE_HAMBURGER_RANKING_BOARD);
    Seconds(0.5);
    Manager().CloseAllPopups();
    Manager().CloseFrame(false);
    ASSERT_TRUE(Until([&] { return Manager().CurrentPage() == lobby; }));
  }
  Seconds(0.2);
  engine::ui::Result back = engine::ui::Click("Page_HamburgerLobby/btn_back");
  ASSERT_TRUE(back) << back.message;
  ASSERT_TRUE(Until([] { return engine::GameObject::Find("LobbyIsland") != nullptr; }));
  EXPECT_EQ(Manager().CurrentPage(), OpenedProbe(FRAME_KEY::PAGE_CODING_GAME_WORLD));
}

TEST_F(HamburgerScreens, TheWaterOffsetScrollsOnceACycleAndStartsAgain) {
  engine::GameObject& water = *engine::GameObject::Create("Water");
  water.AddComponent<engine::MeshRenderer>();
  auto* animation = water.AddComponent<WaterAnimation>();
  animation->_maxYOffset = 0.8f;
  // The offset grows evenly to 0.8 in 2 s, so it is 0.4 after one second. After 2.5 s it is half a
  // second into the second cycle and reads 0.2.
  animation->time = 2;
  Seconds(FRAME);
  auto offset = [&] { return water.GetComponent<engine::MeshRenderer>()->material()->mainTextureOffset().y; };
  // The first frame is taken off, so the reading is made one second after the start.
  Seconds(1 - FRAME);
  EXPECT_NEAR(offset(), 0.4f, 0.02f);
  Seconds(1.5);
  EXPECT_NEAR(offset(), 0.2f, 0.03f) << "a new cycle starts from the start value";
}

}  // namespace
}  // namespace KIVO::testing
