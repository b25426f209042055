// The run clock of the play screen and the row of lives on a match card. The clock counts game time
// upwards from 0 while on and shows whole hours, minutes and seconds; nothing resets it, so each play
// screen gets a fresh one. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"

namespace Voltiad {

class VoltiadTimer : public engine::Behaviour, public engine::Serializable {
 public:
  // Hours, minutes and seconds, in that order.
  std::vector<engine::Ref<KIVO::Typography>> text_time;

  // The elapsed seconds of the run, fraction included (it counts up despite its name).
  float TimeRemaining() const { return timeRemaining; }
  bool IsActive() const { return isActive; }
  void SetTimerOn() { isActive = true; }
  // Stopping keeps the value.
  void SetTimerOff() { isActive = false; }
  void Update() override;
  // At least two digits each, never cut: 360000 s is "100", "00", "00".
  static std::vector<std::string> FormatTime(float seconds);
  void Fields(engine::FieldVisitor& v) override { v.Field("text_time", text_time); }

 private:
  float timeRemaining = 0;
  bool isActive = false;
};

class VoltiadLife : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Image> img_life;

  void SetLifeColor(engine::Color color);
  void Fields(engine::FieldVisitor& v) override { v.Field("img_life", img_life); }
};

// Its icons are the lives on its active children, in child order.
class VoltiadLifeContainer : public engine::Behaviour, public engine::Serializable {
 public:
  std::vector<VoltiadLife*> Lives() const;
  // Greys the first n icons; the others keep their colour.
  void SwitchLifeColor(int n);
  // Shown with the first attempts icons grey, or hidden.
  void SetLifeContainerIsActive(bool state, int attempts);
  void Fields(engine::FieldVisitor&) override {}
};

}  // namespace Voltiad
