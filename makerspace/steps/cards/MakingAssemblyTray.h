// The simpler tray of the folding step: a panel that slides in and out, and single-use cards whose
// drag reuses one part copy until it is accepted. TriggerModeling reports the start of a drag on its
// object.
#pragma once

#include "makerspace/steps/cards/PartModeling.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"
#include "platform/ui/events/Handlers.h"

namespace KIVO {

class MakingAssemblyTray : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr float SLIDE_SECONDS = 1;

  engine::Ref<engine::RectTransform> trayPanel;

  void OnTray();
  // Off to the right by the panel's own width.
  void OffTray();

  void Fields(engine::FieldVisitor& v) override;
};

class MakingAssemblyTrayCard : public engine::Behaviour,
                               public engine::Serializable,
                               public engine::IDrag,
                               public engine::IEndDrag {
 public:
  engine::Ref<engine::RectTransform> tray;
  engine::Ref<PartModeling> partTemplate;
  engine::Ref<PartModeling> partModeling;  // reused between drags until accepted
  bool isDraggingModeling = false;
  int trayStartPointX = 0;

  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
};

enum class EVENT_TYPE { ON_DRAG = 0, ON_ASSEMBLE = 1 };

class TriggerModeling : public engine::Behaviour,
                        public engine::Serializable,
                        public engine::IDrag,
                        public engine::IEndDrag,
                        public engine::IBeginDrag {
 public:
  EVENT_TYPE eventType = EVENT_TYPE::ON_DRAG;
  engine::Event<> OnEventTriggered;

  void OnDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData&) override {}
  void OnBeginDrag(engine::PointerEventData& eventData) override;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
