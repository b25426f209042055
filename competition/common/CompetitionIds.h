// The identifiers and plain records every competition screen passes on. The match ids 2, 6, 16 and 17
// select behaviour (certificate kind, registration route, entry code, date range of a card).
#pragma once

#include <string>

#include "app/common/VoltiadMatchData.h"

namespace Voltiad::Common {

struct CompetitionId {
  static constexpr int primary = 1;
  static constexpr int secondary = 2;
  static constexpr int online = 3;
};

struct MatchId {
  static constexpr int primaryTraining = 1;
  static constexpr int primarySchool = 2;
  static constexpr int secondaryTraining = 5;
  static constexpr int secondarySchool = 6;
  static constexpr int onlineQualifying = 16;
  static constexpr int onlineFinal = 17;
};

struct Common {
  // The satisfaction survey offered after a match.
  static constexpr int surveyId = 2;
};

// Match types and statuses as the server sends them.
inline constexpr const char* TYPE_TRAINING = "training";
inline constexpr const char* TYPE_SCHOOL = "school";
inline constexpr const char* TYPE_QUALIFYING = "qualifying";
inline constexpr const char* TYPE_STATE = "state";
inline constexpr const char* TYPE_FINAL = "final";
inline constexpr const char* STATUS_NOT_STARTED = "notStarted";
inline constexpr const char* STATUS_IN_PROGRESS = "inProgress";
inline constexpr const char* STATUS_DONE = "done";

class VoltiadCompetition {
 public:
  int id = 0;
  std::string title;
  std::string schoolType;
};

}  // namespace Voltiad::Common

namespace Voltiad {

struct VoltiadMatchProgress {
  int matchId = 0;
  bool complete = false;
  int attempts = 0;  // tries used; 3 means none left
  int chances = 0;   // tries granted; -1 hides the lives
  bool operator==(const VoltiadMatchProgress&) const = default;
};

struct PersonalUser {
  std::string Nation;  // two-letter country code
  std::string Name;
  std::string SchoolName;
  std::string IcNo;
  std::string State;
};

}  // namespace Voltiad
