// Every curriculum screen and component: including each header registers its types under their template names
// (KIVO_COMPONENT). A program that links the library statically calls RegisterCurriculumComponents(), which pulls this
// unit, and with it every registration, into the program; in a shared library they register at load.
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

namespace KIVO {

void RegisterCurriculumComponents() {}

}  // namespace KIVO
