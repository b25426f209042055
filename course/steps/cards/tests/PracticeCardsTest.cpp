// The practice cards from their shipped templates: the creator factory, the group card's count,
// title width and stars, and the practice card's fill and completion mark.
#include <gtest/gtest.h>

#include "app/resources/ResourceManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/ui/palette/KIVOColor.h"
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
#include "platform/core/objects/RectTransform.h"

namespace LearningCourse {
namespace {

using Common::ChapterVideo;
using Common::ContentType;
using Common::MissionData;
using Common::PracticeData;
using KIVO::KIVOColor;

// Loads both card templates once per test and builds cards through the real creators under one
// parent object. The tests therefore check the values the templates start with as well as what the
// card code changes.
class PracticeCards : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    Start();
    parent = engine::GameObject::Create("Cards");
    groupPrefab = Load<engine::Template>("Assets/Prefabs/LearningCourse/Common/PracticeCardGroup");
    cardPrefab = Load<engine::Template>("Assets/Prefabs/LearningCourse/Common/PracticeCard");
    // A fatal failure here keeps the test body from running, so the helpers can rely on both
    // templates.
    ASSERT_TRUE(groupPrefab && cardPrefab);
  }
  template <class T>
  std::shared_ptr<T> Load(const std::string& address) {
    auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<T>(address, false);
    // The load is asynchronous, so the world is run until it completes; a load that does not
    // finish in time gives null, which SetUp's assertion catches.
    Until([&] { return load.IsCompleted(); });
    return load.IsCompleted() ? load.Result() : nullptr;
  }
  // The creator is a local object and may go at once: the card it returns is a component of an
  // object under the parent, not something the creator owns.
  PracticeGroupCard* Group(const Common::PracticeDTO& data) {
    PracticeGroupCardCreator creator;
    return creator.CreatePracticeGroupCard(groupPrefab, parent->transform(), data);
  }
  // Passes no sprite, so the tests look only at the image's colour. The title is a text key, which
  // the card localises.
  PracticeCard* Card(std::optional<bool> isComplete, engine::Color color = KIVOColor::primary_700()) {
    PracticeCardCreator creator;
    return creator.CreatePracticeCard(cardPrefab, parent->transform(), nullptr, "text_codingMission_title", isComplete, color);
  }
  // Makes a practice with id 1 and missions numbered from 0. With the defaults it has difficulty
  // 0, so no star is lit by the fill.
  static PracticeData Practice(std::optional<int> circuit, int missions, std::string title = "text_practice_ledBlink", int difficulty = 0) {
    std::vector<MissionData> list;
    for (int i = 0; i < missions; ++i) list.emplace_back(i, false, "/user/missions/" + std::to_string(i));
    return PracticeData(1, std::move(title), difficulty, circuit, std::move(list));
  }
  // The count equals the UTF-16 length only for a unit that is one UTF-16 unit long, which holds
  // for both units used below.
  static std::string Units(int n, const std::string& unit = "a") {
    std::string text;
    for (int i = 0; i < n; ++i) text += unit;
    return text;
  }

  engine::GameObject* parent = nullptr;
  std::shared_ptr<engine::Template> groupPrefab, cardPrefab;
};

