/*
 * Reads each placement's ad id from the current app configuration on every call, so no id is kept
 * here.
 */
#include "course/editor/done/ClanguageAds.h"

#include "app/network/AppConfig.h"

namespace LearningCourse {

std::string ClanguageContinueAd::GetAdId() const { return KIVO::AppConfig::Current()->clanguageContinueAdId; }

std::string ClanguageSeeAnswerAd::GetAdId() const { return KIVO::AppConfig::Current()->clanguageSeeAnswerAdId; }

}  // namespace LearningCourse
