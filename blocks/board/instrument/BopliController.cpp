// Registration, pads in slots, the touch-pin masks and the clip sets.
#include "blocks/board/instrument/BopliController.h"

#include "blocks/board/hub/GlobalStateManager.h"
#include <fmt/format.h>

#include "platform/core/log/Log.h"

namespace KIVO {

namespace {
// Turns pin numbers and touch-pin masks into On and Off calls on pads, and hands the pads their
// clips. Awake calls the virtual Initialize, where the base registers the controller in the hub
// and the derived controllers then fill the slots from their child pads. Slots may be empty, so
// each use checks the reference first, and a pin outside 0-9 is ignored.
bool IsPin(int pin) { return pin >= 0 && pin < BopliController::PIN_COUNT; }
}  // namespace

void BopliController::Awake() { Initialize(); }

void BopliController::Initialize() { GlobalStateManager::Instance().SetBopliController(this); }

void BopliController::TakePads(bool includeInactive) {
  const std::vector<BopliModule*> pads = GetComponentsInChildren<BopliModule>(includeInactive);
  if (pads.size() > PIN_COUNT)
    engine::Log::Warning(fmt::format("{}: {} pads, only the first {} have touch pins", gameObject()->name,
                                     pads.size(), PIN_COUNT));
  // With fewer than ten pads the remaining slots keep what they held, empty at creation.
  for (size_t i = 0; i < pads.size() && i < PIN_COUNT; ++i) SetModule(static_cast<int>(i), pads[i]);
}

void BopliController::SetModule(int pin, BopliModule* module) {
  if (IsPin(pin)) bopliModules[static_cast<size_t>(pin)] = module;
}

void BopliController::InvokeOn(int pin) {
  if (!IsPin(pin)) return;
  if (BopliModule* pad = bopliModules[static_cast<size_t>(pin)].Get()) pad->On();
}

void BopliController::InvokeOff(int pin) {
  if (!IsPin(pin)) return;
  if (BopliModule* pad = bopliModules[static_cast<size_t>(pin)].Get()) pad->Off();
}

void BopliController::ReceiveValue(int pre, int cur) {
  for (int pin = 0; pin < PIN_COUNT; ++pin) {
    const int mask = 1 << pin;
    // For 5 to 4, pin 0 differs and is released, while pin 2 is set in both and is skipped, so a
    // held note does not restart.
    if ((pre & mask) == (cur & mask)) continue;
    if (cur & mask)
      InvokeOn(pin);
    else
      InvokeOff(pin);
  }
}

void BopliController::ApplyClips(int type, const Clips& first, const Clips& second, const Clips& third) {
  const Clips& clips = type == 2 ? third : type == 1 ? second : first;
  for (size_t pin = 0; pin < bopliModules.size(); ++pin) {
    BopliModule* pad = bopliModules[pin].Get();
    if (!pad) continue;
    engine::AudioSource* source = pad->NoteSource();
    if (!source) continue;
    source->SetClip(pin < clips.size() ? clips[pin] : nullptr);
  }
}

void BopliInstrumentController::Initialize() {
  BopliController::Initialize();
  TakePads(false);
}

void BopliTutorialContoller::Initialize() {
  BopliController::Initialize();
  TakePads(true);
}

void BopliGuitarController::SetType(int type) {
  BopliInstrument::SetType(type);
  const bool electric = type == static_cast<int>(BopliEnum::GUITAR_TYPE::ELECTRIC);
  // The cast gives null for an empty slot or a pad of another kind, and both are passed over.
  for (const auto& slot : bopliModules)
    if (auto* string = dynamic_cast<BopliGuitar*>(slot.Get())) string->_isElectric = electric;
}

}  // namespace KIVO