TEST_F(PracticeCards, TheFactoryGivesANewCreatorOfTheContentTypesKind) {
  LearningCoursePracticeCardCreatorFactory factory;
  struct Case {
    ContentType type;
    bool practice, group;
  };
  // The last two cases reach the factory's default branch, one with a named type it does not serve
  // and one with the raw value 9.
  for (const Case& c : {Case{ContentType::VIDEO, true, false}, Case{ContentType::PRACTICE, true, false},
                        Case{ContentType::PRACTICE_GROUP, false, true}, Case{ContentType::LESSON, false, false},
                        Case{static_cast<ContentType>(9), false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    std::unique_ptr<ICardCreator> creator = factory.CreateCardCreator(c.type);
    EXPECT_EQ(creator != nullptr, c.practice || c.group);
    EXPECT_EQ(dynamic_cast<PracticeCardCreator*>(creator.get()) != nullptr, c.practice);
    EXPECT_EQ(dynamic_cast<PracticeGroupCardCreator*>(creator.get()) != nullptr, c.group);
  }
  // Both creators are kept alive together, so different addresses prove two objects; had the first
  // been freed, the second could have reused its address.
  std::unique_ptr<ICardCreator> first = factory.CreateCardCreator(ContentType::PRACTICE);
  std::unique_ptr<ICardCreator> second = factory.CreateCardCreator(ContentType::PRACTICE);
  EXPECT_NE(first.get(), second.get());
}

TEST_F(PracticeCards, TheTitleWidthFollowsTheCardCountAndTheTitlesUtf16Length) {
  struct Case {
    int cards, length;
    const char* unit;
    std::optional<float> width;  // none: unchanged
  };
  const char* korean = "가";  // three UTF-8 bytes, one UTF-16 unit
  // The pairs sit on either side of each limit: 33 and 34, 66 and 67, 99 and 100. One card with
  // 120 units also fits the last row and must still get 930. Thirty-three Korean syllables are 99
  // bytes, so counting bytes would narrow that title wrongly.
  for (const Case& c : {Case{1, 33, "a", std::nullopt}, Case{1, 34, "a", 930}, Case{2, 66, "a", std::nullopt}, Case{2, 67, "a", 1080},
                        Case{3, 99, "a", std::nullopt}, Case{3, 100, "a", 1620}, Case{1, 120, "a", 930}, Case{0, 40, "a", 930},
                        Case{4, 120, "a", std::nullopt}, Case{5, 200, "a", std::nullopt}, Case{1, 33, korean, std::nullopt},
                        Case{1, 34, korean, 930}}) {
    SCOPED_TRACE(std::to_string(c.cards) + " cards, " + std::to_string(c.length) + " × " + c.unit);
    // Each case needs a fresh group, because a title that matches no row does not undo an earlier
    // narrowing. This practice counts 0 cards, which the first row accepts, so its localised
    // default title has to stay below 34 units for the group to start out unnarrowed.
    PracticeGroupCard* group = Group(Practice(std::nullopt, 0));
    ASSERT_TRUE(group);
    // Read before the title changes, so an unmatched case is compared with the template's own
    // width and not with a fixed number.
    const float before = group->txt_title->rectTransform()->sizeDelta.x;
    const std::string title = Units(c.length, c.unit);
    group->SetCardTitle(title, c.cards);
    EXPECT_EQ(group->txt_title->text, title);
    auto* layout = group->go_title->GetComponent<engine::HorizontalLayoutGroup>();
    ASSERT_TRUE(layout);
    if (c.width) {
      EXPECT_FLOAT_EQ(group->txt_title->rectTransform()->sizeDelta.x, *c.width);
      EXPECT_EQ(group->txt_title->overflowMode, engine::TextOverflowModes::ELLIPSIS);
      EXPECT_FALSE(layout->childControlWidth);
      EXPECT_TRUE(layout->childScaleWidth);
    } else {
      EXPECT_FLOAT_EQ(group->txt_title->rectTransform()->sizeDelta.x, before);
      EXPECT_EQ(group->txt_title->overflowMode, engine::TextOverflowModes::OVERFLOW);
      EXPECT_FALSE(layout->childScaleWidth);
    }
  }
}

TEST_F(PracticeCards, TheGroupCountsItsMissionsAndCircuitAndAVideoGroupCountsOne) {
  struct Case {
    const char* what;
    std::shared_ptr<Common::PracticeDTO> data;
    int count;
  };
  const std::string longTitle = "message_popup_network_warning";  // 48 units: narrowed only at one card or fewer
  // The overflow mode shows which count SetCard passed on. At 48 units the first row applies for
  // counts 0 and 1, while two cards would need more than 66 units and four cards have no row.
  for (const Case& c : {Case{"circuit and three missions", std::make_shared<PracticeData>(Practice(7, 3, longTitle)), 4},
                        Case{"circuit alone", std::make_shared<PracticeData>(Practice(7, 0, longTitle)), 1},
                        Case{"nothing", std::make_shared<PracticeData>(Practice(std::nullopt, 0, longTitle)), 0},
                        Case{"two missions", std::make_shared<PracticeData>(Practice(std::nullopt, 2, longTitle)), 2},
                        Case{"video", std::make_shared<ChapterVideo>(11, longTitle, 2), 1}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PracticeGroupCard::CardCount(*c.data), c.count);
    PracticeGroupCard* group = Group(*c.data);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->txt_title->overflowMode == engine::TextOverflowModes::ELLIPSIS, c.count <= 1);
  }
  // The title reaches the widget translated, not as the key held in the record.
  PracticeGroupCard* localised = Group(Practice(7, 1));
  EXPECT_EQ(localised->txt_title->text, KIVO::UtilMethod::GetLocalizedText("text_practice_ledBlink"));
}

TEST_F(PracticeCards, StarsLightTheFirstDifficultyStarsAndNeverMoreThanTheTemplateHas) {
  struct Case {
    int difficulty;
    std::vector<bool> lit;
  };
  // The template is expected to hold three stars, all off. Difficulty 7 is cut to three, and -1 is
  // treated as 0.
  for (const Case& c : {Case{0, {false, false, false}}, Case{2, {true, true, false}}, Case{3, {true, true, true}},
                        Case{7, {true, true, true}}, Case{-1, {false, false, false}}}) {
    SCOPED_TRACE(c.difficulty);
    PracticeGroupCard* group = Group(Practice(7, 1, "text_practice_ledBlink", c.difficulty));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->go_stars.size(), c.lit.size());
    for (size_t i = 0; i < c.lit.size(); ++i) EXPECT_EQ(group->go_stars[i]->activeSelf(), c.lit[i]) << i;
  }
  // Difficulty 2 has lit the first two stars; asking for one afterwards touches only the first, so
  // the second stays on.
  PracticeGroupCard* group = Group(Practice(7, 1, "text_practice_ledBlink", 2));
  group->SetStars(1);
  EXPECT_TRUE(group->go_stars[1]->activeSelf()) << "a star is never turned off";
}

