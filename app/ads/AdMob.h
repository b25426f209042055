// The ad wrappers that some screens keep for their structure: a placement (AdUnit), an interstitial
// and a rewarded wrapper. Loading and showing do nothing, so no ad is ever shown and no caller waits.
// A development build uses the test identifiers. Every identifier comes from the app configuration.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace KIVO {

class AdUnit {
 public:
  virtual ~AdUnit() = default;
  // The production identifier of the placement.
  virtual std::string GetAdId() const = 0;
};

// The placement after which the answer of a mission is revealed.
class RevealAnswer : public AdUnit {
 public:
  std::string GetAdId() const override;
};

class AdMobInterstitial {
 public:
  explicit AdMobInterstitial(std::shared_ptr<AdUnit> adUnit);

  std::string interstitialAdId;
  std::shared_ptr<AdUnit> adUnit;
  std::string testAdId;
  std::string testDeviceId1, testDeviceId2;

  void LoadInterstitialAd() {}
  void ShowInterstitialAd() {}
};

class AdMobRewarded {
 public:
  explicit AdMobRewarded(std::shared_ptr<AdUnit> adUnit);

  std::string rewardedAdId;
  std::shared_ptr<AdUnit> adUnit;
  std::string testAdId;
  std::string testDeviceId1, testDeviceId2;
  std::function<void()> OnRewardEarned;

  void LoadRewardedAd() {}
  // Keeps the callback; nothing is shown, so it is never called.
  void ShowRewardedAd(std::function<void()> onRewardEarned) { OnRewardEarned = std::move(onRewardEarned); }
  void HandleRewardedAdClosed(const void* /*sender*/, const void* /*args*/) {}
};

}  // namespace KIVO
