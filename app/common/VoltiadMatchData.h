// The record of one competition match. The timer-record popup carries it unread for the competition
// screens; an absent record is the empty one (numbers 0, texts empty).
#pragma once

#include <string>

namespace Voltiad {

struct VoltiadMatchData {
  int matchId = 0;
  std::string type;
  std::string status;
  std::string startDate;
  int entryCode = 0;

  bool operator==(const VoltiadMatchData&) const = default;
};

}  // namespace Voltiad
