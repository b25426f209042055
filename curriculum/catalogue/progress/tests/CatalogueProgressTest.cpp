// The catalogue and the learner's progress: the progress rules over a table of completion documents
// against the fixture catalogue, the hub models' catalogue loads (the collection dropped from the
// curriculum tab only, a repeated unit counted once, a unit without data file counted 0), the
// completion read's 5 s time-out in frame time, field-by-field conversion, and cancellation.
#include <gtest/gtest.h>

#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "curriculum/pages/blockcoding/BlockCodingTemplateTutorial.h"
#include "curriculum/hosts/ArduinoEditor.h"
#include "curriculum/hosts/BlockCodingTemplate.h"
#include "curriculum/hosts/CodingTab.h"
#include "curriculum/examples/ExampleProjectPage.h"
#include "curriculum/pages/circuit/CircuitPopups.h"
#include "curriculum/pages/circuit/CircuitTemplate.h"
#include "curriculum/pages/circuit/CircuitTutorials.h"
#include "curriculum/pages/content/ContentPages.h"
#include "curriculum/pages/mission/BlockCodingMissionTemplate.h"
#include "curriculum/pages/quiz/QuizTemplate.h"
#include "curriculum/pages/quiz/QuizTemplateTutorial.h"
#include "curriculum/pages/remote/RemoteControllerTemplate.h"
#include "curriculum/pages/simulation/SimulationPage.h"
#include "curriculum/pages/simulation/SimulationTutorials.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "curriculum/player/data/PageContract.h"
#include "curriculum/player/data/TemplateFactory.h"
#include "curriculum/player/popups/CurriculumPopups.h"
#include "curriculum/player/popups/StepTutorial.h"
#include "curriculum/catalogue/lists/CurriculumPage.h"
#include "curriculum/catalogue/lists/LearningCards.h"
#include "curriculum/catalogue/lists/LearningSubPages.h"
#include "curriculum/pages/note/LearningNoteTemplate.h"
#include "curriculum/player/unit/CurriculumMenuButton.h"
#include "curriculum/player/unit/CurriculumUnitMain.h"
#include "curriculum/guide/GuidePages.h"
#include "curriculum/guide/UnitFAQ.h"
#include "curriculum/catalogue/progress/CurriculumModels.h"
#include "curriculum/catalogue/testing/CatalogueFixture.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"

