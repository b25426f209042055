// The card list of an assemble step. A card offers one part: dragged left out of the list it makes a
// copy of the part (PartModeling) that the finger carries to the model; over the list the drag
// scrolls. It counts the copies still to place and hides after the last; a double tap asks for the
// part's detail popup, and a special (mini-step) card blinks and reports single taps instead. The
// list builds the cards of each step, after the ones left from earlier steps, and can let the
// previous step's model fly into one of them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/ui/kit/text/Typography.h"
#include "makerspace/steps/cards/PartModeling.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Routine.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"
#include "platform/tween/Tween.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace KIVO {

struct AssemblyCardData : engine::Serializable {
  std::shared_ptr<engine::Sprite> partImage;
  engine::Ref<PartModeling> partModeling;  // the part template
  bool isIgnoreInstantiateAnim = false;

  void Fields(engine::FieldVisitor& v) override;
};

class MakingAssemblyCard : public engine::Behaviour,
                           public engine::Serializable,
                           public engine::IDrag,
                           public engine::IEndDrag,
                           public engine::IBeginDrag,
                           public engine::IPointerClick {
 public:
  static constexpr int FADE_COUNT = 3;
  static constexpr float FADE_TIME = 0.03f;

  engine::Event<> onClickCard;
  std::function<void(engine::GameObject*)> OnDoubleTapCard;
  bool isIgnoreInstantiateAnim = false;
  engine::Ref<engine::Image> image_blur;
  engine::Ref<engine::Image> image_outLine;
  engine::Ref<engine::Image> image_part;
  engine::Ref<engine::Image> image_question;
  engine::Ref<engine::Image> image_count;
  engine::Ref<Typography> text_count;
  engine::Ref<PartModeling> partTemplate;
  int count = 0;
  std::shared_ptr<engine::Sprite> partSprite;
  engine::Ref<engine::ScrollRect> scrollView_partList;
  engine::Ref<PartModeling> partModeling;  // the copy being dragged
  bool canIstantiate = true;               // no behaviour
  bool isDraggingModeling = false;
  bool isFirstTab = false;
  bool isClickAvailable = false;
  int scrollViewStartPointX = 0;
  float doubleTabTime = 0.25f;
  double firstClickTime = 0;

  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  // Also sets the threshold: the screen width less the list's width, truncated.
  void SetScrollView(engine::ScrollRect* scrollView);
  void SetPartSprite(std::shared_ptr<engine::Sprite> sprite);
  void SetPartImages();
  static void SetNativeImageSize(engine::Image* image, std::shared_ptr<engine::Sprite> sprite);
  void SetPartImageActive(bool isActive);
  void SetCardImage(bool isActive);
  void SetSpecialStageAlpha(float alpha);
  void SetMiniStep();
  void SetPartCount(int value);
  // A template without targets leaves the card inert (logged).
  void SetPartModeling(PartModeling* part);
  void UpdateCountText();
  void DeactivateCard();
  engine::Routine FadeInOut();

  void Fields(engine::FieldVisitor& v) override;

 private:
  bool CanMakeCopy() const;
  void StartPartDrag(engine::PointerEventData& eventData);
};

class MakingAssemblyScroll : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr int ANIMATION_HEIGHT = 120;  // no behaviour
  static constexpr float ANIMATION_DURATION = 0.1f;
  static constexpr float PREVIOUS_MODEL_ANIM_DURATION = 0.5f;
  static constexpr float PREVIOUS_MODEL_ANIM_DEPTH = 5;
  static constexpr float CARD_HEIGHT = 270;
  static constexpr double EXISTING_CARDS_PAUSE_MS = 500;
  static constexpr float BOUNCE = 150;

  engine::Event<> onCloseDetailPopup;
  engine::Ref<engine::Transform> previousModel;
  int animTargetIndex = 0;
  engine::Ref<MakingAssemblyCard> makingAssemblyCard;  // the card template
  engine::Ref<engine::Transform> makingAssemblyCardTransform;
  engine::Ref<engine::RectTransform> scrollComponent;  // no behaviour
  std::vector<AssemblyCardData> partDatas;
  bool shouldCardAnimPlay = false;

  // Builds the cards; ends after the pause for existing cards and the new cards' creation.
  engine::Task<> Initialize();
  engine::Task<> PlayScrollAnimation();
  engine::Sequence PlayPartToCardAnimation();
  void OnDoubleTabCard(engine::GameObject* part);

  void Fields(engine::FieldVisitor& v) override;

 private:
  void PrepareCard(MakingAssemblyCard* card);
  static void Fold(MakingAssemblyCard* card);
  MakingAssemblyCard* CardAt(int index) const;
};

}  // namespace KIVO
