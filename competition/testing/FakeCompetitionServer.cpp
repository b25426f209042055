/*
 * Answers the competition REST calls from memory. The constructor fills a fixed match table and
 * binds each route to a handler, which takes the ids out of the path and builds a JSON reply.
 * Opening a record stores it under a new id, closing it sets its time and may make it the match's
 * best, and the progress, record, ranks and certificate replies are worked out from that state.
 * Registrations and records change while requests are served, so mutex_ guards them; the match
 * table stays as constructed and is read without the lock.
 */
#include "competition/testing/FakeCompetitionServer.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/net/Http.h"

namespace Voltiad::testing {
namespace {

using engine::testing::ReceivedRequest;
using engine::testing::Reply;
using Json = nlohmann::ordered_json;

Reply JsonReply(int status, const Json& body) { return Reply{status, body.dump(), "application/json", {}}; }

// The code in the body is finer than the HTTP status: an unknown match and a missing registration
// are both 404, but carry 404018 and 404020.
Reply Refused(int status, int code, const std::string& message) {
  return JsonReply(status, {{"success", false}, {"code", code}, {"message", message}});
}

Reply NotFound() { return Refused(404, 404018, "MATCH_NOT_FOUND"); }

// The numbers of the path, in order.
std::vector<int> NumbersOf(const std::string& path) {
  // Callers pick ids by position: "/user/matches/2/fc-missions/15/records/100" gives 2, 15, 100.
  std::vector<int> numbers;
  for (size_t at = 0; at < path.size();) {
    // The cast is needed because isdigit is undefined for negative char values.
    if (!std::isdigit(static_cast<unsigned char>(path[at]))) {
      ++at;
      continue;
    }
    // When the digits run to the end of the path, end is npos: substr clamps the length, and at
    // becomes the path's size, which ends the loop.
    size_t end = path.find_first_not_of("0123456789", at);
    numbers.push_back(std::stoi(path.substr(at, end - at)));
    at = end == std::string::npos ? path.size() : end;
  }
  return numbers;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is returned.
std::string LastSegment(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Training, state and final matches count as qualifying here, so only school matches are served
// under the school path.
std::string ParticipantKindOf(const std::string& type) { return type == "school" ? "school" : "qualifying"; }

// Goes by match id, not by type: 2 and 6 are the school matches of the table. A school match added
// there needs its id here too, or its certificate is served under qualifying.
std::string CertificateKindOf(int matchId) { return matchId == 2 || matchId == 6 ? "school" : "qualifying"; }

}  // namespace

FakeCompetitionServer::FakeCompetitionServer() {
  // Columns follow the fields of Match, ending with entry code and competition id. Row order is
  // the order in which Matches lists them, so 18 stands before 17. Entry codes are plain integers
  // without leading zeros, since a leading zero would make the literal octal.
  matches_ = {
      {1, "training", "inProgress", "2023-05-01", 0, 1},
      {2, "school", "inProgress", "2023-05-01", 12345, 1},
      {5, "training", "inProgress", "2023-06-01", 0, 2},
      {6, "school", "notStarted", "2023-06-01", 654321, 2},
      {15, "training", "inProgress", "2023-07-01", 0, 3},
      {16, "qualifying", "inProgress", "2023-07-01", 0, 3},
      {18, "state", "done", "2023-08-01", 0, 3},
      {17, "final", "inProgress", "2023-09-01", 777, 3},
  };
  registered_ = {6};
  server_.Route("GET", COMPETITIONS, [this](const ReceivedRequest& r) { return Competitions(r); });
  server_.Route("GET", MATCHES, [this](const ReceivedRequest& r) { return Matches(r); });
  // Participation and registration share one path; the HTTP method alone decides which handler
  // runs.
  server_.Route("GET", PARTICIPANTS, [this](const ReceivedRequest& r) { return Participation(r); });
  server_.Route("POST", PARTICIPANTS, [this](const ReceivedRequest& r) { return Register(r); });
  server_.Route("GET", PROGRESS, [this](const ReceivedRequest& r) { return Progress(r); });
  server_.Route("GET", RECORD, [this](const ReceivedRequest& r) { return Record(r); });
  server_.Route("GET", RANKS, [this](const ReceivedRequest& r) { return Ranks(r); });
  server_.Route("GET", CERTIFICATES, [this](const ReceivedRequest& r) { return Certificate(r); });
  server_.Route("POST", RUN_RECORDS, [this](const ReceivedRequest& r) { return OpenRecord(r); });
  server_.Route("PATCH", RUN_RECORD, [this](const ReceivedRequest& r) { return CloseRecord(r); });
}

std::vector<ReceivedRequest> FakeCompetitionServer::Requests(const std::string& prefix) const {
  std::vector<ReceivedRequest> matching;
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test. The prefix is plain text, so "/user/matches/1" also picks up requests for match 15.
  for (const ReceivedRequest& request : server_.requests())
    if (request.path.rfind(prefix, 0) == 0) matching.push_back(request);
  return matching;
}

void FakeCompetitionServer::SetRegistered(int matchId, bool registered) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (registered) registered_.insert(matchId);
  else registered_.erase(matchId);
}

bool FakeCompetitionServer::IsRegistered(int matchId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return registered_.count(matchId) > 0;
}

// Holds records still open, with an empty time, as well as closed ones. The map is sorted by id
// and ids only rise, so the result is in order of opening.
std::vector<OpenedRecord> FakeCompetitionServer::OpenedRecords() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<OpenedRecord> opened;
  for (const auto& [id, record] : records_) opened.push_back(record);
  return opened;
}

std::optional<double> FakeCompetitionServer::BestRecord(int matchId) const {
  // std::mutex is not recursive, so a handler that already holds the lock must not call this or
  // IsRegistered; Record and Ranks look up the best id themselves for that reason.
  std::lock_guard<std::mutex> lock(mutex_);
  auto best = bestRecordIds_.find(matchId);
  if (best == bestRecordIds_.end()) return std::nullopt;
  return records_.at(best->second).record;
}

// The pointer leads into matches_ and stays valid because the vector is not changed after
// construction.
const FakeCompetitionServer::Match* FakeCompetitionServer::FindMatch(int matchId) const {
  for (const Match& match : matches_)
    if (match.matchId == matchId) return &match;
  return nullptr;
}

Reply FakeCompetitionServer::Competitions(const ReceivedRequest&) {
  // The ids must agree with the last column of the match table and with the range check in
  // Matches.
  Json data = Json::array({{{"id", 1}, {"title", "Primary school FC-1"}, {"schoolType", "primary"}},
                           {{"id", 2}, {"title", "Secondary school FC-1"}, {"schoolType", "secondary"}},
                           {{"id", 3}, {"title", "Primary school online"}, {"schoolType", "primary"}}});
  return JsonReply(200, {{"success", true}, {"data", data}});
}

Reply FakeCompetitionServer::Matches(const ReceivedRequest& request) {
  int competitionId = NumbersOf(request.path).at(0);
  if (competitionId < 1 || competitionId > 3) return Refused(404, 404018, "MATCH_NOT_FOUND");
  Json data = Json::array();
  // The entry code goes out as a number, so match 2 sends 12345 for the code 012345.
  for (const Match& match : matches_)
    if (match.competitionId == competitionId)
      data.push_back({{"matchId", match.matchId},
                      {"type", match.type},
                      {"status", match.status},
                      {"startDate", match.startDate + "T00:00:00.000Z"},
                      {"entryCode", match.entryCode}});
  return JsonReply(200, {{"success", true}, {"data", data}});
}

Reply FakeCompetitionServer::Participation(const ReceivedRequest& request) {
  const Match* match = FindMatch(NumbersOf(request.path).at(0));
  // The kind in the path must fit the match: match 15 is a training match, so asking for it under
  // school is answered like an unknown match.
  if (!match || ParticipantKindOf(match->type) != LastSegment(request.path)) return NotFound();
  if (!IsRegistered(match->matchId)) return Refused(404, 404020, "PARTICIPANT_NOT_FOUND");
  return JsonReply(200, {{"success", true}, {"data", {{"matchId", match->matchId}}}});
}

Reply FakeCompetitionServer::Register(const ReceivedRequest& request) {
  const Match* match = FindMatch(NumbersOf(request.path).at(0));
  if (!match || ParticipantKindOf(match->type) != LastSegment(request.path)) return NotFound();
  std::lock_guard<std::mutex> lock(mutex_);
  // Test and insertion are one step under the lock, so of two simultaneous registrations one gets
  // 201 and the other 409.
  if (!registered_.insert(match->matchId).second) return Refused(409, 409001, "ALREADY_REGISTERED");
  return JsonReply(201, {{"success", true}, {"data", {{"matchId", match->matchId}}}});
}

Reply FakeCompetitionServer::Progress(const ReceivedRequest& request) {
  const Match* match = FindMatch(NumbersOf(request.path).at(0));
  if (!match) return NotFound();
  std::lock_guard<std::mutex> lock(mutex_);
  // Every opened record counts as an attempt, closed or not.
  int attempts = 0;
  for (const auto& [id, record] : records_)
    if (record.matchId == match->matchId) ++attempts;
  // The number does not shrink with use: after two runs of match 2 the reply holds attempts 2 and
  // chances 3.
  int chances = match->type == "training" ? -1 : 3;
  return JsonReply(200, {{"success", true},
                         {"data", {{"matchId", match->matchId}, {"complete", false}, {"attempts", attempts}, {"chances", chances}}}});
}

Reply FakeCompetitionServer::Record(const ReceivedRequest& request) {
  const Match* match = FindMatch(NumbersOf(request.path).at(0));
  if (!match) return NotFound();
  std::lock_guard<std::mutex> lock(mutex_);
  auto best = bestRecordIds_.find(match->matchId);
  // Without a closed run the reply is still a 200, with a null record id and zeros.
  Json data = {{"matchRecordId", nullptr}, {"record", 0}, {"userName", USER_NAME}, {"rank", 0}, {"percentRank", 0}};
  if (best != bestRecordIds_.end()) {
    // In the ranked match the learner comes after the 150 made-up players, so the rank is 151
    // whatever the time; this agrees with the place Ranks gives.
    int rank = match->matchId == RANKED_MATCH ? RANKED_COUNT + 1 : 1;
    data = {{"matchRecordId", best->second},
            {"record", *records_.at(best->second).record},
            {"userName", USER_NAME},
            {"rank", rank},
            {"percentRank", 1.0}};
  }
  return JsonReply(200, {{"success", true}, {"data", data}});
}

Reply FakeCompetitionServer::Ranks(const ReceivedRequest& request) {
  const Match* match = FindMatch(NumbersOf(request.path).at(0));
  if (!match) return NotFound();
  // Starting from an explicit array makes an empty ranking serialize as [] and not as null.
  Json data = Json::array();
  // Times rise from 20.5 for player 1 to 95.0 for player 150, with user ids 1001 to 1150. The
  // learner is appended after them without sorting by time.
  if (match->matchId == RANKED_MATCH)
    for (int i = 1; i <= RANKED_COUNT; ++i)
      data.push_back({{"name", "player " + std::to_string(i)}, {"record", 20.0 + i * 0.5}, {"userId", 1000 + i}});
  std::lock_guard<std::mutex> lock(mutex_);
  auto best = bestRecordIds_.find(match->matchId);
  if (best != bestRecordIds_.end())
    data.push_back({{"name", USER_NAME}, {"record", *records_.at(best->second).record}, {"userId", USER_ID}});
  return JsonReply(200, {{"success", true}, {"data", data}});
}

Reply FakeCompetitionServer::Certificate(const ReceivedRequest& request) {
  const Match* match = FindMatch(NumbersOf(request.path).at(0));
  if (!match || CertificateKindOf(match->matchId) != LastSegment(request.path)) return NotFound();
  // BestRecord takes the lock itself, so this handler must not hold it here.
  std::optional<double> best = BestRecord(match->matchId);
  if (!best) return Refused(404, 404021, "CERTIFICATE_NOT_FOUND");
  return JsonReply(200, {{"success", true},
                         {"data", {{"matchType", match->type},
                                   {"name", USER_NAME},
                                   {"icNumber", ""},
                                   {"school", "Kivo School"},
                                   {"record", *best},
                                   {"createdAt", "2023-05-02T10:00:00.000Z"}}}});
}

Reply FakeCompetitionServer::OpenRecord(const ReceivedRequest& request) {
  std::vector<int> numbers = NumbersOf(request.path);
  // Only the match is checked; the mission id is stored as it came and compared again when the
  // record is closed.
  if (!FindMatch(numbers.at(0))) return NotFound();
  std::lock_guard<std::mutex> lock(mutex_);
  int id = nextRecordId_++;
  records_[id] = {numbers.at(0), numbers.at(1), std::nullopt};
  return JsonReply(201, {{"success", true}, {"data", {{"recordId", id}}}});
}

Reply FakeCompetitionServer::CloseRecord(const ReceivedRequest& request) {
  std::vector<int> numbers = NumbersOf(request.path);
  // With exceptions switched off, malformed JSON gives a discarded value, which the next check
  // turns into a 400.
  Json body = Json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object() || !body.contains("record") || !body["record"].is_number())
    return Refused(400, 400001, "BAD_RECORD");
  std::lock_guard<std::mutex> lock(mutex_);
  // The record must have been opened under the same match and mission as in the path; a known id
  // under another match is not found.
  auto record = records_.find(numbers.at(2));
  if (record == records_.end() || record->second.matchId != numbers.at(0) || record->second.missionId != numbers.at(1))
    return Refused(404, 404022, "RECORD_NOT_FOUND");
  // Tests whether a time is present, not its value, so a time of 0 also counts as closed. The
  // first time stays.
  if (record->second.record) return Refused(409, 409002, "RECORD_CLOSED");
  record->second.record = body["record"].get<double>();
  auto best = bestRecordIds_.find(numbers.at(0));
  // Lower is better and a tie keeps the earlier record: after 30.5, a run of 28.0 becomes the
  // best, and a second 28.0 changes nothing.
  if (best == bestRecordIds_.end() || *records_.at(best->second).record > *record->second.record)
    bestRecordIds_[numbers.at(0)] = record->first;
  return JsonReply(200, {{"success", true}, {"data", {{"recordId", record->first}}}});
}

}  // namespace Voltiad::testing
