// The level window: the buttons and groups after a choice, by the stored preference; choosing the
// current level or another one; the window's overlay and animation; a disabled list.
#include "games/gridpaint/PaintGameLevels.h"
#include "games/gridpaint/tests/GridPaintTestSupport.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/tween/ToggleAnimation.h"
#include "platform/ui/text/Text.h"

namespace KIVO::testing {
namespace {

const engine::Color SELECTED = engine::Color::FromBytes(0x3D, 0x3B, 0xDB);
const engine::Color DISABLED = engine::Color::FromBytes(0xC6, 0xC6, 0xC6);
const engine::Color GROUP_ON = engine::Color::FromBytes(0x8C, 0xE0, 0x33);

class LevelWindow : public GridPaintTest {
 protected:
  // The preference has to be written before the scene loads, because the list takes its saved
  // level from it. With nullopt nothing is written, which is the case of a learner without a
  // stored level.
  void Load(std::optional<int> stored) {
    if (stored) engine::Prefs::SetInt("CodingGame_PaintGame_Level", *stored);
    LoadScene();
    window = Find("LevelSelect")->GetComponent<PaintGameSelectLevelContainer>();
    list = window->_levelUIContorller.Get();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->cachedUnits.size(), 13u);
    ASSERT_EQ(list->cachedSessions.size(), 4u);
  }
  Unit* UnitAt(int i) const { return list->cachedUnits[static_cast<size_t>(i)].Get(); }
  Session* GroupAt(int j) const { return list->cachedSessions[static_cast<size_t>(j)].Get(); }
  // The frame after the press lets work that waits for the next tick finish, such as the removal
  // of destroyed blocks.
  void Choose(int i) {
    UnitAt(i)->Press();
    engine::Loop::Tick(FRAME);
  }
  engine::GameObject* Overlay() const { return Find("LevelSelect/Button_Overlay"); }
  engine::GameObject* Window() const { return Find("LevelSelect/SelectLevelWindow"); }
  // The disabled look is tested first and wins over the selected one: with lastEnabled -1 and
  // current 0, button 0 is expected in the disabled colour although its level is the current one.
  // A lastEnabled of -1 means that no button is enabled.
  void ExpectButtons(int lastEnabled, int current) const {
    for (int i = 0; i < 13; ++i) {
      SCOPED_TRACE(i);
      Unit* unit = UnitAt(i);
      EXPECT_EQ(unit->interactable(), i <= lastEnabled);
      const engine::Color look = i > lastEnabled ? DISABLED : i == current ? SELECTED : engine::Color::black;
      EXPECT_EQ(unit->unitLabel->color, look);
      EXPECT_EQ(unit->dotImage->color, look);
    }
  }
  void ExpectGroups(int lastActive) const {
    for (int j = 0; j < 4; ++j) {
      SCOPED_TRACE(j);
      EXPECT_EQ(GroupAt(j)->sessionImage->color, j <= lastActive ? GROUP_ON : DISABLED);
      EXPECT_EQ(GroupAt(j)->sessionLabel->color, j <= lastActive ? engine::Color::black : DISABLED);
    }
  }

