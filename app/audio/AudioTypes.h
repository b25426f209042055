// The sound types of the app: music by BGM_TYPE, effects by UI_SFX_TYPE (NONE is 1, not 0: buttons
// whose clickSoundType is NONE stay silent), and the content sets whose containers LoadClips reads.
// AudioManager names them as its own members (AudioManager::BGM_TYPE, ...); the audio containers
// key their tables by them.
#pragma once

namespace KIVO {

enum class BGM_TYPE {
  NONE = 0,
  MAIN = 1,
  GAME = 2,
  MAKER_SPACE = 3,
  MAKING_CONTENTS_MAIN = 4,
  MAKING_CONTENTS_APPEARANCE = 5,
  LEARNING_COURSE = 6,
};

enum class UI_SFX_TYPE {
  UI_CLICK_DEFAULT = 0,
  NONE = 1,
  UI_CLICK_BACK = 2,
  UI_BLOCK = 3,
  UI_BLOCK_REMOVE = 4,
  UI_RESET = 5,
  GAME_ALGORITHM_TRAVEL_WALK = 6,
  GAME_ALGORITHM_TRAVEL_JUMP = 7,
  GAME_ALGORITHM_TRAVEL_ITEM = 8,
  GAME_HAMBURGER_COUNTDOWN_READY = 9,
  GAME_HAMBURGER_COUNTDOWN_START = 10,
  GAME_HAMBURGER_SUCCESS = 11,
  GAME_HAMBURGER_FAIL = 12,
  GAME_HAMBURGER_ORDER_CHANGE = 13,
  MAKING_CONTENTS_ASSEMBLE = 14,
  MAKING_CONTENTS_ASSEMBLE_PART_IN = 15,
  MAKING_CONTENTS_ASSEMBLE_PART_OUT = 16,
  MAKING_CONTENTS_CONFETTI = 17,
};

// The content sets; the UI set is always loaded beside the others.
enum class AudioContents { UI = 0, GAME = 1, MAKINIG_CONTENTS = 2, LEARNING_COURSE = 3 };

}  // namespace KIVO
