// The base of event-argument records: what a sender hands its handlers besides itself. Handlers of
// events that carry nothing take EventArgs::Empty.
#pragma once

namespace engine {

struct EventArgs {
  virtual ~EventArgs() = default;
  static const EventArgs Empty;
};

inline const EventArgs EventArgs::Empty{};

}  // namespace engine
