// The two buttons of a block circuit, pressed by the learner's pointer: ButtonSwitch reads "true"
// while held; PushButtonSwitch toggles at each press and keeps its state across Stop.
#pragma once

#include <string>

#include "blocks/board/BlockText.h"
#include "blocks/board/Module.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/templates/Methods.h"
#include "platform/ui/events/Handlers.h"

namespace KIVO {

class ButtonSwitch : public Module, public engine::IPointerDown, public engine::IPointerUp, public engine::IPointerExit {
 public:
  bool IsOn() const { return isOn_; }
  void SetButton(bool on);

  std::string DigitalRead() override { return BlockText::FromBool(isOn_); }
  // Released.
  void OffModule() override { SetButton(false); }

  void OnPointerDown(engine::PointerEventData&) override { SetButton(true); }
  void OnPointerUp(engine::PointerEventData&) override { SetButton(false); }
  void OnPointerExit(engine::PointerEventData&) override { SetButton(false); }

 private:
  bool isOn_ = false;
};

class PushButtonSwitch : public Module, public engine::IPointerDown {
 public:
  bool IsOn() const { return isOn_; }

  std::string DigitalRead() override { return BlockText::FromBool(isOn_); }

  // Each press toggles.
  void OnPointerDown(engine::PointerEventData&) override;

 private:
  bool isOn_ = false;
};

}  // namespace KIVO
