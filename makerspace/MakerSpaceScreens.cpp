// Every maker space screen that a template, scene or model names, registered here under its template name
// rather than in its header, so that a unit which includes the header builds no registration. A program
// that links the library statically calls RegisterMakerSpaceComponents(), which pulls this unit, and those of the
// libraries it stands on, into the program; in a shared library they register at load.
#include "makerspace/MakerSpaceScreens.h"

#include "makerspace/exploring/catalogue/ExploringContentCard.h"
#include "makerspace/exploring/catalogue/ExploringContentsContainer.h"
#include "makerspace/exploring/catalogue/ExploringMain.h"
#include "makerspace/exploring/project/ExploringContent.h"
#include "makerspace/exploring/kit/KivoKit.h"
#include "makerspace/steps/cards/MakingAssemblyCard.h"
#include "makerspace/steps/cards/MakingAssemblyTray.h"
#include "makerspace/steps/cards/PartModeling.h"
#include "makerspace/steps/targets/TargetPartModeling.h"
#include "makerspace/steps/viewing/ExaminingTarget.h"
#include "makerspace/steps/viewing/Showcase.h"
#include "makerspace/steps/viewing/TouchButtons.h"
#include "makerspace/making/popups/AlertMakerSpace.h"     // no key
#include "makerspace/making/popups/AssemblingComplete.h"  // no key
#include "makerspace/making/popups/AssemblyParts.h"       // POPUP_CIRCUIT_ASSEMBLE_PARTS (96)
#include "makerspace/making/play/MakingContentResult.h"
#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/candy/CandyDispenser.h"
#include "makerspace/play/tutorials/Tutorials.h"
#include "makerspace/steps/base/AssembleStep.h"
#include "makerspace/steps/base/MakingContentStep.h"
#include "makerspace/making/progress/MakingLoading.h"
#include "makerspace/making/progress/MakingProgressBar.h"
#include "makerspace/making/assemble/MakingContentAssemble.h"
#include "makerspace/play/props/Props.h"
#include "makerspace/play/smartfarm/SmartFarm.h"
#include "makerspace/making/dialogue/Dialogue.h"
#include "makerspace/play/dice/ElectronicDice.h"
#include "makerspace/play/rsp/RockScissorsPaper.h"
#include "makerspace/play/trashcan/SmartTrashCan.h"
#include "makerspace/exploring/kitcourse/KivoKitContent.h"
#include "makerspace/exploring/parts/PartsView.h"
#include "makerspace/exploring/robot/RovikViews.h"
#include "makerspace/making/pages/MakingContentPages.h"
#include "makerspace/exploring/kitmission/KitCodingMission.h"
#include "makerspace/play/smartfarm/ArduinoLcd.h"
#include "makerspace/play/tutorials/Tutorial.h"
#include "makerspace/steps/cutting/Cutting.h"
#include "makerspace/steps/papercraft/Papercraft.h"
#include "makerspace/steps/staged/Staged.h"
#include "course/CourseScreens.h"

namespace KIVO {

// No maker space type is registered by the body itself. A linker takes an object file out of a
// static library only when something refers to it, and a call to this function is that reference;
// it brings in the registrations written below. Without it, a statically linked program could lack
// them without a link error.
void RegisterMakerSpaceComponents() {
  // Passes the same request on to the course library, so a program needs one call for both.
  // Without this line, a static build would depend on something else referring to the course unit.
  RegisterCourseComponents();
}

}  // namespace KIVO

// Each type under the name that templates, scenes and models give it.
namespace KIVO {
// The bare class name given here is also the name that templates, scenes and models use. Renaming
// a class therefore changes its key, and whatever names it has to be changed along with it. A new
// type needs its own line, placed in the namespace that declares it.
KIVO_COMPONENT(ExploringContentCard);
}  // namespace KIVO

namespace ExploringContent::Common {
// This type belongs to ExploringContent::Common, so KIVO is closed around it to let the
// unqualified name resolve. It is registered as a data asset, not as a component.
KIVO_DATA_ASSET(ExploringContentsContainer);
}  // namespace ExploringContent::Common

