// The enumerations the course screens share, with the numbers the server, the guest cache and the
// content assets use. LearningCourseEnum (the stored course choice) lives with the lobby, in
// app/common; the step state, step program and input device kinds live in KIVO::Enum.
#pragma once

#include <cstdint>

#include "app/common/LearningCourseEnum.h"

namespace LearningCourse::Common {

// The kind of a chapter link or practice-card datum.
enum class ContentType : int32_t {
  VIDEO = 0,
  PRACTICE = 1,
  PRACTICE_GROUP = 2,
  LESSON = 3,
};

enum class TutorialType : int32_t {
  MODULE_HIGHLIGHT = 0,
  MODULE_SPEECH_BUBBLE = 1,
  MODULE_BOTH = 2,
  PAGE_CODING_BUTTON = 3,
  PAGE_SERIAL_MONITOR = 4,
  MODAL = 5,
};

enum class TutorialPlayerPrefs : int32_t {
  PRACTICE = 0,
  MODULE = 1,
  DONE_MODULE = 2,
};

enum class SpeechBubbleType : int32_t {
  UP = 0,
  DOWN = 1,
};

}  // namespace LearningCourse::Common
