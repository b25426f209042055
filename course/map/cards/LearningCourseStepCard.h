// A step card: the course map's view of one step, with thumbnail, localised title and a hexagon
// outline whose filled part shows the progress. The kinds (StepCards.h) differ in their marks, their
// tap and what full progress removes. The widgets are assigned on the card template a step names.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "course/CourseEnum.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "course/data/LearningCourseAssets.h"
#include "course/data/LearningCourseRecords.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/graphics/Graphic.h"

namespace LearningCourse {

class IStepCardSetter {
 public:
  virtual ~IStepCardSetter() = default;
  virtual void SetStepCard(const std::shared_ptr<Common::LearningCourseStep>& step, const Common::ChapterDTO& chapterData) = 0;
};

// The screen's diagonal in inches (pixels over dots per inch); the chapter pages pick their layout by it.
float ScreenDiagonalInches();

class LearningCourseStepCard : public engine::Behaviour, public engine::Serializable, public IStepCardSetter {
 public:
  std::function<void()> OnClickCard;
  std::shared_ptr<engine::Material> grayMaterial;
  float progress = 0;
  engine::Ref<engine::Image> img_thumbnail;
  engine::Ref<KIVO::Typography> txt_title;
  engine::Ref<DesignSystem::CustomButton> btn_card;
  engine::Ref<engine::Image> img_hexagonLine;
  engine::Ref<engine::Image> img_hexagonLineProgress;
  std::string titleLocalizationKey;

  virtual void SetCardThumbnail(std::shared_ptr<engine::Sprite> picture);
  virtual void SetProgress(float value);

  void SetCardTitle(const std::string& key);
  void SetCardThumbnailColor(engine::Color color);
  void SetColorHexagon(KIVO::Enum::LEARNING_STEP_PROGRAM program);
  // Wires btn_card to run OnClickCard; each card calls it once.
  void SetCardButtonAction();
  // Tweens the fill to target over duration, then vibrates 40 ms and, when target >= 1, runs onFull.
  void SetCardProgressAnimation(float target, float duration, std::function<void()> onFull);

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

 protected:
  // Whether Awake wires btn_card (the certificate kinds wire it in SetStepCard instead).
  virtual bool WiresCardOnAwake() const { return true; }
  virtual void OnAwake() {}

 private:
  bool cardWired_ = false;
  engine::ListenerId languageListener_ = 0;
};

}  // namespace LearningCourse
