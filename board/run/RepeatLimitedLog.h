// The run loop's developer log, with identical repeats held back: a sketch without loop() fails every
// pass, about once a frame. A text is logged the first time; its repeats within the next second of
// unscaled time are counted, and from then on at most one line a second follows, as
// "{text} (repeated {n} times)" with the repeats since the last line.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/core/log/Log.h"

namespace StartSimulation {

class RepeatLimitedLog {
 public:
  static constexpr int64_t WINDOW_MICROS = 1000000;

  void Write(engine::LogLevel level, const std::string& text);

 private:
  struct Seen {
    int64_t loggedAt = 0;
    int64_t repeats = 0;
  };
  std::unordered_map<std::string, Seen> seen_;
};

}  // namespace StartSimulation
