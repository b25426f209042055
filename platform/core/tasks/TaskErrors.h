// The two error kinds that tasks raise on their own: a cancelled wait and an exceeded time limit.
// Both pass through co_await like any other exception; a task that ends with Cancelled reads as
// canceled rather than faulted.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class Cancelled : public std::runtime_error {
 public:
  Cancelled() : std::runtime_error("The operation was canceled.") {}
  explicit Cancelled(const std::string& what) : std::runtime_error(what) {}
};

class TimeoutError : public std::runtime_error {
 public:
  explicit TimeoutError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
