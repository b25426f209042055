// The quiz tutorial page, child 6 (QUIZ) of the curriculum tutorial popup: one page whose
// "Button_Next" runs the completion action it was opened with.
#pragma once

#include "course/mission/BlockCodingMissionTutorial.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace Curriculum {

class SubPage_QuizTemplateTutorial : public LearningCourse::OneButtonTutorialPage {};
class Controller_QuizTemplateTutorial
    : public LearningCourse::OneButtonTutorialController<SubPage_QuizTemplateTutorial> {};

}  // namespace Curriculum
