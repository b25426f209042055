/*
 * Picks the ad unit id and the test device ids for interstitial and rewarded ads from the app
 * configuration. Both constructors do this while the object is built.
 */
#include "app/ads/AdMob.h"

#include "app/network/AppConfig.h"
#include "platform/core/device/Application.h"

namespace KIVO {
namespace {

// The production id, or the test id in a development build; none without a placement.
std::string ChooseAdId(const std::shared_ptr<AdUnit>& adUnit, const std::string& testAdId) {
  if (engine::Application::isDevelopmentBuild()) return testAdId;
  return adUnit ? adUnit->GetAdId() : std::string();
}

// A parameter without a matching id keeps its value: with one id listed, only first is set.
void ReadTestDevices(std::string& first, std::string& second) {
  const std::vector<std::string>& ids = AppConfig::Current()->testDeviceIds;
  if (ids.size() > 0) first = ids[0];
  if (ids.size() > 1) second = ids[1];
}

}  // namespace

std::string RevealAnswer::GetAdId() const { return AppConfig::Current()->revealAnswerAdId; }

AdMobInterstitial::AdMobInterstitial(std::shared_ptr<AdUnit> adUnit)
    : adUnit(std::move(adUnit)), testAdId(AppConfig::Current()->interstitialTestAdId) {
  ReadTestDevices(testDeviceId1, testDeviceId2);
  // Needs this->, since the parameter of the same name was moved from and is now null.
  interstitialAdId = ChooseAdId(this->adUnit, testAdId);
}

AdMobRewarded::AdMobRewarded(std::shared_ptr<AdUnit> adUnit)
    : adUnit(std::move(adUnit)), testAdId(AppConfig::Current()->rewardedTestAdId) {
  ReadTestDevices(testDeviceId1, testDeviceId2);
  rewardedAdId = ChooseAdId(this->adUnit, testAdId);
}

}  // namespace KIVO
