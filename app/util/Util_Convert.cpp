#include "app/util/Util_Convert.h"

#include "platform/core/text/Culture.h"

namespace KIVO {
namespace {

// The invariant parser reads its group separator too; its form here has none, so "0,5" is left to
// the current culture (0.5 under de-DE) instead of reading as 5.
template <class T, class Parse>
T Convert(std::optional<std::string_view> text, T fallback, Parse parse) {
  if (!text || text->empty()) return fallback;
  const engine::Culture& invariant = engine::Culture::Invariant();
  if (invariant.groupSeparator.empty() || text->find(invariant.groupSeparator) == std::string_view::npos)
    if (auto value = parse(invariant, *text)) return *value;
  if (auto value = parse(engine::Culture::Current(), *text)) return *value;
  return fallback;
}

}  // namespace

int Util_Convert::StringToInt(std::optional<std::string_view> text, int fallback) {
  return Convert<int>(text, fallback, [](const engine::Culture& c, std::string_view t) { return c.ParseInt(t); });
}

float Util_Convert::StringToFloat(std::optional<std::string_view> text, float fallback) {
  return Convert<float>(text, fallback, [](const engine::Culture& c, std::string_view t) { return c.ParseFloat(t); });
}

int64_t Util_Convert::StringToLong(std::optional<std::string_view> text, int64_t fallback) {
  return Convert<int64_t>(text, fallback,
                          [](const engine::Culture& c, std::string_view t) { return c.ParseInt64(t); });
}

}  // namespace KIVO
