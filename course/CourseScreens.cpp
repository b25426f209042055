// Every course screen that a template, scene or model names, registered here under its template name
// rather than in its header, so that a unit which includes the header builds no registration. A program
// that links the library statically calls RegisterCourseComponents(), which pulls this unit, and those of the
// libraries it stands on, into the program; in a shared library they register at load.
#include "course/CourseScreens.h"

#include "course/certificate/Certification.h"
#include "course/clang/ChapterCards.h"
#include "course/clang/ChapterMission.h"
#include "course/clang/Controller_ChapterDetail.h"
#include "course/clang/Model_ChapterDetail.h"
#include "course/clang/Page_ChapterDetail.h"
#include "course/data/ExploringContents.h"
#include "course/data/LearningCourseAssets.h"
#include "course/data/Model_LearningCourse.h"
#include "course/map/cards/CardBases.h"
#include "course/map/cards/LearningStepContentCard.h"
#include "course/map/cards/StepCards.h"
#include "course/editor/done/LearningCourseDone.h"
#include "course/editor/done/LearningCourseDonePt.h"
#include "course/editor/simulation/Controller_CodingSimulation.h"
#include "course/editor/simulation/Page_CodingSimulation.h"
#include "course/editor/lesson/CodingLessonPt.h"
#include "course/editor/project/Project.h"
#include "course/editor/project/ProjectCard.h"
#include "course/map/Controller_LearningCourse.h"
#include "course/map/Page_LearningCourse.h"
#include "course/map/select/Controller_SelectCourse.h"
#include "course/map/select/Page_SelectCourse.h"
#include "course/mission/BlockCodingMissionTutorial.h"
#include "course/mission/Controller_CodingMission.h"
#include "course/mission/Page_CodingMission.h"
#include "course/mission/taps/MissionWidgets.h"
#include "course/mission/taps/TouchedInputModule.h"
#include "course/mission/tutorials/ModalTutorials.h"
#include "course/mission/tutorials/Tutorials.h"
#include "course/mission/uiclick/UiClickTutorial.h"
#include "course/steps/Controller_LearningStepContents.h"
#include "course/steps/Model_LearningStepContents.h"
#include "course/steps/Page_LearningStepContents.h"
#include "course/steps/cards/PracticeCards.h"
#include "course/steps/theory/Controller_Theory.h"
#include "course/steps/theory/Page_Theory.h"
#include "board/BoardComponents.h"
#include "circuits/CircuitsComponents.h"
#include "device/DeviceScreens.h"

namespace KIVO {

// A static link takes an object file from a library only when something refers to a symbol in it.
// The registrations below are not called by anyone, so this function is the symbol a program can
// refer to; the registrations themselves need no line in its body.
void RegisterCourseComponents() {
  // Each of these calls is likewise a reference into another library. Removing one still compiles
  // and links, but a static program may then lack that library's components when a template names
  // them.
  RegisterBoardComponents();
  RegisterCircuitsComponents();
  RegisterDeviceComponents();
}

}  // namespace KIVO

// Each type under the name that templates, scenes and models give it.
namespace LearningCourse {
// The certificate tests open the page by its frame key and then find Controller_Certification with
// GetComponent on the page's own game object. Page and controller therefore sit on one object as
// separate components, and each needs its own line.
KIVO_COMPONENT(Page_Certification);
KIVO_COMPONENT(Model_Certification);
KIVO_COMPONENT(Controller_Certification);
// The guide registers a popup and a controller but no model. The two belong together: the
// controller accepts only a frame that casts to Popup_CertificationGuide.
KIVO_COMPONENT(Popup_CertificationGuide);
KIVO_COMPONENT(Controller_CertificationGuide);
}  // namespace LearningCourse

namespace LearningCourse::CLanguage {
// LessonCardFactory::CreateCard looks for this type on every object it makes from the lesson card
// template, and throws when it is not there.
KIVO_COMPONENT(LessonCard);
KIVO_COMPONENT(ExampleCard);
KIVO_COMPONENT(LessonCardFactory);
KIVO_COMPONENT(ExampleCardFactory);
}  // namespace LearningCourse::CLanguage

namespace LearningCourse {
// The macro is given a bare name, which has to resolve from the namespace around it. These types
// belong to LearningCourse and not to CLanguage, hence the separate block.
KIVO_COMPONENT(Popup_ChapterMission);
KIVO_COMPONENT(Controller_ChapterMission);
KIVO_COMPONENT(Controller_ChapterDetail);
KIVO_COMPONENT(Controller_ChapterDetailPt);
KIVO_COMPONENT(Model_ChapterDetail);
KIVO_COMPONENT(Model_ChapterDetailPt);
KIVO_COMPONENT(Page_ChapterDetail);
KIVO_COMPONENT(Page_ChapterDetailPt);
}  // namespace LearningCourse

namespace ExploringContent::Common {
// Data assets have a macro of their own because they are loaded by kind, while components are
// attached to game objects.
KIVO_DATA_ASSET(ExploringContents);
}  // namespace ExploringContent::Common

