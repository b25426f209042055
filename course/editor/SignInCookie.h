// The sign-in cookie of the hosted web apps (the project site, the web C editor): the web view's
// cookies are cleared, then, unless the user is a guest, one cookie that carries the bearer token is
// set for the page's own URL and for no other. Neither the cookie nor the token is ever logged.
#pragma once

#include <string>
#include <string_view>

#include "app/network/UrlList.h"
#include "platform/core/text/DateTime.h"

namespace LearningCourse::SignInCookie {

// How long the cookie lives.
inline constexpr int EXPIRY_DAYS = 7;

// "ddd, dd MMM yyyy HH:mm:ss" with English day and month names, followed by " GMT".
std::string ExpiryText(engine::DateTime utc);

// "sorvane-{prod|dev}-user-token={token}; Expires={UTC now + 7 days}; path=/; Secure; SameSite=None;
// httponly": "prod" only for PRODUCT.
std::string Text(std::string_view token, KIVO::BUILD_TYPE buildType, engine::DateTime utcNow);

// Clears every cookie of the web view; unless the current user is a guest, sets the cookie for url
// from the user's token, the URL list's build type and the UTC clock. True when a cookie was set.
bool Apply(const std::string& url);

}  // namespace LearningCourse::SignInCookie
