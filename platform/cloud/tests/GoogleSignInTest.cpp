#include "platform/cloud/GoogleSignIn.h"

#include "platform/cloud/tests/CloudTestSupport.h"
#include "platform/core/log/Log.h"

namespace engine::cloud {
namespace {

using GoogleSignInTest = CloudTest;

TEST_F(GoogleSignInTest, EndsWithTheScriptedAccountCancelOrFailure) {
  EXPECT_TRUE(Finish(GoogleSignIn::SignIn()).IsFaulted()) << "not configured";
  GoogleSignIn::Configure({"client-id.apps", true, true, true});
  EXPECT_TRUE(GoogleSignIn::configuration().requestAuthCode);

  GoogleSignIn::ScriptAccount({"auth-code-123456", "pupil@example.com"});
  Task<GoogleSignInResult> ok = GoogleSignIn::SignIn();
  EXPECT_FALSE(ok.IsCompleted());
  GoogleSignInResult result = Finish(ok).Result();
  EXPECT_EQ(result.authCode, "auth-code-123456");
  EXPECT_EQ(result.email, "pupil@example.com");
  EXPECT_EQ(Log::Redact("code auth-code-123456"), "code ***");

  GoogleSignIn::ScriptCancel();
  EXPECT_TRUE(Finish(GoogleSignIn::SignIn()).IsCanceled());
  GoogleSignIn::ScriptFailure(CloudError(12500, "sign-in failed"));
  Task<GoogleSignInResult> failed = Finish(GoogleSignIn::SignIn());
  ASSERT_TRUE(failed.IsFaulted());
  EXPECT_THROW(failed.Result(), CloudError);
}

}  // namespace
}  // namespace engine::cloud
