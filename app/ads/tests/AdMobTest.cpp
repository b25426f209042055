/*
 * Checks that both ad wrappers take their identifiers from the current app configuration and the
 * kind of build, and that loading and showing never pay out a reward. The fixture installs a fresh
 * configuration before each test, ahead of the wrappers built in it.
 */
#include "app/ads/AdMob.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/network/AppConfig.h"
#include "platform/core/device/Application.h"
#include "platform/core/loop/Loop.h"

namespace KIVO {
namespace {

class AdMobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    auto config = std::make_shared<AppConfig>();
    config->revealAnswerAdId = "unit-reveal";
    config->interstitialTestAdId = "test-interstitial";
    config->rewardedTestAdId = "test-rewarded";
    config->testDeviceIds = {"device-1", "device-2"};
    AppConfig::SetCurrent(config);
  }
  void TearDown() override { engine::Loop::Reset(); }
};

TEST_F(AdMobTest, ADevelopmentBuildUsesTheTestIdentifiers) {
  // RevealAnswer gives both wrappers the same production identifier, so false expects
  // "unit-reveal" twice, while true expects each wrapper's own test identifier. The device
  // identifiers are the same in both passes.
  for (bool development : {false, true}) {
    SCOPED_TRACE(development);
    engine::Application::SetIsDevelopmentBuild(development);
    AdMobInterstitial interstitial(std::make_shared<RevealAnswer>());
    AdMobRewarded rewarded(std::make_shared<RevealAnswer>());
    EXPECT_EQ(interstitial.interstitialAdId, development ? "test-interstitial" : "unit-reveal");
    EXPECT_EQ(rewarded.rewardedAdId, development ? "test-rewarded" : "unit-reveal");
    EXPECT_EQ(interstitial.testDeviceId1, "device-1");
    EXPECT_EQ(rewarded.testDeviceId2, "device-2");
  }
}

TEST_F(AdMobTest, LoadsAndShowsHaveNoEffect) {
  AdMobInterstitial interstitial(std::make_shared<RevealAnswer>());
  interstitial.ShowInterstitialAd();  // before any load
  interstitial.LoadInterstitialAd();
  interstitial.ShowInterstitialAd();
  AdMobRewarded rewarded(std::make_shared<RevealAnswer>());
  int rewards = 0;
  rewarded.LoadRewardedAd();
  rewarded.ShowRewardedAd([&rewards] { ++rewards; });
  rewarded.HandleRewardedAdClosed(nullptr, nullptr);
  // Ten frames leave room for a reward that is merely deferred; the count must still be 0 although
  // the wrapper holds the callback.
  engine::Loop::RunFrames(10);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(static_cast<bool>(rewarded.OnRewardEarned));
  EXPECT_TRUE(engine::Application::openedUrls().empty());
}

}  // namespace
}  // namespace KIVO
