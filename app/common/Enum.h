// The enumerations that several features share, with their stored member numbers. A feature's own
// enumerations live beside it (board/core/BoardEnum.h, blocks/BlocksEnum.h, …) in the same namespace.
#pragma once

#include <cstdint>

namespace KIVO::Enum {

enum class LEARNING_SUBPAGE_TYPE : int32_t {
  CURRICULUM = 0,
  UNIT = 1,
};
enum class CURRICULUM_TEMPLATE_TUTORIAL : int32_t {
  CIRCUIT = 0,
  CIRCUIT_LIST = 1,
  BLOCK_CODING_MSSION = 2,
  BLOCK_CODING = 3,
  SELECT_SIMULATION = 4,
  SIMULATION = 5,
  QUIZ = 6,
};
// NONE is 0, so a value-initialised field means no picture.
enum class POPUP_NILOTEK_IMAGE_TYPE : int32_t {
  NONE = 0,
  SUPRISED_TEK = 1,
  CRYING_NILO = 2,
  QUESTION_TEK = 3,
  HYPED_NILO = 4,
  TOOLS_TEK = 5,
};
enum class POPUP_NILOTEK_SMALL_IMAGE_TYPE : int32_t {
  NILO = 0,
  TEK = 1,
};
enum class SHADOW_PRESET_TYPE : int32_t {
  MINUS_01 = 0,
  MINUS_02 = 1,
};
// There is no "none" member: 0 is GOOGLE, so a zeroed field reads as a Google account. A guest has
// to be set to ANONYMOUS explicitly.
enum class AUTH_PROVIDER : int32_t {
  GOOGLE = 0,
  APPLE = 1,
  MICROSOFT = 2,
  EMAIL = 3,
  ANONYMOUS = 4,
};
enum class EXAMPLE_PROJECT_MENU_TYPE : int32_t {
  CODING = 0,
  INSTRUCTION = 1,
  CIRCUIT = 2,
};
enum class ANONYMOUS_CLOSE_TYPE : int32_t {
  NONE = 0,
  REFRESH = 1,
  CLASS_CODE = 2,
};
enum class BUTTON_SIZE : int32_t {
  L = 0,
  M = 1,
  S = 2,
  XS = 3,
};
enum class ICON_TYPE : int32_t {
  NONE = 0,
  LEFT = 1,
  RIGHT = 2,
  CENTER = 3,
};
enum class BUTTON_TYPE : int32_t {
  PRIMARY = 0,
  SECONDARY = 1,
  TERTIARY = 2,
};
// Success is 201 here, not 200, so a test against KIVO_API_STATUS_CODE::OK would miss it.
enum class SIGN_IN_STATUS : int32_t {
  SUCCESS = 201,
  WRONG_PASSWORD = 401,
  EMAIL_NOT_FOUND = 403,
  WRONG_REQUEST = 400,
};
enum class USER_DATA_REQUEST_STATUS : int32_t {
  SUCCESS = 201,
  UNAUTHORIZED = 401,
  UNKOWN_ERROR = 500,
};
// The numbers are indexes into the name table in qUENSeASTEReGGS.cpp, so they must run from 0
// without gaps. YURI has to stay the last member, because the size check there counts up to it; a
// new member needs a name at the same place in that table.
enum class KIVO_TEAM_MEMBERS : int32_t {
  ARAM = 0,
  BADA = 1,
  CHAN = 2,
  DARAE = 3,
  EUN = 4,
  GARAM = 5,
  HANA = 6,
  HARU = 7,
  IAN = 8,
  JIHO = 9,
  JUN = 10,
  KYUL = 11,
  MINA = 12,
  NARI = 13,
  ONDO = 14,
  RAON = 15,
  SAEM = 16,
  SORA = 17,
  TAEO = 18,
  UJIN = 19,
  YURI = 20,
};
// The six-digit codes are a three-digit status followed by three digits of detail: 401011 is 401
// with detail 011. They are separate values, so a comparison with UNAUTHORIZED does not catch
// 401011; dividing by 1000 gives the status.
enum class KIVO_API_STATUS_CODE : int32_t {
  OK = 200,
  CREATED = 201,
  UNAUTHORIZED = 401,
  UNAUTHORIZED_USER_EMAIL = 401011,
  FORBIDDEN = 403,
  BAD_REQUEST = 400,
  NOT_FOUND = 404,
  USER_NOT_FOUND = 404001,
  DEPARTMENT_NOT_FOUND = 404006,
  MATCHE_NOT_FOUND = 404018,
  CONFLICT = 409,
  EMAIL_ALREADY_EXISTS = 409010,
  INTERNAL_SERVER_ERROR = 500,
};
enum class LOADING_TYPE : int32_t {
  NILO = 0,
  TEK = 1,
};

}  // namespace KIVO::Enum
