// A card for one content of a step (theory video, 3D circuit or coding simulation): the content's
// face, a completed face for video and circuit reached by a 1 s flip, and a progress fill for the
// simulation. Driven from outside; no course screen creates it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "course/CourseEnum.h"
#include "app/ui/effects/Animations.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/graphics/Graphic.h"

namespace LearningCourse {

// Holds the references a template fills in and the state the setters act on. They are tested
// before use, so a template may leave parts out. The owner drives the card through the setters and
// hears of taps through OnClickCard.
class LearningStepContentCard : public engine::Behaviour, public engine::Serializable {
 public:
  using CardKind = KIVO::Enum::LEARNING_STEP_CONTENT_CARD_TYPE;

  // May be set or replaced at any time after Awake; while it is empty, a tap does nothing.
  std::function<void()> OnClickCard;
  engine::Ref<engine::Image> img_thumbnail;
  engine::Ref<KIVO::Typography> txt_title;
  engine::Ref<engine::Image> img_circuit;
  engine::Ref<DesignSystem::CustomButton> btn_card;
  engine::Ref<engine::GameObject> gameObj_playVideo;
  engine::Ref<engine::GameObject> gameObj_circuit;
  engine::Ref<engine::GameObject> gameObj_codingsimulation;
  engine::Ref<engine::GameObject> gameObj_playVideoComplete;
  engine::Ref<engine::GameObject> gameObj_circuitComplete;
  engine::Ref<engine::Image> img_progress;
  engine::Ref<KIVO::GrayScale> grayScale;
  // The angle at which Flip swaps the faces. The default quarter turn about y leaves them edge-on,
  // which hides the swap.
  engine::Vector3 ROTATION_ANGLE{0, 90, 0};
  // Kept beside the shown text because a language switch translates again from the key.
  std::string titleLocalizationKey;
  CardKind CardType = CardKind::VIDEO;

  void SetStepContentCardThumbnail(std::shared_ptr<engine::Sprite> sprite);
  void SetStepContentCardTitle(const std::string& key);
  void SetStepContentCardUnLocked(CardKind cardType);
  void SetPlayVideoStepContentCardUnLocked();
  void SetCircuitStepContentCardUnLocked();
  void SetSimulationStepContentCardUnLocked();
  void SetImageAlphaCircuit(int alpha);
  void SetPlayVideoCardComplete(bool isComplete);
  void SetCircuitCardComplete(bool isComplete);
  void SetStepContentCardComplete(CardKind cardType);
  void SetSimulationCardComplete(float progress);
  void SetStepContentCardCompleteAnimation(CardKind cardType);
  void SetSimulationCompleteAnimation(float endValue);

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  // The setter passed as show must belong to the same two faces: it is called with false before
  // the turn and with true halfway through.
  void Flip(const engine::Ref<engine::GameObject>& front, const engine::Ref<engine::GameObject>& completed,
            void (LearningStepContentCard::*show)(bool));
  // Lets OnDestroy take exactly this card's listener off the shared language event.
  engine::ListenerId languageListener_ = 0;
};

}  // namespace LearningCourse
