// The course model on a copy of the shipped assets with the course test server as the REST base: the
// address table, the chapter loads (signed in and guest), their failures, the grayscale material and
// the feedback survey. Toasts reach a probe in place of the toast popup.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/popups/toast/Toast.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "course/data/Model_LearningCourse.h"
#include "course/testing/CourseTestServer.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/testing/WorkerWait.h"

namespace LearningCourse {
namespace {

using Common::LearningCourseEnum;
using KIVO::FRAME_KEY;
using LearningCourse::testing::CourseTestServer;

// Each test starts signed in as user 1001, with the model set to BLOCK_CODING and the REST base on
// its own test server; the guest tests switch the user before their first load.
class CourseModel : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    Start();
    // The server has to run before its base URL is read below; if it does not start, the assertion
    // ends SetUp and googletest skips the test body, so the null model is not used.
    ASSERT_TRUE(server.Start());
    auto urls = std::make_shared<KIVO::UrlList>();
    urls->devKivoApiUrl = server.baseUrl();
    KIVO::NetworkManager::Instance()->Urls = urls;
    Data::User::User learner;
    learner.uid = "1001";
    KIVO::UserManager::Instance()->SetCurrentUser(learner);
    KIVO::UserManager::Instance()->UserToken = CourseTestServer::TOKEN;
    model = engine::GameObject::Create("Model")->AddComponent<Model_LearningCourse>();
    // BLOCK_CODING sets COURSE_ID to 1, which is why the tests below serve CHAPTERS_1 and read the
    // cache key localChapterData_1.
    model->SetCourseDataUrlByContents(LearningCourseEnum::BLOCK_CODING);
  }

  // Drives the loop until the task ends, checks that it did not fault, then lets another 0.1 s
  // pass before the caller looks at the results. A load that handles its failure with a toast
  // passes here; a faulted task does not.
  static void Done(engine::Task<> task) {
    engine::testing::RunUntilDelivered([&] { return task.IsCompleted(); }, 1200);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
    Seconds(0.1);
  }
  // The text of the toast on screen, or "<no toast>".
  static std::string ToastText() {
    std::vector<KIVO::Frame*> toasts = Manager().ToastStack();
    // An empty stack and a last entry that is no Popup_Toast both end as a null pointer, so both
    // read as no toast.
    auto* toast = toasts.empty() ? nullptr : dynamic_cast<KIVO::Popup_Toast*>(toasts.back());
    return toast ? toast->txt_message->text : "<no toast>";
  }
  static std::string Text(const char* key) { return KIVO::UtilMethod::GetLocalizedText(key); }

  CourseTestServer server;
  Model_LearningCourse* model = nullptr;
};

TEST_F(CourseModel, EachCourseValueSetsItsServerIdAndAddresses) {
  struct Case {
    LearningCourseEnum course;
    int id;
    const char* card;
    const char* asset;
  };
  // NONE_SELECTED expects the same row as C_LANGUAGE, id 3 and both addresses, so a model without
  // a chosen course gets the C course rather than empty addresses.
  for (const Case& c : {Case{LearningCourseEnum::BLOCK_CODING, 1, "LearningCourse/Common/LearningStepCard", "LearningCourse/LearningCourseArduino"},
                        Case{LearningCourseEnum::C_LANGUAGE, 3, "LearningCourse/Common/CLanguageStepCard", "LearningCourse/LearningCourseCLanguage"},
                        Case{LearningCourseEnum::NONE_SELECTED, 3, "LearningCourse/Common/CLanguageStepCard", "LearningCourse/LearningCourseCLanguage"}}) {
    SCOPED_TRACE(static_cast<int>(c.course));
    model->SetCourseDataUrlByContents(c.course);
    EXPECT_EQ(model->COURSE_ID, c.id);
    EXPECT_EQ(model->learningStepCard, c.card);
    EXPECT_EQ(model->learningCourseStepData, c.asset);
    // The thumbnail atlas is the same for all three values, so it stands outside the table.
    EXPECT_EQ(model->learningStepCardThubnail, "Assets/Images/LearningCourse/LearningCourse_spriteAtlas_thumbnail");
  }
}

TEST_F(CourseModel, AFeedbackAnswerIsSentOnOneLineAsRawJsonAndOnly201CountsAsSent) {
  // The newline in the answer is dropped, neither escaped nor turned into a space: a, newline, b
  // arrives as "ab".
  Done(model->SubmitFeedback(3, "a\nb", true));
  auto sent = server.Requests(CourseTestServer::SURVEYS);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, R"({"surveyId":3,"response":"ab","like":true})");
  EXPECT_EQ(ToastText(), Text("text_submitted_answer"));

  server.server().ForceStatus("POST", CourseTestServer::SURVEYS, 500);
  Done(model->SubmitFeedback(3, "no", false));
  EXPECT_EQ(ToastText(), Text("text_failed_submitted_answer"));

  server.server().ClearFaults();
  Done(model->SubmitFeedback(3, "yes", true));
  // The success toast must be on top again here, or the failure toast left from the 500 case would
  // satisfy the last check without any timeout.
  ASSERT_EQ(ToastText(), Text("text_submitted_answer"));
  server.server().Hold("POST", CourseTestServer::SURVEYS);
  // The reply is held past the 10 s limit: frames on the virtual clock, without waiting for it.
  engine::Task<> late = model->SubmitFeedback(3, "late", true);
  // 660 ticks of 1/60 s make 11 virtual seconds, one past the limit; the loop ends sooner once the
  // task completes.
  for (int i = 0; i < 11 * 60 && !late.IsCompleted(); ++i) engine::Loop::Tick(1.0 / 60);
  EXPECT_TRUE(late.IsCompleted());
  EXPECT_EQ(ToastText(), Text("text_failed_submitted_answer"));
  server.server().Release("POST", CourseTestServer::SURVEYS);
}

