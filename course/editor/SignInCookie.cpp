/*
 * Builds the sign-in cookie's text and hands it to the web view. Apply gathers the token, build
 * type and clock, while Text and ExpiryText depend only on their arguments, so their output can be
 * checked with a fixed time.
 */
#include "course/editor/SignInCookie.h"

#include <cstdio>

#include "app/network/NetworkManager.h"
#include "app/user/UserManager.h"
#include "platform/web/WebCookies.h"

namespace LearningCourse::SignInCookie {
namespace {

constexpr const char* DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string ExpiryText(engine::DateTime utc) {
  // A date with a four-digit year takes 29 characters plus the terminator, so 40 leaves room;
  // snprintf would cut off anything longer.
  char text[40];
  // Months count from 1, the table from 0: January gives 12 % 12 = 0 and December 23 % 12 = 11.
  // The remainders also keep both indexes inside their tables.
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", DAYS[utc.dayOfWeek() % 7], utc.day(),
                MONTHS[(utc.month() + 11) % 12], utc.year(), utc.hour(), utc.minute(), utc.second());
  return text;
}

std::string Text(std::string_view token, KIVO::BUILD_TYPE buildType, engine::DateTime utcNow) {
  std::string text = "sorvane-";
  text += buildType == KIVO::BUILD_TYPE::PRODUCT ? "prod" : "dev";
  text += "-user-token=";
  text += token;
  text += "; Expires=" + ExpiryText(utcNow.AddDays(EXPIRY_DAYS));
  text += "; path=/; Secure; SameSite=None; httponly";
  return text;
}

bool Apply(const std::string& url) {
  // Clearing comes before the guest check, so a guest does not keep the cookie of whoever was
  // signed in before.
  engine::web::WebCookies::ClearAll();
  KIVO::UserManager* users = KIVO::UserManager::Instance();
  if (users->CurrentUser().IsAnonymous()) return false;
  const auto& urls = KIVO::NetworkManager::Instance()->Urls;
  // Without a URL list the cookie takes the "dev" name.
  const KIVO::BUILD_TYPE buildType = urls ? urls->buildType : KIVO::BUILD_TYPE::DEV;
  return engine::web::WebCookies::SetCookie(url, Text(users->UserToken, buildType, engine::DateTime::UtcNow()));
}

}  // namespace LearningCourse::SignInCookie
