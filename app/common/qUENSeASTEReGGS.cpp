/*
 * Draws a name from a fixed table and, on request, recases it letter by letter and logs a fortune.
 * The draws come from the shared engine random generator, so a seed set there repeats them.
 */
#include "app/common/qUENSeASTEReGGS.h"

#include <cctype>
#include <iterator>
#include <string_view>

#include "app/common/Enum.h"
#include "platform/core/log/Log.h"
#include "platform/core/values/Random.h"

namespace KIVO {
namespace {

// The member names of Enum::KIVO_TEAM_MEMBERS, by member number.
constexpr std::string_view TEAM_MEMBERS[] = {
    "ARAM", "BADA", "CHAN", "DARAE", "EUN",  "GARAM", "HANA", "HARU", "IAN",  "JIHO", "JUN",
    "KYUL", "MINA", "NARI", "ONDO",  "RAON", "SAEM",  "SORA", "TAEO", "UJIN", "YURI",
};
// Catches a member added on one side only (21 names against 20 + 1), but not two names in swapped
// order.
static_assert(std::size(TEAM_MEMBERS) == static_cast<size_t>(Enum::KIVO_TEAM_MEMBERS::YURI) + 1);

// The upper end of Range is excluded, so it yields 0 or 1.
bool CoinFlip() { return engine::Random::Range(0, 2) == 1; }

}  // namespace

std::string qUENSeASTEReGGS::gETtEAMmEMBERSnAME(bool ISnORMAL) {
  std::string name(TEAM_MEMBERS[engine::Random::Range(0, static_cast<int>(std::size(TEAM_MEMBERS)))]);
  if (!ISnORMAL) return name;
  for (char& letter : name) {
    // The character functions are undefined for a negative char.
    unsigned char c = static_cast<unsigned char>(letter);
    letter = static_cast<char>(CoinFlip() ? std::toupper(c) : std::tolower(c));
  }
  engine::Log::Info(name + (CoinFlip() ? " gonna have lucky day!" : " gonna have BAD luck today. Take care!"));
  return name;
}

}  // namespace KIVO
