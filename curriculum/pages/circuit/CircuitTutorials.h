// The circuit page's two one-time tutorials, children 0 (CIRCUIT) and 1 (CIRCUIT_LIST) of the
// curriculum tutorial popup: one page each whose "Button_Next" runs the completion action it was
// opened with.
#pragma once

#include "course/mission/BlockCodingMissionTutorial.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace Curriculum {

class SubPage_CircuitTemplateTutorial : public LearningCourse::OneButtonTutorialPage {};
class Controller_CircuitTemplateTutorial
    : public LearningCourse::OneButtonTutorialController<SubPage_CircuitTemplateTutorial> {};

class SubPage_CircuitListTutorial : public LearningCourse::OneButtonTutorialPage {};
class Controller_CircuitListTutorial
    : public LearningCourse::OneButtonTutorialController<SubPage_CircuitListTutorial> {};

}  // namespace Curriculum
