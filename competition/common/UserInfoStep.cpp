/*
 * Builds the texts of a registration step by looking up each key once, at construction, and
 * decides whether a field counts as given.
 */
#include "competition/common/UserInfoStep.h"

#include <algorithm>
#include <cctype>

#include "app/util/UtilMethod.h"

namespace Voltiad {
namespace {

std::string Localized(const std::string& key) { return KIVO::UtilMethod::GetLocalizedText(key); }

}  // namespace

// Empty text is blank too, since all_of holds for an empty range. The bytes are taken as unsigned
// char because isspace is undefined for negative values, which UTF-8 bytes can be.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The four input texts stay empty for a step without input fields.
UserInfoStep::UserInfoStep(UserInfoStepType type, const std::string& titleKey, const std::string& btnKey)
    : StepType(type), Title(Localized(titleKey)), BtnLabel(Localized(btnKey)) {}

UserInfoStep::UserInfoStep(UserInfoStepType type, const std::string& titleKey, const std::string& btnKey,
                           const std::string& topLabelKey, const std::string& bottomLabelKey,
                           const std::string& topPlaceholderKey, const std::string& bottomPlaceholderKey)
    : StepType(type),
      Title(Localized(titleKey)),
      BtnLabel(Localized(btnKey)),
      TopInputLabel(Localized(topLabelKey)),
      BottomInputLabel(Localized(bottomLabelKey)),
      TopPlaceholder(Localized(topPlaceholderKey)),
      BottomPlaceholder(Localized(bottomPlaceholderKey)) {}

}  // namespace Voltiad
