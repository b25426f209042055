// The lesson and example cards on their shipped templates: what each property shows, the order in
// which SetCard fills a lesson card, the tap, the factories' templates and the lesson shortfall.
#include <gtest/gtest.h>

#include "app/screens/testing/ScreenFixture.h"
#include "app/util/UtilMethod.h"
#include "course/certificate/Certification.h"
#include "course/clang/ChapterCards.h"
#include "course/clang/ChapterMission.h"
#include "course/clang/Controller_ChapterDetail.h"
#include "course/clang/Model_ChapterDetail.h"
#include "course/clang/Page_ChapterDetail.h"
#include "course/data/ExploringContents.h"
#include "course/data/LearningCourseAssets.h"
#include "course/data/Model_LearningCourse.h"
#include "course/map/cards/CardBases.h"
#include "course/map/cards/LearningStepContentCard.h"
#include "course/map/cards/StepCards.h"
#include "course/editor/done/LearningCourseDone.h"
#include "course/editor/done/LearningCourseDonePt.h"
#include "course/editor/simulation/Controller_CodingSimulation.h"
#include "course/editor/simulation/Page_CodingSimulation.h"
#include "course/editor/lesson/CodingLessonPt.h"
#include "course/editor/project/Project.h"
#include "course/editor/project/ProjectCard.h"
#include "course/map/Controller_LearningCourse.h"
#include "course/map/Page_LearningCourse.h"
#include "course/map/select/Controller_SelectCourse.h"
#include "course/map/select/Page_SelectCourse.h"
#include "course/mission/BlockCodingMissionTutorial.h"
#include "course/mission/Controller_CodingMission.h"
#include "course/mission/Page_CodingMission.h"
#include "course/mission/taps/MissionWidgets.h"
#include "course/mission/taps/TouchedInputModule.h"
#include "course/mission/tutorials/ModalTutorials.h"
#include "course/mission/tutorials/Tutorials.h"
#include "course/mission/uiclick/UiClickTutorial.h"
#include "course/steps/Controller_LearningStepContents.h"
#include "course/steps/Model_LearningStepContents.h"
#include "course/steps/Page_LearningStepContents.h"
#include "course/steps/cards/PracticeCards.h"
#include "course/steps/theory/Controller_Theory.h"
#include "course/steps/theory/Page_Theory.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"
#include "platform/testing/WorkerWait.h"

namespace LearningCourse::CLanguage {
namespace {

// The set-up leaves each test an empty lesson factory with its template loaded. A test makes
// assets with Lesson and server records with Record, hands both to CreateCard, which pairs them by
// index, and reads the result back through Card and Shown.
class ChapterCards : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    Start();
    lessons = engine::GameObject::Create("Lessons")->AddComponent<LessonCardFactory>();
    // The template has to be there before a test calls CreateCard. A fatal failure in SetUp makes
    // gtest skip the test body, so no test goes on with a null cardPrefab.
    ASSERT_TRUE(Load(lessons->LoadCardPrefab()));
    ASSERT_TRUE(lessons->cardPrefab) << ::testing::PrintToString(log.Texts());
  }
  // Until may give up while the task is still running, so completion is checked again afterwards.
  // A timeout and a faulted load both come back as false.
  static bool Load(engine::Task<> task) {
    Until([&] { return task.IsCompleted(); });
    return task.IsCompleted() && !task.IsFaulted();
  }
  // Four bools stand side by side and the compiler cannot catch a swap: localised, pro, active,
  // theory. Lesson("Pointers", false, true, false, false) is a raw title on a pro, inactive
  // exercise.
  static Common::CLanguageLesson Lesson(const std::string& title, bool localized, bool pro, bool active, bool theory) {
    Common::CLanguageLesson lesson;
    lesson.title = title;
    lesson.shouldLocalizedTitle = localized;
    lesson.isPro = pro;
    lesson.isActive = active;
    lesson.isTheory = theory;
    return lesson;
  }
  // The id and the completion are what vary between records; the second value stays false and the
  // last one empty.
  static Common::LessonDTO Record(int id, bool complete) { return {id, false, complete, {}}; }
  // An index past the end throws from at(), and a card of another type comes back as null, which
  // the caller has to check.
  LessonCard* Card(size_t i) const { return dynamic_cast<LessonCard*>(lessons->ChapterCards.at(i).Get()); }
  // The shown pictures as a row: active, inactive, complete, uncomplete, pro, the two theory and the
  // two exercise pictures (active first).
  static std::string Shown(LessonCard* card) {
    // The digits follow the order of the list below. "100101100" reads as active on, uncomplete on
    // and both theory pictures on. The object's own flag is read, so the inactive theory picture
    // counts as 1 on an active card too.
    std::string row;
    for (auto* object : {card->gmo_active.Get(), card->gmo_inactive.Get(), card->gmo_complete.Get(), card->gmo_uncomplete.Get(),
                         card->gmo_pro.Get(), card->gmo_activeTheory.Get(), card->gmo_inactiveTheory.Get(),
                         card->gmo_activeExercise.Get(), card->gmo_inactiveExercise.Get()})
      row += object->activeSelf() ? '1' : '0';
    return row;
  }

