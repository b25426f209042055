// The wire colour table.
#include "circuits/editor2d/model/ColorIndexer.h"

#include <string>

#include "platform/core/log/Log.h"
#include "platform/core/values/Random.h"

namespace Simulation_2D {

// Looks up wire colours by index and draws random indexes for them; an index such as −1 or 7 is
// logged and answered with the first colour.
engine::Color ColorIndexer::GetColor(int index) const {
  if (index < 0 || index >= MaxIndex()) {
    engine::Log::Error("ColorIndexer: no wire colour at index " + std::to_string(index) + " (0 to 6)");
    return COLORS[0];
  }
  return COLORS[static_cast<size_t>(index)];
}

// The upper bound is exclusive, so the draw gives 0 to 6, which GetColor accepts.
int ColorIndexer::RandomIndex() const { return engine::Random::Range(0, MaxIndex()); }

}  // namespace Simulation_2D
