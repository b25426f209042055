// The five step-card kinds: a block step, a C chapter, a certificate, the C certificate and the C
// skip test. The course map builds the first three; the other two are for the C course's own pages.
#pragma once

#include <memory>
#include <vector>

#include "app/ui/effects/Animations.h"
#include "course/map/cards/LearningCourseStepCard.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"

namespace LearningCourse {

// A block-coding step: opens the step's contents.
class LearningStepCard : public LearningCourseStepCard {
 public:
  static constexpr float COMPLETE_VALUE = 1;
  bool IsCompleted = false;
  engine::Ref<engine::GameObject> gameObj_lock;
  engine::Ref<KIVO::GrayScale> thumbnailGrayScale;

  void SetStepCard(const std::shared_ptr<Common::LearningCourseStep>& step, const Common::ChapterDTO& chapterData) override;
  void SetProgress(float value) override;
  void SetProgressAnimation(float target);
  void SetStepCardUnLocked();
  void SetStepCardComplete();
  void SetStepCardFree(const std::shared_ptr<Common::LearningCourseStep>& step, const Common::ChapterDTO& chapterData);
  void Fields(engine::FieldVisitor& v) override;
};

// A C chapter: opens the chapter page of the screen's size, or toasts while it is an addition.
class CLanguageStepCard : public LearningCourseStepCard {
 public:
  static constexpr float COMPLETE_VALUE = 1;
  static constexpr float TABLET_INCH = 7.5f;
  bool IsCompleted = false;
  engine::Ref<engine::GameObject> gmo_lock;
  engine::Ref<engine::GameObject> gmo_addition;
  engine::Ref<KIVO::GrayScale> thumbnailGrayScale;

  void SetStepCard(const std::shared_ptr<Common::LearningCourseStep>& step, const Common::ChapterDTO& chapterData) override;
  void SetProgress(float value) override;
  void SetProgressAnimation(float target);
  void SetStepCardUnLocked();
  void SetStepCardComplete();
  void SetStepCardFree(const std::shared_ptr<Common::LearningCourseStep>& step);
  void SetStepCardAddition();
  void Fields(engine::FieldVisitor& v) override;
};

// A certificate: the name entry once earned, else a notice; the question button opens the guide.
class CertificationCard : public LearningCourseStepCard {
 public:
  static constexpr float COMPLETE_VALUE = 1;
  KIVO::Enum::LEARNING_STEP_PROGRAM StepProgram = KIVO::Enum::LEARNING_STEP_PROGRAM::BASIC;
  std::function<void()> OnClickQuestion;
  engine::Ref<DesignSystem::CustomButton> btn_question;
  std::vector<engine::Ref<KIVO::GrayScale>> grayScales;

  void SetStepCard(const std::shared_ptr<Common::LearningCourseStep>& step, const Common::ChapterDTO& chapterData) override;
  void SetProgress(float value) override;
  void SetProgressAnimation(float target);
  void OnClickActivationCertificate();
  void OnClickDeactivationCertificate();
  void Fields(engine::FieldVisitor& v) override;

 protected:
  bool WiresCardOnAwake() const override { return false; }
  void OnAwake() override;
  void RemoveGrayScales();
  // Whether a tap opens the name entry whatever the progress.
  virtual bool AlwaysNameEntry() const { return false; }
};

class CLanguageCertificationCard : public CertificationCard {
 public:
  void SetProgress(float value) override;

 protected:
  bool AlwaysNameEntry() const override { return true; }
};

// The C skip test: not open yet, its tap only toasts.
class CLanguageSkipCard : public LearningCourseStepCard {
 public:
  static constexpr float COMPLETE_VALUE = 1;
  bool IsCompleted = false;
  engine::Ref<engine::GameObject> gameObj_lock;
  engine::Ref<KIVO::GrayScale> thumbnailGrayScale;

  void SetCardThumbnail(std::shared_ptr<engine::Sprite> picture) override;
  void SetStepCard(const std::shared_ptr<Common::LearningCourseStep>& step, const Common::ChapterDTO& chapterData) override;
  void SetProgress(float value) override;
  void SetStepCardUnLocked(std::shared_ptr<engine::Material> material);
  void SetStepCardComplete();
  // Unlocks with the grey material; below full progress the first grayscale child greys again, and a
  // tap opens the step's contents as a block card does.
  void SetStepCardFree(const std::shared_ptr<Common::LearningCourseStep>& step, const Common::ChapterDTO& chapterData);
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace LearningCourse
