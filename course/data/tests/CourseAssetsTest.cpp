// The course assets read from a small fixture store (fixtures/): one step of each kind, inline and by
// address, a coding simulation with camera, devices and a two-entry script; an unknown kind and a
// missing address fail the load with a log line. Then the guest cache's JSON form of the records.
#include <gtest/gtest.h>

#include "app/resources/ResourceManager.h"
#include "course/data/LearningCourseAssets.h"
#include "course/data/LearningCourseRecords.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace LearningCourse::Common {
namespace {

namespace Enum = KIVO::Enum;

// Loads small fixture assets through the app's loader and compares the resulting object tree with
// exact expected values, then checks that a broken reference fails the whole load and is named in
// the log. The later tests need no fixture: they turn guest records into cache text and back, and
// feed the readers texts they must refuse. The asset root and the loop are process-wide, so SetUp
// sets both before a test loads anything.
class CourseAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
    // The root is built from the source directory, so the tests find their assets whatever
    // directory they are started from.
    engine::Assets::SetRoot(std::string(KIVO_SOURCE_DIR) + "/course/data/tests/fixtures");
  }
  void TearDown() override { engine::Loop::Reset(); }

  // Loads through the app's loader, as the course model does, running frames until it ends.
  template <class T>
  engine::Task<std::shared_ptr<T>> Load(const std::string& address) {
    engine::Task<std::shared_ptr<T>> load = KIVO::ResourceManager::Instance()->LoadAssetAsync<T>(address, false);
    // Loading moves on only while the loop ticks. The limit of 120 frames is 2 s at 60 a second;
    // after it the task is returned unfinished, so a caller should check IsCompleted before using
    // the result.
    for (int i = 0; i < 120 && !load.IsCompleted(); ++i) engine::Loop::Tick(1.0 / 60);
    return load;
  }
  // Besides the checks on logged text, its lines are printed when a load goes wrong, which shows
  // the reason for the failure.
  engine::LogCapture log;
};

