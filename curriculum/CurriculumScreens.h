// The curriculum's sub-pages, popups and components, registered wherever this header is included: the
// kivo shell includes it so that the unit player's page templates and the curriculum popups bind by
// name. New curriculum screens add their header here.
#pragma once

#include "curriculum/pages/blockcoding/BlockCodingTemplateTutorial.h"
#include "curriculum/hosts/ArduinoEditor.h"
#include "curriculum/hosts/BlockCodingTemplate.h"
#include "curriculum/hosts/CodingTab.h"
#include "curriculum/examples/ExampleProjectPage.h"
#include "curriculum/pages/circuit/CircuitTutorials.h"
#include "curriculum/pages/content/ContentPages.h"
#include "curriculum/pages/mission/BlockCodingMissionTemplate.h"
#include "curriculum/pages/quiz/QuizTemplate.h"
#include "curriculum/pages/quiz/QuizTemplateTutorial.h"
#include "curriculum/pages/remote/RemoteControllerTemplate.h"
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
