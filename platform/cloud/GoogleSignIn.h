// The account sign-in stand-in: Configure stores the options, SignIn answers with the scripted
// account on a later frame, or ends cancelled or faulted (CloudError) as scripted. No network.
#pragma once

#include <optional>
#include <string>

#include "platform/cloud/CloudError.h"
#include "platform/core/tasks/Task.h"

namespace engine::cloud {

struct GoogleSignInConfiguration {
  std::string webClientId;
  bool requestIdToken = false;
  bool requestAuthCode = false;
  bool requestEmail = false;
};

struct GoogleSignInResult {
  std::string authCode;
  std::string email;
};

class GoogleSignIn {
 public:
  static void Configure(GoogleSignInConfiguration configuration);
  static const GoogleSignInConfiguration& configuration();
  // Fails when not configured; otherwise the scripted outcome (cancelled when none is scripted).
  static Task<GoogleSignInResult> SignIn();

  // Tests: the next sign-ins give this account, end cancelled, or fail with error.
  static void ScriptAccount(GoogleSignInResult account);
  static void ScriptCancel();
  static void ScriptFailure(CloudError error);
};

}  // namespace engine::cloud
