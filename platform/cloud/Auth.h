// The authentication stand-in: only the password-reset e-mail. An address that is not of the form
// local@domain.tld fails with code 11; tests can script the outcome for an address.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudError.h"
#include "platform/core/tasks/Task.h"

namespace engine::cloud {

class Auth {
 public:
  // None before a successful dependency check, and while the services are unavailable.
  static Auth* DefaultInstance();

  Task<> SendPasswordResetEmailAsync(const std::string& email);

  // Tests: the outcome for one address (none: success), and the addresses asked for so far.
  static void ScriptPasswordReset(const std::string& email, std::optional<CloudError> error);
  static std::vector<std::string> passwordResets();
};

}  // namespace engine::cloud