TEST_F(PracticeCards, TheMarkIsHiddenForGoodWithoutAValueAndColouredByState) {
  PracticeCard* none = Card(std::nullopt);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->img_isComplete->gameObject()->activeSelf());
  // The colour is still written while the mark's object is inactive, so the colour and the
  // visibility are checked apart.
  none->SetIsComplete(true);
  EXPECT_FALSE(none->img_isComplete->gameObject()->activeSelf()) << "a hidden mark never comes back";
  EXPECT_EQ(none->img_isComplete->color, KIVOColor::success_500());

  PracticeCard* done = Card(true);
  EXPECT_TRUE(done->img_isComplete->gameObject()->activeSelf());
  EXPECT_EQ(done->img_isComplete->color, KIVOColor::success_500());
  // A visible mark can go from green back to gray, which a refresh with changed completion needs.
  done->SetIsComplete(false);
  EXPECT_EQ(done->img_isComplete->color, KIVOColor::gray_200());
  EXPECT_EQ(Card(false)->img_isComplete->color, KIVOColor::gray_200());
}

TEST_F(PracticeCards, ACreatedCardIsFilledUnderItsParentAndATapRunsItsAction) {
  // The last colour has alpha 0.8, which shows that the card replaces the alpha it is given and
  // keeps only red, green and blue.
  for (engine::Color color : {KIVOColor::danger_600(), KIVOColor::warning_600(), engine::Color(0.2f, 0.4f, 0.6f, 0.8f)}) {
    PracticeCard* card = Card(false, color);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->transform()->parent(), parent->transform());
    EXPECT_EQ(card->img_content->color, engine::Color(color.r, color.g, color.b, 0.1f));
    EXPECT_EQ(card->txt_title->text, KIVO::UtilMethod::GetLocalizedText("text_codingMission_title"));
  }
  PracticeCard* card = Card(false);
  // Calling an empty std::function would throw, so this press also proves that the listener checks
  // for an action first.
  card->btn_card->Press();  // no action set: nothing happens
  int taps = 0;
  // The action is set after the creator has wired the button. One tap must count once, so the
  // listener reads the action at the tap and is attached a single time.
  card->SetCardAction([&] { ++taps; });
  card->btn_card->Press();
  EXPECT_EQ(taps, 1);
  // A null template ends in null before anything is instantiated or filled.
  PracticeCardCreator creator;
  EXPECT_EQ(creator.CreatePracticeCard(nullptr, parent->transform(), nullptr, "x", true, KIVOColor::primary_700()), nullptr);
}

}  // namespace
}  // namespace LearningCourse
