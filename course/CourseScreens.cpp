// Every learning course screen and component: including each header registers its types under their template names
// (KIVO_COMPONENT). A program that links the library statically calls RegisterCourseComponents(), which pulls this
// unit, and with it every registration, into the program; in a shared library they register at load.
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

namespace KIVO {

void RegisterCourseComponents() {}

}  // namespace KIVO
