// The learning-course API client against the course test server: the reading rules as tables, the
// failures that store nothing, the practice links that may not leave the API host, and the guest cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/network/api/KivoApiRequest.h"
#include "app/user/UserManager.h"
#include "course/data/LearningCourseApiRequest.h"
#include "course/testing/CourseTestServer.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/testing/WorkerWait.h"

namespace LearningCourse::Common {
namespace {

using Json = nlohmann::ordered_json;
using LearningCourse::testing::CourseTestServer;
using Flags = std::vector<std::optional<bool>>;

// Runs the learning-course client over HTTP against a test server started for each test, and
// checks three things together: the records a call returns, the requests the server saw and the
// keys left in the preferences. A test sets canned replies, starts a call and ticks frames until
// its task ends. The current user in UserManager steers the calls: signed in, reads and
// completions go to the server; as a guest they use the preferences, which seeding fills from the
// server first. SetUp signs a learner in, so a guest test must switch before its first call. The
// loop, preferences and managers are shared by the process, so SetUp sets them again for each
// test.
class CourseApi : public ::testing::Test {
 protected:
  // The order matters: the server has to be running before its address is handed to the client.
  // The preferences move to memory first, so the cache keys written by a test stay out of the real
  // store.
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    engine::Prefs::UseInMemory();
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test runs
    // against a server that did not start.
    ASSERT_TRUE(server.Start());
    auto urls = std::make_shared<KIVO::UrlList>();
    urls->devKivoApiUrl = server.baseUrl();
    KIVO::NetworkManager::Instance()->Urls = urls;
    SignIn();
  }
  void TearDown() override { engine::Loop::Reset(); }

  // User and token are set as a pair. Besides SetUp, the seeding test calls this halfway through
  // to send the same reads to the server instead of the cache.
  static void SignIn() {
    Data::User::User learner;
    learner.uid = "1001";
    KIVO::UserManager::Instance()->SetCurrentUser(learner);
    KIVO::UserManager::Instance()->UserToken = CourseTestServer::TOKEN;
  }
  // The token is set by hand after the user changes; the seeding test expects it on the wire as
  // "Bearer anonymous".
  static void BecomeGuest() {
    KIVO::UserManager::Instance()->SetUserAnonymous();
    KIVO::UserManager::Instance()->UserToken = "anonymous";
  }

  // Runs frames until the task ends (at most 15 s of frames).
  template <class T>
  static engine::Task<T> Run(engine::Task<T> task) {
    // 900 frames in 15 s means 60 frames a second. The wait also ends when the frames run out, so
    // the task may come back unfinished.
    engine::testing::RunUntilDelivered([&] { return task.IsCompleted(); }, 900);
    // A non-fatal check: the task is returned even after a timeout, so a caller has to look at
    // IsCompleted before it takes the result.
    EXPECT_TRUE(task.IsCompleted());
    return task;
  }
  // Runs a task without a result to its successful end.
  static void Done(engine::Task<> task) { EXPECT_FALSE(Run(task).IsFaulted()); }
  // Gives the result of a call that must succeed. On a fault or timeout it records a test failure
  // and returns an empty T, so a test that expects std::nullopt cannot pass merely because the
  // call failed.
  template <class T>
  static T Value(engine::Task<T> task) {
    task = Run(task);
    if (!task.IsCompleted() || task.IsFaulted()) {
      ADD_FAILURE() << "the call failed";
      return T{};
    }
    return task.Result();
  }

  // Replaces the data of the canned chapter reply, by default that of course 1, the course most
  // chapter tests ask for.
  void SetChapters(Json data, const std::string& path = CourseTestServer::CHAPTERS_1) { server.SetData("GET", path, std::move(data)); }

  // The links member is written even when there are none, so a test that breaks another member
  // changes that one thing only.
  static Json Chapter(int id, Json links = Json::object()) { return Json{{"id", id}, {"links", std::move(links)}}; }
  static std::vector<int> Ids(const std::vector<ChapterDTO>& chapters) {
    std::vector<int> ids;
    for (const ChapterDTO& c : chapters) ids.push_back(c.id);
    return ids;
  }