namespace LearningCourse::Common {
KIVO_DATA_ASSET(TheoryVideo);
KIVO_DATA_ASSET(CodingSimulation);
KIVO_DATA_ASSET(Practice);
KIVO_DATA_ASSET(LearningStep);
KIVO_DATA_ASSET(KivoKitStep);
KIVO_DATA_ASSET(CLanguageStep);
// This is the asset type Common::Certification, distinct from the page, model and controller
// registered above with Certification in their names.
KIVO_DATA_ASSET(Certification);
// Inside Common the bare name finds the asset type Common::LearningCourse before the enclosing
// namespace of the same name, because lookup starts at the innermost scope.
KIVO_DATA_ASSET(LearningCourse);
}  // namespace LearningCourse::Common

namespace LearningCourse {
KIVO_COMPONENT(Model_LearningCourse);
// The types with and without the Pt ending are separate classes, so registering one does not cover
// a template that names the other.
KIVO_COMPONENT(Page_LearningCourseDone);
KIVO_COMPONENT(Model_LearningCourseDone);
KIVO_COMPONENT(Controller_LearningCourseDone);
KIVO_COMPONENT(Page_LearningCourseDonePt);
KIVO_COMPONENT(Model_LearningCourseDonePt);
KIVO_COMPONENT(Controller_LearningCourseDonePt);
KIVO_COMPONENT(Page_CodingLessonPt);
KIVO_COMPONENT(Model_CodingLessonPt);
KIVO_COMPONENT(Controller_CodingLessonPt);
KIVO_COMPONENT(Page_Project);
KIVO_COMPONENT(Model_Project);
KIVO_COMPONENT(Controller_Project);
KIVO_COMPONENT(ProjectCard);
KIVO_COMPONENT(Model_CodingSimulation);
KIVO_COMPONENT(Controller_CodingSimulation);
KIVO_COMPONENT(Page_CodingSimulation);
KIVO_COMPONENT(Controller_LearningCourse);
KIVO_COMPONENT(Page_LearningCourse);
KIVO_COMPONENT(LearningStepContentCard);
KIVO_COMPONENT(LearningStepCard);
KIVO_COMPONENT(CLanguageStepCard);
KIVO_COMPONENT(CertificationCard);
KIVO_COMPONENT(CLanguageCertificationCard);
KIVO_COMPONENT(CLanguageSkipCard);
KIVO_COMPONENT(Controller_SelectCourse);
KIVO_COMPONENT(Page_SelectCourse);
KIVO_COMPONENT(SubPage_BlockCodingMissionTutorial);
KIVO_COMPONENT(Controller_BlockCodingMissionTutorial);
KIVO_COMPONENT(Model_CodingMission);
KIVO_COMPONENT(Controller_CodingMission);
KIVO_COMPONENT(Page_CodingMission);
KIVO_COMPONENT(ToggleTabJoystickController);
KIVO_COMPONENT(MoodLamp);
KIVO_COMPONENT(CodingMissionCard);
KIVO_COMPONENT(CodingMissionScrollRect);
}  // namespace LearningCourse

namespace LearningCourse::Common {
// Lookup works outwards only: a name from LearningCourse can be seen inside Common, but this one
// would not be found from a plain LearningCourse block.
KIVO_COMPONENT(TouchedInputModule);
}  // namespace LearningCourse::Common

namespace LearningCourse::Tutorials {
KIVO_COMPONENT(CdsTutorial);
KIVO_COMPONENT(Dht11Tutorial);
KIVO_COMPONENT(IrSensorTutorial);
KIVO_COMPONENT(JoystickTutorial);
KIVO_COMPONENT(PotentiometerTutorial);
KIVO_COMPONENT(SoilMoistureSensorTutorial);
KIVO_COMPONENT(TiltSensorTutorial);
KIVO_COMPONENT(UltrasonicSensorTutorial);
KIVO_COMPONENT(WaterLevelSensorTutorial);
KIVO_COMPONENT(SoundSensorTutorial);
KIVO_COMPONENT(SerialModalTutorial);
}  // namespace LearningCourse::Tutorials

namespace LearningCourse::Common {
// Common and Tutorials are siblings and do not see each other's bare names, so the tutorial list
// is interrupted for this one type.
KIVO_COMPONENT(PointerAnimation);
}  // namespace LearningCourse::Common

namespace LearningCourse::Tutorials {
KIVO_COMPONENT(PointerTutorial);
KIVO_COMPONENT(SpeechBubbleTutorial);
KIVO_COMPONENT(ModuleHighlightTutorial);
KIVO_COMPONENT(CodingIconButtonTutorial);
KIVO_COMPONENT(SerialMonitorTutorial);
KIVO_COMPONENT(FirstSimulationTutorial);
}  // namespace LearningCourse::Tutorials

namespace LearningCourse {
// These two are members of LearningCourse itself, despite the word Tutorial in their names, so
// they cannot be moved into a block for names found only in Tutorials.
KIVO_COMPONENT(UiClickTutorialModule);
KIVO_COMPONENT(UiClickTutorial);
KIVO_COMPONENT(Controller_LearningStepContents);
KIVO_COMPONENT(Model_LearningStepContents);
KIVO_COMPONENT(Page_LearningStepContents);
KIVO_COMPONENT(PracticeCard);
KIVO_COMPONENT(PracticeGroupCard);
KIVO_COMPONENT(Model_Theory);
KIVO_COMPONENT(Controller_Theory);
KIVO_COMPONENT(Page_Theory);
}  // namespace LearningCourse
