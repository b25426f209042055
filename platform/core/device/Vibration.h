// Device vibration. Each request is recorded in order; the shell performs it through its handler.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class Vibration {
 public:
  static void Vibrate(long milliseconds);
  static const std::vector<long>& requests();
  static void SetHandler(std::function<void(long)> handler);
};

}  // namespace engine
