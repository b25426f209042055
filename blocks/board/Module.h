// The base of every block-board module view: the six slots that the board's pin operations call, the
// circuit picture above the view that gated operations ask, and the read-back of the view's visible
// state (the board re-raises each change with the view's pins).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "blocks/board/pictures/CircuitItem.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class Module : public engine::Behaviour {
 public:
  // The slots, in order, with their defaults.
  virtual void DigitalWrite(bool /*high*/) {}
  virtual void AnalogWrite(int /*value*/) {}
  virtual std::string DigitalRead() { return "false"; }
  virtual std::string AnalogRead() { return "0"; }
  // Back to the resting state.
  virtual void OffModule() {}
  // Reads that are neither digital nor analog (the ultrasonic distance); none by default.
  virtual std::optional<std::string> CustomRead() { return std::nullopt; }

  // The nearest circuit picture at or above this view, found at creation.
  CircuitItem* circuitItem() const { return _circuitItem.Get(); }

  // Raised after every change of what the view shows, with a short description of it.
  engine::Event<Module*, const std::string&> visibleStateChanged;

  void Awake() override;

 protected:
  // Gated operations act only while this is true. A view without a circuit picture above it counts
  // as assembled (logged once).
  bool IsAssembled();
  // Reports what the view now shows; the same description twice in a row is no change.
  void ReportChange(const std::string& what);
  // A template fault of this view (a missing child or picture): logged the first time only.
  void LogTemplateFault(std::string_view what);

  engine::Ref<CircuitItem> _circuitItem;

 private:
  std::string lastReport_;
  bool loggedNoPicture_ = false;
  bool loggedFault_ = false;
};

}  // namespace KIVO
