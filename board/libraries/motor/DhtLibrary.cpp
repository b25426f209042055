/*
 * Lets a sketch read temperature and humidity from a sensor on a digital pin. The constructor
 * finds the sensor and puts it in the shared state, begin records whether one is there, and both
 * reads go through ReadWhole, which needs the two. Objects from MakeDht hold nothing of their own,
 * so begin on one enables reads on all.
 */
#include "board/libraries/motor/DhtLibrary.h"

#include "board/inputs/modules/DhtSensor.h"
#include "board/libraries/LibraryMembers.h"

namespace CppInterpreter {

namespace {

using State = DhtLibrary::State;

// The reading without its fraction (-0.5 reads 0), or no result before a successful begin.
template <class Read>
Object ReadWhole(const std::shared_ptr<State>& state, Read read) {
  Simulation::DhtSensor* sensor = state->dhtSensor.Get();
  if (!state->isBegin || !sensor) return Object();
  return Int{Simulation::Truncate(read(*sensor))};
}

Object MakeDht(const std::shared_ptr<State>& state) {
  return MakeLibraryObject({
      {u"begin", AtOnce("DHT.begin",
                        [state](const Arguments&) {
                          // A snapshot: if a constructor finds the first sensor only after this
                          // call, begin has to be called again.
                          state->isBegin = static_cast<bool>(state->dhtSensor);
                          return Object();
                        },
                        {{}})},
      {u"readTemperature",
       AtOnce("DHT.readTemperature",
              [state](const Arguments&) { return ReadWhole(state, [](Simulation::DhtSensor& s) { return s.GetTemperature(); }); },
              {{}})},
      {u"readHumidity",
       AtOnce("DHT.readHumidity",
              [state](const Arguments&) { return ReadWhole(state, [](Simulation::DhtSensor& s) { return s.GetHumidity(); }); },
              {{}})},
  });
}

}  // namespace

void DhtLibrary::Initialize() {
  state_->arduino = arduino;
  const std::shared_ptr<State> state = state_;
  fields_[u"DHT11"] = Int{DHT11};
  // The sensor type is not used; a pin without a sensor keeps the earlier binding.
  header_[u"DHT"] = AtOnce(
      "DHT",
      [state](const Arguments& a) {
        // isBegin is left alone, so once begin has succeeded, a constructor that finds another
        // sensor redirects the reads at once.
        if (auto* sensor = DigitalModuleAs<Simulation::DhtSensor>(state->arduino, a[0].AsInt())) state->dhtSensor = sensor;
        return MakeDht(state);
      },
      {{INT, INT}});
}

}  // namespace CppInterpreter
