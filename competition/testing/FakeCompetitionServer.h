// The competition server for every competition test, on engine::testing::LoopbackServer. It lists the
// competitions 1-3 in order, each with its matches in the order of its match-group asset:
//   1: training 1, school 2 (code 012345, learner not registered)
//   2: training 5, school 6 (code 654321, not started, learner registered)
//   3: training 15, qualifying 16, state 18, final 17 (code 000777 for 17; not registered for any)
// It answers participation, progress, own records (a record opened by POST and closed by PATCH keeps
// the best time, shown by the record and the ranks), ranks (match 2 has 150 besides the learner),
// certificates (the kind by match) and registration (201, then 409). Faults go through server(); a
// route's pattern is the constant beside it. Handlers run on the server's threads.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/LoopbackServer.h"

namespace Voltiad::testing {

struct OpenedRecord {
  int matchId = 0;
  int missionId = 0;
  std::optional<double> record;  // set when closed
};

class FakeCompetitionServer {
 public:
  static constexpr const char* COMPETITIONS = "/user/competitions";
  static constexpr const char* MATCHES = "/user/competitions/[0-9]+/matches";
  static constexpr const char* PARTICIPANTS = "/user/matches/[0-9]+/participants/(school|qualifying)";
  static constexpr const char* PROGRESS = "/user/matches/[0-9]+/progress";
  static constexpr const char* RECORD = "/user/matches/[0-9]+/record";
  static constexpr const char* RANKS = "/user/matches/[0-9]+/ranks";
  static constexpr const char* CERTIFICATES = "/user/matches/[0-9]+/certificates/(school|qualifying)";
  static constexpr const char* RUN_RECORDS = "/user/matches/[0-9]+/fc-missions/[0-9]+/records";
  static constexpr const char* RUN_RECORD = "/user/matches/[0-9]+/fc-missions/[0-9]+/records/[0-9]+";
  static constexpr const char* USER_NAME = "learner";
  static constexpr int USER_ID = 4242;
  static constexpr int RANKED_MATCH = 2;
  static constexpr int RANKED_COUNT = 150;

  FakeCompetitionServer();
  bool Start() { return server_.Start(); }
  const std::string& baseUrl() const { return server_.baseUrl(); }
  engine::testing::LoopbackServer& server() { return server_; }

  // The requests received so far whose path starts with prefix ("" for all).
  std::vector<engine::testing::ReceivedRequest> Requests(const std::string& prefix = "") const;
  void SetRegistered(int matchId, bool registered);
  bool IsRegistered(int matchId) const;
  std::vector<OpenedRecord> OpenedRecords() const;
  // The learner's best closed time of a match.
  std::optional<double> BestRecord(int matchId) const;

 private:
  struct Match {
    int matchId;
    std::string type;
    std::string status;
    std::string startDate;
    int entryCode;
    int competitionId;
  };
  const Match* FindMatch(int matchId) const;

  engine::testing::Reply Competitions(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply Matches(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply Participation(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply Progress(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply Record(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply Ranks(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply Certificate(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply Register(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply OpenRecord(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply CloseRecord(const engine::testing::ReceivedRequest& request);

  engine::testing::LoopbackServer server_;
  std::vector<Match> matches_;
  mutable std::mutex mutex_;
  std::set<int> registered_;
  std::map<int, OpenedRecord> records_;  // by record id
  std::map<int, int> bestRecordIds_;     // match id -> record id of the best time
  int nextRecordId_ = 100;
};

}  // namespace Voltiad::testing
