/*
 * Sends the competition screens' server requests and copies the replies into the models that
 * started them. Most operations follow one path: build a request with a token, wait for the JSON
 * reply, check that the model still exists, then write its members. They differ in how they treat
 * a refusal: some return quietly, some log and read on, and some turn it into their result. Within
 * a run, the order is fixed by shared state, since opening a record stores the id that closing it
 * puts in its path.
 */
#include "competition/api/CompetitionModels.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "app/network/api/KivoApiRequest.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "competition/api/ReplyReading.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Combinators.h"

namespace Voltiad {
namespace {

using KIVO::KivoApiRequest;
using KIVO::UserManager;

// Read afresh on each call. The two models that keep a copy from Initialize do not see a later
// token until they are initialized again; in Model_VoltiadMatch only GetMatchRecord uses that
// copy, while LoadMatchProgress asks here.
std::string CurrentToken() { return UserManager::Instance()->UserToken; }

// The rest must come without a leading slash: 16 and "ranks" give "/user/matches/16/ranks".
std::string MatchPath(int matchId, const std::string& rest) { return fmt::format("/user/matches/{}/{}", matchId, rest); }

// The participation route of a match type; none for a training match (and any unknown type).
std::optional<std::string> ParticipantKind(const std::string& type) {
  if (type == Common::TYPE_SCHOOL) return "school";
  if (type == Common::TYPE_QUALIFYING || type == Common::TYPE_STATE || type == Common::TYPE_FINAL) return "qualifying";
  return std::nullopt;
}

}  // namespace

engine::Task<> Model_VoltiadMain::LoadMatches() {
  // The model can be destroyed while the reply is under way. This reference then turns false, so
  // it is tested after the wait and before any member is touched. The request lives in the
  // coroutine itself and stays usable.
  engine::Ref<Model_VoltiadMain> self(this);
  KivoApiRequest request;
  engine::Task<Json> sending = request.SetToken(CurrentToken()).GetAsync(COMPETITIONS_PATH);
  Json reply = co_await sending;
  if (!self) co_return;
  if (!Api::BoolAt(reply, "success")) {
    Api::LogListRefusal(reply);
    co_return;
  }
  // Items gather in a local list first. If one lacks a member, the error ends the operation before
  // the model's list has changed, so it never holds half a reply.
  std::vector<Common::VoltiadCompetition> read;
  for (const Json& item : reply.at("data")) {
    Common::VoltiadCompetition competition;
    competition.id = Api::IntAt(item, "id");
    competition.title = Api::StringAt(item, "title");
    competition.schoolType = Api::StringAt(item, "schoolType");
    read.push_back(std::move(competition));
  }
  voltiadCompetition.insert(voltiadCompetition.end(), read.begin(), read.end());
}

engine::Task<> Model_VoltiadContent::LoadMatches(int competitionId) {
  engine::Ref<Model_VoltiadContent> self(this);
  KivoApiRequest request;
  engine::Task<Json> sending =
      request.SetToken(CurrentToken()).GetAsync(fmt::format("/user/competitions/{}/matches", competitionId));
  Json reply = co_await sending;
  if (!self) co_return;
  if (!Api::BoolAt(reply, "success")) {
    Api::LogListRefusal(reply);
    // A refused request also counts as finished, so IsVoltiadContentLoaded can become true with no
    // matches. An error thrown before this point leaves the flag as it was.
    matchesLoaded = true;
    co_return;
  }
  std::vector<VoltiadMatchData> read;
  for (const Json& item : reply.at("data")) {
    VoltiadMatchData match;
    match.matchId = Api::IntAt(item, "matchId");
    match.type = Api::StringAt(item, "type");
    match.status = Api::StringAt(item, "status");
    match.startDate = Api::StringAt(item, "startDate");
    match.entryCode = Api::IntAt(item, "entryCode");
    read.push_back(std::move(match));
  }
  VoltiadMatches.insert(VoltiadMatches.end(), read.begin(), read.end());
  matchesLoaded = true;
}

engine::Task<Participation> Model_VoltiadContent::LoadMatchProgress(int matchId, std::string matchType) {
  std::optional<std::string> kind = ParticipantKind(matchType);
  if (!kind) co_return Participation::Registered;
  KivoApiRequest request;
  try {
    // No reference to the model is kept, because nothing after the wait touches its members.
    engine::Task<Json> bounded = engine::Timeout(
        request.SetToken(CurrentToken()).GetAsync(MatchPath(matchId, "participants/" + *kind)), PARTICIPATION_TIMEOUT_MS);
    Json reply = co_await bounded;
    // An unsuccessful reply is a valid answer here, meaning that the learner is not registered.
    // Only an exception leads to Failed below.
    co_return Api::BoolAt(reply, "success") ? Participation::Registered : Participation::MustRegister;
  } catch (const std::exception& e) {
    engine::Log::Warning(fmt::format("The participation check of match {} failed: {}", matchId, e.what()));
  }
  co_return Participation::Failed;
}

void Model_VoltiadMatch::Initialize() { userToken = CurrentToken(); }

engine::Task<> Model_VoltiadMatch::LoadMatchProgress(int matchId) {
  engine::Ref<Model_VoltiadMatch> self(this);
  KivoApiRequest request;
  engine::Task<Json> sending = request.SetToken(CurrentToken()).GetAsync(MatchPath(matchId, "progress"));
  Json reply = co_await sending;
  // A refusal ends here without a log line and leaves the previous progress in place.
  if (!self || !Api::BoolAt(reply, "success")) co_return;
  const Json& data = reply.at("data");
  VoltiadMatchProgress progress;
  progress.matchId = Api::IntAt(data, "matchId");
  // This member may be absent or null and then means false. The others are required, and the local
  // copy keeps progressData whole if one of them is missing.
  progress.complete = data.contains("complete") && !data["complete"].is_null() ? Api::BoolAt(data, "complete") : false;
  progress.attempts = Api::IntAt(data, "attempts");
  progress.chances = Api::IntAt(data, "chances");
  progressData = progress;
}

engine::Task<bool> Model_VoltiadMatch::GetMatchRecord(int matchId) {
  engine::Ref<Model_VoltiadMatch> self(this);
  KivoApiRequest request;
  engine::Task<Json> sending = request.SetToken(userToken).GetAsync(MatchPath(matchId, "record"));
  Json reply = co_await sending;
  if (!self) co_return false;
  // The data is read before the status is looked at, so a reply without it ends in an error
  // whatever the status. By the time the result is worked out, isFirst has already been set, even
  // when that result is false.
  const Json& data = reply.at("data");
  isFirst = Api::IntAt(data, "record") == 0;
  co_return Api::IsOk(request.StatusCode) && !data.at("matchRecordId").is_null();
}

engine::Task<bool> Model_VoltiadSimulation::CheckMatchRecordNull(int matchId) {
  KivoApiRequest request;
  try {
    engine::Task<Json> sending = request.SetToken(CurrentToken()).GetAsync(MatchPath(matchId, "record"));
    Json reply = co_await sending;
    // There is no check of "success": a reply without these members throws and is caught below.
    // False therefore means either that a record exists or that the question could not be
    // answered.
    co_return reply.at("data").at("matchRecordId").is_null();
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  }
  co_return false;
}

engine::Task<bool> Model_VoltiadSimulation::PostMatchRecord(int matchId, int missionId) {
  engine::Ref<Model_VoltiadSimulation> self(this);
  KivoApiRequest request;
  engine::Task<Json> sending =
      request.SetToken(CurrentToken()).PostAsync(MatchPath(matchId, fmt::format("fc-missions/{}/records", missionId)));
  Json reply = co_await sending;
  if (!Api::BoolAt(reply, "success")) co_return false;
  // Read into a local before the model is checked. If the server refuses or the id is missing,
  // recordId keeps its earlier value.
  int id = Api::IntAt(reply.at("data"), "recordId");
  if (!self) co_return false;
  recordId = id;
  co_return true;
}

engine::Task<> Model_VoltiadSimulation::PatchMatchRecord(int matchId, int missionId, float record) {
  engine::Ref<Model_VoltiadSimulation> self(this);
  // Cleared before anything can fail, so an error caught below leaves it false and not at the
  // result of an earlier run.
  patchSucceeded = false;
  KivoApiRequest request;
  try {
    // Needs a recordId from PostMatchRecord. For match 16, mission 3 and record 42 the path ends
    // in "16/fc-missions/3/records/42". It is built before the wait, so a later change of recordId
    // does not affect this request.
    std::string path = MatchPath(matchId, fmt::format("fc-missions/{}/records/{}", missionId, recordId));
    engine::Task<Json> sending = request.SetToken(CurrentToken()).AddField("record", record).PatchAsync(path);
    Json reply = co_await sending;
    // The reply is not read, but a record that never arrived is worth a line.
    if (reply == KivoApiRequest::FailureObject()) throw std::runtime_error("no reply from the server");
    // The model is needed only for the flag. If it has gone, the request has still been sent and
    // just the outcome is dropped.
    if (self) self->patchSucceeded = Api::BoolAt(reply, "success");
  } catch (const std::exception& e) {
    engine::Log::Exception(e, "The run record was not closed");
  }
}

void Model_VoltiadRankingBoard::Initialize() { userToken = CurrentToken(); }

engine::Task<> Model_VoltiadRankingBoard::LoadMyRecord(int matchId) {
  engine::Ref<Model_VoltiadRankingBoard> self(this);
  KivoApiRequest request;
  engine::Task<Json> sending = request.SetToken(userToken).GetAsync(MatchPath(matchId, "record"));
  Json reply = co_await sending;
  if (!self) co_return;
  // Logging does not end the operation: a refused reply that still carries "data" is stored, and
  // one without it throws on the next line, leaving myRecordLoaded unset.
  if (!Api::BoolAt(reply, "success")) engine::Log::Error("request failed");
  myRecordData = reply.at("data");
  myRecordLoaded = true;
}

engine::Task<> Model_VoltiadRankingBoard::LoadRecords(int matchId) {
  engine::Ref<Model_VoltiadRankingBoard> self(this);
  KivoApiRequest request;
  engine::Task<Json> sending = request.SetToken(userToken).GetAsync(MatchPath(matchId, "ranks"));
  Json reply = co_await sending;
  if (!self) co_return;
  // As in LoadMyRecord, reading goes on after the log lines, so a missing "data" ends in an error
  // with recordDatas unchanged.
  if (!Api::BoolAt(reply, "success")) {
    engine::Log::Error("request failed");
    engine::Log::Error(reply.dump());
  }
  std::vector<KIVO::HamburgerRecordData> read;
  for (const Json& item : reply.at("data"))
    read.emplace_back(Api::StringAt(item, "name"), Api::FloatAt(item, "record"), std::to_string(Api::IntAt(item, "userId")));
  recordDatas.insert(recordDatas.end(), read.begin(), read.end());
}

engine::Task<> Model_VoltiadRankingBoard::LoadMedalSprite() {
  engine::Ref<Model_VoltiadRankingBoard> self(this);
  engine::Task<std::shared_ptr<engine::SpriteAtlas>> load =
      KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::SpriteAtlas>(MEDAL_ATLAS);
  std::shared_ptr<engine::SpriteAtlas> atlas = co_await load;
  // Without the atlas the medals stay as they are, and a later call can try again.
  if (!self || !atlas) co_return;
  constexpr std::pair<MEDAL_TYPE, const char*> MEDALS[] = {{MEDAL_TYPE::GOLD, "hamburger_medalGold"},
                                                           {MEDAL_TYPE::SILVER, "hamburger_medalSilver"},
                                                           {MEDAL_TYPE::BRONZE, "hamburger_medalBronze"}};
  for (const auto& [type, name] : MEDALS) medalSprites.try_emplace(type, atlas->GetSprite(name));
}

std::shared_ptr<engine::Sprite> Model_VoltiadRankingBoard::GetMedalSprite(int index) const {
  // The range check comes before the cast, so only 0 to 2 become a medal type. Within the range
  // the result is still null until LoadMedalSprite has filled the map.
  if (index < 0 || index > 2) return nullptr;
  auto it = medalSprites.find(static_cast<MEDAL_TYPE>(index));
  return it == medalSprites.end() ? nullptr : it->second;
}

std::string Model_VoltiadCertification::CertificateKind(int matchId) {
  return matchId == Common::MatchId::primarySchool || matchId == Common::MatchId::secondarySchool ? "school"
                                                                                                 : "qualifying";
}

engine::Task<> Model_VoltiadCertification::LoadMyRecord(int matchId) {
  engine::Ref<Model_VoltiadCertification> self(this);
  KivoApiRequest request;
  engine::Task<Json> sending =
      request.SetToken(CurrentToken()).GetAsync(MatchPath(matchId, "certificates/" + CertificateKind(matchId)));
  Json reply = co_await sending;
  // Judged by status and the presence of "data", not by "success". On failure MyRecordData is not
  // cleared, so a record from an earlier call stays.
  if (!self || !Api::IsOk(request.StatusCode) || !reply.contains("data")) co_return;
  MyRecordData = reply["data"];
}

// Assigns all three steps anew, so another call replaces them. The nation step has no field labels
// or prompts; the other two give both labels first and then both prompts.
void Model_VoltiadUserInfo::Initialize() {
  using enum UserInfoStepType;
  NationSelectionStep = UserInfoStep(NATION_SELECTION, "text_select_country", "button_next_page");
  NameSchoolStep = UserInfoStep(INPUT_NAME_SCHOOL, "text_enter_name_school", "button_next_page", "text_name", "text_school",
                                "placeholder_enter_name", "text_enter_schoolName");
  IcNoStateStep = UserInfoStep(INPUT_IC_NO_STATE, "text_enter_ic_no_state", "text_registration", "text_ic_no",
                               "text_state", "text_enter_12_digit", "text_current_place_residence");
}

engine::Task<int> Model_VoltiadUserInfo::PostQualifyingUserInfo(int matchId) {
  return Post(MatchPath(matchId, "participants/qualifying"));
}

engine::Task<int> Model_VoltiadUserInfo::PostSchoolUserInfo(int matchId) {
  return Post(MatchPath(matchId, "participants/school"));
}

engine::Task<int> Model_VoltiadUserInfo::PostUserInfo(int matchId) {
  return matchId == Common::MatchId::onlineQualifying ? PostQualifyingUserInfo(matchId) : PostSchoolUserInfo(matchId);
}

// The path is taken by value because callers pass a temporary, and the coroutine has to own it for
// as long as it runs.
engine::Task<int> Model_VoltiadUserInfo::Post(std::string path) {
  KivoApiRequest request;
  // All form values are copied into the request before the wait, so the model may go away
  // afterwards without harm. A blank IC number or state is sent as an empty string, which keeps
  // the field in the request.
  request.SetToken(CurrentToken())
      .AddField("name", PersonalUser.Name)
      .AddField("school", PersonalUser.SchoolName)
      .AddField("icNumber", IsBlank(PersonalUser.IcNo) ? std::string() : PersonalUser.IcNo)
      .AddField("state", IsBlank(PersonalUser.State) ? std::string() : PersonalUser.State)
      .AddField("countryCode", PersonalUser.Nation);
  engine::Task<Json> sending = request.PostAsync(std::move(path));
  Json reply = co_await sending;
  // The status is only meaningful after the wait, once the reply is in.
  int status = request.StatusCode;
  if (status == 201) co_return status;
  // The log line reads "code" and "message" from the reply. If either is missing, the caller gets
  // an error and not the status.
  engine::Log::Error(fmt::format("{} : {}", Api::IntAt(reply, "code"), Api::StringAt(reply, "message")));
  co_return status;
}

}  // namespace Voltiad
