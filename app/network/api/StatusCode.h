// The server's status and error codes that callers compare replies against. An error code is an HTTP
// status, or the status times 1000 plus a detail number (404001 is a 404 with detail 1).
#pragma once

#include <cstdint>

namespace KIVO::Common::API {

enum class STATUS_CODE : int32_t {
  SUCCESS = 200,
  CREATED = 201,
  NOT_MODIFIED = 304,
  BAD_REQUEST = 400,
  UNAUTHORIZED = 401,
  UNAUTHORIZED_USER_EMAIL = 401011,
  FORBIDDEN = 403,
  NOT_FOUND = 404,
  USER_NOT_FOUND = 404001,
  DEPARTMENT_NOT_FOUND = 404006,
  MATCH_NOT_FOUND = 404018,
  NATION_CODE_NOT_FOUND = 404026,
  CONFLICT = 409,
  OVER_CAPACITY = 409002,  // a class room is full
  EMAIL_ALREADY_EXISTS = 409010,
  INTERNAL_SERVER_ERROR = 500,
};

}  // namespace KIVO::Common::API
