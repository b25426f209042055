// The staged long-press assembly: part cards in a scrolling list, grouped in numbered stages. A card of
// the open stage pressed for a moment shows its 3D piece under the finger; dropped on one of the
// card's drop places, the finished piece appears there. The next stage opens when every card of the
// open one is placed, and a stage may end in an intermediate assembly that replaces its pieces.
#pragma once

#include <memory>
#include <vector>

#include "app/util/Timer.h"
#include "platform/camera/Camera.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"
#include "platform/templates/Template.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/ScrollRect.h"
#include "platform/world/physics/Collider.h"

namespace KIVO {

class DraggableAssemblyPart;
class DroppableAssemblyPart;
class IntermediateAssemblyPart;
class FinalAssemblyPart;

class AssemblyController : public engine::Behaviour, public engine::Serializable {
 public:
  // The first controller created, until it is destroyed; then the next one created.
  static AssemblyController* Instance();

  engine::Ref<IntermediateAssemblyPart> intermediateAssemblyPart;
  engine::Ref<FinalAssemblyPart> finalAssemblyPart;
  std::vector<engine::Ref<engine::GameObject>> intermediateAssemblyParts;
  int currentAssemblyIndex = 1;

  int CurrentAssemblyIndex() const { return currentAssemblyIndex; }
  void SetCurrentAssemblyIndex(int index) { currentAssemblyIndex = index; }
  // Every card below the controller, hidden ones included, found on first use.
  const std::vector<engine::Ref<DraggableAssemblyPart>>& cashedDraggableAssemblyParts();
  std::vector<DraggableAssemblyPart*> ActiveDraggableAssemblyParts();
  void UpdateInteractableParts();
  // After a drop: opens the next stage when no card of the open one has a piece left to place.
  void OnPartDropped();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  std::vector<engine::Ref<DraggableAssemblyPart>> cards_;
  bool cardsFound_ = false;
};

class DraggableAssemblyPart : public engine::Behaviour,
                              public engine::Serializable,
                              public engine::IPointerDown,
                              public engine::IPointerUp,
                              public engine::IPointerExit,
                              public engine::IBeginDrag,
                              public engine::IDrag,
                              public engine::IEndDrag {
 public:
  static constexpr float LONG_PRESS_SECONDS = 0.1f;
  static constexpr float VIEW_DEPTH = 10;
  static constexpr float SCROLL_CANCEL_PIXELS = 4;
  static constexpr long VIBRATION_MS = 40;
  static constexpr engine::Color InteractableColor{1, 1, 1, 1};
  static constexpr engine::Color UnInteractableColor{1, 1, 1, 0.3f};

  std::shared_ptr<engine::Template> templateToDrag;
  std::vector<engine::Ref<DroppableAssemblyPart>> targets;
  int assemblyIndex = 0;
  engine::Ref<engine::Graphic> image;
  engine::Ref<engine::GameObject> draggingObject;
  Timer timer{LONG_PRESS_SECONDS};
  bool isPointerDown = false;
  engine::PointerEventData cashedPointerEvent;
  bool isObjectCreated = false;
  bool interactable = false;
  engine::Ref<engine::ScrollRect> cachedScrollView;
  engine::Ref<engine::Camera> cachedCamera;
  engine::Ref<engine::Graphic> cachedRaycastImage;

  bool Interactable() const { return interactable; }
  void SetInteractableFlag(bool value) { interactable = value; }
  void SetInteractable(bool value);
  bool IsRemainAssemblyPart() const { return RemainAssemblyPartCount() > 0; }
  int RemainAssemblyPartCount() const;
  void UpdateUI(bool pressed);
  static constexpr const char* COUNT_TEXT_NAME = "text_count";

  // The card's count text: its child "text_count", else its first text.
  engine::Text* CountText() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void CancelPress();
  void ShowPiece();
  void PlacePiece(engine::Vector2 screenPosition);
  void RemovePiece();
  void SetBoundaries(bool onlyHidden, bool enabled);
  void SetModelTurning(bool on);
  bool holdsTouchService_ = false;
};

class DroppableAssemblyPart : public engine::Behaviour,
                              public engine::Serializable,
                              public engine::IPointerEnter,
                              public engine::IPointerExit,
                              public engine::IDrop {
 public:
  engine::Ref<engine::GameObject> body;
  engine::Ref<engine::GameObject> guide;

  // The drop place's collider, found on its object on first use.
  engine::Collider* boundary();
  bool IsBodyHidden() const;

  void Awake() override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnDrop(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Ref<engine::Collider> boundary_;
};

// The drop places below an assembly part, active ones only, found on first use.
class AssemblyPartGroup : public engine::Behaviour, public engine::Serializable {
 public:
  const std::vector<engine::Ref<DroppableAssemblyPart>>& cashedDroppableAssemblyParts();
  // True while a drop place below still has its body hidden.
  bool IsRemainAllIntermediateAssemblyPart();

 private:
  std::vector<engine::Ref<DroppableAssemblyPart>> places_;
  bool found_ = false;
};

class IntermediateAssemblyPart : public AssemblyPartGroup {
 public:
  engine::Ref<engine::GameObject> draggableAssemblyPartImage;  // no behaviour

  // Hides the intermediate assembly and shows the final one.
  void EndAnimate();
  void CompleteAnimate() {}
  void Fields(engine::FieldVisitor& v) override;
};

class FinalAssemblyPart : public AssemblyPartGroup {
 public:
  void Fields(engine::FieldVisitor&) override {}
};

}  // namespace KIVO
