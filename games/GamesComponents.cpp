// Every games component that a template, scene or model names, registered here under its template name
// rather than in its header, so that a unit which includes the header builds no registration. A program
// that links the library statically calls RegisterGamesComponents(), which pulls this unit, and those of the
// libraries it stands on, into the program; in a shared library they register at load.
#include "games/GamesComponents.h"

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
#include "games/tintabel/level/Page_TintabelLevel.h"
#include "games/tintabel/level/TintabelLevelCard.h"
#include "blocks/BlocksComponents.h"

namespace KIVO {

// Ties each component class of the coding games to the name by which loaded data asks for it. The
// list after the function holds namespace-scope registrations, which take effect when the program
// or shared library starts, not when the function is called. The function's part is to be
// referenced: a linker takes an object file out of a static library only when something needs a
// symbol from it, so the call brings the whole list along. Its body does the same for the blocks
// library, on whose classes these components build.
void RegisterGamesComponents() {
  RegisterBlocksComponents();
}

}  // namespace KIVO

// Each type under the name that templates, scenes and models give it.
namespace KIVO {
// The macro is given nothing but the class name, so that name, letter for letter, is what data
// must use. Renaming a class means changing its line here and the templates, scenes and models
// that mention it. The class must also be declared by one of the headers included above.
KIVO_COMPONENT(MyPaint);
KIVO_COMPONENT(BlockPaintColor);
KIVO_COMPONENT(BlockNewLine);
// The two concrete conditions are listed, but their shared base ConditionBlock is not: its
// Condition() is pure virtual, so no object of it can be created.
KIVO_COMPONENT(BlockColCondition);
KIVO_COMPONENT(BlockLineCondition);
// Despite its name this is no Block: it derives from Behaviour and colours one option of the
// dropdown, so the runner never has it as a step.
KIVO_COMPONENT(BlockDropdownColor);
// Registers a method beside its component, so that data can name the method as well. SetColor
// suits this because it takes no argument and returns nothing: it reads the dropdown's choice
// itself.
KIVO_METHOD(BlockPaintColor, SetColor);
// These four work as a set: a Unit looks for its Session among its parents, and the
// SessionLevelController gathers both kinds below it and looks for the container above it. Leaving
// one out breaks those lookups in a window built from a template.
KIVO_COMPONENT(Unit);
KIVO_COMPONENT(Session);
KIVO_COMPONENT(SessionLevelController);
KIVO_COMPONENT(PaintGameSelectLevelContainer);
KIVO_COMPONENT(RunToggle);
KIVO_COMPONENT(Controller_HamburgerRankingBoard);
KIVO_COMPONENT(HamburgerOrder);
KIVO_COMPONENT(HamburgerRecord);
KIVO_COMPONENT(Model_HamburgerGame);
KIVO_COMPONENT(Model_HamburgerRankingBoard);
KIVO_COMPONENT(Page_HamburgerRankingBoard);
KIVO_COMPONENT(Controller_HamburgerGame);
KIVO_COMPONENT(HamburgerDraggableBlock);
KIVO_COMPONENT(HamburgerCodingBlock);
KIVO_COMPONENT(HamburgerCreatedBlockInCodingSpace);
KIVO_COMPONENT(HamburgerDroppableZone);
KIVO_COMPONENT(HamburgerBlockDropSpace);
// The seven animators match the seven members of HAMBURGER_INGREDIENT_TYPE one for one, though in
// another order. A new ingredient with an animator of its own needs a line here as well as its
// enum member.
KIVO_COMPONENT(BreadBottomAnimator);
KIVO_COMPONENT(BreadTopAnimator);
KIVO_COMPONENT(CheeseAnimator);
KIVO_COMPONENT(LettuceAnimator);
KIVO_COMPONENT(OnionAnimator);
KIVO_COMPONENT(PattyAnimator);
KIVO_COMPONENT(TomatoAnimator);
KIVO_COMPONENT(HamburgerIngredient);
KIVO_COMPONENT(HamburgerInitializer);
KIVO_COMPONENT(Page_HamburgerLobby);
KIVO_COMPONENT(Controller_HamburgerLobby);
KIVO_COMPONENT(WaterAnimation);
KIVO_COMPONENT(Popup_HamburgerClear);
KIVO_COMPONENT(Controller_HamburgerClear);
KIVO_COMPONENT(ClickTutorialUnit);
KIVO_COMPONENT(DragTutorialUnit);
KIVO_COMPONENT(ExplainTutorialUnit);
KIVO_COMPONENT(Popup_HamburgerTutorial);
KIVO_COMPONENT(Controller_HamburgerTutorial);
KIVO_COMPONENT(Page_HamburgerGame);
KIVO_COMPONENT(Controller_CodingGameWorld);
KIVO_COMPONENT(Page_CodingGameWorld);
KIVO_COMPONENT(Controller_TintabelGame);
KIVO_COMPONENT(Controller_TintabelTutorial);
// The two canvases are registered in threes, as subpage, model and controller. The palette and the
// toolbox further down have a subpage and a controller but no model line.
KIVO_COMPONENT(SubPage_MissionCanvas);
KIVO_COMPONENT(Model_MissionCanvas);
KIVO_COMPONENT(Controller_MissionCanvas);
KIVO_COMPONENT(Model_TintabelGame);
KIVO_COMPONENT(Model_TintabelLevel);
KIVO_COMPONENT(SubPage_MyCanvas);
KIVO_COMPONENT(Model_MyCanvas);
KIVO_COMPONENT(Controller_MyCanvas);
// These five names pair with the five members of TINTABEL_BLOCK_BOX_TYPE: colour, new line,
// condition, condition with else, and loop.
KIVO_COMPONENT(NewColorBlock);
KIVO_COMPONENT(NewLineBlock);
KIVO_COMPONENT(NewConditionBlock);
KIVO_COMPONENT(NewConditionElseBlock);
KIVO_COMPONENT(NewLoopBlock);
// Each of the four popups has a controller with the same ending registered just after the group,
// so a new popup of this kind takes two lines.
KIVO_COMPONENT(Popup_TintabelAlert);
KIVO_COMPONENT(Popup_TintabelClear);
KIVO_COMPONENT(Popup_TintabelFailed);
KIVO_COMPONENT(Popup_TintabelLearningObjective);
KIVO_COMPONENT(Controller_TintabelAlert);
KIVO_COMPONENT(Controller_TintabelClear);
KIVO_COMPONENT(Controller_TintabelFailed);
KIVO_COMPONENT(Controller_TintabelLearningObjective);
KIVO_COMPONENT(BlockBox);
KIVO_COMPONENT(CreatedBlockInTintabel);
KIVO_COMPONENT(BlockContainer);
KIVO_COMPONENT(DeleteBlockArea);
KIVO_COMPONENT(ColorPadButton);
KIVO_COMPONENT(NumberPadButton);
KIVO_COMPONENT(SubPage_BlockPalette);
KIVO_COMPONENT(Controller_BlockPalette);
// The spelling of this name is the one data has to repeat, and it differs from that of
// SubPage_BlockPalette.
KIVO_COMPONENT(HighlightBlockInTintabelPallete);
KIVO_COMPONENT(HighlightBlockInTintabelToolbox);
KIVO_COMPONENT(SubPage_Toolbox);
KIVO_COMPONENT(Controller_Toolbox);
KIVO_COMPONENT(Page_TintabelGame);
// Written with a small p, unlike the SubPage_ names above, so a template has to write it that way
// too.
KIVO_COMPONENT(Subpage_TintabelTutorial);
KIVO_COMPONENT(Controller_TintabelLevel);
KIVO_COMPONENT(Page_TintabelLevel);
KIVO_COMPONENT(PaintGameInitializer);
KIVO_COMPONENT(TintabelLevelCard);
KIVO_COMPONENT(TintabelPlacard);
KIVO_COMPONENT(AlgorithmTravelCodeExecutionController);
KIVO_COMPONENT(AlgorithmTravelInGameView);
KIVO_COMPONENT(AlgorithmTravelItem);
KIVO_COMPONENT(AlgorithmTravelPlayer);
KIVO_COMPONENT(Popup_AlgorithmTravelClear);
KIVO_COMPONENT(Controller_AlgorithmTravelClear);
KIVO_COMPONENT(AlgorithmTravelAreaBlock);
KIVO_COMPONENT(AlgorithmTravelCursor);
KIVO_COMPONENT(Page_AlgorithmTravelGame);
KIVO_COMPONENT(Controller_AlgorithmTravelGame);
KIVO_COMPONENT(AlgorithmTravelInitializer);
KIVO_COMPONENT(AlgorithmTravelGameRoundCard);
KIVO_COMPONENT(Page_AlgorithmTravelLevel);
KIVO_COMPONENT(Controller_AlgorithmTravelLevel);
}  // namespace KIVO
