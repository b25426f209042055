// Kit slot assembly: a board picture with one empty slot per part and a scrolling list of the parts.
// Parts go in a fixed order: a 0.2 s press on a part lifts a copy of its slot's picture, which
// follows the finger; dropped on its own slot on its turn it fills the slot, shows the slot's wiring
// and moves on. Drags that start without a lift scroll the list. Slot i belongs to part i; a kit
// with more parts than slots (or the reverse) works up to the shorter of the two.
#pragma once

#include <vector>

#include "app/ui/kit/button/CustomButton.h"
#include "app/util/Timer.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/graphics/Graphic.h"

namespace engine {
class ScrollRect;
}

namespace KIVO {

class KitDraggable;

class KitSlot : public engine::Behaviour,
                public engine::IDrop,
                public engine::IPointerEnter,
                public engine::IPointerExit,
                public engine::Serializable {
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Image> range;  // the drop-zone marker; may be absent
  bool isStandModule = false;        // its own picture stays invisible when filled
  bool isAssembled = false;

  void SetTransparancy(float num);
  void SetRange(bool on);
  // Every object below the slot (the slot itself stays); on also switches a NeoPixel view's pixels off.
  void SetLine(bool on);
  void SetRaycastTarget(bool on);

  void OnDrop(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  // The part whose lifted picture is being dragged, for the handlers.
  KitDraggable* DraggingKit(const engine::PointerEventData& eventData) const;
};

// On the board picture.
class KitManager : public engine::Behaviour {
 public:
  static KitManager* Instance() { return registry_.Get(); }

  std::vector<engine::Ref<KitSlot>> slots;
  int currentNum = 0;
  engine::Ref<KitDraggable> draggingKit;
  engine::Event<> OnFinishModuleAssemble;

  void KitUndo();
  void SetKitArrange(int num);
  void RotateCircuit();
  // The slot of part index, or none past the slots.
  KitSlot* SlotAt(int index) const;
  int SlotCount() const { return static_cast<int>(slots.size()); }
  // An accepted drop: the slot is filled and the next part's turn comes.
  void FillCurrent(KitSlot* slot);

  void Awake() override;
  void Start() override;

 private:
  static void SetSlot(KitSlot* slot, bool filled);
  static inline engine::FirstInstanceRegistry<KitManager> registry_;
};

// On the part list.
class KitDraggableManager : public engine::Behaviour {
 public:
  static KitDraggableManager* Instance() { return registry_.Get(); }

  void SetKitNum();
  void SetInteractable(int index);
  // Every part below the list, gathered on first use.
  const std::vector<engine::Ref<KitDraggable>>& Kits();

  void Awake() override;
  void Start() override;

 private:
  std::vector<engine::Ref<KitDraggable>> kits;
  bool gathered_ = false;
  static inline engine::FirstInstanceRegistry<KitDraggableManager> registry_;
};

class KitDraggable : public engine::Behaviour,
                     public engine::IPointerDown,
                     public engine::IPointerUp,
                     public engine::IPointerExit,
                     public engine::IBeginDrag,
                     public engine::IDrag,
                     public engine::IEndDrag,
                     public engine::Serializable {
 public:
  static constexpr float LONG_PRESS_SECONDS = 0.2f;
  static constexpr float SCROLL_CANCEL_PIXELS = 4;
  static constexpr long LIFT_VIBRATION_MS = 40;
  static constexpr float GHOST_ALPHA = 0.5f;
  static constexpr float GHOST_OVER_ALPHA = 0.8f;

  int kitNum = 0;
  engine::Vector2 draggingOffset;
  engine::Ref<engine::Image> draggingImage;
  Timer timer{LONG_PRESS_SECONDS};
  bool isPointerDown = false;
  bool isImageCreated = false;
  engine::Ref<engine::RectTransform> canvasRectTransform;

  bool IsImageCreated() const { return isImageCreated; }
  engine::ScrollRect* ScrollRectParent();
  DesignSystem::CustomButton* Button() const { return GetComponent<DesignSystem::CustomButton>(); }

  void OnEnterTarget(KitSlot* slot);
  void OnExitTarget(KitSlot* slot);
  void OnDropTarget(KitSlot* slot);
  void CreateDraggingImage(engine::PointerEventData& eventData);
  void UpdateDraggingImagePos(engine::PointerEventData& eventData);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Update() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("draggingOffset", draggingOffset); }

 private:
  // Whether this part's slot is the one slot given and its turn has come.
  bool IsMyTurnAt(const KitSlot* slot) const;
  KitSlot* OwnSlot() const;
  void ReleaseImage();
  void CancelPress();

  engine::PointerEventData* pressEvent_ = nullptr;
  engine::Ref<engine::ScrollRect> scrollRectParent_;
  bool scrolling_ = false;
  int64_t pressFrame_ = -1;
};

}  // namespace KIVO