namespace KIVO {
// Many screens are split into a page, a model and a controller. Each part has a key of its own, so
// registering the page does not cover the other two.
KIVO_COMPONENT(Page_ExploringMain);
KIVO_COMPONENT(Model_ExploringMain);
KIVO_COMPONENT(Controller_ExploringMain);
KIVO_COMPONENT(Page_KivoKit);
KIVO_COMPONENT(Model_KivoKit);
KIVO_COMPONENT(Controller_KivoKit);
KIVO_COMPONENT(Page_KivoKitContent);
KIVO_COMPONENT(Model_KivoKitContent);
KIVO_COMPONENT(Controller_KivoKitContent);
// These three stand alone, without the page, model and controller split of the screens around
// them.
KIVO_COMPONENT(MissionList);
KIVO_COMPONENT(KivoKitCodingMissionCard);
KIVO_COMPONENT(CodingLectureCard);
// The spelling Misson is part of the three keys here, so the class names and whatever refers to
// them must keep it in step.
KIVO_COMPONENT(Page_KitCodingMisson);
KIVO_COMPONENT(Model_KitCodingMisson);
KIVO_COMPONENT(Controller_KitCodingMisson);
// Only a model is registered under the name 3DPartsView; there is no page or controller line to go
// with it.
KIVO_COMPONENT(Model_3DPartsView);
KIVO_COMPONENT(PartBase);
KIVO_COMPONENT(Page_PartsDetailView);
KIVO_COMPONENT(Model_PartsDetailView);
KIVO_COMPONENT(Controller_PartsDetailView);
KIVO_COMPONENT(ExploringSubContentCard);
KIVO_COMPONENT(Page_ExploringContent);
KIVO_COMPONENT(Model_ExploringContent);
KIVO_COMPONENT(Controller_ExploringContent);
KIVO_COMPONENT(Popup_RovikParts);
KIVO_COMPONENT(Popup_RovikWarning);
KIVO_COMPONENT(SubPage_RovikManual);
KIVO_COMPONENT(SubPage_RovikBasic);
KIVO_COMPONENT(SubPage_RovikDeepen);
KIVO_COMPONENT(SubPage_RovikHomeAssemble);
// The prefix here has a small p, unlike the SubPage_ names above. C++ names are case sensitive, so
// the class can't be named with the other form.
KIVO_COMPONENT(Subpage_RovikHomeContents);
KIVO_COMPONENT(Page_MakingContentAssemble);
KIVO_COMPONENT(Model_MakingContentAssemble);
KIVO_COMPONENT(Controller_MakingContentAssemble);
// The second of the two data assets in this unit. The model, popup and controller of the dialogue
// follow as ordinary components.
KIVO_DATA_ASSET(Dialogue);
KIVO_COMPONENT(Model_Dialogue);
KIVO_COMPONENT(Popup_Dialogue);
KIVO_COMPONENT(DialogueCharacter);
KIVO_COMPONENT(DialogueName);
KIVO_COMPONENT(Controller_Dialogue);
// The circuit screen has a page and a controller line but no model line, while the coding screen
// after it has all three.
KIVO_COMPONENT(Page_MakingContentCircuit);
KIVO_COMPONENT(Controller_MakingContentCircuit);
KIVO_COMPONENT(Page_MakingContentCoding);
KIVO_COMPONENT(Model_MakingContentCoding);
KIVO_COMPONENT(Controller_MakingContentCoding);
KIVO_COMPONENT(Page_MakingContentDetail);
KIVO_COMPONENT(Model_MakingContentsStart);
KIVO_COMPONENT(Model_CandyDispenserIntro);
KIVO_COMPONENT(Page_MakingContentResult);
KIVO_COMPONENT(Controller_MakingContentResult);
// From here to Controller_AssemblyParts the popups come in pairs of popup and controller, with no
// model line between them.
KIVO_COMPONENT(Popup_AlertMakerSpace);
KIVO_COMPONENT(Controller_AlertMakerSpace);
KIVO_COMPONENT(Popup_AssemblingComplete);
KIVO_COMPONENT(Controller_AssemblingComplete);
KIVO_COMPONENT(Popup_AssemblyParts);
KIVO_COMPONENT(Controller_AssemblyParts);
KIVO_COMPONENT(MakingLoading);
KIVO_COMPONENT(ProgressPoint);
KIVO_COMPONENT(MakingProgressBar);
// PlayTarget has a key of its own beside the five PlayTarget_ names in this unit. They are
// separate keys, so one line does not stand in for another.
KIVO_COMPONENT(PlayTarget);
KIVO_COMPONENT(PlayTarget_Dispenser);
KIVO_COMPONENT(CandyDispenserLever);
KIVO_COMPONENT(CandyDispenserStick);
KIVO_COMPONENT(CandyDispenserCandy);
KIVO_COMPONENT(CandyDispenserEntranceWall);
KIVO_COMPONENT(DiceEyes);
KIVO_COMPONENT(DiceTouchAndDrag);
KIVO_COMPONENT(PlayTarget_ElectronicDice);
// A method is registered as a pair of type and method name, apart from its type's own line.
// Methods that are not listed get no registration here, and renaming one means changing this line
// as well.
KIVO_METHOD(DiceTouchAndDrag, ResetDiceInstantly);
KIVO_COMPONENT(Ball);
KIVO_COMPONENT(BallGuard);
KIVO_COMPONENT(PassChecker);
KIVO_COMPONENT(SuccessChecker);
KIVO_COMPONENT(Stick);
KIVO_COMPONENT(Drill);
KIVO_COMPONENT(Lever);
KIVO_COMPONENT(SliderLever);
KIVO_COMPONENT(LifeOnOff);
KIVO_COMPONENT(MoveLeftAndRight);
KIVO_COMPONENT(OrthographicCameraResolution);
KIVO_COMPONENT(TextAnimation);
KIVO_COMPONENT(KivoSpaceShipJoyStick);
KIVO_COMPONENT(KivoSpaceShipLever);
// The methods of this group come after its components, and each owner used here, from Ball to
// TextAnimation, has its component line above.
KIVO_METHOD(Ball, AddGravity);
KIVO_METHOD(Ball, SetPassed);
KIVO_METHOD(Ball, SetSuccessed);
KIVO_METHOD(Ball, SetMovable);
KIVO_METHOD(Ball, ShootBall);
KIVO_METHOD(BallGuard, FlushBall);
KIVO_METHOD(Stick, ReleaseStick);
KIVO_METHOD(Drill, SetDrillVelocity);
KIVO_METHOD(Drill, ResetDrill);
KIVO_METHOD(Drill, SetRigidbody);
KIVO_METHOD(LifeOnOff, SetLifeState);
KIVO_METHOD(MoveLeftAndRight, SetMovingState);
KIVO_METHOD(TextAnimation, ShowTextAnimation);
KIVO_COMPONENT(RockScissorsPaperSwitch);
KIVO_COMPONENT(RockScissorsPaperDrawing);
// This key is spelled RockSissors while its neighbours use RockScissors. The three method lines
// for the loader below repeat the same spelling, as they must to name the same class.
KIVO_COMPONENT(RockSissorsPaperDrawingLoader);
KIVO_COMPONENT(PlayTarget_RockScissorsPaper);
KIVO_COMPONENT(RockScissorsPaperDrawingStep);
KIVO_METHOD(RockScissorsPaperDrawing, RemoveAllDrawingLines);
KIVO_METHOD(RockSissorsPaperDrawingLoader, LoadRockScissorsPaperLines);
KIVO_METHOD(RockSissorsPaperDrawingLoader, OnShowingLines);
KIVO_METHOD(RockSissorsPaperDrawingLoader, ShowTargetDrawing);
KIVO_METHOD(RockScissorsPaperDrawingStep, ClickNextBtn);
KIVO_METHOD(RockScissorsPaperDrawingStep, ClickPreviousBtn);
KIVO_METHOD(RockScissorsPaperDrawingStep, SaveRockScissorsPaperLines);
KIVO_COMPONENT(ArduinoLcd);
KIVO_COMPONENT(WaterLevel);
KIVO_COMPONENT(PlayTarget_SmartFarm);
KIVO_COMPONENT(MakingContent_UltrasonicSensor);
KIVO_COMPONENT(TrashCanPlug);
KIVO_COMPONENT(MakingContent_Trash);
KIVO_COMPONENT(PlayTarget_SmartTrashCan);
// These two are registered separately, so dropping one would leave the cover with only its opening
// or only its closing method registered.
KIVO_METHOD(MakingContent_UltrasonicSensor, OpenCover);
KIVO_METHOD(MakingContent_UltrasonicSensor, CloseCover);
// Tutorial has lines for its methods but no component line in this unit, unlike the named
// tutorials that follow. Only the two methods are registered for it here.
KIVO_METHOD(Tutorial, StartTutorial);
KIVO_METHOD(Tutorial, StopTutorial);
KIVO_COMPONENT(DragTutorial);
KIVO_COMPONENT(FoldTutorial);
KIVO_COMPONENT(IndicatorWithArrowTutorial);
KIVO_COMPONENT(PlayLaunchTutorial);
KIVO_COMPONENT(PlayRotationTutorial);
KIVO_COMPONENT(RotationTutorial);
KIVO_COMPONENT(ShakeDiceTutorial);
KIVO_COMPONENT(SlideTutorial);
KIVO_COMPONENT(ZoominTutorial);
KIVO_COMPONENT(ZoomoutTutorial);
// FirstAnimation and OnPointerDownAnimation appear again for ShakeDiceTutorial. That is no
// duplicate, because the type is part of the registration.
KIVO_METHOD(IndicatorWithArrowTutorial, FirstAnimation);
KIVO_METHOD(IndicatorWithArrowTutorial, OnPointerDownAnimation);
KIVO_METHOD(ShakeDiceTutorial, FirstAnimation);
KIVO_METHOD(ShakeDiceTutorial, OnPointerDownAnimation);
KIVO_METHOD(ShakeDiceTutorial, OnTouchDone);
KIVO_METHOD(ZoomoutTutorial, StartZoomoutTutorial);
// StopTutorial is listed for Tutorial as well, and both lines name their own type.
KIVO_METHOD(ZoomoutTutorial, StopTutorial);
// From here on a type's methods are in general listed right after the type, so a new method line
// belongs next to its owner.
KIVO_COMPONENT(AssembleStep);
KIVO_METHOD(AssembleStep, OnLastTargetModelingAssembled);
KIVO_COMPONENT(MakingContentStep);
KIVO_METHOD(MakingContentStep, EndStep);
KIVO_COMPONENT(MakingAssemblyCard);
// Eight methods of the card are registered, the most for any type in this unit. SetPartImages and
// SetPartImageActive are close in name but separate entries.
KIVO_METHOD(MakingAssemblyCard, SetMiniStep);
KIVO_METHOD(MakingAssemblyCard, SetPartImages);
KIVO_METHOD(MakingAssemblyCard, SetPartImageActive);
KIVO_METHOD(MakingAssemblyCard, SetCardImage);
KIVO_METHOD(MakingAssemblyCard, SetSpecialStageAlpha);
KIVO_METHOD(MakingAssemblyCard, SetPartCount);
KIVO_METHOD(MakingAssemblyCard, UpdateCountText);
KIVO_METHOD(MakingAssemblyCard, DeactivateCard);
KIVO_COMPONENT(MakingAssemblyScroll);
KIVO_COMPONENT(MakingAssemblyTray);
KIVO_METHOD(MakingAssemblyTray, OnTray);
KIVO_METHOD(MakingAssemblyTray, OffTray);
KIVO_COMPONENT(MakingAssemblyTrayCard);
KIVO_COMPONENT(TriggerModeling);
KIVO_COMPONENT(PartModeling);
KIVO_COMPONENT(CuttingDiceTop);
KIVO_COMPONENT(CutCircleBox);
KIVO_COMPONENT(CuttingDiceTopStep);
KIVO_COMPONENT(CuttingSmartFarmFrontStep);
KIVO_COMPONENT(CuttingSmartFarmTopStep);
// CuttingSmartFarmStep has this method line but no component line of its own here; the component
// lines above are for its front and top steps.
KIVO_METHOD(CuttingSmartFarmStep, PlayHolePartAnimation);
KIVO_COMPONENT(CuttingWastebinFrontStep);
KIVO_COMPONENT(BoxFoldingHandle);
KIVO_METHOD(BoxFoldingHandle, UpdateRenderPoints);
KIVO_METHOD(BoxFoldingHandle, SetDisableHandle);
KIVO_COMPONENT(FoldingDiceBoxStep);
KIVO_METHOD(FoldingDiceBoxStep, SetVelcroActivation);
KIVO_COMPONENT(PiercingHoleInterationStep);
KIVO_COMPONENT(DraggableHook);
KIVO_COMPONENT(RubberRingStep);
KIVO_COMPONENT(AssemblyController);
KIVO_METHOD(AssemblyController, UpdateInteractableParts);
KIVO_COMPONENT(DraggableAssemblyPart);
KIVO_COMPONENT(DroppableAssemblyPart);
KIVO_COMPONENT(IntermediateAssemblyPart);
KIVO_COMPONENT(FinalAssemblyPart);
// These belong to IntermediateAssemblyPart, although the line for FinalAssemblyPart stands
// between; FinalAssemblyPart has no method lines.
KIVO_METHOD(IntermediateAssemblyPart, EndAnimate);
KIVO_METHOD(IntermediateAssemblyPart, CompleteAnimate);
KIVO_COMPONENT(FadeInSubPart);
KIVO_COMPONENT(TargetPartModeling);
// The six method lines up to SetMaterialAssembled name TargetPartModeling. The checker registered
// after them is a different type with a similar name.
KIVO_METHOD(TargetPartModeling, UpdateModelingState);
KIVO_METHOD(TargetPartModeling, SetMaterialDefault);
KIVO_METHOD(TargetPartModeling, SetMaterialAssemblable);
KIVO_METHOD(TargetPartModeling, SetRendererActive);
KIVO_METHOD(TargetPartModeling, FadeInDefaultMaterial);
KIVO_METHOD(TargetPartModeling, SetMaterialAssembled);
KIVO_COMPONENT(TargetPartModelingsAssembleChecker);
KIVO_METHOD(TargetPartModelingsAssembleChecker, SetEachEventDone);
KIVO_COMPONENT(RotateAfterComplete);
KIVO_METHOD(RotateAfterComplete, Rotate);
KIVO_COMPONENT(ExaminingTarget);
KIVO_METHOD(ExaminingTarget, SetTailing);
KIVO_COMPONENT(RotatableObject);
KIVO_COMPONENT(TargetContentRotation);
KIVO_METHOD(TargetContentRotation, OnAnimationEnd);
KIVO_METHOD(TargetContentRotation, SetContentRotation);
KIVO_METHOD(TargetContentRotation, ResetTargetState);
KIVO_COMPONENT(KivoSpaceAnimationController);
// Showing, stopping and resetting are three registrations, so any one of them can be named without
// the other two.
KIVO_METHOD(KivoSpaceAnimationController, ShowContentAnimation);
KIVO_METHOD(KivoSpaceAnimationController, StopContentAnimation);
KIVO_METHOD(KivoSpaceAnimationController, ResetAnimation);
KIVO_COMPONENT(DoubleTapRecenter);
KIVO_METHOD(DoubleTapRecenter, Recenter);
KIVO_COMPONENT(MiniStepButton3D);
KIVO_METHOD(MiniStepButton3D, DisplayMiniStepEnter);
}  // namespace KIVO
