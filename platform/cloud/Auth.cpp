/*
 * Answers password-reset requests without sending mail. A request is recorded, gets its error from
 * the script for that address or from a format check, and is handed to the cloud runtime, which
 * settles the returned task on a later frame. Requests and scripts share one state.
 */
#include "platform/cloud/Auth.h"

#include <map>

#include "platform/cloud/Cloud.h"
#include "platform/cloud/CloudRuntime.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/tasks/TaskCompletionSource.h"

namespace engine::cloud {
namespace {

struct AuthState {
  std::map<std::string, std::optional<CloudError>> scripted;
  std::vector<std::string> resets;
};

AuthState& State() {
  static ResetOnLoop<AuthState> state;
  return *state;
}

bool LooksLikeEmail(const std::string& email) {
  size_t at = email.find('@');
  if (at == 0 || at == std::string::npos || email.find('@', at + 1) != std::string::npos) return false;
  size_t dot = email.find('.', at + 2);
  if (dot == std::string::npos || dot + 1 >= email.size()) return false;
  return email.find_first_of(" \t\r\n") == std::string::npos;
}

}  // namespace

Auth* Auth::DefaultInstance() {
  static Auth instance;
  return Cloud::IsReady() ? &instance : nullptr;
}

Task<> Auth::SendPasswordResetEmailAsync(const std::string& email) {
  TaskCompletionSource<> tcs;
  AuthState& state = State();
  // Recorded before any check, so refused addresses are listed too.
  state.resets.push_back(email);
  std::optional<CloudError> error;
  // A script replaces the format check, even when it holds no error. Without an error, injected
  // outcomes still apply.
  if (auto it = state.scripted.find(email); it != state.scripted.end()) {
    error = it->second;
  } else if (!LooksLikeEmail(email)) {
    error = CloudError(CloudErrorCode::INVALID_EMAIL, "The email address is badly formatted.");
  }
  detail::Schedule(
      CloudOperation::PASSWORD_RESET, email,
      [tcs](const detail::Outcome& outcome) { detail::Settle(tcs, outcome, [] {}); }, error);
  return tcs.Task();
}

void Auth::ScriptPasswordReset(const std::string& email, std::optional<CloudError> error) {
  State().scripted[email] = std::move(error);
}

std::vector<std::string> Auth::passwordResets() { return State().resets; }

}  // namespace engine::cloud
