// The zones of the in-app block editor: the list (MainBlockZone, the runner's source of blocks, with
// its empty-list hint, delete-all and auto-scroll while a block is dragged near its edges), the inner
// zone of a loop and the trash zone that deletes a list block dropped on it.
#pragma once

#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/Handlers.h"

namespace engine {
class CanvasGroup;
class EventSystem;
class Image;
class ScrollRect;
}  // namespace engine

namespace KIVO {

class Block;

// The pointer of the drag now going on, shared by the dragging block with the list. It lives in the
// event system, so it reads none once that is gone.
class SharedPointer {
 public:
  void Share(engine::PointerEventData* data);
  void Forget() { Share(nullptr); }
  engine::PointerEventData* Get() const;

 private:
  engine::Ref<engine::EventSystem> owner_;
  engine::PointerEventData* data_ = nullptr;
};

class DroppableZone : public engine::Behaviour,
                      public engine::IPointerEnter,
                      public engine::IPointerExit,
                      public engine::Serializable {
 public:
  enum class Type { Main = 0, Inner = 1, Delete = 2 };
  Type type = Type::Main;

  void OnPointerEnter(engine::PointerEventData& /*eventData*/) override {}
  void OnPointerExit(engine::PointerEventData& /*eventData*/) override {}
  void Fields(engine::FieldVisitor& v) override { v.Field("type", type); }
};

class InnerBlockZone : public DroppableZone {};

class MainBlockZone : public DroppableZone {
 public:
  static constexpr float AUTO_SCROLL_MIN_HEIGHT = 200;

  engine::Ref<engine::GameObject> infoText;
  engine::Ref<engine::GameObject> overlay;
  float scrollPadding = 55;
  float scrollVelocity = 8;
  engine::Ref<engine::RectTransform> cachedRectTransform;
  engine::Ref<engine::ScrollRect> cachedScrollRect;
  bool hasAutoScrollInited = false;
  float aboveLine = 0;
  float belowLine = 0;

  // The first live zone of the scene; a later one registers only once that one is destroyed.
  static MainBlockZone* Instance() { return registry_.Get(); }
  // Shared by every dragging block.
  static inline bool canAutoScroll = false;
  static inline SharedPointer cachedPointerEventData;

  // Every Block under the zone, inactive ones included, depth first: the runner's snapshot.
  std::vector<Block*> Blocks() const;
  // The blocks that are direct children of the list content, in order.
  std::vector<Block*> GetBlocksInChild() const;
  std::vector<engine::CanvasGroup*> CanvasGroups() const;
  // The list content: the zone's first child.
  engine::Transform* Content() const;
  // Asks first (the two-button alert); its OK deletes everything and closes the alert.
  void DeleteAll();
  // Destroys every child of the list content without asking.
  void DeleteAllImmediately();
  // Pointer hits of every transparency group under the list, but those tagged "CanPutBlock" stay on.
  void SetBlocksTakePointer(bool on);

  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  void Awake() override;
  // The hint, then one auto-scroll step.
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void AutoScroll();
  static inline engine::FirstInstanceRegistry<MainBlockZone> registry_;
};

class DeleteBlockZone : public DroppableZone, public engine::IDrop {
 public:
  engine::Ref<engine::Image> deleteBlockZoneImage;
  engine::Ref<engine::GameObject> closedTrashcanIcon;
  engine::Ref<engine::GameObject> openedTrashcanIcon;
  engine::Color normalColor = engine::Color::white;
  engine::Color highlightedColor = engine::Color::red;

  // On: the highlighted colour and the open lid; off: the normal colour and the closed lid.
  void SetActive(bool on);

  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnDrop(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