  LessonCardFactory* lessons = nullptr;
};

TEST_F(ChapterCards, ALessonCardShowsWhatItsAssetAndRecordSay) {
  struct Case {
    const char* what;
    Common::CLanguageLesson lesson;
    bool complete;
    std::string title;  // on both titles
    const char* shown;
  };
  // The cases cross the flags so that no picture can follow the wrong one. "010110011" is
  // inactive, uncomplete, pro and both exercise pictures; "011001100" is inactive, complete and
  // both theory pictures, which shows that an inactive card still carries its completion mark.
  const std::vector<Case> cases = {
      {"a localised theory lesson", Lesson("text_clangLesson_ifAndElse", true, false, true, true), false, "if and else", "100101100"},
      {"a raw title", Lesson("text_clangLesson_ifAndElse", false, false, true, false), true, "text_clangLesson_ifAndElse", "101000011"},
      {"an inactive pro exercise", Lesson("Pointers", false, true, false, false), false, "Pointers", "010110011"},
      {"an inactive complete theory lesson", Lesson("text_clangLesson_compareValues", true, false, false, true), true, "Compare values",
       "011001100"},
  };
  std::vector<Common::CLanguageLesson> assets;
  std::vector<Common::LessonDTO> records;
  // Assets and records grow in the same loop because CreateCard matches them by position; the ids
  // from 50 up play no part in the pairing.
  for (size_t i = 0; i < cases.size(); ++i) {
    assets.push_back(cases[i].lesson);
    records.push_back(Record(50 + static_cast<int>(i), cases[i].complete));
  }
  lessons->CreateCard(assets, records, 31);
  ASSERT_EQ(lessons->ChapterCards.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    LessonCard* card = Card(i);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->transform()->parent(), lessons->transform());
    EXPECT_EQ(card->Title(), cases[i].title);
    // The inactive title is filled as well, whether the card is active or not, so both titles must
    // hold the same text.
    EXPECT_EQ(card->txt_inactiveTitle->text, cases[i].title);
    EXPECT_EQ(Shown(card), cases[i].shown);
    EXPECT_EQ(card->IsComplete(), cases[i].complete);
    EXPECT_EQ(card->IsTheory(), cases[i].lesson.isTheory);
    EXPECT_EQ(card->ShouldLocalizedText(), cases[i].lesson.shouldLocalizedTitle);
  }
  // UpdateCard changes the completion marks only.
  Card(0)->UpdateCard(true);
  // Only the third and fourth digits change places, "100101100" to "101001100". The card below
  // goes the other way, from "101000011" to "100100011".
  EXPECT_EQ(Shown(Card(0)), "101001100");
  Card(1)->UpdateCard(false);
  EXPECT_EQ(Shown(Card(1)), "100100011");
}

TEST_F(ChapterCards, TheTitleFollowsTheLocalisationFlagSetBeforeIt) {
  lessons->CreateCard({Lesson("text_clangLesson_ifAndElse", true, false, true, false)}, {Record(1, false)}, 31);
  LessonCard* card = Card(0);
  // SetTitle looks at the flag at the moment it is called, so the flag has to be set first. The
  // card was filled with the flag true, and the raw key shown next proves that the new value
  // counts.
  card->SetShouldLocalizedText(false);
  card->SetTitle("text_clangLesson_compareValues");
  EXPECT_EQ(card->Title(), "text_clangLesson_compareValues") << "the flag alone decides, not the first fill";
  card->SetShouldLocalizedText(true);
  card->SetTitle("text_clangLesson_compareValues");
  EXPECT_EQ(card->Title(), "Compare values");
}

TEST_F(ChapterCards, ATapRunsTheStoredActionOnceAndALaterActionReplacesIt) {
  // The four false flags make this an inactive, raw-titled exercise, the state in which a tap
  // would most likely be ignored.
  lessons->CreateCard({Lesson("a", false, false, false, false)}, {Record(1, false)}, 31);
  LessonCard* card = Card(0);
  int first = 0, second = 0;
  card->SetCardClickAction([&] { ++first; });
  card->btn_card->Press();
  EXPECT_EQ(first, 1) << "an inactive card still runs its action";
  // The new action takes the place of the old one and is not added to it: after the next press
  // first is still 1 and second has become 1.
  card->SetCardClickAction([&] { ++second; });
  card->btn_card->Press();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // A null action clears the stored one. The press that follows must pass without calling
  // anything, so second stays at 1.
  card->SetCardClickAction(nullptr);
  card->btn_card->Press();
  EXPECT_EQ(second, 1) << "no action, nothing runs";
}

