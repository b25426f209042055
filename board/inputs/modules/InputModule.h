// Simulation.InputModule: a sensor or control of the board whose values come from the input sources of
// its panel (an InputSourceContainer). It is an IModule (a virtual base it shares with the pin
// interfaces), so the board's Stop reaches it whether or not it sits on a pin. The coding screens hand it
// its panel with Initialize before the board initialises (board/inputs/setup).
#pragma once

#include <memory>

#include "board/core/BoardEnum.h"
#include "board/core/Modules.h"
#include "board/inputs/sources/InputSource.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Template.h"

namespace Simulation {

// A source value as a pin reads it: the fraction dropped (1023.9 reads 1023), saturating, NaN as 0.
int Truncate(float value);
// The source's value, 0 without a source.
float ValueOf(InputSource* source);

class InputModule : public engine::Behaviour, public engine::Serializable, public virtual IModule {
 public:
  using INPUT_DEVICE = KIVO::Enum::INPUT_DEVICE;

  INPUT_DEVICE CurrentInputDevice = INPUT_DEVICE::SERIAL_MONITOR;
  // The panel template; none when the panel sits on the module's own object.
  std::shared_ptr<engine::Template> inputSourceContainerPrefab;
  engine::Ref<InputSourceContainer> inputSourceContainer;

  // Remembers the panel and starts every source with its default, in list order. Overrides then keep
  // the sources their module names.
  virtual void Initialize(InputSourceContainer* controllerContainer);
  const std::shared_ptr<engine::Template>& GetInputSourceContainerPrefab() const { return inputSourceContainerPrefab; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  // Source k of the panel as an S; none, with a developer-log error naming the module, when the panel
  // lacks it. A module without its sources then reads 0 and resets nothing.
  template <class S = InputSource>
  S* KeepSource(size_t k) {
    S* source = dynamic_cast<S*>(inputSourceContainer ? inputSourceContainer->Source(k) : nullptr);
    if (!source) LogMissingSource(k);
    return source;
  }
  void LogMissingSource(size_t k) const;
};

// A module read from source 0 of its panel: keeps it and resets it.
class SingleSourceModule : public InputModule {
 public:
  void Initialize(InputSourceContainer* controllerContainer) override;
  // The source's reset; nothing without a source.
  void Reset() override;

 protected:
  // The source's value (0 without it), and as a pin reads it.
  float SourceValue() const { return ValueOf(source_.Get()); }
  int ReadSource() const;

 private:
  engine::Ref<InputSource> source_;
};

// A module read from sources 0 and 1: resets them only when both are there.
class SourcePairModule : public InputModule {
 public:
  void Initialize(InputSourceContainer* controllerContainer) override;
  void Reset() override;

 protected:
  // Source 0 or 1's value, 0 without it.
  float FirstValue() const { return ValueOf(first_.Get()); }
  float SecondValue() const { return ValueOf(second_.Get()); }

 private:
  engine::Ref<InputSource> first_;
  engine::Ref<InputSource> second_;
};

}  // namespace Simulation
