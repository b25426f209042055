// Dragging blocks: a palette entry (CreatorBlock) lifts a copy of its block after a 0.2 s press and
// drops it into the list; a list block (CreatedBlock) lifts itself the same way and moves within the
// list or onto the trash zone. A shorter press, or a vertical move of more than 4 pixels in one event
// before the lift, hands the drag to the scroll view instead. A lift vibrates once for 40 ms.
#pragma once

#include "app/util/Timer.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/Handlers.h"

namespace engine {
class ScrollRect;
}

namespace KIVO {

class DeleteBlockZone;

class DraggableBlock : public engine::Behaviour,
                       public engine::IPointerDown,
                       public engine::IPointerUp,
                       public engine::IPointerExit,
                       public engine::IBeginDrag,
                       public engine::IDrag,
                       public engine::IEndDrag,
                       public engine::Serializable {
 public:
  enum class BlockType { Creator = 0, Created = 1 };
  static constexpr float LONG_PRESS_SECONDS = 0.2f;
  static constexpr float SCROLL_CANCEL_PIXELS = 4;
  static constexpr long LIFT_VIBRATION_MS = 40;
  static constexpr float FLOATING_TILT_DEGREES = 8;
  static constexpr float PLACEHOLDER_ALPHA = 0.4f;

  // What is copied (palette) or moved (list); a list block moves itself when none is set.
  engine::Ref<engine::GameObject> blockToDrag;
  engine::Vector2 draggingOffset;
  BlockType blockType = BlockType::Creator;
  engine::Ref<engine::RectTransform> canvasRectTransform;
  engine::Ref<engine::GameObject> draggingBlock;
  engine::Ref<engine::GameObject> placeholderBlock;
  engine::Ref<engine::Transform> placeholderBlockParent;
  bool onDeleteBlockZone = false;

  bool IsBlockCreated() const { return isBlockCreated_; }
  bool IsDraggingBlockCreated() const { return isDraggingBlockCreated_; }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  // The lift, once the press has lasted LONG_PRESS_SECONDS.
  virtual void Lift() = 0;
  // While lifted: the kind's own part of a drag step.
  virtual void DragLifted(engine::PointerEventData& eventData) = 0;
  virtual engine::ScrollRect* ScrollView() const = 0;

  // The lift's common start (the floating copy, the list's pointer hits off; none when there is nothing
  // to copy), its common end (the countdown stopped, one vibration), and the pointer-up's common part
  // (false when nothing was lifted).
  engine::GameObject* StartLift();
  void FinishLift();
  bool EndLift();

  // The common steps.
  void BeginFloatingCopy();
  void DragStep(engine::PointerEventData& eventData);
  void ChoosePlaceholderParent(engine::PointerEventData& eventData);
  void PlacePlaceholder(engine::PointerEventData& eventData);
  void DragEnd();
  // Over the trash zone the placeholder is destroyed; elsewhere it becomes an opaque list block.
  void SettlePlaceholder();
  void MakePlaceholder(engine::GameObject* block);
  void EndFloatingCopy();
  void CancelCountdown() { isPointerDown = false; }
  static void SetListTakesPointer(bool on);
  engine::Vector3 WorldPointUnder(engine::Vector2 screenPoint) const;

  Timer timer{LONG_PRESS_SECONDS};
  bool isPointerDown = false;
  engine::PointerEventData* cachedPointerEventData = nullptr;
  bool isBlockCreated_ = true;
  bool isDraggingBlockCreated_ = false;

 private:
  void HandToScrollView(engine::PointerEventData& eventData);
  bool scrolling_ = false;
  int64_t pressFrame_ = -1;
};

// A palette entry: its title is the localised "title_block_" + its object name.
class CreatorBlock : public DraggableBlock {
 public:
  engine::Ref<engine::Transform> headerTransform;
  engine::Ref<engine::ScrollRect> cachedScrollRect;

  void Awake() override;
  void Start() override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  // The list's side of a lifted entry: entering makes a new placeholder for the content, leaving
  // destroys it.
  void StartPlaceholderIn(engine::Transform* content);
  void DropPlaceholder();

 protected:
  void Lift() override;
  void DragLifted(engine::PointerEventData& eventData) override;
  engine::ScrollRect* ScrollView() const override { return cachedScrollRect.Get(); }
};

// A block in the list.
class CreatedBlock : public DraggableBlock {
 public:
  engine::Ref<DeleteBlockZone> cachedDeleteBlockZone;
  engine::Ref<engine::ScrollRect> cachedScrollRect;

  void Awake() override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  void Lift() override;
  void DragLifted(engine::PointerEventData& eventData) override;
  engine::ScrollRect* ScrollView() const override;

 private:
  // The first trash zone under the screen root, inactive ones included.
  void FindTrashZone();
};

}  // namespace KIVO
