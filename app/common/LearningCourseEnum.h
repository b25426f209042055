// The learning courses; the number is what the preference "SelectedCourseId" stores.
#pragma once

#include <cstdint>

namespace LearningCourse::Common {

enum class LearningCourseEnum : int32_t {
  NONE_SELECTED = 0,
  BLOCK_CODING = 1,
  C_LANGUAGE = 2,
};

}  // namespace LearningCourse::Common
