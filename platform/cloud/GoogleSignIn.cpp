/*
 * Simulates account sign-in from one shared state: Configure and the Script methods fill it, and
 * SignIn reads it and schedules how its task ends. Configure must come before SignIn, and the
 * latest Script call decides, since each one sets or clears both the account and the failure.
 */
#include "platform/cloud/GoogleSignIn.h"

#include "platform/cloud/Cloud.h"
#include "platform/cloud/CloudRuntime.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/tasks/TaskCompletionSource.h"

namespace engine::cloud {
namespace {

struct SignInState {
  std::optional<GoogleSignInConfiguration> configuration;
  std::optional<GoogleSignInResult> account;
  std::optional<CloudError> failure;
};

SignInState& State() {
  static ResetOnLoop<SignInState> state;
  return *state;
}

}  // namespace

void GoogleSignIn::Configure(GoogleSignInConfiguration configuration) { State().configuration = std::move(configuration); }

const GoogleSignInConfiguration& GoogleSignIn::configuration() {
  // Gives the returned reference something lasting to point to when nothing is configured.
  static const GoogleSignInConfiguration none;
  return State().configuration ? *State().configuration : none;
}

Task<GoogleSignInResult> GoogleSignIn::SignIn() {
  TaskCompletionSource<GoogleSignInResult> tcs;
  SignInState& state = State();
  std::optional<CloudError> error = state.failure;
  // Replaces a scripted failure, so a missing configuration is reported first.
  if (!state.configuration) error = CloudError(CloudErrorCode::INVALID_ARGUMENT, "Sign-in is not configured");
  // Copied now, so scripting another account while this sign-in is pending does not change its
  // result.
  std::optional<GoogleSignInResult> account = state.account;
  // Masking is process-wide: only a value long enough to be a credential is registered.
  if (account && account->authCode.size() >= 8) Log::RegisterSecret(account->authCode);
  detail::Schedule(
      CloudOperation::SIGN_IN, "",
      [tcs, account](const detail::Outcome& outcome) {
        // Injected failures and cancellations still go to Settle, which runs its work only on OK;
        // the dereference below therefore always finds an account.
        if (outcome.kind == detail::Outcome::Kind::OK && !account) {
          tcs.TrySetCanceled();  // nobody picked an account
          return;
        }
        detail::Settle(tcs, outcome, [&] { return *account; });
      },
      error);
  return tcs.Task();
}

void GoogleSignIn::ScriptAccount(GoogleSignInResult account) {
  State().account = std::move(account);
  State().failure.reset();
}

void GoogleSignIn::ScriptCancel() {
  State().account.reset();
  State().failure.reset();
}

void GoogleSignIn::ScriptFailure(CloudError error) {
  State().account.reset();
  State().failure = std::move(error);
}

}  // namespace engine::cloud
