// The hamburger game's coding space: palette blocks tapped or dragged into the block list, placed blocks
// moved with a long press or deleted with a short tap or a drag out, and the list's change event. A
// drag shows a ghost under the nearest canvas and a 40 % placeholder where the block will land.
#pragma once

#include <functional>

#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/layout/ExpansionToggle.h"
#include "app/util/Timer.h"
#include "games/hamburger/HamburgerIngredientType.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/Handlers.h"
#include "platform/tween/Tween.h"

namespace KIVO {

// Declared ahead because HamburgerCodingBlock holds a ref to this type, whose definition stands at
// the end of the header.
class HamburgerBlockDropSpace;

// Shared base of the palette block and the placed block. It supplies the three drag handlers, the
// ghost and the placeholder. Both subclasses override OnBeginDrag and OnEndDrag; the placed block
// leaves OnDrag to this class.
class HamburgerDraggableBlock : public engine::Behaviour,
                                public engine::IBeginDrag,
                                public engine::IDrag,
                                public engine::IEndDrag,
                                public engine::Serializable {
 public:
  static constexpr const char* CODING_SPACE_ZONE_TAG = "Hamburger Coding Space Zone";
  static constexpr const char* WRAP_BLOCK_AREA_TAG = "WrapBlockArea";
  static constexpr const char* BLOCK_TAG = "BlocksInHamburger";
  static constexpr float CREATE_SCALE = 1.3f;
  static constexpr float CREATE_SECONDS = 0.15f;
  static constexpr float INDICATOR_ALPHA = 0.4f;

  engine::Ref<engine::GameObject> DraggingBlock;
  engine::Ref<engine::GameObject> BlockIndicator;
  bool IsOnBlockCodingSpace = false;
  engine::Ref<engine::Transform> BlockIndicatorParentTransform;
  bool ShouldUpdateIndicatorParent = false;  // not used

  engine::Ref<engine::GameObject> blockToDrag;
  engine::Vector2 draggingOffset;
  // Both sizes stay 0 until a block is measured, so a distance worked out from them before that
  // counts the block as having no extent.
  float blockWidth = 0, blockHeight = 0;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

  void UpdateBlockPosition(const engine::PointerEventData& eventData);
  // Static, like SetLook, so it works on the block passed in and not on the component that calls
  // it.
  static void PlayCreateAnimation(engine::GameObject* block);
  void UpdateBlockIndicatorParent(const engine::PointerEventData& eventData);
  void UpdateBlockIndicatorPosition(const engine::PointerEventData& eventData);

 protected:
  void DestroyGhost();

 public:
  // Alpha and hits of a block's own canvas group (added when missing).
  static void SetLook(engine::GameObject* block, float alpha, bool hittable);
};

// The palette side of the coding space. It adds pointer down, up and exit to the inherited drag
// handlers, so one component can tell a tap from a drag.
class HamburgerCodingBlock : public HamburgerDraggableBlock,
                             public engine::IPointerDown,
                             public engine::IPointerUp,
                             public engine::IPointerExit {
 public:
  static constexpr const char* DROP_SPACE_NAME = "BlockDropSpace";

  // A block whose type is not set counts as a patty.
  HAMBURGER_INGREDIENT_TYPE hamburgerBlock = HAMBURGER_INGREDIENT_TYPE::PATTY;
  // Empty until somebody assigns it. Calling an empty std::function throws, so test it before the
  // call.
  std::function<void(HAMBURGER_INGREDIENT_TYPE)> OnClickHamburgerBlock;
  engine::Ref<engine::GameObject> blockOnCodingSpace;
  // Hands out the plain pointer behind the ref. Test it before use, since the ref may hold
  // nothing.
  engine::GameObject* BlockOnCodingSpace() const { return blockOnCodingSpace.Get(); }
  engine::Ref<engine::GameObject> blockIndicatorForClick;
  engine::Ref<DesignSystem::CustomButton> button_hamburgerBlock;
  bool isPointerDown = false;
  // A separate event object held by value: the handlers receive theirs by reference, and this one
  // does not depend on that object outliving the call.
  engine::PointerEventData cachedEventData;
  engine::Ref<HamburgerBlockDropSpace> blockDropSpace;
  engine::Ref<engine::Transform> blockParent;
  bool IsDraggingBlockCreated = false;
  bool IsCodingSpaceActive = false;

  void Awake() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  // These three replace the base handlers for palette blocks, so the base steps run only where an
  // override calls them by name.
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

  // Appends a copy of blockOnCodingSpace as the last block of the list (a tap).
  void GetBlocksOnCodingSpace();

 private:
  void FindDropSpace();
};

// A block already in the list. Unlike the palette block it does not override OnDrag, so the
// movement during a drag comes straight from HamburgerDraggableBlock.
class HamburgerCreatedBlockInCodingSpace : public HamburgerDraggableBlock,
                                           public engine::IPointerDown,
                                           public engine::IPointerUp,
                                           public engine::IPointerExit {
 public:
  // Equal to DESTROY_SECONDS in value but independent of it, so the press length can change
  // without touching the shrink.
  static constexpr float LONG_PRESS_SECONDS = 0.15f;
  // In milliseconds, unlike the second-based constants around it: 40 here is 0.04 s.
  static constexpr long LIFT_VIBRATION_MS = 40;
  static constexpr float DESTROY_SECONDS = 0.15f;

  HAMBURGER_INGREDIENT_TYPE ingredientType = HAMBURGER_INGREDIENT_TYPE::PATTY;
  bool IsTrash = false;
  engine::PointerEventData cachedPointerEventDataForBlocksInCodingSpace;
  bool isPointerDown = false;
  bool isDraggingBlockCreated = false;
  // Each block owns its timer, set up with the 0.15 s press length, so a press on one block does
  // not advance another's.
  Timer timer{LONG_PRESS_SECONDS};

  void Update() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

  // The back-click sound, a shrink to 0 over 0.15 s and the block's destruction at its end.
  static engine::Sequence PlayDestroyAnimation(engine::GameObject* block);
};

// Does nothing by itself: the handlers have empty bodies, so a subclass overrides just the events
// it needs.
class HamburgerDroppableZone : public engine::Behaviour,
                               public engine::IPointerEnter,
                               public engine::IPointerExit,
                               public engine::IDrop,
                               public engine::Serializable {
 public:
  void OnPointerEnter(engine::PointerEventData&) override {}
  void OnPointerExit(engine::PointerEventData&) override {}
  void OnDrop(engine::PointerEventData&) override {}
  void Fields(engine::FieldVisitor&) override {}
};

// Overrides enter and exit but keeps the empty OnDrop, so a drop event on the space changes
// nothing. The end of a drag reaches the block classes through OnEndDrag.
class HamburgerBlockDropSpace : public HamburgerDroppableZone {
 public:
  static constexpr const char* BLOCKS_NAME = "Blocks";

  engine::Ref<engine::Transform> blockRectTransform;
  // Holds a single callback: assigning a second one replaces the first instead of adding to it.
  std::function<void()> OnBlockChanged;

  void Awake() override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
};

}  // namespace KIVO
