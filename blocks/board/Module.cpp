// Module: the circuit picture above a view and the faults it logs once.
#include "blocks/board/Module.h"

#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {

void Module::Awake() { _circuitItem = GetComponentInParent<CircuitItem>(true); }

bool Module::IsAssembled() {
  if (CircuitItem* picture = _circuitItem.Get()) return picture->IsCircuitAssembled();
  if (!loggedNoPicture_) {
    loggedNoPicture_ = true;
    engine::Log::Warning("Module view " + gameObject()->name + " has no circuit picture above it; it counts as assembled");
  }
  return true;
}

void Module::ReportChange(const std::string& what) {
  // Only the latest text is kept for comparison: reports A, A, B, A raise three events. It is
  // stored before the event goes out, so a listener that leads to the same report again does not
  // start a loop.
  if (what == lastReport_) return;
  lastReport_ = what;
  visibleStateChanged.Invoke(this, what);
}

void Module::LogTemplateFault(std::string_view what) {
  // One flag covers all faults of this view, so after the first one a different fault is silent
  // too.
  if (loggedFault_) return;
  loggedFault_ = true;
  engine::Log::Error("Module view " + gameObject()->name + ": " + std::string(what));
}

}  // namespace KIVO