TEST_F(CourseModel, AGuestsTwoLoadsFetchTheChaptersBothTimesWithTheGuestToken) {
  KIVO::UserManager::Instance()->SetUserAnonymous();
  KIVO::UserManager::Instance()->UserToken = "anonymous";
  Done(model->LoadChapterProgress());
  // The server's answer changes between the loads, so id 12 in the list can only come from a
  // second fetch.
  server.SetData("GET", CourseTestServer::CHAPTERS_1, {{"chapters", {{{"id", 12}, {"links", nlohmann::json::object()}}}}});
  Done(model->LoadChapterProgress());
  auto gets = server.Requests(CourseTestServer::CHAPTERS_1);
  ASSERT_EQ(gets.size(), 2u);
  // The recorded header holds a hash in place of the token, so the expected value is hashed the
  // same way before comparing.
  for (const auto& get : gets)
    EXPECT_EQ(engine::net::FindHeader(get.headers, "Authorization"), engine::testing::LoopbackServer::HashSecret("Bearer anonymous"));
  ASSERT_EQ(model->chapterApiDataList.size(), 1u);
  EXPECT_EQ(model->chapterApiDataList[0].id, 12) << "the second load replaced the cache and read it back";
  // The cache holds the parsed list written out again, not the raw reply: the served links object
  // {} is stored as [], and the progress that the reply lacks is stored as [] too.
  EXPECT_EQ(engine::Prefs::GetString("localChapterData_1"), R"([{"id":12,"progress":[],"links":[]}])");
}

TEST_F(CourseModel, AFailedChapterLoadToastsAndKeepsTheList) {
  Done(model->LoadChapterProgress());
  ASSERT_EQ(model->chapterApiDataList.size(), 2u);  // chapter 11 and certificate 101
  EXPECT_EQ(model->chapterApiDataList[0].id, 11);
  server.SetBody("GET", CourseTestServer::CHAPTERS_1, R"({"success":false,"statusCode":500})", 500);
  // Two loads meet the failure: this one must leave chapterApiDataList as it was, the next one
  // must leave afterChapterApiDataList empty.
  Done(model->LoadChapterProgress());
  Done(model->LoadStepsProgressAnimation());
  EXPECT_EQ(ToastText(), Text("message_load_failed"));
  ASSERT_EQ(model->chapterApiDataList.size(), 2u);
  EXPECT_TRUE(model->afterChapterApiDataList.empty());

  server.SetData("GET", CourseTestServer::CHAPTERS_1, {{"chapters", nlohmann::json::array()}});
  Done(model->LoadStepsProgressAnimation());
  EXPECT_TRUE(model->afterChapterApiDataList.empty()) << "an empty list is a list";
  EXPECT_EQ(model->chapterApiDataList.size(), 2u);
}

TEST_F(CourseModel, AGuestReadThatGivesNoneCountsAsAFailedRead) {
  KIVO::UserManager::Instance()->SetUserAnonymous();
  KIVO::UserManager::Instance()->UserToken = "anonymous";
  model->chapterApiDataList = {Common::ChapterDTO{5, {}, {}}};
  Done(model->LoadStepsProgressAnimation());  // no cache key yet
  EXPECT_EQ(ToastText(), Text("message_load_failed"));
  EXPECT_TRUE(model->afterChapterApiDataList.empty());
}

TEST_F(CourseModel, TheGrayMaterialLoadsAndItsFailureIsAToast) {
  Done(model->LoadGrayMaterial());
  EXPECT_TRUE(model->mat_gray);
  EXPECT_EQ(ToastText(), "<no toast>");

  assets.Write("circuits/lesson/mat_grayScale.json", "not a material");
  // Cleared first, because the material from the first load would still be there if the failing
  // load writes nothing.
  model->mat_gray = nullptr;
  Done(model->LoadGrayMaterial());
  EXPECT_FALSE(model->mat_gray);
  EXPECT_EQ(ToastText(), Text("message_load_failed"));
}

TEST_F(CourseModel, AFailedCourseAssetLoadFailsItsTaskAndLeavesTheLoadingFlag) {
  std::filesystem::remove(assets.dir() / "assets" / "course/map/courses/LearningCourseArduino.json");
  engine::Task<> load = model->GetLearningCourse();
  // Done is not used here, since it would report the expected fault as a test failure.
  engine::testing::RunUntilDelivered([&] { return load.IsCompleted(); }, 120);
  EXPECT_TRUE(load.IsFaulted()) << "the shipped assets hold no course yet";
  EXPECT_TRUE(model->isLoadingData);
}

}  // namespace
}  // namespace LearningCourse
