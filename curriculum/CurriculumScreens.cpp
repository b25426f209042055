// Every curriculum screen that a template, scene or model names, registered here under its template name
// rather than in its header, so that a unit which includes the header builds no registration. A program
// that links the library statically calls RegisterCurriculumComponents(), which pulls this unit, and those of the
// libraries it stands on, into the program; in a shared library they register at load.
#include "curriculum/CurriculumScreens.h"

#include "curriculum/pages/blockcoding/BlockCodingTemplateTutorial.h"
#include "curriculum/hosts/ArduinoEditor.h"
#include "curriculum/hosts/BlockCodingTemplate.h"
#include "curriculum/hosts/CodingTab.h"
#include "curriculum/examples/ExampleProjectPage.h"
#include "curriculum/pages/circuit/CircuitPopups.h"
#include "curriculum/pages/circuit/CircuitTemplate.h"
#include "curriculum/pages/circuit/CircuitTutorials.h"
#include "curriculum/pages/content/ContentPages.h"
#include "curriculum/pages/mission/BlockCodingMissionTemplate.h"
#include "curriculum/pages/quiz/QuizTemplate.h"
#include "curriculum/pages/quiz/QuizTemplateTutorial.h"
#include "curriculum/pages/remote/RemoteControllerTemplate.h"
#include "curriculum/pages/simulation/SimulationPage.h"
#include "curriculum/pages/simulation/SimulationTutorials.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "curriculum/player/data/PageContract.h"
#include "curriculum/player/data/TemplateFactory.h"
#include "curriculum/player/popups/CurriculumPopups.h"
#include "curriculum/player/popups/StepTutorial.h"
#include "curriculum/catalogue/lists/CurriculumPage.h"
#include "curriculum/catalogue/lists/LearningCards.h"
#include "curriculum/catalogue/lists/LearningSubPages.h"
#include "curriculum/catalogue/progress/CurriculumModels.h"
#include "curriculum/pages/note/LearningNoteTemplate.h"
#include "curriculum/player/unit/CurriculumMenuButton.h"
#include "curriculum/player/unit/CurriculumUnitMain.h"
#include "curriculum/guide/GuidePages.h"
#include "curriculum/guide/UnitFAQ.h"
#include "course/CourseScreens.h"

namespace KIVO {

// The body only passes the call on to the course library; the curriculum's own types are
// registered by the KIVO_COMPONENT lines below. The function has to stay in the same unit as those
// lines: a linker takes an object out of a static library only when something refers to a symbol
// in it, and this is the symbol that programs refer to. Moved to another file, it would no longer
// bring the registrations along.
void RegisterCurriculumComponents() {
  RegisterCourseComponents();
}

}  // namespace KIVO