  // GoogleTest builds a new fixture object for each test, so canned replies and the list of seen
  // requests do not carry over.
  CourseTestServer server;
  // Built before SetUp runs and kept until the test ends, so it can also be asked about lines
  // logged while the console is off.
  engine::LogCapture log;
};

// The order is an index into the list as it stands, earlier certificates included. 201 goes to
// index 2, giving 10, 11, 201, 12, 13, 14, 15; then 202 goes to index 5 of that longer list,
// before 14. Counting by the six chapters alone would put it before 15.
TEST_F(CourseApi, CertificatesGoInAtTheirChapterOrderIntoTheListBuiltSoFar) {
  Json chapters = Json::array();
  for (int id : {10, 11, 12, 13, 14, 15}) chapters.push_back(Chapter(id));
  SetChapters({{"chapters", chapters},
               {"certificates", {{{"id", 201}, {"chapterOrder", 2}, {"userProgress", {true}}},
                                 {{"id", 202}, {"chapterOrder", 5}}}}});
  LearningCourseApiRequest api;
  auto result = Value(api.GetChaptersData(1));
  ASSERT_TRUE(result);
  EXPECT_EQ(Ids(*result), (std::vector{10, 11, 201, 12, 13, 202, 14, 15}));
  EXPECT_EQ((*result)[2].progress, std::vector<bool>{true});
  // A certificate has no links member in the reply and gets an empty list; 202 also lacks
  // userProgress and gets empty progress, neither of which fails the call.
  EXPECT_TRUE((*result)[2].links.empty());
  EXPECT_TRUE((*result)[5].progress.empty());
  const auto requests = server.Requests("/user/courses/1/chapters/progress");
  ASSERT_EQ(requests.size(), 1u);
  // The server keeps the Authorization value as a hash, so the expected header has to be hashed
  // the same way before comparing.
  EXPECT_EQ(engine::net::FindHeader(requests[0].headers, "Authorization"),
            engine::testing::LoopbackServer::HashSecret("Bearer learner-token"));
}

// The link order is fixed by kind, not by the reply: chapter 1 lists lessons, practices, videos
// and reads back as video, practice, lesson. Progress joins two arrays: for chapter 2 the lessons
// [true, 1] give true, false, and userProgress [false, true] follows, making true, false, false,
// true. A null in either place adds nothing.
TEST_F(CourseApi, LinksComeInVideoPracticeLessonOrderAndProgressIsLessonsThenUserProgress) {
  SetChapters({{"chapters",
                {Chapter(1, {{"lessons", {{"href", "/l"}}}, {"practices", {{"href", "/p"}}}, {"videos", {{"href", "/v"}}}}),
                 Json{{"id", 2}, {"links", Json::object()}, {"contentsProgress", {{"lessons", {true, 1}}}}, {"userProgress", {false, true}}},
                 Json{{"id", 3}, {"links", Json::object()}, {"contentsProgress", {{"lessons", nullptr}}}, {"userProgress", nullptr}},
                 Chapter(4)}}});
  LearningCourseApiRequest api;
  auto result = Value(api.GetChaptersData(1));
  ASSERT_TRUE(result);
  // Fatal on purpose, since the checks below index up to element 3.
  ASSERT_EQ(result->size(), 4u);
  EXPECT_EQ((*result)[0].links, (std::vector<ApiLinker>{{ContentType::VIDEO, "/v"}, {ContentType::PRACTICE, "/p"}, {ContentType::LESSON, "/l"}}));
  EXPECT_EQ((*result)[1].progress, (std::vector<bool>{true, false, false, true})) << "a non-boolean reads as false";
  EXPECT_TRUE((*result)[2].progress.empty());
  EXPECT_TRUE((*result)[3].progress.empty()) << "neither progress member";
}

// Each broken body goes through both the plain read and the seeding call. Seeding may write its
// key only after the whole reply has been read, or a guest would be left with a cache that counts
// as initialized.
TEST_F(CourseApi, ABrokenChapterReplyFailsTheCallAndStoresNothing) {
  struct Case {
    const char* name;
    std::string body;
    int status;
  };
  // Six chapters allow insert positions 0 to 6, so order 9 lies past the end and -1 before the
  // start.
  const Json six = [] {
    Json list = Json::array();
    for (int id = 0; id < 6; ++id) list.push_back(Chapter(id));
    return list;
  }();
  // The order is taken as JSON rather than int, so that the text "2" can be tried as well as
  // numbers.
  auto withOrder = [&](Json order) {
    return Json{{"success", true}, {"data", {{"chapters", six}, {"certificates", {{{"id", 201}, {"chapterOrder", order}}}}}}}.dump();
  };
  // The id 4294967296 is 2 to the power of 32; cut to 32 bits it would turn into 0, which looks
  // like a usable id, so it has to be refused. A userProgress of 3 fails although null is
  // accepted: null means no progress, a number is a reply of the wrong shape.
  const std::vector<Case> cases = {
      {"chapterOrder 9", withOrder(9), 200},
      {"chapterOrder -1", withOrder(-1), 200},
      {"chapterOrder \"2\"", withOrder("2"), 200},
      {"the failure object", R"({"statusCode":""})", 500},
      {"no data", R"({"success":true,"statusCode":200})", 200},
      {"an id of another kind", Json{{"data", {{"chapters", {Json{{"id", "7"}, {"links", Json::object()}}}}}}}.dump(), 200},
      {"an id beyond 32 bits", Json{{"data", {{"chapters", {Json{{"id", 4294967296LL}, {"links", Json::object()}}}}}}}.dump(), 200},
      {"progress of another kind", Json{{"data", {{"chapters", {Json{{"id", 1}, {"links", Json::object()}, {"userProgress", 3}}}}}}}.dump(), 200},
      {"not JSON", "<html>", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.SetBody("GET", CourseTestServer::CHAPTERS_1, c.body, c.status);
    LearningCourseApiRequest api;
    EXPECT_TRUE(Run(api.GetChaptersData(1)).IsFaulted());
    EXPECT_TRUE(Run(api.CreateNewLocalChapterData(1)).IsFaulted());
    EXPECT_FALSE(engine::Prefs::HasKey("localChapterData_1"));
  }
  server.server().DropConnection("GET", CourseTestServer::CHAPTERS_1);
  // An empty chapter list is a well-formed reply, so the failure expected below can only come from
  // the dropped connection.
  server.SetData("GET", CourseTestServer::CHAPTERS_1, {{"chapters", Json::array()}});
  LearningCourseApiRequest api;
  EXPECT_TRUE(Run(api.CreateNewLocalChapterData(1)).IsFaulted()) << "a dropped connection";
  EXPECT_FALSE(engine::Prefs::HasKey("localChapterData_1"));
}

// Each course has its own layout. In course 1 the flags are video, circuit, then coding lectures:
// step 1 gives null, true, true, false, because "x" reads as false, and order 1.9 is cut to 1. In
// course 3 a step without an order gets 100, skipId stands in for stepId and leaves the progress
// empty, and example projects fill the second list. Where certificationProgress is present it
// alone supplies the flags, so the video of 101 and the lessons of 103 are ignored.
TEST_F(CourseApi, ProgressIsReadByCourse) {
  server.SetData("GET", "/user/courses/1/progress",
                 {{{"stepId", 1}, {"stepOrder", 1.9}, {"video", nullptr}, {"circuit", true}, {"codingLecturesProgress", {true, "x"}}},
                  {{"stepId", 2}, {"stepOrder", 2}, {"video", false}, {"circuit", 0}, {"codingLecturesProgress", nullptr}},
                  {{"stepId", 101}, {"stepOrder", 3}, {"certificationProgress", {true, false}}, {"video", true}}});
  server.SetData("GET", "/user/courses/3/progress",
                 {{{"stepId", 31}, {"lessonProgress", {true}}, {"exampleProjectProgress", {false, true}}},
                  {{"skipId", 7}, {"order", 4}, {"lessonProgress", {true}}},
                  {{"stepId", 103}, {"order", 9}, {"certificationProgress", {false}}, {"lessonProgress", {true}}}});
  struct Case {
    int course;
    std::vector<LearningStepApiData> expected;
  };
  // Course 2 has no reply set in this test; its row expects what the test server answers by
  // default.
  const std::vector<Case> cases = {
      {1, {{1, 1, {std::nullopt, true, true, false}, {}}, {2, 2, {false, false}, {}}, {101, 3, {true, false}, {}}}},
      {2, {{21, 1, {true, false}, {}}}},
      {3, {{31, 100, {true}, {false, true}}, {7, 4, {}, {}}, {103, 9, {false}, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.course);
    LearningCourseApiRequest api;
    auto steps = Value(api.GetLearningSteps(c.course));
    ASSERT_TRUE(steps);
    EXPECT_EQ(*steps, c.expected);
  }
  // The count is taken after the table has run, so that only a request made for course 4 could
  // change it.
  const size_t before = server.Requests().size();
  LearningCourseApiRequest api;
  EXPECT_EQ(Value(api.GetLearningSteps(4)), std::nullopt);
  EXPECT_EQ(server.Requests().size(), before) << "another course sends nothing";
}

// A missing member differs from a null one: null is kept as an unknown flag, as the test above
// shows for step 1, while an absent video fails the whole call.
TEST_F(CourseApi, ABlockStepWithoutItsVideoMemberFailsTheCall) {
  server.SetData("GET", "/user/courses/1/progress", {{{"stepId", 1}, {"stepOrder", 1}, {"circuit", true}}});
  LearningCourseApiRequest api;
  EXPECT_TRUE(Run(api.GetLearningSteps(1)).IsFaulted());
}

// Covers the lenient side of reading: a value of the wrong kind becomes false or an empty list,
// and the call still succeeds.
TEST_F(CourseApi, StepContentsAndPracticesFollowTheReadingRules) {
  LearningCourseApiRequest api;
  auto contents = Value(api.GetLearningStepContents(5));
  ASSERT_TRUE(contents);
  EXPECT_EQ(*contents, (LearningStepContentApiData{true, false, {CodingMission{5, true}, CodingMission{6, false}}}));
  EXPECT_EQ(server.Requests("/user/v1/steps/5").size(), 1u);

  // The nested braces build an object, not an array, for codingLectures, so no missions are read
  // from it. The text "yes" is not a boolean and gives false, while the null video stays unknown.
  server.SetData("GET", "/user/v1/steps/6", {{"video", nullptr}, {"circuit", "yes"}, {"codingLectures", {{"codingLectureId", 1}}}});
  auto odd = Value(api.GetLearningStepContents(6));
  ASSERT_TRUE(odd);
  EXPECT_EQ(*odd, (LearningStepContentApiData{std::nullopt, false, {}})) << "a non-array codingLectures";

  // Difficulty 2.5 is cut to 2. A circuit is read through its id, so {"id": 8} gives 8 and null
  // gives none. The missions of practice 1 are an object and those of practice 2 a text, and both
  // read as an empty list.
  server.SetData("GET", "/user/chapters/12/practices",
                 {{"practices", {{{"id", 1}, {"difficulty", 2.5}, {"circuit", nullptr}, {"missions", {{"id", 3}}}},
                                 {{"id", 2}, {"difficulty", 1}, {"circuit", {{"id", 8}}}, {"missions", "none"}}}}});
  auto practices = Value(api.GetPracticeContents("/user/chapters/12/practices"));
  ASSERT_TRUE(practices);
  EXPECT_EQ(*practices, (std::vector<PracticeData>{PracticeData(1, "", 2, std::nullopt, {}), PracticeData(2, "", 1, 8, {})}));
  EXPECT_EQ((*practices)[0].contentType, ContentType::PRACTICE);

  auto fixture = Value(api.GetPracticeContents("/user/chapters/11/practices"));
  ASSERT_TRUE(fixture);
  ASSERT_EQ(fixture->size(), 2u);
  EXPECT_EQ((*fixture)[0].missions, (std::vector<MissionData>{{1111, true, "/user/missions/1111"}, {1112, false, "/user/missions/1112"}}));
}

// A practice link is a path taken from a reply and joined to the API address. Text right after a
// host can change which host is meant: a leading "@" turns what stands before it into user
// information, and a leading "." continues the host name. Blanks, backslashes and control
// characters are refused even behind a leading slash.
TEST_F(CourseApi, APracticeLinkThatCouldLeaveTheApiHostFailsWithoutARequest) {
  for (const char* href : {"@evil.example/x", ".evil.example/x", "//evil.example/x", "https://evil.example/x", "\\evil",
                           "/a b", "/a\\b", "/a\tb", "", "/x\n"}) {
    SCOPED_TRACE(href);
    LearningCourseApiRequest api;
    EXPECT_TRUE(Run(api.GetPracticeContents(href)).IsFaulted());
    // Seeding takes the same link, so it has to refuse it too, and no cache key may be made from
    // it.
    EXPECT_TRUE(Run(api.CreateNewLocalPracticeData(href)).IsFaulted());
    EXPECT_FALSE(engine::Prefs::HasKey(std::string("localPracticeData_") + href));
  }
  // Checked after the whole loop: a refusal has to come before anything is sent, not from a failed
  // request.
  EXPECT_TRUE(server.Requests().empty());
  LearningCourseApiRequest api;
  // A plain path still works, which shows that the failures above come from the links and not from
  // the setup.
  EXPECT_TRUE(Value(api.GetPracticeContents("/user/chapters/11/practices")));
}

// For a guest an absent key is a normal answer, not a fault: Value would report a failed call, so
// these lines also check that each task succeeds. Callers have to seed first if they want data.
TEST_F(CourseApi, AGuestsReadsSendNothingAndAbsentKeysGiveNone) {
  BecomeGuest();
  LearningCourseApiRequest api;
  EXPECT_EQ(Value(api.GetChaptersData(1)), std::nullopt);
  EXPECT_EQ(Value(api.GetLearningSteps(1)), std::nullopt);
  EXPECT_EQ(Value(api.GetLearningStepContents(3)), std::nullopt);
  EXPECT_EQ(Value(api.GetPracticeContents("/user/chapters/11/practices")), std::nullopt);
  EXPECT_TRUE(server.Requests().empty());
}

// Follows a guest from an empty cache to equal records. Seeding is the step that contacts the
// server, with the guest token; later reads use the stored text alone.
TEST_F(CourseApi, SeedingThenReadingGivesEqualRecordsInTheCompactForm) {
  BecomeGuest();
  LearningCourseApiRequest api;
  EXPECT_FALSE(api.IsLocalChapterDataInitialized(1));
  Done(api.CreateNewLocalChapterData(1));
  Done(api.CreateNewLocalPracticeData("/user/chapters/11/practices"));
  // The stored text is compared exactly because the reader depends on its member names and on the
  // kind numbers, 0 for a video and 1 for a practice. The certificate 101 sits in the same list as
  // the chapters, with empty links.
  EXPECT_EQ(engine::Prefs::GetString("localChapterData_1"),
            R"([{"id":11,"progress":[true,false],"links":[{"contentType":0,"urlPath":"/user/chapters/11/videos"},)"
            R"({"contentType":1,"urlPath":"/user/chapters/11/practices"}]},{"id":101,"progress":[true],"links":[]}])");
  EXPECT_TRUE(api.IsLocalChapterDataInitialized(1));
  EXPECT_TRUE(api.IsLocalPracticeDataInitialized("/user/chapters/11/practices"));
  const auto seeded = server.Requests();
  ASSERT_EQ(seeded.size(), 2u);
  EXPECT_EQ(engine::net::FindHeader(seeded[0].headers, "Authorization"),
            engine::testing::LoopbackServer::HashSecret("Bearer anonymous"));

  auto chapters = Value(api.GetChaptersData(1));
  auto practices = Value(api.GetPracticeContents("/user/chapters/11/practices"));
  EXPECT_EQ(server.Requests().size(), 2u) << "the reads come from the cache";
  // Signing in sends the same two calls to the server, so equality here shows that going through
  // the cache text lost nothing.
  SignIn();
  EXPECT_EQ(chapters, Value(api.GetChaptersData(1)));
  EXPECT_EQ(practices, Value(api.GetPracticeContents("/user/chapters/11/practices")));
}

// One text is not JSON, the other is JSON whose record lacks its other members. Both read as none
// without failing the task, and reading must neither delete nor rewrite the key.
TEST_F(CourseApi, AnUnreadableCacheTextReadsAsNoneIsLoggedAndKept) {
  BecomeGuest();
  engine::Prefs::SetString("localChapterData_1", "not json");
  engine::Prefs::SetString("localLearningStepData_1", R"([{"id":1}])");
  LearningCourseApiRequest api;
  EXPECT_EQ(Value(api.GetChaptersData(1)), std::nullopt);
  EXPECT_EQ(Value(api.GetLearningSteps(1)), std::nullopt);
  EXPECT_EQ(engine::Prefs::GetString("localChapterData_1"), "not json");
  EXPECT_EQ(engine::Prefs::GetString("localLearningStepData_1"), R"([{"id":1}])");
  EXPECT_TRUE(log.Contains("localChapterData_1"));
}

// The guest marks a content complete only where both of the step's keys exist.
TEST_F(CourseApi, AGuestsCompletionChangesBothKeysOrNothing) {
  BecomeGuest();
  // Step 3 has three flags and certificate 101 has two. Everything starts false, so each flag that
  // turns true below was set by the completion.
  const std::vector<LearningStepApiData> steps{{3, 3, {false, false, false}, {}}, {101, 4, {false, false}, {}}};
  // Writes both keys afresh. Without the second call the circuit case would start from the flags
  // left by the video case and see step 3 as true, true, false.
  auto store = [&] {
    engine::Prefs::SetString("localLearningStepData_1", ToCacheText(steps));
    engine::Prefs::SetString("localLearningContentData_3", ToCacheText(LearningStepContentApiData{false, std::nullopt, {}}));
  };
  store();
  LearningCourseApiRequest api;
  Done(api.ChangeLearningStepContentToComplete(1, 3, "video"));
  // The content key is one half of the change and the step list the other. "video" sets the video
  // member here, and below the first flag of step 3 and the second flag of certificate 101.
  EXPECT_EQ(ContentFromCacheText(engine::Prefs::GetString("localLearningContentData_3")),
            (LearningStepContentApiData{true, std::nullopt, {}}));
  EXPECT_EQ(StepsFromCacheText(engine::Prefs::GetString("localLearningStepData_1")),
            (std::vector<LearningStepApiData>{{3, 3, {true, false, false}, {}}, {101, 4, {false, true}, {}}}));

  store();
  Done(api.ChangeLearningStepContentToComplete(1, 3, "circuit"));
  EXPECT_EQ(StepsFromCacheText(engine::Prefs::GetString("localLearningStepData_1")),
            (std::vector<LearningStepApiData>{{3, 3, {false, true, false}, {}}, {101, 4, {false, true}, {}}}))
      << "step 3 also marks the basic certificate";

  // With the content key gone, the step list must stay as it was, and the missing key must not be
  // created.
  engine::Prefs::DeleteKey("localLearningContentData_3");
  engine::Prefs::SetString("localLearningStepData_1", ToCacheText(steps));
  Done(api.ChangeLearningStepContentToComplete(1, 3, "video"));
  EXPECT_EQ(engine::Prefs::GetString("localLearningStepData_1"), ToCacheText(steps));
  EXPECT_FALSE(engine::Prefs::HasKey("localLearningContentData_3"));

  // The mirrored case: only the content key exists, so its text has to stay the same and no step
  // list may appear.
  engine::Prefs::DeleteKey("localLearningStepData_1");
  const std::string content = ToCacheText(LearningStepContentApiData{false, std::nullopt, {}});
  engine::Prefs::SetString("localLearningContentData_3", content);
  Done(api.ChangeLearningStepContentToComplete(1, 3, "video"));
  EXPECT_EQ(engine::Prefs::GetString("localLearningContentData_3"), content);
  EXPECT_FALSE(engine::Prefs::HasKey("localLearningStepData_1"));
  EXPECT_TRUE(server.Requests().empty());
}

// For a signed-in learner the completion is the server's to keep: one POST to the step, and no
// step list written to the local cache.
TEST_F(CourseApi, ASignedInCompletionSendsOneFormPost) {
  LearningCourseApiRequest api;
  Done(api.ChangeLearningStepContentToComplete(1, 3, "video"));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/user/steps/3");
  // The form field may arrive as a multipart part or as a URL-encoded body, and both are accepted.
  // An unexpected body is copied into value whole, so that the failure message shows what was
  // sent.
  std::string value;
  for (const auto& part : requests[0].parts)
    if (part.name == "complete") value = part.content;
  if (requests[0].parts.empty()) value = requests[0].body == "complete=video" ? "video" : requests[0].body;
  EXPECT_EQ(value, "video");
  EXPECT_FALSE(engine::Prefs::HasKey("localLearningStepData_1"));
}

// Only the exact text "theory" marks a theory lesson: "Theory" and a missing type both give false.
// A complete value of "yes" is not a boolean and reads as false. The call takes a chapter id
// alone, and the request goes to course 3.
TEST_F(CourseApi, ChapterLessonsAreReadInServerOrderWithTheirTypeCompletionAndLink) {
  server.SetData("GET", "/user/courses/3/chapters/12/lessons",
                 {{"lessons",
                   {{{"id", 41}, {"type", "theory"}, {"user", {{"complete", true}, {"href", "/user/c-problems/lessons/41"}}}},
                    {{"id", 42}, {"type", "Theory"}, {"user", {{"complete", false}, {"href", "/l/42"}}}},
                    {{"id", 43}, {"user", {{"complete", "yes"}, {"href", "/l/43"}}}}}}});
  const std::vector<LessonDTO> lessons = Value(LearningCourseApiRequest::GetChapterLessons(12));
  const std::vector<LessonDTO> expected = {
      {41, true, true, ApiLinker(ContentType::LESSON, "/user/c-problems/lessons/41")},
      {42, false, false, ApiLinker(ContentType::LESSON, "/l/42")},
      {43, false, false, ApiLinker(ContentType::LESSON, "/l/43")},
  };
  EXPECT_EQ(lessons, expected);
  // Fatal, because back() on an empty list of requests would be undefined behaviour.
  ASSERT_FALSE(server.Requests("/user/courses/3/chapters/12/lessons").empty());
  EXPECT_EQ(engine::net::FindHeader(server.Requests("/user/courses/3/chapters/12/lessons").back().headers, "Authorization"),
            engine::testing::LoopbackServer::HashSecret("Bearer learner-token"));
}

// The replies all carry status 200, so the failure has to come from reading the body. Lessons are
// stricter than coding lectures: an object in place of the array fails the call instead of reading
// as empty. A missing user fails too, though a missing type is accepted above.
TEST_F(CourseApi, ABrokenLessonsReplyFailsTheCall) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"the failure object", R"({"statusCode":""})"},
      {"no data", R"({"success":true})"},
      {"no lessons", R"({"data":{}})"},
      {"lessons of another kind", R"({"data":{"lessons":{}}})"},
      {"a lesson without user", R"({"data":{"lessons":[{"id":1,"type":"theory"}]}})"},
      {"an id of another kind", R"({"data":{"lessons":[{"id":"1","user":{"complete":true,"href":"/a"}}]}})"},
      {"not JSON", "<html>"},
  };
  for (const auto& [name, body] : cases) {
    SCOPED_TRACE(name);
    server.SetBody("GET", "/user/courses/3/chapters/5/lessons", body, 200);
    EXPECT_TRUE(Run(LearningCourseApiRequest::GetChapterLessons(5)).IsFaulted());
  }
}

// Here the test server keeps state: the POST for lesson 41 changes the next reply for chapter 31
// from false, false, true to true, false, true. The client has to ask again rather than repeat its
// earlier answer.
TEST_F(CourseApi, ALessonCompletedAtTheServerReadsCompleteInTheNextLessonsReply) {
  auto complete = [](const std::vector<LessonDTO>& lessons) {
    std::vector<bool> flags;
    for (const LessonDTO& l : lessons) flags.push_back(l.isComplete);
    return flags;
  };
  EXPECT_EQ(complete(Value(LearningCourseApiRequest::GetChapterLessons(31))), (std::vector<bool>{false, false, true}));
  KIVO::KivoApiRequest post;
  // This request is built directly instead of through the course client, so the test gives it the
  // token itself.
  post.SetToken(CourseTestServer::TOKEN);
  EXPECT_FALSE(Run(post.PostAsync("/user/c-problems/lessons/41/progress")).IsFaulted());
  EXPECT_EQ(complete(Value(LearningCourseApiRequest::GetChapterLessons(31))), (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace LearningCourse::Common
