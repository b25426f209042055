// How a list card shows its progress: "done/total" beside a slider of maximum total at done.
#pragma once

#include <string>

#include "curriculum/catalogue/lists/LearningCards.h"

namespace Curriculum {

inline std::string ProgressText(int done, int total) { return std::to_string(done) + "/" + std::to_string(total); }

inline void ShowPageProgress(ProgressCard* card, int done, int total) {
  card->SetProgressText(ProgressText(done, total));
  card->SetSliderMaxValue(total);
  card->SetSliderValue(done);
}

}  // namespace Curriculum
