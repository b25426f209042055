// The failure of a cloud call: a faulted task carries one. Codes follow the services' own numbering
// (document database: 1 cancelled, 3 invalid argument, 5 not found, 14 unavailable; authentication:
// 11 invalid e-mail address).
#pragma once

#include <stdexcept>
#include <string>

namespace engine::cloud {

struct CloudErrorCode {
  static constexpr int CANCELLED = 1;
  static constexpr int INVALID_ARGUMENT = 3;
  static constexpr int NOT_FOUND = 5;
  static constexpr int INVALID_EMAIL = 11;
  static constexpr int UNAVAILABLE = 14;
};

class CloudError : public std::runtime_error {
 public:
  CloudError(int code, const std::string& message) : std::runtime_error(message), code(code), message(message) {}
  int code;
  std::string message;
};

}  // namespace engine::cloud
