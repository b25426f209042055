// One step of the participant registration: its kind and its already localised texts. The keys are
// looked up once, when the step is built.
#pragma once

#include <string>
#include <string_view>

namespace Voltiad {

// Empty or only white space: such a registration field counts as not given.
bool IsBlank(std::string_view text);

// 3 is kept for a team step that registration does not use.
enum class UserInfoStepType { NATION_SELECTION = 0, INPUT_NAME_SCHOOL = 1, INPUT_IC_NO_STATE = 2 };

struct UserInfoStep {
  UserInfoStepType StepType = UserInfoStepType::NATION_SELECTION;
  std::string Title, BtnLabel, TopInputLabel, BottomInputLabel, TopPlaceholder, BottomPlaceholder;

  UserInfoStep() = default;
  UserInfoStep(UserInfoStepType type, const std::string& titleKey, const std::string& btnKey);
  UserInfoStep(UserInfoStepType type, const std::string& titleKey, const std::string& btnKey,
               const std::string& topLabelKey, const std::string& bottomLabelKey, const std::string& topPlaceholderKey,
               const std::string& bottomPlaceholderKey);
};

}  // namespace Voltiad
