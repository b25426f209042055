// The authored assets of a learning course, engine data assets read from JSON by field name (the
// format is in course/README.md). The course asset lists its steps in map order; a step points at its
// theory video, practices (each a circuit lesson and coding missions) or C lessons. An asset field
// holds either another asset by address, {"asset": "<address>"}, or the asset itself inline, an
// object whose "$type" names its kind; a step list mixes the step kinds so. An unknown kind or an
// address that cannot be loaded fails the whole load (the store logs it); the screens only read.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/core/BoardEnum.h"
#include "course/CourseEnum.h"
#include "circuits/lesson/players/CircuitAssemble.h"
#include "course/data/LearningCourseEnums.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/math/Vector.h"
#include "platform/templates/DataAssets.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Template.h"

namespace engine {
class Transform;
}

namespace LearningCourse {
class LearningCourseStepCard;
}

namespace LearningCourse::Common {

// A data asset that names its kind, so that one field can hold any of a family inline.
class CourseAsset : public engine::Serializable {
 public:
  virtual std::string_view Kind() const = 0;
};

class TheoryVideo : public CourseAsset {
 public:
  int id = 0;
  std::string title;  // localisation key
  int difficulty = 0;
  std::string videoUrl;

  std::string_view Kind() const override { return "TheoryVideo"; }
  void Fields(engine::FieldVisitor& v) override;
};

struct Missions {
  std::string missionTitle;
  std::string missionDetail;
  std::string code;  // the sketch the virtual board runs

  void Fields(engine::FieldVisitor& v);
  bool operator==(const Missions&) const = default;
};

struct TutorialInfo {
  TutorialPlayerPrefs tutorialPlayerPrefs = TutorialPlayerPrefs::PRACTICE;
  TutorialType tutorialType = TutorialType::MODULE_HIGHLIGHT;
  KIVO::Enum::INPUT_DEVICE inputDevice = KIVO::Enum::INPUT_DEVICE::SERIAL_MONITOR;
  int index = 0;
  std::string command;
  SpeechBubbleType speechBubbleType = SpeechBubbleType::UP;
  std::string tutorialTxtKey;  // localisation key

  void Fields(engine::FieldVisitor& v);
  bool operator==(const TutorialInfo&) const = default;
};

// One coding mission's board and script.
class CodingSimulation : public CourseAsset {
 public:
  std::shared_ptr<engine::Template> simulationGameObject;
  bool shouldAdjustCamera = false;
  engine::Vector3 cameraPosition;  // [x, y, z]
  bool hasPiezoBuzzer = false;
  std::vector<KIVO::Enum::INPUT_DEVICE> inputDevices;  // INPUT_DEVICE numbers
  std::vector<Missions> missions;
  std::vector<TutorialInfo> tutorialInfos;

  std::string_view Kind() const override { return "CodingSimulation"; }
  void Fields(engine::FieldVisitor& v) override;
};

class Practice : public CourseAsset {
 public:
  std::string title;
  std::shared_ptr<CircuitAssemble> circuit;  // none: the practice has no circuit task
  std::vector<std::shared_ptr<CodingSimulation>> codingSimulation;

  std::string_view Kind() const override { return "Practice"; }
  void Fields(engine::FieldVisitor& v) override;
};

// What a C chapter lists: lessons and example projects.
struct ChapterContentsData {
  std::string title;
  bool isPro = false;     // the card shows its pro mark
  bool isActive = false;  // the card is shown active

  virtual ~ChapterContentsData() = default;
  virtual void Fields(engine::FieldVisitor& v);

 protected:
  ChapterContentsData() = default;
  ChapterContentsData(const ChapterContentsData&) = default;
  ChapterContentsData& operator=(const ChapterContentsData&) = default;
};

struct CLanguageLesson : ChapterContentsData {
  bool isTheory = false;              // a theory lesson, else an exercise
  bool shouldLocalizedTitle = false;  // title is a localisation key

  CLanguageLesson() = default;
  CLanguageLesson(const CLanguageLesson&) = default;
  CLanguageLesson& operator=(const CLanguageLesson&) = default;
  void Fields(engine::FieldVisitor& v) override;
};

struct CLanguageExampleProject : ChapterContentsData {
  int level = 0;
  std::shared_ptr<engine::Sprite> thumbnail;

  CLanguageExampleProject() = default;
  CLanguageExampleProject(const CLanguageExampleProject&) = default;
  CLanguageExampleProject& operator=(const CLanguageExampleProject&) = default;
  void Fields(engine::FieldVisitor& v) override;
};

// The base of every step asset. A step's place in the course's list is its index on the course map.
class LearningCourseStep : public CourseAsset {
 public:
  int id = 0;
  std::string name;          // localisation key of the title
  std::string thumbnailkey;  // picture name in the course thumbnail atlas
  KIVO::Enum::LEARNING_STEP_STATE stepState{};
  KIVO::Enum::LEARNING_STEP_PROGRAM stepProgram = KIVO::Enum::LEARNING_STEP_PROGRAM::BASIC;
  std::shared_ptr<engine::Template> stepCard;

  void Fields(engine::FieldVisitor& v) override;
  // Instantiates stepCard under cardParent and gives its card component; defined with the card
  // family of the course map.
  ::LearningCourse::LearningCourseStepCard* CreateStepCard(engine::Transform* cardParent) const;
};

// A block-coding step.
class LearningStep : public LearningCourseStep {
 public:
  std::shared_ptr<TheoryVideo> theoryVideo;
  std::vector<std::shared_ptr<Practice>> practices;

  std::string_view Kind() const override { return "LearningStep"; }
  void Fields(engine::FieldVisitor& v) override;
};

// A kit-course step; the kit screens read its two strings.
class KivoKitStep : public LearningCourseStep {
 public:
  std::string adImageKey;
  std::string purchaseLink;
  std::vector<std::shared_ptr<Practice>> practices;

  std::string_view Kind() const override { return "KivoKitStep"; }
  void Fields(engine::FieldVisitor& v) override;
};

// A C-language chapter.
class CLanguageStep : public LearningCourseStep {
 public:
  std::vector<CLanguageLesson> lessons;
  std::vector<CLanguageExampleProject> exampleProjects;

  std::string_view Kind() const override { return "CLanguageStep"; }
  void Fields(engine::FieldVisitor& v) override;
};

class Certification : public LearningCourseStep {
 public:
  std::string_view Kind() const override { return "Certification"; }
};

// The course asset.
class LearningCourse : public CourseAsset {
 public:
  std::vector<std::shared_ptr<LearningCourseStep>> learningCourseSteps;

  std::string_view Kind() const override { return "LearningCourse"; }
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace LearningCourse::Common
