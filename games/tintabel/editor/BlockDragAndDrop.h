// Drag and drop of the paint-by-code block editor. A drag shows a copy of its source that follows
// the pointer on top of the canvas, and a translucent indicator that moves through the palette's
// list and the bodies of container blocks and becomes the placed block on release. Toolbox boxes
// start a drag at the frame after their press; placed blocks after a 0.15 s long press, until which
// drags scroll the list. Copies, indicators and pressed blocks are held through Ref: one destroyed
// meanwhile reads as none and is never touched again.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "games/GamesEnum.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/util/Timer.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Template.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace KIVO {

class Controller_BlockPalette;
class DeleteBlockArea;

class DraggableBlockInTintabel : public engine::Behaviour,
                                 public engine::Serializable,
                                 public engine::IBeginDrag,
                                 public engine::IDrag,
                                 public engine::IEndDrag {
 public:
  static constexpr float DRAG_SCALE = 1.3f;
  static constexpr float DRAG_SCALE_SECONDS = 0.15f;
  static constexpr float INDICATOR_ALPHA = 0.4f;

  engine::Ref<engine::GameObject> blockToDrag;
  engine::Ref<engine::GameObject> DraggingBlock;
  engine::Ref<engine::GameObject> BlockIndicator;
  engine::Ref<engine::Transform> BlockIndicatorParentTransform;
  bool IsOnDeleteBlockZone = false;
  bool IsOnBlockPalette = false;
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  engine::Ref<Controller_BlockPalette> controller_BlockPalette;
  engine::Vector2 draggingOffset;
  float blockWidth = 0;
  float blockHeight = 0;

  void Awake() override;
  void OnEnable() override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override { v.Field("draggingOffset", draggingOffset); }

  // 40 % opaque and let through by the pointer, or fully opaque and hit-testable again.
  static void SetIndicatorLook(engine::GameObject* block, bool isIndicator);

 protected:
  // A new object that looks like the source, for the copy.
  virtual engine::GameObject* CreateDragCopy();
  // Begin drag: the copy on top of the nearest canvas at the pointer, scaled up, with the source's face.
  void BeginDragCopy(engine::Vector2 pointer);
  // Drag move: the copy follows; the indicator moves through the lists under the pointer.
  void DragMove(const engine::PointerEventData& eventData);
  // Drag end: the indicator becomes the placed block, or goes over the delete area.
  void Drop();
  Controller_BlockPalette* Palette();

 private:
  void ChooseIndicatorList(const engine::PointerEventData& eventData);
  void PlaceIndicator(engine::Vector2 pointer);
};

class BlockBox : public DraggableBlockInTintabel,
                 public engine::IPointerDown,
                 public engine::IPointerUp,
                 public engine::IPointerExit {
 public:
  Enum::TINTABEL_BLOCK_BOX_TYPE type = Enum::TINTABEL_BLOCK_BOX_TYPE::COLOR;
  std::shared_ptr<engine::Template> blockToReplace;
  std::function<void(Enum::TINTABEL_BLOCK_BOX_TYPE)> OnClickBlockBox;
  bool IsDraggingBlockCreated = false;
  engine::Ref<DesignSystem::CustomButton> button_blockBox;
  bool isPointerDown = false;
  std::optional<engine::PointerEventData> cachedEventData;

  void Awake() override;
  void Update() override;
  void OnBeginDrag(engine::PointerEventData& eventData) override { (void)eventData; }
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

  // The pointer entered or left the palette's drop area during this box's drag.
  void EnterBlockPalette(engine::Transform* list);
  void ExitBlockPalette();

 protected:
  engine::GameObject* CreateDragCopy() override;

 private:
  int pressFrame_ = 0;
};

class CreatedBlockInTintabel : public DraggableBlockInTintabel,
                               public engine::IPointerDown,
                               public engine::IPointerUp,
                               public engine::IPointerExit {
 public:
  static constexpr float LONG_PRESS_SECONDS = 0.15f;
  static constexpr float MAX_VERTICAL_STEP = 4;  // pixels a press may move per step before it scrolls
  static constexpr long VIBRATION_MILLISECONDS = 40;
  static constexpr float ANIM_DELAY = 0.2f;

  engine::Ref<DeleteBlockArea> cachedDeleteBlockArea;
  std::optional<engine::PointerEventData> cachedPointerEventData;
  bool isPointerDown = false;
  bool isDraggingBlockCreated = false;
  Timer timer{LONG_PRESS_SECONDS};
  engine::Ref<engine::ScrollRect> cachedScrollRect;

  void Awake() override;
  void Update() override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

 private:
  void PickUp();
  void CancelPress();
  void ShowDeleteArea(bool shown);
  // Shrinks the copy after ANIM_DELAY, destroys it, counts the blocks, then lays the list out.
  void PlayDestroyAnimation(engine::GameObject* copy);
  void CloseOwnNumberPad();

  bool scrolling_ = false;  // a drag handed to the scroll view
};

class DroppableZoneInTintabel : public engine::Behaviour,
                                public engine::IPointerEnter,
                                public engine::IPointerExit,
                                public engine::IDrop {
 public:
  void OnPointerEnter(engine::PointerEventData& eventData) override { (void)eventData; }
  void OnPointerExit(engine::PointerEventData& eventData) override { (void)eventData; }
  void OnDrop(engine::PointerEventData& eventData) override { (void)eventData; }
};

// The palette's drop area; its first child "Content" is the list.
class BlockContainer : public DroppableZoneInTintabel {
 public:
  engine::Ref<engine::RectTransform> contentRectTransform;

  void Awake() override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
};

// Shown only while a placed block is dragged; the pointer over it marks that block for deletion.
class DeleteBlockArea : public DroppableZoneInTintabel {
 public:
  void Awake() override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
};

}  // namespace KIVO
