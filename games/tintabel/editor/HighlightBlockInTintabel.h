// The chapter tutorial's hooks on the block and the box it highlights: a press moves the tutorial on;
// a release, one frame later, moves it on or back by what the release did.
#pragma once

#include "games/tintabel/Controller_TintabelTutorial.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/ui/events/Handlers.h"

namespace KIVO {

class HighlightBlockInTintabelPallete : public engine::Behaviour, public engine::IPointerDown, public engine::IPointerUp {
 public:
  static constexpr int DELETE_ORDER = 10;  // the "sequence" step that asks to delete the block

  engine::Ref<Controller_TintabelTutorial> controller_TintabelTutorial;
  bool willDestroy = false;

  void OnEnable() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 private:
  engine::Routine AfterRelease();
};

class HighlightBlockInTintabelToolbox : public engine::Behaviour, public engine::IPointerDown, public engine::IPointerUp {
 public:
  static constexpr int PLACE_ORDER = 8;  // the "sequence" step that asks to place a block

  engine::Ref<Controller_TintabelTutorial> controller_TintabelTutorial;

  void OnEnable() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 private:
  engine::Routine AfterRelease();
};

}  // namespace KIVO
