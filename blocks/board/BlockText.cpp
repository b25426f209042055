// BlockText: the invariant culture's parsers, with the group separator refused.
#include "blocks/board/BlockText.h"

#include "platform/core/text/Culture.h"
#include "platform/core/text/TextFormat.h"

namespace KIVO {

int BlockText::ToInt(std::string_view text) { return engine::Culture::Invariant().ParseInt(text).value_or(0); }

float BlockText::ToFloat(std::string_view text) {
  // The invariant parser skips group separators, so "1,5" would read as 15.
  if (text.find(',') != std::string_view::npos) return 0;
  return engine::Culture::Invariant().ParseFloat(text).value_or(0);
}

std::string BlockText::FromFloat(float value) {
  if (value == 0) value = 0;  // negative zero writes as "0"
  return engine::text::General(value, 7, engine::Culture::Invariant());
}

}  // namespace KIVO