TEST_F(CourseAssets, ACourseWithOneStepOfEachKindLoadsIntoTheExactRecords) {
  auto load = Load<LearningCourse>("Course/Fixture");
  ASSERT_TRUE(load.IsCompleted() && !load.IsFaulted()) << ::testing::PrintToString(log.Texts());
  std::shared_ptr<LearningCourse> course = load.Result();
  ASSERT_TRUE(course);
  // Fatal, as the rest of the test indexes the steps 0 to 3.
  ASSERT_EQ(course->learningCourseSteps.size(), 4u);

  // Steps are held through a common base, so the cast is what checks the kind; a wrong one gives
  // null and stops the test. The pointer is borrowed, and course has to stay alive while it is
  // used.
  auto* block = dynamic_cast<LearningStep*>(course->learningCourseSteps[0].get());
  ASSERT_TRUE(block);
  EXPECT_EQ(block->id, 1);
  EXPECT_EQ(block->name, "step_1");
  EXPECT_EQ(block->thumbnailkey, "thumb1");
  EXPECT_EQ(block->stepProgram, Enum::LEARNING_STEP_PROGRAM::MASTER);
  EXPECT_TRUE(block->stepCard);
  ASSERT_TRUE(block->theoryVideo);
  EXPECT_EQ(block->theoryVideo->id, 1);
  EXPECT_EQ(block->theoryVideo->title, "title_video1");
  EXPECT_EQ(block->theoryVideo->difficulty, 2);
  EXPECT_EQ(block->theoryVideo->videoUrl, "https://video.example/v1.mp4");
  ASSERT_EQ(block->practices.size(), 1u);
  const Practice& practice = *block->practices[0];
  EXPECT_EQ(practice.title, "LED practice");
  ASSERT_TRUE(practice.circuit);
  EXPECT_EQ(practice.circuit->id, 7);
  ASSERT_EQ(practice.codingSimulation.size(), 1u);
  const CodingSimulation& sim = *practice.codingSimulation[0];
  EXPECT_TRUE(sim.simulationGameObject);
  EXPECT_TRUE(sim.shouldAdjustCamera);
  // These numbers have an exact binary form, so comparing floats for equality is sound here; a
  // fixture value such as 0.1 would need its own float literal.
  EXPECT_EQ(sim.cameraPosition.x, 1.5f);
  EXPECT_EQ(sim.cameraPosition.y, 2.0f);
  EXPECT_EQ(sim.cameraPosition.z, -3.0f);
  EXPECT_TRUE(sim.hasPiezoBuzzer);
  // Devices, missions and script entries are compared as whole lists, so their order in the asset
  // counts as well as their content.
  EXPECT_EQ(sim.inputDevices, (std::vector{Enum::INPUT_DEVICE::TACT_SWITCH, Enum::INPUT_DEVICE::POTENTIOMETER}));
  EXPECT_EQ(sim.missions, (std::vector<Missions>{{"Blink", "blink the LED", "void setup(){}\nvoid loop(){}\n"}}));
  EXPECT_EQ(sim.tutorialInfos,
            (std::vector<TutorialInfo>{
                {TutorialPlayerPrefs::MODULE, TutorialType::MODULE_BOTH, Enum::INPUT_DEVICE::TACT_SWITCH, 0, "press",
                 SpeechBubbleType::DOWN, "tutorial_press"},
                {TutorialPlayerPrefs::DONE_MODULE, TutorialType::MODAL, Enum::INPUT_DEVICE::SERIAL_MONITOR, 1, "",
                 SpeechBubbleType::UP, "tutorial_done"}}));

  auto* kit = dynamic_cast<KivoKitStep*>(course->learningCourseSteps[1].get());
  ASSERT_TRUE(kit) << "a step by address keeps its own kind";
  EXPECT_EQ(kit->id, 21);
  EXPECT_EQ(kit->adImageKey, "ad_kit");
  EXPECT_EQ(kit->purchaseLink, "https://shop.example/kit");
  ASSERT_EQ(kit->practices.size(), 1u);
  ASSERT_TRUE(kit->practices[0]->circuit) << "an inline circuit";
  EXPECT_EQ(kit->practices[0]->circuit->id, 8);

  // This kind holds its lessons and example projects as plain values in the step, unlike
  // practices, which are reached through pointers.
  auto* clang = dynamic_cast<CLanguageStep*>(course->learningCourseSteps[2].get());
  ASSERT_TRUE(clang);
  EXPECT_EQ(clang->stepState, Enum::LEARNING_STEP_STATE::ADDITION);
  EXPECT_EQ(clang->stepProgram, Enum::LEARNING_STEP_PROGRAM::CLANG_MASTER);
  ASSERT_EQ(clang->lessons.size(), 1u);
  EXPECT_EQ(clang->lessons[0].title, "lesson_1");
  EXPECT_TRUE(clang->lessons[0].isActive);
  EXPECT_TRUE(clang->lessons[0].isTheory);
  EXPECT_TRUE(clang->lessons[0].shouldLocalizedTitle);
  ASSERT_EQ(clang->exampleProjects.size(), 1u);
  EXPECT_TRUE(clang->exampleProjects[0].isPro);
  EXPECT_EQ(clang->exampleProjects[0].level, 3);

  auto* certificate = dynamic_cast<Certification*>(course->learningCourseSteps[3].get());
  ASSERT_TRUE(certificate);
  EXPECT_EQ(certificate->id, 101);
  EXPECT_EQ(certificate->stepState, Enum::LEARNING_STEP_STATE::CERTIFICATION);
}

// The log has to name both the asset that was asked for and the nested part that broke it, since
// the outer address alone would not tell a maintainer which reference to mend. The two cases share
// one log capture, but their texts differ, so lines from the first cannot satisfy the second.
TEST_F(CourseAssets, AnUnknownKindOrAMissingAddressIsLoggedAndFailsTheLoad) {
  struct Case {
    const char* address;
    const char* logged;
  };
  for (const Case& c : {Case{"Course/UnknownKind", "MakerStep"}, Case{"Course/MissingVideo", "Course/NoSuchVideo"}}) {
    SCOPED_TRACE(c.address);
    auto load = Load<LearningCourse>(c.address);
    EXPECT_TRUE(load.IsFaulted());
    EXPECT_TRUE(log.Contains(std::string("Asset load failed. : ") + c.address)) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Texts());
  }
  // Loads a practice directly, so the missing reference belongs to an engine asset and not to
  // another course record.
  auto practice = Load<Practice>("Course/MissingBoard");
  EXPECT_TRUE(practice.IsFaulted()) << "an engine asset field whose address does not load";
  EXPECT_TRUE(log.Contains("Course/NoSuchBoard"));
}

