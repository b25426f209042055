/*
 * Holds what the input widgets share: the serialized device kind, the analytics event and the
 * panel's lookup of a source by position.
 */
#include "board/inputs/sources/InputSource.h"

#include "platform/cloud/Analytics.h"

namespace Simulation {

void InputSource::Fields(engine::FieldVisitor& v) { v.Field("CurrentInputDevice", CurrentInputDevice); }

void InputSource::LogInputDevice(const std::string& inputType) {
  engine::cloud::Analytics::LogEvent("clicked_inputDevice", engine::cloud::Parameter("inputType", inputType));
}

}  // namespace Simulation

// An index past the end gives null, so callers must check the result.
Simulation::InputSource* InputSourceContainer::Source(size_t k) const {
  return k < sources.size() ? sources[k].Get() : nullptr;
}
