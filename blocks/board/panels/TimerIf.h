// The timer panel: while started it counts frame time and shows the seconds with two decimals and
// digit grouping ("3.50", "1,234.50"). It keeps counting across Pause; the runner's Stop clears it
// to "0" and stops it, and Play does not start it (its controls call SetTimer and ResetTimer).
#pragma once

#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Methods.h"
#include "platform/ui/text/Text.h"

namespace KIVO {

struct ExecutionStatusChangedEventArgs;
class CourseState;

class TimerIf : public engine::Behaviour {
 public:
  // The first live timer panel; a later one registers once that one is destroyed.
  static TimerIf* Instance() { return registry_.Get(); }

  bool started = false;
  float elapsedTime = 0;
  // "ValueField/SensorValue".
  engine::Ref<engine::Text> secondLabel;

  void SetTimer(bool on) { started = on; }
  void ResetTimer() { elapsedTime = 0; }
  float ElapsedTime() const { return elapsedTime; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnExecutionStatusChanged(const ExecutionStatusChangedEventArgs& e);

  engine::ListenerId statusListener_ = 0;
  static inline engine::FirstInstanceRegistry<TimerIf> registry_;
};

}  // namespace KIVO