// Compares the text first and the round trip second: a writer and reader that both changed a
// member name would still agree with each other, yet could no longer read caches stored earlier.
TEST(GuestCacheText, RecordsWriteCompactJsonByFieldNameAndReadBackEqual) {
  ChapterDTO chapter{11, {true, false}, {{ContentType::VIDEO, "/v"}, {ContentType::PRACTICE, "/p"}}};
  EXPECT_EQ(ToCacheText(std::vector{chapter}),
            R"([{"id":11,"progress":[true,false],"links":[{"contentType":0,"urlPath":"/v"},{"contentType":1,"urlPath":"/p"}]}])");
  EXPECT_EQ(ChaptersFromCacheText(ToCacheText(std::vector{chapter})), std::vector{chapter});

  // The absent circuit is written as null, not left out, because the reader refuses a practice
  // without circuitId, as the last check of the shape test shows.
  std::vector<PracticeData> practices{PracticeData(111, "", 1, 7, {MissionData(1111, true, "/m")}),
                                      PracticeData(112, "", 2, std::nullopt, {})};
  EXPECT_EQ(ToCacheText(practices),
            R"([{"id":111,"contentType":1,"title":"","difficulty":1,"circuitId":7,"missions":[{"id":1111,"complete":true,"urlPath":"/m"}]},)"
            R"({"id":112,"contentType":1,"title":"","difficulty":2,"circuitId":null,"missions":[]}])");
  EXPECT_EQ(PracticesFromCacheText(ToCacheText(practices)), practices);

  // An unknown flag is written as null and keeps its place. Flags are told apart by position, so
  // dropping it would move the false after it from index 2 to index 1.
  std::vector<LearningStepApiData> steps{{1, 1, {true, std::nullopt, false}, {}}, {101, 2, {false, false}, {true}}};
  EXPECT_EQ(ToCacheText(steps),
            R"([{"id":1,"order":1,"isCompleteContents":[true,null,false],"isCompleteExampleContents":[]},)"
            R"({"id":101,"order":2,"isCompleteContents":[false,false],"isCompleteExampleContents":[true]}])");
  EXPECT_EQ(StepsFromCacheText(ToCacheText(steps)), steps);

  // The list of missions may itself hold an empty entry, which also has to survive as null.
  LearningStepContentApiData content{std::nullopt, true, {CodingMission{5, true}, std::nullopt}};
  EXPECT_EQ(ToCacheText(content), R"({"video":null,"circuit":true,"codingMissions":[{"id":5,"isComplete":true},null]})");
  EXPECT_EQ(ContentFromCacheText(ToCacheText(content)), content);
}

TEST(GuestCacheText, MembersAreReadByNameInAnyOrder) {
  EXPECT_EQ(ChaptersFromCacheText(R"([{"links":[],"progress":[true],"id":4}])"), (std::vector{ChapterDTO{4, {true}, {}}}));
}

TEST(GuestCacheText, ATextThatIsNoJsonOrNotOfTheRecordsShapeReadsAsNone) {
  // The cache reader is stricter than the server reader: a progress entry of 1 is refused here,
  // while in a reply it would count as false. The kind 9 matches no content type, and 4294967297
  // is 2 to the power of 32 plus 1, which would shrink to the believable id 1 if cut to 32 bits.
  for (const char* text : {"not json", "", "{}", R"([{"id":"11","progress":[],"links":[]}])",
                           R"([{"id":11,"progress":[1],"links":[]}])", R"([{"id":11,"links":[]}])",
                           R"([{"id":11,"progress":[],"links":[{"contentType":9,"urlPath":"/x"}]}])",
                           R"([{"id":4294967297,"progress":[],"links":[]}])"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ChaptersFromCacheText(text));
  }
  // Step contents are stored as a single object, so a list is the wrong shape for them, just as
  // "{}" is for chapters.
  EXPECT_FALSE(ContentFromCacheText("[]"));
  EXPECT_FALSE(StepsFromCacheText(R"([{"id":1,"order":1,"isCompleteContents":["yes"],"isCompleteExampleContents":[]}])"));
  // Only circuitId is missing from this practice; null would be accepted, absence is not.
  EXPECT_FALSE(PracticesFromCacheText(R"([{"id":1,"contentType":1,"title":"","difficulty":1,"missions":[]}])"));
}

// Stored progress keeps its number when the table is edited.
TEST(CourseTables, StoredLearningProgressNumbersAreKept) {
  // A new state placed ahead of this one without a number of its own would shift it to 3, and
  // progress stored as 2 would then be read as something else.
  EXPECT_EQ(static_cast<int32_t>(Enum::LEARNING_STEP_STATE::CERTIFICATION), 2);
}

}  // namespace
}  // namespace LearningCourse::Common
