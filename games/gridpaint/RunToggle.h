// The grid paint game's run toggle, on a Toggle: on sets the status Play and runs the block list;
// off stops the runner and sets the status Stop. Whatever ends a run (the end of the list, a paint
// past the last cell, the empty-list alert) sets Stop, which turns the toggle off.
#pragma once

#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"

namespace engine {
class Toggle;
}

namespace KIVO {

class RunToggle : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Toggle> toggle;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(engine::FieldVisitor& /*v*/) override {}

 private:
  static void OnSwitched(bool on);

  engine::ListenerId switchListener_ = 0;
  engine::ListenerId statusListener_ = 0;
};

}  // namespace KIVO
