// The learning course's screens and components, registered wherever this header is included: the
// kivo shell includes it so that the lobby's course button reaches the course screens and the course
// assets load by kind. New course screens and components add their header here.
#pragma once

#include "course/certificate/Certification.h"
#include "course/data/ExploringContents.h"
#include "course/data/LearningCourseAssets.h"
#include "course/data/Model_LearningCourse.h"
#include "course/map/cards/CardBases.h"
#include "course/map/cards/LearningStepContentCard.h"
#include "course/map/cards/StepCards.h"
#include "course/map/Controller_LearningCourse.h"
#include "course/map/Page_LearningCourse.h"
#include "course/map/select/Controller_SelectCourse.h"
#include "course/map/select/Page_SelectCourse.h"
#include "course/mission/BlockCodingMissionTutorial.h"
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
