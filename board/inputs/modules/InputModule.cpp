/*
 * Connects input modules to the sources on their panel. Initialize stores the container and starts
 * its sources, after which the derived modules keep source 0, or sources 0 and 1, for later resets
 * and reads. Initialize must therefore run before those sources are used.
 */
#include "board/inputs/modules/InputModule.h"

#include <fmt/format.h>

#include "platform/core/log/Log.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/objects/GameObject.h"

namespace Simulation {

void InputModule::Initialize(InputSourceContainer* controllerContainer) {
  inputSourceContainer = controllerContainer;
  // A null container is still stored, replacing any earlier one, but no source is started.
  if (!controllerContainer) return;
  for (const auto& source : controllerContainer->sources)
    if (InputSource* s = source.Get()) s->StartWithDefaultValue();
}

void InputModule::LogMissingSource(size_t k) const {
  engine::Log::Error(fmt::format("{} \"{}\": its panel has no source {} of the kind it reads", ModuleKind(*this),
                                 gameObject()->name, k));
}

void InputModule::Fields(engine::FieldVisitor& v) {
  v.Field("CurrentInputDevice", CurrentInputDevice);
  v.Field("inputSourceContainerPrefab", inputSourceContainerPrefab);
  v.Field("inputSourceContainer", inputSourceContainer);
}

void SingleSourceModule::Initialize(InputSourceContainer* controllerContainer) {
  // The base runs first, so the sources have their default values before one is kept.
  InputModule::Initialize(controllerContainer);
  source_ = KeepSource(0);
}

void SingleSourceModule::Reset() {
  if (InputSource* source = source_.Get()) source->Reset();
}

int SingleSourceModule::ReadSource() const { return Truncate(SourceValue()); }

void SourcePairModule::Initialize(InputSourceContainer* controllerContainer) {
  InputModule::Initialize(controllerContainer);
  first_ = KeepSource(0);
  second_ = KeepSource(1);
}

void SourcePairModule::Reset() {
  // If either source is missing, neither is reset.
  if (!first_ || !second_) return;
  first_->Reset();
  second_->Reset();
}

int Truncate(float value) { return engine::Mathf::SaturatingToInt(value); }

// A missing source reads as 0, so callers need no null check.
float ValueOf(InputSource* source) { return source ? source->GetValue() : 0; }

}  // namespace Simulation