TEST_F(ChapterCards, ALessonShortfallBuildsNoCardAndTheTemplateIsLoadedOnce) {
  // One asset against two records is a shortfall. The counts have to be compared before the first
  // card is built, otherwise one child would be left under the factory when the exception leaves
  // CreateCard.
  EXPECT_THROW(lessons->CreateCard({Lesson("a", false, false, true, false)}, {Record(1, false), Record(2, false)}, 31),
               std::runtime_error);
  EXPECT_TRUE(lessons->ChapterCards.empty());
  EXPECT_EQ(lessons->transform()->childCount(), 0);
  // More assets than server lessons: one card per server lesson.
  lessons->CreateCard({Lesson("a", false, false, true, false), Lesson("b", false, false, true, false)}, {Record(1, false)}, 31);
  EXPECT_EQ(lessons->ChapterCards.size(), 1u);

  // A second factory on its own object is needed here, since asking the first one again could not
  // tell a shared cache from the factory's own cardPrefab field.
  auto* other = engine::GameObject::Create("Other")->AddComponent<LessonCardFactory>();
  ASSERT_TRUE(Load(other->LoadCardPrefab()));
  EXPECT_EQ(other->cardPrefab, lessons->cardPrefab) << "the template is cached";
}

TEST_F(ChapterCards, AnExampleCardShowsItsLevelStarsAndMarksAndRefusesALesson) {
  auto* examples = engine::GameObject::Create("Examples")->AddComponent<ExampleCardFactory>();
  ASSERT_TRUE(Load(examples->LoadCardPrefab()));
  ASSERT_TRUE(examples->cardPrefab);
  // CreateCard adds no example card even with an asset in hand, which is why the test makes its
  // card straight from the template further down.
  examples->CreateCard({Common::CLanguageExampleProject{}}, {});
  EXPECT_EQ(examples->transform()->childCount(), 0) << "the factory builds nothing";
  EXPECT_TRUE(examples->ChapterCards.empty());

  auto* card = engine::Instantiate(*examples->cardPrefab)->GetComponent<ExampleCard>();
  ASSERT_TRUE(card);
  // One character per child of levels, '*' for a shown star and '.' for a hidden one. The template
  // has three children, so level 2 reads "**.".
  auto stars = [&] {
    std::string row;
    for (int i = 0; i < card->levels->childCount(); ++i) row += card->levels->GetChild(i)->gameObject()->activeSelf() ? '*' : '.';
    return row;
  };
  EXPECT_EQ(stars(), "...");
  card->SetLevel(2);
  EXPECT_EQ(stars(), "**.");
  card->SetLevel(3);
  EXPECT_EQ(stars(), "***");
  EXPECT_EQ(card->Level(), 3);
  // SetLevel switches stars on and none off, so after level 3 the row stays "***". A card that is
  // used again would keep its highest row.
  card->SetLevel(1);
  EXPECT_EQ(stars(), "***") << "a lower level hides none";
  // Nine is more than the three stars. The level is stored as given, without clamping, and the
  // call has to cope with the children that exist.
  card->SetLevel(9);
  EXPECT_EQ(card->Level(), 9);

  // An example card shows the key itself; it has no counterpart here to the lesson card's
  // localisation flag.
  card->SetTitle("text_clangLesson_ifAndElse");
  EXPECT_EQ(card->Title(), "text_clangLesson_ifAndElse");
  auto sprite = std::make_shared<engine::Sprite>();
  card->SetThumbnail(sprite);
  EXPECT_EQ(card->Thumbnail(), sprite);
  // Lock, pro and completion are separate marks: the lock is taken off again below, while
  // UpdateCard swaps the complete and uncomplete pictures.
  card->SetIsLock(true);
  card->SetIsPro(true);
  card->UpdateCard(true);
  EXPECT_TRUE(card->gmo_lock->activeSelf());
  EXPECT_TRUE(card->gmo_pro->activeSelf());
  EXPECT_TRUE(card->gmo_complete->activeSelf());
  EXPECT_FALSE(card->gmo_uncomplete->activeSelf());
  card->SetIsLock(false);
  EXPECT_FALSE(card->gmo_lock->activeSelf());

  // The lesson's title "a" differs from the one on the card, so a partial fill would be noticed.
  card->SetCard(Lesson("a", false, false, true, false), Record(1, true));
  EXPECT_TRUE(log.Contains("ExampleCard.SetCard is not implemented"));
  EXPECT_EQ(card->Title(), "text_clangLesson_ifAndElse") << "nothing changes";
}

}  // namespace
}  // namespace LearningCourse::CLanguage
