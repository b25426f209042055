// The two ad placements of the C course. Their identifiers are settings of the app configuration;
// nothing shows an ad (see app/ads).
#pragma once

#include <string>

#include "app/ads/AdMob.h"

namespace LearningCourse {

class ClanguageContinueAd : public KIVO::AdUnit {
 public:
  std::string GetAdId() const override;
};

class ClanguageSeeAnswerAd : public KIVO::AdUnit {
 public:
  std::string GetAdId() const override;
};

}  // namespace LearningCourse
