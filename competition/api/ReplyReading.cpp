/*
 * Reads typed values out of a parsed reply and logs two kinds of list refusal. The At readers look
 * a member up by name, and IntAt then leaves the checks to IntOf.
 */
#include "competition/api/ReplyReading.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/log/Log.h"

namespace Voltiad::Api {
namespace {

constexpr int UNAUTHORIZED_USER_EMAIL = 401011;
constexpr int MATCH_NOT_FOUND = 404018;

}  // namespace

int IntOf(const Json& value) {
  if (!value.is_number()) throw std::runtime_error("the reply holds no number where one is read");
  // Truncation comes before the range check, so 2147483647.9 still passes as 2147483647.
  double number = std::trunc(value.get<double>());
  // Must precede the cast, because converting a NaN, infinite or out-of-range double to int is
  // undefined.
  if (!std::isfinite(number) || number > std::numeric_limits<int>::max() || number < std::numeric_limits<int>::min())
    throw std::runtime_error("a number of the reply is out of range");
  return static_cast<int>(number);
}

int IntAt(const Json& object, const char* member) { return IntOf(object.at(member)); }

float FloatAt(const Json& object, const char* member) {
  const Json& value = object.at(member);
  if (!value.is_number()) throw std::runtime_error(std::string("\"") + member + "\" is no number");
  return value.get<float>();
}

bool BoolAt(const Json& object, const char* member) { return object.at(member).get<bool>(); }

std::string StringAt(const Json& object, const char* member) { return object.at(member).get<std::string>(); }

void LogListRefusal(const Json& reply) {
  // A reply without a numeric "code" throws here, before anything is logged.
  int code = IntAt(reply, "code");
  if (code == UNAUTHORIZED_USER_EMAIL || code == MATCH_NOT_FOUND) engine::Log::Error(StringAt(reply, "message"));
}

}  // namespace Voltiad::Api
