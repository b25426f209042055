// Simulation.InputSource: one on-screen widget of an input module's panel (a slider, a push button, a
// watering can, a stick, a knob, a dragged target, the serial terminal). The module reads the widget's
// current value whenever the sketch reads its pin. InputSourceContainer is the panel: its sources in
// template order, as the modules expect them.
#pragma once

#include <string>
#include <vector>

#include "board/core/BoardEnum.h"
#include "board/core/Modules.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"

namespace Simulation {

class InputSource : public engine::Behaviour, public engine::Serializable {
 public:
  using INPUT_DEVICE = KIVO::Enum::INPUT_DEVICE;

  // Set in the template; the screens find the serial terminal's panel by it.
  INPUT_DEVICE CurrentInputDevice = INPUT_DEVICE::SERIAL_MONITOR;

  virtual float GetValue() = 0;
  // Back to the state at the start of a run (at the board's initialisation and after every stop).
  virtual void Reset() = 0;
  // Once, when the module is initialised with its panel.
  virtual void StartWithDefaultValue() {}

  void Fields(engine::FieldVisitor& v) override;

 protected:
  // Analytics event "clicked_inputDevice" with "inputType"; the sources' SendEventLog.
  static void LogInputDevice(const std::string& inputType);
};

}  // namespace Simulation

// The panel of an input module.
class InputSourceContainer : public engine::Behaviour, public engine::Serializable {
 public:
  std::vector<engine::Ref<Simulation::InputSource>> sources;

  // Source k, or none when the panel has no live source there.
  Simulation::InputSource* Source(size_t k) const;

  void Fields(engine::FieldVisitor& v) override { v.Field("sources", sources); }
};
