/*
 * Drives sign-in through scripted outcomes: a test configures the client, scripts an account, a
 * cancel or an error, then calls SignIn and ticks the loop until the task ends. The script has to
 * be in place before SignIn is called.
 */
#include "platform/cloud/GoogleSignIn.h"

#include "platform/cloud/tests/CloudTestSupport.h"
#include "platform/core/log/Log.h"

namespace engine::cloud {
namespace {

using GoogleSignInTest = CloudTest;

void ConfigureWithAuthCode() { GoogleSignIn::Configure({"client-id.apps", true, true, true}); }

// The unconfigured attempt must come first, as Configure sets shared static state.
TEST_F(GoogleSignInTest, FailsUntilConfiguredAndKeepsTheConfiguration) {
  EXPECT_TRUE(Finish(GoogleSignIn::SignIn()).IsFaulted()) << "not configured";
  ConfigureWithAuthCode();
  EXPECT_TRUE(GoogleSignIn::configuration().requestAuthCode);
}

TEST_F(GoogleSignInTest, EndsWithTheScriptedAccountOnALaterFrame) {
  ConfigureWithAuthCode();
  GoogleSignIn::ScriptAccount({"auth-code-123456", "pupil@example.com"});
  Task<GoogleSignInResult> ok = GoogleSignIn::SignIn();
  EXPECT_FALSE(ok.IsCompleted());
  GoogleSignInResult result = Finish(ok).Result();
  EXPECT_EQ(result.authCode, "auth-code-123456");
  EXPECT_EQ(result.email, "pupil@example.com");
}

TEST_F(GoogleSignInTest, TheAuthCodeIsMaskedInTheLog) {
  ConfigureWithAuthCode();
  GoogleSignIn::ScriptAccount({"auth-code-123456", "pupil@example.com"});
  ASSERT_FALSE(Finish(GoogleSignIn::SignIn()).IsFaulted());
  // Finishing a sign-in is what makes the code known to the log, so Redact is tried only after the
  // wait. Just the code is replaced; the text around it stays.
  EXPECT_EQ(Log::Redact("code auth-code-123456"), "code ***");
}

TEST_F(GoogleSignInTest, AScriptedCancelEndsCanceled) {
  ConfigureWithAuthCode();
  GoogleSignIn::ScriptCancel();
  // A cancel is an outcome of its own, separate from a fault.
  EXPECT_TRUE(Finish(GoogleSignIn::SignIn()).IsCanceled());
}

TEST_F(GoogleSignInTest, AScriptedFailureFaultsWithItsError) {
  ConfigureWithAuthCode();
  GoogleSignIn::ScriptFailure(CloudError(12500, "sign-in failed"));
  Task<GoogleSignInResult> failed = Finish(GoogleSignIn::SignIn());
  ASSERT_TRUE(failed.IsFaulted());
  try {
    failed.Result();
    FAIL() << "a faulted sign-in has no result";
  } catch (const CloudError& e) {
    EXPECT_EQ(e.code, 12500);
  }
}

}  // namespace
}  // namespace engine::cloud
