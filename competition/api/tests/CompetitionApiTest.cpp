/*
 * Runs the competition models against a fake HTTP server and checks both what they send and the
 * state they end in. A test creates a model, starts one of its operations, lets Await bring the
 * task to its end, and then compares the model's fields, the requests the server received and the
 * log. Faults and replaced bodies are set on the server before the operation they are meant for.
 * The server keeps its requests, registrations and records during a test, so later steps build on
 * earlier ones and their order matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "competition/api/CompetitionModels.h"
#include "competition/testing/CompetitionTestSupport.h"
#include "platform/net/Http.h"
#include "platform/net/UrlEncoding.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/WorkerWait.h"

namespace Voltiad {
namespace {

using testing::CompetitionApiTest;
using testing::FakeCompetitionServer;
using engine::testing::ReceivedRequest;

// Adds shorthand for looking at received requests and for letting frame time pass. The server
// offers the Authorization header only as a hash, so tests compare Bearer of a request with
// HashedBearer of the expected token.
class CompetitionApi : public CompetitionApiTest {
 protected:
  // Returns a list by value, oldest request first, so back() is the latest one. Callers that keep
  // a request must copy it out of the temporary list.
  std::vector<ReceivedRequest> Sent(const std::string& prefix = "/user") const { return server.Requests(prefix); }
  static std::string Bearer(const ReceivedRequest& request) {
    return engine::net::FindHeader(request.headers, "Authorization");
  }
  static std::string HashedBearer(const std::string& token) {
    // The scheme word is part of the hashed text, since the header value is hashed as a whole.
    return engine::testing::LoopbackServer::HashSecret("Bearer " + token);
  }
  // Frames of 1/60 s without waiting for replies: the time-outs run on frame time alone.
  static void FrameSeconds(double seconds) {
    // The predicate never holds, so the frame count alone ends the run. Adding 0.5 rounds to the
    // nearest frame: 4.8 s gives 288 frames and 0.4 s gives 24.
    engine::testing::RunUntilDelivered([] { return false; }, static_cast<int>(seconds * 60 + 0.5), 1.0 / 60, 0);
  }
};

// Loads the competitions once and the matches of competition 1 twice, then checks order, content
// and the token on the requests.
TEST_F(CompetitionApi, ListsAppendCompetitionsAndMatchesInReplyOrderWithTheToken) {
  auto* main = NewModel<Model_VoltiadMain>();
  engine::Task<> loading = main->LoadMatches();
  ASSERT_FALSE(Await(loading).IsFaulted());
  ASSERT_EQ(main->voltiadCompetition.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(main->voltiadCompetition[i].id, i + 1);
  EXPECT_EQ(main->voltiadCompetition[0].schoolType, "primary");

  auto* content = NewModel<Model_VoltiadContent>();
  engine::Task<> first = content->LoadMatches(1);
  // The first load is finished before the second starts, so the order of the four rows is certain.
  Await(first);
  engine::Task<> again = content->LoadMatches(1);  // appended, not replaced
  ASSERT_FALSE(Await(again).IsFaulted());
  // Two rows from each load: index 1 is the last of the first load, and index 2 is match 1 again
  // from the second.
  ASSERT_EQ(content->VoltiadMatches.size(), 4u);
  EXPECT_EQ(content->VoltiadMatches[1], (VoltiadMatchData{2, "school", "inProgress", "2023-05-01T00:00:00.000Z", 12345}));
  EXPECT_EQ(content->VoltiadMatches[2].matchId, 1);

  std::vector<ReceivedRequest> sent = Sent();
  // One request for the competitions and one for each of the two match loads.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].path, "/user/competitions");
  EXPECT_EQ(sent[1].path, "/user/competitions/1/matches");
  for (const ReceivedRequest& request : sent) EXPECT_EQ(Bearer(request), HashedBearer(TOKEN));
  EXPECT_FALSE(LogHolds("12345"));  // the entry codes are never logged
}

// Uses replaced bodies to check number reading first and refusal logging second. Rounding instead
// of truncating would give 3 and 12346 where 2 and 12345 are expected.
TEST_F(CompetitionApi, IntegersAreTruncatedAndTheTwoRefusalCodesAreLogged) {
  server.server().OverrideBody("GET", FakeCompetitionServer::MATCHES,
                               R"({"success":true,"data":[{"matchId":2.9,"type":"school","status":"done",)"
                               R"("startDate":"2023-05-01","entryCode":12345.7}]})");
  auto* content = NewModel<Model_VoltiadContent>();
  engine::Task<> loading = content->LoadMatches(1);
  Await(loading);
  ASSERT_EQ(content->VoltiadMatches.size(), 1u);
  EXPECT_EQ(content->VoltiadMatches[0].matchId, 2);
  EXPECT_EQ(content->VoltiadMatches[0].entryCode, 12345);

  struct Case {
    int code;
    bool logged;
  };
  // The third code is the counterexample: it is refused in the same way but must leave no message
  // in the log.
  for (Case c : {Case{401011, true}, Case{404018, true}, Case{500000, false}}) {
    SCOPED_TRACE(c.code);
    // The code is part of the message, so a line logged for an earlier case can't satisfy a later
    // one.
    std::string message = "refusal " + std::to_string(c.code);
    server.server().OverrideBody("GET", FakeCompetitionServer::COMPETITIONS,
                                 R"({"success":false,"code":)" + std::to_string(c.code) + R"(,"message":")" + message + "\"}");
    auto* main = NewModel<Model_VoltiadMain>();
    engine::Task<> refused = main->LoadMatches();
    // A refusal is an ordinary end of the load: the task does not fault and the list stays empty.
    EXPECT_FALSE(Await(refused).IsFaulted());
    EXPECT_TRUE(main->voltiadCompetition.empty());
    EXPECT_EQ(LogHolds(message), c.logged);
  }
}

// Checks which endpoint each match type asks, and that a lost or late reply gives Failed instead
// of MustRegister, so a network error is not taken for a missing registration.
TEST_F(CompetitionApi, ParticipationCheckRoutesByTypeAndTellsAnErrorApart) {
  auto* content = NewModel<Model_VoltiadContent>();
  engine::Task<Participation> training = content->LoadMatchProgress(1, "training");
  // No Await comes before this: training is answered at once as Registered, and the next check
  // shows that no request was sent.
  ASSERT_TRUE(training.IsCompleted());
  EXPECT_EQ(training.Result(), Participation::Registered);
  EXPECT_TRUE(Sent().empty());

  struct Case {
    int matchId;
    const char* type;
    const char* path;
    Participation expected;
  };
  // Only "school" has an endpoint of its own; "qualifying", "state" and "final" all end in
  // /qualifying. Matches 2 and 6 share a type but differ in the answer, so the result comes from
  // the reply and not from the type.
  const Case cases[] = {
      {2, "school", "/user/matches/2/participants/school", Participation::MustRegister},
      {6, "school", "/user/matches/6/participants/school", Participation::Registered},
      {16, "qualifying", "/user/matches/16/participants/qualifying", Participation::MustRegister},
      {18, "state", "/user/matches/18/participants/qualifying", Participation::MustRegister},
      {17, "final", "/user/matches/17/participants/qualifying", Participation::MustRegister},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Counted before the call, so that each check is shown to send exactly one request.
    size_t before = Sent().size();
    engine::Task<Participation> check = content->LoadMatchProgress(c.matchId, c.type);
    EXPECT_EQ(Await(check).Result(), c.expected);
    ASSERT_EQ(Sent().size(), before + 1);
    EXPECT_EQ(Sent().back().path, c.path);
  }

  server.server().DropConnection("GET", FakeCompetitionServer::PARTICIPANTS);
  engine::Task<Participation> dropped = content->LoadMatchProgress(2, "school");
  EXPECT_EQ(Await(dropped).Result(), Participation::Failed);

  // The drop has to be lifted first, or the next request would be cut off instead of held.
  server.server().ClearFaults();
  server.server().Hold("GET", FakeCompetitionServer::PARTICIPANTS);
  engine::Task<Participation> held = content->LoadMatchProgress(2, "school");
  // Waits until the request has reached the server, so that what follows measures an unanswered
  // request and not one still on its way.
  ASSERT_TRUE(RunUntil([this] { return server.server().heldCount() == 1; }));
  FrameSeconds(4.8);
  EXPECT_FALSE(held.IsCompleted());  // the bound is 5 s of frame time, not the builder's 10 s
  // Brings the counted time to 5.2 s, just past the bound, while the reply is still held.
  FrameSeconds(0.4);
  ASSERT_TRUE(held.IsCompleted());
  EXPECT_EQ(held.Result(), Participation::Failed);
  // Let go only after the result is checked, so no reply can have ended the task.
  server.server().Release("GET", FakeCompetitionServer::PARTICIPANTS);
}

// Follows one model through a normal reply, a reply with a member left out and a refusal. The same
// model is used throughout, because the last step depends on the values left by the one before.
TEST_F(CompetitionApi, ProgressKeepsItsValuesWhenRefused) {
  auto* match = NewModel<Model_VoltiadMatch>();
  EXPECT_EQ(match->userToken, TOKEN);
  engine::Task<> loading = match->LoadMatchProgress(2);
  Await(loading);
  EXPECT_EQ(match->progressData, (VoltiadMatchProgress{2, false, 0, 3}));

  // The body has no completion member, which must read as false instead of failing the load. 3.9
  // attempts become 3, and the negative chances are kept as -1.
  server.server().OverrideBody("GET", FakeCompetitionServer::PROGRESS,
                               R"({"success":true,"data":{"matchId":6,"attempts":3.9,"chances":-1}})");
  engine::Task<> noComplete = match->LoadMatchProgress(6);
  Await(noComplete);
  EXPECT_EQ(match->progressData, (VoltiadMatchProgress{6, false, 3, -1}));

  server.server().OverrideBody("GET", FakeCompetitionServer::PROGRESS, R"({"success":false,"code":404018,"message":"x"})");
  engine::Task<> refused = match->LoadMatchProgress(2);
  EXPECT_FALSE(Await(refused).IsFaulted());
  // Match 2 was asked for, yet the values of match 6 remain: a refused load writes nothing.
  EXPECT_EQ(match->progressData, (VoltiadMatchProgress{6, false, 3, -1}));
}

// Feeds the same record reply to three models, each of which draws its own conclusion from it. New
// models are made for each case, so no flag carries over from the previous row.
TEST_F(CompetitionApi, OwnRecordReadByTheMatchPagePlayScreenAndRanking) {
  // status and data are what the server sends. hasRecord is the result of GetMatchRecord, isFirst
  // the flag it leaves on the model, and noRecord the result of CheckMatchRecordNull.
  struct Case {
    const char* name;
    int status;
    const char* data;
    bool hasRecord;
    bool isFirst;
    bool noRecord;
  };
  // The 0.6 s row has a record id and still counts as first, while 83.4 s does not, so isFirst
  // does not follow the id alone. In the 404 row both checks answer false, so noRecord is not
  // simply the opposite of hasRecord.
  const Case cases[] = {
      {"null id with 200", 200, R"({"matchRecordId":null,"record":0,"userName":"a","rank":0,"percentRank":0})", false,
       true, true},
      {"0.6 s", 200, R"({"matchRecordId":7,"record":0.6,"userName":"a","rank":3,"percentRank":0.5})", true, true, false},
      {"83.4 s", 200, R"({"matchRecordId":7,"record":83.4,"userName":"a","rank":3,"percentRank":0.5})", true, false,
       false},
      {"record with 404", 404, R"({"matchRecordId":7,"record":83.4,"userName":"a","rank":3,"percentRank":0.5})", false,
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Status and body are set separately, which makes it possible to send a complete record with a
    // 404.
    server.server().ForceStatus("GET", FakeCompetitionServer::RECORD, c.status);
    server.server().OverrideBody("GET", FakeCompetitionServer::RECORD,
                                 std::string(R"({"success":true,"data":)") + c.data + "}");
    auto* match = NewModel<Model_VoltiadMatch>();
    engine::Task<bool> record = match->GetMatchRecord(2);
    EXPECT_EQ(Await(record).Result(), c.hasRecord);
    EXPECT_EQ(match->isFirst, c.isFirst);
    auto* simulation = NewModel<Model_VoltiadSimulation>();
    engine::Task<bool> none = simulation->CheckMatchRecordNull(2);
    EXPECT_EQ(Await(none).Result(), c.noRecord);
    auto* ranking = NewModel<Model_VoltiadRankingBoard>();
    engine::Task<> mine = ranking->LoadMyRecord(2);
    ASSERT_FALSE(Await(mine).IsFaulted());
    // The ranking model keeps the data object as it came, in the 404 row too.
    EXPECT_EQ(ranking->myRecordData, Json::parse(c.data));
  }
  EXPECT_EQ(Sent().back().path, "/user/matches/2/record");

  // A refused ranking read still shows its data.
  server.server().OverrideBody("GET", FakeCompetitionServer::RECORD,
                               R"({"success":false,"data":{"record":1},"code":1,"message":"m"})");
  auto* ranking = NewModel<Model_VoltiadRankingBoard>();
  engine::Task<> refused = ranking->LoadMyRecord(2);
  Await(refused);
  EXPECT_TRUE(LogHolds("request failed"));
  EXPECT_EQ(ranking->myRecordData, Json::parse(R"({"record":1})"));
}

// Checks the rows of the fake ranking, then a refused reply that still carries a row.
TEST_F(CompetitionApi, RanksGiveRowsInOrderWithTheUidAsText) {
  auto* ranking = NewModel<Model_VoltiadRankingBoard>();
  engine::Task<> loading = ranking->LoadRecords(FakeCompetitionServer::RANKED_MATCH);
  Await(loading);
  ASSERT_EQ(ranking->recordDatas.size(), static_cast<size_t>(FakeCompetitionServer::RANKED_COUNT));
  EXPECT_EQ(ranking->recordDatas[0].nickname, "player 1");
  // Index 149 is the 150th row, so the list is checked well past its start.
  EXPECT_FLOAT_EQ(ranking->recordDatas[149].score, 95.0f);
  EXPECT_EQ(Sent().back().path, "/user/matches/2/ranks");

  server.server().OverrideBody("GET", FakeCompetitionServer::RANKS,
                               R"({"success":false,"data":[{"name":"kim","record":12.5,"userId":1234}]})");
  auto* refused = NewModel<Model_VoltiadRankingBoard>();
  engine::Task<> read = refused->LoadRecords(2);
  // success is false and no code is given, yet the load ends without a fault and its row is kept.
  ASSERT_FALSE(Await(read).IsFaulted());
  ASSERT_EQ(refused->recordDatas.size(), 1u);
  // The reply has userId as the number 1234; the row holds it as text.
  EXPECT_EQ(refused->recordDatas[0].uid, "1234");
  EXPECT_EQ(refused->recordDatas[0].nickname, "kim");
  EXPECT_FLOAT_EQ(refused->recordDatas[0].score, 12.5f);
  EXPECT_TRUE(LogHolds("request failed"));
  EXPECT_TRUE(LogHolds(R"("userId":1234)"));  // the whole reply is logged
}

// Checks that the match id alone decides between the two certificate endpoints, and that the
// request uses the same kind CertificateKind returns.
TEST_F(CompetitionApi, CertificateKindFollowsTheMatch) {
  struct Case {
    int matchId;
    const char* kind;
  };
  for (Case c : {Case{2, "school"}, Case{6, "school"}, Case{1, "qualifying"}, Case{5, "qualifying"},
                 Case{16, "qualifying"}, Case{17, "qualifying"}}) {
    SCOPED_TRACE(c.matchId);
    EXPECT_EQ(Model_VoltiadCertification::CertificateKind(c.matchId), c.kind);
    auto* certification = NewModel<Model_VoltiadCertification>();
    engine::Task<> loading = certification->LoadMyRecord(c.matchId);
    Await(loading);
    EXPECT_EQ(Sent().back().path, "/user/matches/" + std::to_string(c.matchId) + "/certificates/" + c.kind);
    EXPECT_FALSE(certification->MyRecordData.has_value());  // no record yet: refused, stays unset
  }
  // Without a record the server refuses this match, so both the status and the body are replaced
  // to let the load succeed.
  server.server().ForceStatus("GET", FakeCompetitionServer::CERTIFICATES, 200);
  server.server().OverrideBody("GET", FakeCompetitionServer::CERTIFICATES,
                               R"({"success":true,"data":{"matchType":"school","name":"n","icNumber":"","school":"s",)"
                               R"("record":83.4,"createdAt":"2023-05-02T10:00:00Z"}})");
  auto* certification = NewModel<Model_VoltiadCertification>();
  engine::Task<> loading = certification->LoadMyRecord(2);
  Await(loading);
  ASSERT_TRUE(certification->MyRecordData.has_value());
  EXPECT_EQ((*certification->MyRecordData)["school"], "s");
}

// Registers for a school match and a qualifying match, then forces a server error. The operations
// return the HTTP status as their result, so 409 and 500 arrive as values and not as faults.
TEST_F(CompetitionApi, RegistrationPostsTheFieldsInOrderAndReportsTheStatus) {
  auto* userInfo = NewModel<Model_VoltiadUserInfo>();
  // The members are country, name, school, icNumber and state, while the form sends the country
  // last. The quotes and spaces show that values are escaped, and the blank icNumber must be sent
  // as empty.
  userInfo->PersonalUser = {"KR", "Kim \"Ace\" Lee", "Kivo School", "  ", ""};
  engine::Task<int> school = userInfo->PostUserInfo(2);
  EXPECT_EQ(Await(school).Result(), 201);
  ReceivedRequest sent = Sent().back();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.path, "/user/matches/2/participants/school");
  EXPECT_EQ(sent.body, "name=" + engine::net::EscapeURL("Kim \"Ace\" Lee") + "&school=" +
                           engine::net::EscapeURL("Kivo School") + "&icNumber=&state=&countryCode=KR");
  EXPECT_EQ(Bearer(sent), HashedBearer(TOKEN));

  // Match 2 was registered just above, so the server answers with a conflict. The call goes
  // straight to the school operation, which PostUserInfo chose by itself for this match.
  engine::Task<int> twice = userInfo->PostSchoolUserInfo(2);
  EXPECT_EQ(Await(twice).Result(), 409);
  EXPECT_TRUE(LogHolds("409001 : ALREADY_REGISTERED"));

  userInfo->PersonalUser = {"MY", "Ali", "SK Kivo", "900101-14-5555", "Selangor"};
  // The same entry point now picks the qualifying endpoint, because the match id is 16.
  engine::Task<int> qualifying = userInfo->PostUserInfo(16);
  EXPECT_EQ(Await(qualifying).Result(), 201);
  EXPECT_EQ(Sent().back().path, "/user/matches/16/participants/qualifying");
  EXPECT_EQ(Sent().back().body, "name=Ali&school=" + engine::net::EscapeURL("SK Kivo") +
                                    "&icNumber=900101-14-5555&state=Selangor&countryCode=MY");
  EXPECT_TRUE(server.IsRegistered(16));

  server.server().ForceStatus("POST", FakeCompetitionServer::PARTICIPANTS, 500);
  server.server().OverrideBody("POST", FakeCompetitionServer::PARTICIPANTS,
                               R"({"success":false,"code":500001,"message":"SERVER_ERROR"})");
  // Match 16 is already registered, but the forced status and body replace the conflict the server
  // would give.
  engine::Task<int> failed = userInfo->PostQualifyingUserInfo(16);
  EXPECT_EQ(Await(failed).Result(), 500);
  EXPECT_TRUE(LogHolds("500001 : SERVER_ERROR"));
}

// Opens and closes two runs, then reads the outcome through the ranking and match models.
// PostMatchRecord must come before PatchMatchRecord, which puts the id of the opened record into
// its path.
TEST_F(CompetitionApi, RunRecordRoundTripKeepsTheBestTime) {
  auto* simulation = NewModel<Model_VoltiadSimulation>();
  // The slower run comes second, so keeping the latest time instead of the best would show up as
  // 90.
  for (float seconds : {83.4f, 90.0f}) {
    engine::Task<bool> opened = simulation->PostMatchRecord(2, 31);
    ASSERT_TRUE(Await(opened).Result());
    ReceivedRequest post = Sent().back();
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.path, "/user/matches/2/fc-missions/31/records");
    EXPECT_EQ(post.body, "");
    engine::Task<> closed = simulation->PatchMatchRecord(2, 31, seconds);
    ASSERT_FALSE(Await(closed).IsFaulted());
  }
  // Each round sends a POST and then a PATCH, so the closing requests are picked out before they
  // are compared.
  std::vector<ReceivedRequest> patches;
  for (const ReceivedRequest& request : Sent())
    if (request.method == "PATCH") patches.push_back(request);
  ASSERT_EQ(patches.size(), 2u);
  EXPECT_EQ(patches[0].path, "/user/matches/2/fc-missions/31/records/100");
  // The time is written in short decimal form: widening 83.4f to double would give
  // 83.4000015258789, and the second run is sent as 90 with no fraction.
  EXPECT_EQ(patches[0].body, R"({"record":83.4})");
  EXPECT_EQ(patches[1].path, "/user/matches/2/fc-missions/31/records/101");
  EXPECT_EQ(patches[1].body, R"({"record":90})");
  // The model holds the id of the latest opened run, 101, although the better time belongs to run
  // 100.
  EXPECT_EQ(simulation->recordId, 101);

  auto* ranking = NewModel<Model_VoltiadRankingBoard>();
  engine::Task<> mine = ranking->LoadMyRecord(2);
  // Both loads are started before either is awaited, so one model has two requests under way at
  // once.
  engine::Task<> rows = ranking->LoadRecords(2);
  Await(mine);
  Await(rows);
  EXPECT_DOUBLE_EQ(ranking->myRecordData["record"].get<double>(), 83.4);
  // The player's own row is added to the fixed ones, once and not once per run.
  ASSERT_EQ(ranking->recordDatas.size(), static_cast<size_t>(FakeCompetitionServer::RANKED_COUNT + 1));
  EXPECT_FLOAT_EQ(ranking->recordDatas.back().score, 83.4f);
  auto* match = NewModel<Model_VoltiadMatch>();
  engine::Task<bool> has = match->GetMatchRecord(2);
  EXPECT_TRUE(Await(has).Result());
  EXPECT_FALSE(match->isFirst);

  server.server().OverrideBody("POST", FakeCompetitionServer::RUN_RECORDS, R"({"success":false,"code":1,"message":"m"})");
  engine::Task<bool> refused = simulation->PostMatchRecord(2, 31);
  // A refused opening gives false; compare the table below, where a dropped connection faults the
  // same operation.
  EXPECT_FALSE(Await(refused).Result());
}

// Each operation's row of the failure table when no reply comes (the failure object).
TEST_F(CompetitionApi, TheFailureObjectGivesEachEntrysRow) {
  // Drops all 27 pairings of method and endpoint, so no operation below can get a reply, whichever
  // method it uses.
  for (const char* method : {"GET", "POST", "PATCH"})
    for (const char* pattern :
         {FakeCompetitionServer::COMPETITIONS, FakeCompetitionServer::MATCHES, FakeCompetitionServer::PARTICIPANTS,
          FakeCompetitionServer::PROGRESS, FakeCompetitionServer::RECORD, FakeCompetitionServer::RANKS,
          FakeCompetitionServer::CERTIFICATES, FakeCompetitionServer::RUN_RECORDS, FakeCompetitionServer::RUN_RECORD})
      server.server().DropConnection(method, pattern);

  // Only Error means a faulted task. The other rows end normally, and their different outcomes are
  // checked by holds.
  enum class Row { Error, False, Unset, Completes, Failed };
  struct Case {
    const char* name;
    Row row;
    std::function<engine::Task<>(CompetitionApi&)> run;
    // Rows that are fully described by faulting or not faulting leave this out and pass.
    std::function<bool()> holds = [] { return true; };
  };
  Model_VoltiadSimulation* simulation = NewModel<Model_VoltiadSimulation>();
  Model_VoltiadCertification* certification = NewModel<Model_VoltiadCertification>();
  // run returns a Task<> without a value, so the typed tasks are kept here for holds to read
  // afterwards. They are declared before the table because its lambdas capture them by reference.
  std::optional<engine::Task<bool>> noRecord;
  std::optional<engine::Task<Participation>> participation;
  // The three rows marked 5 read the same record: the match page and the ranking fault, while the
  // play screen answers false. Rows 9 and 10 share one simulation model: opening a run faults, but
  // closing one completes.
  const Case cases[] = {
      {"1 competitions", Row::Error, [](CompetitionApi&) { return NewModel<Model_VoltiadMain>()->LoadMatches(); }},
      {"2 matches", Row::Error, [](CompetitionApi&) { return NewModel<Model_VoltiadContent>()->LoadMatches(1); }},
      {"3 participation", Row::Failed,
       [&](CompetitionApi&) {
         participation = NewModel<Model_VoltiadContent>()->LoadMatchProgress(2, "school");
         return engine::Task<>(*participation);
       },
       [&] { return participation->Result() == Participation::Failed; }},
      {"4 progress", Row::Error, [](CompetitionApi&) { return NewModel<Model_VoltiadMatch>()->LoadMatchProgress(2); }},
      {"5 match page", Row::Error,
       [](CompetitionApi&) { return engine::Task<>(NewModel<Model_VoltiadMatch>()->GetMatchRecord(2)); }},
      {"5 play screen", Row::False,
       [&](CompetitionApi&) {
         noRecord = simulation->CheckMatchRecordNull(2);
         return engine::Task<>(*noRecord);
       },
       [&] { return !noRecord->Result(); }},
      {"5 ranking", Row::Error, [](CompetitionApi&) { return NewModel<Model_VoltiadRankingBoard>()->LoadMyRecord(2); }},
      {"6 ranks", Row::Error, [](CompetitionApi&) { return NewModel<Model_VoltiadRankingBoard>()->LoadRecords(2); }},
      {"7 certificate", Row::Unset, [&](CompetitionApi&) { return certification->LoadMyRecord(2); },
       [&] { return !certification->MyRecordData.has_value(); }},
      {"8 registration", Row::Error,
       [](CompetitionApi&) { return engine::Task<>(NewModel<Model_VoltiadUserInfo>()->PostUserInfo(2)); }},
      {"9 record opened", Row::Error,
       [&](CompetitionApi&) { return engine::Task<>(simulation->PostMatchRecord(2, 31)); }},
      {"10 record closed", Row::Completes, [&](CompetitionApi&) { return simulation->PatchMatchRecord(2, 31, 1.5f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Task<> task = c.run(*this);
    // holds reads results, so the task must have ended before it is called.
    Await(task);
    EXPECT_EQ(task.IsFaulted(), c.row == Row::Error);
    EXPECT_TRUE(c.holds());
  }
  // Row 10 completes without a fault, so the log is where the failed closing shows.
  EXPECT_TRUE(LogHolds("The run record was not closed"));
}

}  // namespace
}  // namespace Voltiad
