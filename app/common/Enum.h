// The enumerations that several features share, with their stored member numbers.
#pragma once

#include <cstdint>

namespace KIVO {

struct Enum {
  enum class PAD_TYPE : int32_t {
    LoopNumber = 0,
    FloatNumber = 1,
    IntNumber = 2,
    ByteNumber = 3,
    Color = 4,
    DotMatrix = 5,
    Mp3Second = 6,
    ServoNumber = 7,
    RandomDelayNumber = 8,
  };
  enum class MODULE_STATE : int32_t {
    ACTIVE = 0,
    INACTIVE = 1,
    COLLIDED = 2,
    NOT_COLLIDED = 3,
  };
  enum class CIRCUIT_STATE : int32_t {
    ASSEMBLED = 0,
    NOT_ASSEMBLED = 1,
    INACTIVE = 2,
  };
  enum class LEARNING_SUBPAGE_TYPE : int32_t {
    CURRICULUM = 0,
    UNIT = 1,
  };
  enum class TINTABEL_SUBPAGE_TYPE : int32_t {
    MISSION_CANVAS = 0,
    MY_CANVAS = 1,
    TOOLBOX = 2,
    BLOCK_PALETTE = 3,
    TUTORIAL = 4,
  };
  enum class TINTABEL_BLOCK_BOX_TYPE : int32_t {
    COLOR = 0,
    NEW_LINE = 1,
    LOOP = 2,
    CONDITION = 3,
    CONDITION_ELSE = 4,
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
  enum class HAMBURGER_INGREDIENT_TYPE : int32_t {
    BREAD_TOP = 0,
    BREAD_BOTTOM = 1,
    PATTY = 2,
    LETTUCE = 3,
    CHEESE = 4,
    TOMATO = 5,
    ONION = 6,
  };
  enum class DIALOGUE_CHARACTER : int32_t {
    NILO = 0,
    TEK = 1,
  };
  enum class DIALOGUE_CHARACTER_POSITION : int32_t {
    RIGHT = 0,
    LEFT = 1,
  };
  enum class DIALOGUE_CHARACTER_EMOTION : int32_t {
    IDLE = 0,
    SAD = 1,
    ANGRY = 2,
    EMBARRASSED = 3,
    HAPPY = 4,
    ARROGANT = 5,
  };
  enum class PIN_MODE : int32_t {
    INPUT = 0,
    INPUT_PULLUP = 1,
    OUTPUT = 2,
  };
  enum class PIN_STATE : int32_t {
    LOW = 0,
    HIGH = 1,
  };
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
  enum class EXPLORING_CONTENT_TYPE : int32_t {
    VIDEO = 0,
    CIRCUIT = 1,
    CODING = 2,
    MAKING = 3,
    PLAY = 4,
  };
  enum class INPUT_DEVICE : int32_t {
    SERIAL_MONITOR = 0,
    IR_SENSOR = 1,
    JOYSTICK = 2,
    PHOTORESISTOR_SENSOR = 3,
    POTENTIOMETER = 4,
    SOILMOISTURE_SENSOR = 5,
    SOUND_SENSOR = 6,
    TACT_SWITCH = 7,
    TEMPERATURE_HUMIDITY_SENSOR = 8,
    TILT_SENSOR = 9,
    ULTRASONIC_SENSOR = 10,
    WATERLEVEL_SENSOR = 11,
    LCD = 12,
    NEOPIXEL = 13,
  };
  enum class LEARNING_STEP_STATE : int32_t {
    FREE = 0,
    CERTIFICATION = 2,
    ADDITION = 3,
  };
  enum class LEARNING_STEP_PROGRAM : int32_t {
    BASIC = 0,
    MASTER = 1,
    CLANG_MASTER = 2,
  };
  enum class LEARNING_STEP_CONTENT_CARD_TYPE : int32_t {
    VIDEO = 0,
    CIRCUIT = 1,
    SIMULATION = 2,
  };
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
  enum class SIMULATION_BOT_WHEEL : int32_t {
    RIGHT = 0,
    LEFT = 1,
  };
  enum class LOADING_TYPE : int32_t {
    NILO = 0,
    TEK = 1,
  };
  enum class SPEECH_BUBBLE_POSITION : int32_t {
    NONE = 0,
    TOP = 1,
    BOTTOM = 2,
  };
  enum class UI_CLICK_TUTORIAL_KEY : int32_t {
    CODING_SIMULATION_NONE = 0,
    CODING_SIMULATION_INPUT_MODULE = 1,
    CODING_SIMULATION_SERIAL_MONITOR = 2,
  };
  // The result the user-data popup hands to its completion callback.
  enum class LOGIN_STATUS_CODE : int32_t {
    SIGN_IN = 0,
    SIGN_UP = 1,
    FAIL = 2,
  };
  enum class TINTABEL_NUM_PAD_BUTTON_TYPE : int32_t {
    NUMBER = 0,
    DELETE = 1,
    RETURN = 2,
  };
};

}  // namespace KIVO