// Each type under the name that templates, scenes and models give it.
namespace Curriculum {
// The names are unqualified, so the lines must stay inside this namespace and the header that
// declares each type must be included above. A type that is renamed needs its new name here and in
// the templates, scenes and models that use it.
KIVO_COMPONENT(Page_Curriculum);
KIVO_COMPONENT(Controller_Curriculum);
// The cards are registered singly, with no model or controller line of their own.
KIVO_COMPONENT(LearningCurriculumCard);
KIVO_COMPONENT(LearningUnitCard);
KIVO_COMPONENT(CurriculumUnitCard);
KIVO_COMPONENT(SubPage_LearningCurriculum);
KIVO_COMPONENT(SubPage_LearningUnit);
KIVO_COMPONENT(Controller_LearningCurriculum);
KIVO_COMPONENT(Controller_LearningUnit);
// The three models close a block sorted by kind, so the parts of one screen, such as
// SubPage_LearningUnit, Controller_LearningUnit and Model_LearningUnit, stand apart here. Search
// by the shared ending when changing one.
KIVO_COMPONENT(Model_Curriculum);
KIVO_COMPONENT(Model_LearningCurriculum);
KIVO_COMPONENT(Model_LearningUnit);
// From here a screen's parts mostly stand together: page, model and controller take a line each,
// and registering one does not register the others.
KIVO_COMPONENT(Page_ExampleProjectContent);
KIVO_COMPONENT(Model_ExampleProjectContent);
KIVO_COMPONENT(Controller_ExampleProjectContent);
KIVO_COMPONENT(SubPage_Instructions);
KIVO_COMPONENT(Model_Instructions);
KIVO_COMPONENT(Controller_Instructions);
KIVO_COMPONENT(SubPage_Circuit);
KIVO_COMPONENT(Model_Circuit);
KIVO_COMPONENT(Controller_Circuit);
KIVO_COMPONENT(ExampleProjectCard);
// This screen takes two lines, page and controller, while the three guide pages after it take
// three.
KIVO_COMPONENT(Page_GuideMain);
KIVO_COMPONENT(Controller_GuideMain);
KIVO_COMPONENT(Page_GuideProblem);
KIVO_COMPONENT(Model_GuideProblem);
KIVO_COMPONENT(Controller_GuideProblem);
KIVO_COMPONENT(Page_GuideSolution);
KIVO_COMPONENT(Model_GuideSolution);
KIVO_COMPONENT(Controller_GuideSolution);
KIVO_COMPONENT(Page_GuideQuestion);
KIVO_COMPONENT(Model_GuideQuestion);
KIVO_COMPONENT(Controller_GuideQuestion);
// Registered under its bare name, as an item without the Page_, Model_ or Controller_ beginning.
KIVO_COMPONENT(QnAItem);
KIVO_COMPONENT(Page_CurriculumUnitFAQ);
KIVO_COMPONENT(Model_CurriculumUnitFAQ);
KIVO_COMPONENT(Controller_CurriculumUnitFAQ);
KIVO_COMPONENT(Page_ArduinoEditor);
KIVO_COMPONENT(Model_ArduinoEditor);
KIVO_COMPONENT(Controller_ArduinoEditor);
KIVO_COMPONENT(SubPage_BlockCodingTemplate);
KIVO_COMPONENT(Model_BlockCodingTemplate);
KIVO_COMPONENT(Controller_BlockCodingTemplate);
KIVO_COMPONENT(SubPage_Coding);
KIVO_COMPONENT(Model_Coding);
KIVO_COMPONENT(Controller_Coding);
// The tutorial pages in this list come in pairs of view and controller, without a model line.
KIVO_COMPONENT(SubPage_BlockCodingTemplateTutorial);
KIVO_COMPONENT(Controller_BlockCodingTemplateTutorial);
KIVO_COMPONENT(Popup_ToolTipDetail);
KIVO_COMPONENT(Model_ToolTipDetail);
KIVO_COMPONENT(Controller_ToolTipDetail);
// A pair as well, unlike the tool tip popup above, which has a model.
KIVO_COMPONENT(Popup_ModuleInformation);
KIVO_COMPONENT(Controller_ModuleInformation);
KIVO_COMPONENT(SubPage_CircuitTemplate);
KIVO_COMPONENT(Model_CircuitTemplate);
KIVO_COMPONENT(Controller_CircuitTemplate);
KIVO_COMPONENT(SubPage_CircuitTemplateTutorial);
KIVO_COMPONENT(Controller_CircuitTemplateTutorial);
KIVO_COMPONENT(SubPage_CircuitListTutorial);
KIVO_COMPONENT(Controller_CircuitListTutorial);
// Five content templates, grouped by kind: five views, then their five models, then their five
// controllers, in the same order each time. A sixth template of this shape needs a line in each of
// the three groups.
KIVO_COMPONENT(SubPage_ImageAndTextTemplate);
KIVO_COMPONENT(SubPage_ImageOnlyTemplate);
KIVO_COMPONENT(SubPage_UnitTitleTemplate);
KIVO_COMPONENT(SubPage_IndicatorTemplate);
KIVO_COMPONENT(SubPage_VideoOnlyTemplate);
KIVO_COMPONENT(Model_ImageAndTextTemplate);
KIVO_COMPONENT(Model_ImageOnlyTemplate);
KIVO_COMPONENT(Model_UnitTitleTemplate);
KIVO_COMPONENT(Model_IndicatorTemplate);
KIVO_COMPONENT(Model_VideoOnlyTemplate);
KIVO_COMPONENT(Controller_ImageAndTextTemplate);
KIVO_COMPONENT(Controller_ImageOnlyTemplate);
KIVO_COMPONENT(Controller_UnitTitleTemplate);
KIVO_COMPONENT(Controller_IndicatorTemplate);
KIVO_COMPONENT(Controller_VideoOnlyTemplate);
KIVO_COMPONENT(SubPage_BlockCodingMissionTemplate);
KIVO_COMPONENT(Model_BlockCodingMissionTemplate);
KIVO_COMPONENT(Controller_BlockCodingMissionTemplate);
KIVO_COMPONENT(SubPage_LearningNoteTemplate);
KIVO_COMPONENT(Model_LearningNoteTemplate);
KIVO_COMPONENT(Controller_LearningNoteTemplate);
KIVO_COMPONENT(SubPage_QuizTemplate);
KIVO_COMPONENT(Model_QuizTemplate);
KIVO_COMPONENT(Controller_QuizTemplate);
KIVO_COMPONENT(SubPage_QuizTemplateTutorial);
KIVO_COMPONENT(Controller_QuizTemplateTutorial);
// Two lines only. In the second name the first "Controller_" marks the kind of part, and the rest,
// "RemoteControllerTemplate", is the ending it shares with its view.
KIVO_COMPONENT(SubPage_RemoteControllerTemplate);
KIVO_COMPONENT(Controller_RemoteControllerTemplate);
KIVO_COMPONENT(Page_Simulation);
KIVO_COMPONENT(Model_Simulation);
KIVO_COMPONENT(Controller_Simulation);
// The three simulation tutorials are separate types with a controller each, so a change to one
// name leaves the other two pairs alone.
KIVO_COMPONENT(SubPage_SelectSimulationTutorial);
KIVO_COMPONENT(Controller_SelectSimulationTutorial);
KIVO_COMPONENT(SubPage_SimulationTutorial);
KIVO_COMPONENT(Controller_SimulationTutorial);
KIVO_COMPONENT(SubPage_SimulationAndGuideTutorial);
KIVO_COMPONENT(Controller_SimulationAndGuideTutorial);
KIVO_COMPONENT(Popup_CurriculumAlert);
KIVO_COMPONENT(Controller_CurriculumAlert);
KIVO_COMPONENT(Popup_CurriculumUnitTutorial);
KIVO_COMPONENT(Controller_CurriculumUnitTutorial);
// Of the three popups in this group, this is the one with a model line.
KIVO_COMPONENT(Popup_CurriculumGuide);
KIVO_COMPONENT(Model_CurriculumGuide);
KIVO_COMPONENT(Controller_CurriculumGuide);
KIVO_COMPONENT(CurriculumMenuButton);
// The unit's main page closes the list with the full set of three; the menu button above it is a
// single type.
KIVO_COMPONENT(Page_CurriculumUnitMain);
KIVO_COMPONENT(Model_CurriculumUnitMain);
KIVO_COMPONENT(Controller_CurriculumUnitMain);
}  // namespace Curriculum