namespace Curriculum::testing {
namespace {

// Helpers for creating a model and driving its loads to an end. CreateModel runs Initialize
// itself, so a hub model comes back with its catalogue load already started, and tests that need
// the data must wait with Loaded or a progress read.
class CatalogueProgress : public CatalogueWorld {
 protected:
  template <class M>
  M* CreateModel() {
    auto* model = engine::GameObject::Create("Model")->AddComponent<M>();
    model->Initialize();
    return model;
  }
  template <class M>
  bool Loaded(M* model) {
    // True when the task has ended, whatever its outcome: a load that failed or was cancelled
    // counts too, so tests must check the data themselves.
    return Until([&] { return model->loadingDataTask && model->loadingDataTask->IsCompleted(); });
  }
  // Runs the curriculum tab's completion read to its callback.
  bool ReadCurriculumProgress(Model_LearningCurriculum* model, double seconds = 8) {
    // Waits for both the callback and the task's end. The default of 8 seconds leaves room beyond
    // the 5 s limit, so a read that times out still finishes within the wait.
    bool called = false;
    auto read = model->LoadUnitProgressStatus([&] { called = true; });
    return Until([&] { return called && read.IsCompleted(); }, seconds);
  }
};

// Exercises the rules directly on maps, with no model or cloud read. Each row fixes the pages done
// and completeness of a7, then the completed units of the first two curricula.
TEST_F(CatalogueProgress, TheProgressRulesOverATableOfCompletionDocuments) {
  const std::vector<CurriculumData> catalogue = Catalogue::ParseCatalogue(FIXTURE_CATALOGUE);
  ASSERT_EQ(catalogue.size(), 3u);
  struct Case {
    const char* name;
    UnitStatusMap status;
    int a7Done;
    bool a7Complete;
    int alphaCompleted, betaCompleted;
  };
  // The first and last rows differ only in whether the field exists: a missing a7 is incomplete,
  // while an empty array holds no false and is complete with 0 pages done. In the third row six of
  // seven entries are true, giving 6 pages, and the single false keeps the unit incomplete. Alpha
  // reaches 2 only when a7 and b2 are both complete.
  const std::vector<Case> cases = {
      {"no field", {}, 0, false, 0, 0},
      {"all true", {{"a7", std::vector<bool>(7, true)}, {"b2", {true, true}}}, 7, true, 2, 1},
      {"one false", {{"a7", {true, true, true, false, true, true, true}}}, 6, false, 0, 0},
      {"an empty array", {{"a7", {}}, {"e0", {}}}, 0, true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Catalogue::PagesCompleted(c.status, "a7"), c.a7Done);
    EXPECT_EQ(Catalogue::IsUnitComplete(c.status, "a7"), c.a7Complete);
    EXPECT_EQ(Catalogue::CompletedUnits(c.status, catalogue[0]), c.alphaCompleted);
    EXPECT_EQ(Catalogue::CompletedUnits(c.status, catalogue[1]), c.betaCompleted);
  }
}

TEST_F(CatalogueProgress, AFieldThatIsNotAnArrayOfBoolsIsSkippedWithALogAndTheOthersKeepTheirProgress) {
  // Two good fields and two bad ones: b2 is a plain number and c3 an array with one string in it.
  // The empty e0 must survive conversion, since a present but empty field means complete.
  const cloud::ValueMap document = {{"a7", Pages({true, true, true})},
                                    {"b2", cloud::FromJson(json(3))},
                                    {"c3", cloud::FromJson(json::array({true, "yes"}))},
                                    {"e0", Pages({})}};
  const UnitStatusMap status = Catalogue::ConvertCompletionDocument(document);
  // The whole map is compared, which shows that c3 is left out entirely and not shortened to its
  // one valid entry.
  EXPECT_EQ(status, (UnitStatusMap{{"a7", {true, true, true}}, {"e0", {}}}));
  EXPECT_EQ(LinesWith("\"b2\" is not an array of bools"), 1);
  EXPECT_EQ(LinesWith("\"c3\" is not an array of bools"), 1);
}

TEST_F(CatalogueProgress, TheCurriculumTabDropsTheCollectionAndCountsCompletedUnits) {
  StartWithFixture();
  WriteCompletion({{"a7", Pages(std::vector<bool>(7, true))}, {"b2", Pages({true, false})}, {"e0", Pages({})}});
  auto* model = CreateModel<Model_LearningCurriculum>();
  // No separate wait for the catalogue is needed, because the progress read itself waits for it
  // before counting and calling back.
  ASSERT_TRUE(ReadCurriculumProgress(model));
  ASSERT_EQ(model->CurriculumDatas.size(), 2u);
  EXPECT_EQ(model->CurriculumDatas[0].curriculum_key, "alpha");
  EXPECT_EQ(model->CurriculumDatas[1].curriculum_key, "beta");
  // Alpha gets 1 and not 2: a7 has seven true entries, but the false in b2 keeps that unit out of
  // the count.
  EXPECT_EQ(model->CompletedUnitCountDatas, (std::map<std::string, int>{{"alpha", 1}, {"beta", 1}}));
  EXPECT_TRUE(model->curriculumThumbnail);
  EXPECT_TRUE(model->curriculumCardPrefab);
  EXPECT_FALSE(model->IsTaskCanceled());
}

TEST_F(CatalogueProgress, TheAllUnitsModelCountsEveryUnitOnceAndAMissingDataFileAsZero) {
  StartWithFixture();
  auto* model = CreateModel<Model_LearningUnit>();
  ASSERT_TRUE(Loaded(model));
  ASSERT_EQ(model->CurriculumDatas.size(), 3u) << "the collection stays on the all-units tab";
  // Ghost has an entry of 0 and is not absent, so a file that cannot be read does not stop the
  // units around it from being counted. The log line checked next ties that 0 to the failed read.
  EXPECT_EQ(model->UnitTemplateCountData,
            (std::map<std::string, int>{{"a7", 7}, {"b2", 2}, {"e0", 0}, {"c3", 3}, {"ghost", 0}}));
  EXPECT_EQ(LinesWith("unit \"ghost\" cannot be read"), 1);
  EXPECT_EQ(LinesWith("unit \"b2\""), 0) << "a repeated unit is read once";
  EXPECT_EQ(model->FirstCurriculumOf("b2"), "alpha");
  // No earlier curriculum lists c3, so the search goes on to the collection, which this model
  // keeps in its list.
  EXPECT_EQ(model->FirstCurriculumOf("c3"), "Kivo_UnitCollection");
  EXPECT_TRUE(model->unitThumbnails && model->unitThumbnails->GetSprite("first_steps_u01"));
}

// Model_Curriculum and Model_LearningCurriculum give up after 5 s of frame time and keep what they held.
TEST_F(CatalogueProgress, ACompletionReadPast5SecondsIsAbandonedAndOneWithin5SecondsIsUsed) {
  StartWithFixture();
  auto* model = CreateModel<Model_LearningCurriculum>();
  // The catalogue is loaded first so that the waits below measure the document read alone.
  ASSERT_TRUE(Loaded(model));
  // 6000 ms lies beyond the 5000 ms limit, so the read is given up although the document written
  // next would complete a7.
  cloud::Cloud::InjectDelayMs(cloud::CloudOperation::DOCUMENT_GET, 6000);
  WriteCompletion({{"a7", Pages(std::vector<bool>(7, true))}});
  ASSERT_TRUE(ReadCurriculumProgress(model));
  EXPECT_EQ(model->GetCompletedUnitCount("alpha"), 0) << "first use: nothing held before";
  EXPECT_EQ(LinesWith("Exceed Timeout"), 1);
  EXPECT_TRUE(PopupKeys().empty()) << "no toast";

  // 4000 ms is within the limit, so the same document is now used and alpha rises from 0 to 1.
  cloud::Cloud::InjectDelayMs(cloud::CloudOperation::DOCUMENT_GET, 4000);
  ASSERT_TRUE(ReadCurriculumProgress(model));
  EXPECT_EQ(model->GetCompletedUnitCount("alpha"), 1);

  cloud::Cloud::InjectDelayMs(cloud::CloudOperation::DOCUMENT_GET, 6000);
  // The stored document is emptied while the model still holds the old progress. Had the late
  // answer been used, alpha would drop to 0, so the 1 expected below shows that the held map was
  // kept.
  WriteCompletion({});
  const double before = engine::Time::time();
  ASSERT_TRUE(ReadCurriculumProgress(model));
  // About 5 s and not 6 s: the time-out ends the wait, not the arrival of the document.
  EXPECT_NEAR(engine::Time::time() - before, 5.0, 0.2);
  EXPECT_EQ(model->GetCompletedUnitCount("alpha"), 1) << "the progress held before stays";

  // The 6000 ms delay still applies, so this read times out too and the callback must come all the
  // same. The model is new and has no earlier progress to fall back on, hence 0 pages.
  auto* page = CreateModel<Model_Curriculum>();
  page->curriculumData = model->CurriculumDatas[0];
  bool called = false;
  page->LoadProgressStatus([&] { called = true; });
  ASSERT_TRUE(Until([&] { return called; }, 8));
  EXPECT_EQ(page->GetUnitProgressStatus("a7"), 0);
}

TEST_F(CatalogueProgress, TheAllUnitsReadHasNoTimeOutAndAlwaysCallsBack) {
  StartWithFixture();
  auto* model = CreateModel<Model_LearningUnit>();
  // Initialize has started a read of its own. Letting it end first keeps its result from mixing
  // with the reads counted below; it was started without an action, so it adds nothing to calls.
  ASSERT_TRUE(Until([&] { return !model->IsProgressReadPending(); }));
  int calls = 0;
  model->LoadProgressStatus([&] { ++calls; });
  ASSERT_TRUE(Until([&] { return calls == 1; })) << "a learner without a document still gets the callback";
  EXPECT_TRUE(model->UnitCompleteStatusDatas.empty());

  WriteCompletion({{"a7", Pages({true, true, true})}});
  // With 8000 ms of delay the callback must still be outstanding after 6 s. The further wait of up
  // to 4 s covers the remaining 2 s.
  cloud::Cloud::InjectDelayMs(cloud::CloudOperation::DOCUMENT_GET, 8000);
  model->LoadProgressStatus([&] { ++calls; });
  Seconds(6);
  EXPECT_EQ(calls, 1) << "still waiting past 5 s";
  ASSERT_TRUE(Until([&] { return calls == 2; }, 4));
  EXPECT_EQ(model->GetUnitProgressStatus("a7"), 3);

  // The delay is removed first so that the injected failure shows up promptly.
  cloud::Cloud::InjectDelayMs(cloud::CloudOperation::DOCUMENT_GET, 0);
  cloud::Cloud::InjectFailure(cloud::CloudOperation::DOCUMENT_GET, "*", cloud::CloudError(cloud::CloudErrorCode::UNAVAILABLE, "down"));
  model->LoadProgressStatus([&] { ++calls; });
  ASSERT_TRUE(Until([&] { return calls == 3; }));
  EXPECT_EQ(model->GetUnitProgressStatus("a7"), 3) << "a failed read keeps the previous map";
}

TEST_F(CatalogueProgress, CancellingAPendingLoadDropsItsDataUntilARefreshedSourceLoadsAgain) {
  StartWithFixture();
  auto* model = CreateModel<Model_LearningUnit>();
  // CancelCurrentTask does nothing unless a load is pending, so the test would prove nothing if
  // the load had already ended here.
  ASSERT_FALSE(model->IsLoadingDataCompleted());
  model->CancelCurrentTask();
  EXPECT_TRUE(model->IsTaskCanceled());
  ASSERT_TRUE(Until([&] { return model->IsLoadingDataCompleted(); }));
  // The task that was waited for can end before the work behind it does. The extra second gives
  // that work time to run on, so the empty fields show that it stored nothing late.
  Seconds(1);
  EXPECT_TRUE(model->CurriculumDatas.empty()) << "the cancelled load wrote nothing";
  EXPECT_TRUE(model->UnitTemplateCountData.empty());
  EXPECT_FALSE(model->unitThumbnails);

  // The order matters: a load started on the old source would carry a cancelled token and leave
  // the list empty.
  model->RefreshCancellationToken();
  EXPECT_FALSE(model->IsTaskCanceled());
  model->LoadCurriculumDatas();
  ASSERT_TRUE(Until([&] { return model->IsLoadingDataCompleted(); }));
  EXPECT_EQ(model->CurriculumDatas.size(), 3u);
  // The load has ended, so the call returns early and leaves both the source and the loaded data
  // alone.
  model->CancelCurrentTask();
  EXPECT_FALSE(model->IsTaskCanceled()) << "a finished load is not cancelled";
}

TEST_F(CatalogueProgress, AFailedCatalogueLoadEndsCompleteNotCancelledAndWithoutData) {
  // Written before the start so that the model's first load meets it. Parsing throws, Load catches
  // and logs the exception, and the task ends without the source being cancelled; a page can thus
  // tell a failure from a closed tab.
  assets.Write("JsonFiles/CurriculumData.json", "{ not json");
  Start();
  SignIn();
  auto* model = CreateModel<Model_LearningCurriculum>();
  ASSERT_TRUE(Until([&] { return model->IsLoadingDataComplete(); }));
  EXPECT_FALSE(model->IsTaskCanceled());
  EXPECT_TRUE(model->CurriculumDatas.empty());
  EXPECT_EQ(LinesWith("The curriculum catalogue could not be loaded"), 1);
}

TEST_F(CatalogueProgress, TheShippedCatalogueListsTwoCurriculaAndTheCollection) {
  // Starts without the fixture catalogue, so the assertions below depend on the project's own
  // asset and need updating when its curricula or units change.
  Start();
  auto load = Catalogue::LoadCatalogue();
  ASSERT_TRUE(Until([&] { return load.IsCompleted(); }));
  const std::vector<CurriculumData> catalogue = load.Result();
  ASSERT_EQ(catalogue.size(), 3u);
  EXPECT_EQ(catalogue[0].curriculum_key, "first_steps");
  // An ASSERT, because the next lines index entries 1 and 2 and must not run on a shorter list.
  ASSERT_EQ(catalogue[0].unit_list.size(), 3u);
  EXPECT_EQ(catalogue[0].unit_list[1].key, "first_steps_u02");
  EXPECT_EQ(catalogue[0].unit_list[2].key, "first_steps_u03");
  // Uses at(0), which throws on an empty list, since the size of this one is not asserted
  // beforehand.
  EXPECT_EQ(catalogue[1].unit_list.at(0).ThumbnailName(), "moving_robot_u01");
  EXPECT_EQ(catalogue[2].curriculum_key, "Kivo_UnitCollection");
  EXPECT_EQ(catalogue[2].unit_list.size(), 4u);
}

TEST_F(CatalogueProgress, TheCurriculumStateRecordRoundTripsWithItsDefaults) {
  CurriculumState state;
  EXPECT_EQ(state.lastClearedUnitIndex, 0);
  EXPECT_FALSE(state.clearUnitList);
  state.clearUnitList = std::vector<bool>{true, false};
  state.curriculumId = "alpha";
  // The record read back is first built with a creation time of its own, so the equality of
  // createDate below shows that the written value was restored. It also needs the JSON form to
  // keep the timestamp's precision.
  const CurriculumState back = nlohmann::json(state).get<CurriculumState>();
  EXPECT_EQ(back.clearUnitList, state.clearUnitList);
  EXPECT_EQ(back.curriculumId, "alpha");
  EXPECT_EQ(back.createDate, state.createDate);
}

}  // namespace
}  // namespace Curriculum::testing
