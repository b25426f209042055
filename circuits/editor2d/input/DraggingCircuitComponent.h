// A button of the 2D editor's part list, one per part kind: a drag along the list scrolls it, and a drag
// above the list's height creates the part once, which then follows the finger and may snap onto a hole.
// The press starts a 0.25 s timer after which the device vibrates; a part created sooner vibrates then.
#pragma once

#include <functional>

#include "circuits/editor2d/model/CircuitComponent.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace Simulation_2D {

class CircuitComponent;

class DraggingCircuitComponent : public engine::Behaviour,
                                 public engine::Serializable,
                                 public engine::IPointerDown,
                                 public engine::IDrag,
                                 public engine::IPointerUp {
 public:
  static constexpr float TIME_TO_VIBRATE = 0.25f;

  // Creates a part from the template and returns it (the screen's create command).
  std::function<CircuitComponent*(CircuitComponent*)> OnClickComponentAction;
  CircuitComponent* _circuitComponent = nullptr;  // the template this button creates
  float _distanceToCreateComponent = 0;           // screen height in pixels above which a drag creates the part
  engine::Ref<engine::ScrollRect> _ScrollRect_CircuitComponentList;
  engine::Ref<CircuitComponent> createdComponent;
  bool _isTimerStarted = false;
  float _timerTime = 0;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void Update() override;
  void Fields(engine::FieldVisitor&) override {}

 private:
  void StopTimer();
};

}  // namespace Simulation_2D