  PaintGameSelectLevelContainer* window = nullptr;
  SessionLevelController* list = nullptr;
};

TEST_F(LevelWindow, OpensAtStartWithItsOverlayAndTheTemplateLooksUntilTheFirstChoice) {
  Load(std::nullopt);
  EXPECT_TRUE(window->_EasyTween_Window->IsOpen());
  EXPECT_TRUE(Overlay()->activeSelf());
  EXPECT_EQ(list->SavedPaintGameData().allLevelCount, 13);
  EXPECT_EQ(list->SavedPaintGameData().savedLevelIndex, 0);
  // -1 stands for no level chosen yet, so the first press on button 0 counts as a change of level.
  EXPECT_EQ(state->CurrentUnitIndex(), -1);
  EXPECT_TRUE(UnitAt(0)->interactable());
  for (int i = 1; i < 13; ++i) EXPECT_FALSE(UnitAt(i)->interactable()) << i;
  EXPECT_EQ(UnitAt(0)->IncludedSession(), GroupAt(0));
  EXPECT_EQ(UnitAt(12)->IncludedSession(), GroupAt(3));
  EXPECT_EQ(GroupAt(2)->SessionIndex(), 2);
}

TEST_F(LevelWindow, WithoutAStoredLevelOnlyTheFirstButtonAndGroupAreOnceALevelIsChosen) {
  Load(std::nullopt);
  Choose(0);
  EXPECT_EQ(state->CurrentUnitIndex(), 0);
  ExpectButtons(0, 0);
  ExpectGroups(0);
  EXPECT_FALSE(Overlay()->activeSelf());
  EXPECT_FALSE(window->_EasyTween_Window->IsOpen());
  // The overlay goes at once, but the window object stays active until its closing animation has
  // ended, hence the half second.
  Seconds(0.5);
  EXPECT_FALSE(Window()->activeSelf()) << "the closed window is gone";
}

TEST_F(LevelWindow, AStoredLevelEnablesTheButtonsUpToItAndTheGroupsUpToTheOneHoldingItOnceALevelIsChosen) {
  const struct {
    int stored, lastButton, lastGroup;
  } cases[] = {{5, 5, 1}, {3, 3, 0}, {4, 4, 1}, {12, 12, 3}, {40, 12, 3}, {-2, -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case needs a scene of its own, since the stored level has to be in place before the
    // load. The loop is reset and the base set up again before Load writes the next value.
    engine::Loop::Reset();
    GridPaintTest::SetUp();
    Load(c.stored);
    Choose(0);
    ExpectButtons(c.lastButton, 0);
    ExpectGroups(c.lastGroup);
  }
}

TEST_F(LevelWindow, TheCurrentLevelLeavesWindowAndBlocksAndAnotherDeletesEveryBlockClearsTheGridAndCloses) {
  Load(5);
  Choose(0);
  Seconds(0.5);
  window->Open();
  EXPECT_TRUE(Window()->activeSelf());
  EXPECT_TRUE(Overlay()->activeSelf());
  Seconds(0.5);
  // Two blocks and one red cell are put down so that an unwanted deletion or clear would show
  // after the current level is pressed again.
  Put("BlockPaintColor");
  Put("BlockNewLine");
  grid->SetColor(engine::Color::red);

  Choose(0);
  EXPECT_TRUE(window->_EasyTween_Window->IsOpen());
  EXPECT_TRUE(Overlay()->activeSelf());
  EXPECT_EQ(zone->GetBlocksInChild().size(), 2u);
  EXPECT_EQ(Cell(0), engine::Color::red);

  // Press is used here instead of Choose to check what changes before any tick: the level, the
  // grid and the overlay. The blocks are checked only after the next frame.
  UnitAt(3)->Press();
  EXPECT_EQ(state->CurrentUnitIndex(), 3);
  EXPECT_EQ(Cell(0), engine::Color::clear);
  EXPECT_EQ(grid->Cursor(), 0);
  EXPECT_FALSE(Overlay()->activeSelf());
  engine::Loop::Tick(FRAME);
  EXPECT_TRUE(zone->GetBlocksInChild().empty()) << "every block goes in the same frame";
  ExpectButtons(5, 3);
  ExpectGroups(1);
  Seconds(0.5);
  EXPECT_FALSE(Window()->activeSelf());
}

TEST_F(LevelWindow, ATapOnTheOverlayClosesTheWindowWithoutChoosing) {
  Load(std::nullopt);
  Overlay()->GetComponent<DesignSystem::CustomButton>()->Press();
  Seconds(0.5);
  EXPECT_FALSE(Overlay()->activeSelf());
  EXPECT_FALSE(Window()->activeSelf());
  EXPECT_EQ(state->CurrentUnitIndex(), -1);
}

TEST_F(LevelWindow, ADisabledListNoLongerReactsToItsButtons) {
  Load(5);
  list->SetEnabled(false);
  UnitAt(0)->Press();
  EXPECT_EQ(state->CurrentUnitIndex(), -1);
  EXPECT_TRUE(window->_EasyTween_Window->IsOpen());
  // The level is changed directly on the state, past the buttons. An enabled list with a stored 5
  // would now enable buttons 0 to 5; this one keeps the template's state, where only button 0 can
  // be pressed.
  state->SetCurrentUnitIndex(2);
  EXPECT_TRUE(UnitAt(0)->interactable()) << "nor to the level change";
  EXPECT_FALSE(UnitAt(1)->interactable());
  list->SetEnabled(true);
  // Button 1 is still off from the template, so it is switched on by hand before the press can
  // show that the list listens again.
  UnitAt(1)->SetInteractable(true);
  UnitAt(1)->Press();
  EXPECT_EQ(state->CurrentUnitIndex(), 1);
}

}  // namespace
}  // namespace KIVO::testing
