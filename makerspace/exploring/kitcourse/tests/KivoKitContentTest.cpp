// The kit course page from its shipped template, opened as the kit list opens it (behind TEK) over a
// probe kit list, against the course test server (chapter 21's practices), with probe circuit-lesson
// and coding-mission pages: the cards and marks, the taps' arguments, purchase, refresh and failures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/popups/toast/Toast.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/user/UserManager.h"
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
#include "course/testing/CourseTestServer.h"
#include "makerspace/exploring/catalogue/ExploringContentCard.h"
#include "makerspace/exploring/catalogue/ExploringContentsContainer.h"
#include "makerspace/exploring/catalogue/ExploringMain.h"
#include "makerspace/exploring/project/ExploringContent.h"
#include "makerspace/exploring/kit/KivoKit.h"
#include "makerspace/steps/cards/MakingAssemblyCard.h"
#include "makerspace/steps/cards/MakingAssemblyTray.h"
#include "makerspace/steps/cards/PartModeling.h"
#include "makerspace/steps/targets/TargetPartModeling.h"
#include "makerspace/steps/viewing/ExaminingTarget.h"
#include "makerspace/steps/viewing/Showcase.h"
#include "makerspace/steps/viewing/TouchButtons.h"
#include "makerspace/making/popups/AlertMakerSpace.h"
#include "makerspace/making/popups/AssemblingComplete.h"
#include "makerspace/making/popups/AssemblyParts.h"
#include "makerspace/making/play/MakingContentResult.h"
#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/candy/CandyDispenser.h"
#include "makerspace/play/tutorials/Tutorials.h"
#include "makerspace/steps/base/AssembleStep.h"
#include "makerspace/steps/base/MakingContentStep.h"
#include "makerspace/making/progress/MakingLoading.h"
#include "makerspace/making/progress/MakingProgressBar.h"
#include "makerspace/making/assemble/MakingContentAssemble.h"
#include "makerspace/play/props/Props.h"
#include "makerspace/play/smartfarm/SmartFarm.h"
#include "makerspace/making/dialogue/Dialogue.h"
#include "makerspace/play/dice/ElectronicDice.h"
#include "makerspace/play/rsp/RockScissorsPaper.h"
#include "makerspace/play/trashcan/SmartTrashCan.h"
#include "makerspace/exploring/kitcourse/KivoKitContent.h"
#include "makerspace/exploring/parts/PartsView.h"
#include "makerspace/exploring/robot/RovikViews.h"
#include "makerspace/making/pages/MakingContentPages.h"
#include "makerspace/exploring/kitmission/KitCodingMission.h"
#include "makerspace/testing/MakerSpaceWorld.h"
#include "platform/core/device/Application.h"
#include "platform/core/objects/Scene.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/testing/WorkerWait.h"

namespace KIVO::testing {
namespace {

using LearningCourse::PracticeCard;
using LearningCourse::PracticeGroupCard;
using LearningCourse::Common::ApiLinker;
using LearningCourse::Common::ChapterDTO;
using LearningCourse::Common::CodingSimulation;
using LearningCourse::Common::ContentType;
using LearningCourse::testing::CourseTestServer;
using Json = nlohmann::ordered_json;
namespace Common = LearningCourse::Common;

// The chapter's link, the answers set on the server and the guest's stored copy all use this one
// path, so the request counts at the end cover the practice loads of every opening.
constexpr const char* PRACTICES = "/user/chapters/21/practices";

// Fixture that puts a probe kit list underneath and opens the kit course page over it. The two
// sources of a page are built separately: Course gives the step with its circuit and simulations,
// SetPractices the server's practices and marks. A test can therefore let them disagree.
class KitCourse : public MakerSpaceWorld {
 protected:
  // The order matters: the probe templates are added before Start, the server runs before the
  // learner signs in, and the kit list is opened last so that it is the page to which back and
  // failed openings return.
  void SetUp() override {
    MakerSpaceWorld::SetUp();
    for (FRAME_KEY key : {FRAME_KEY::PAGE_KIVO_KIT, FRAME_KEY::PAGE_CIRCUIT_ASSEMBLE, FRAME_KEY::PAGE_CODING_MISSION})
      templates->Add(key, {.name = std::string(ToString(key))});
    ASSERT_TRUE(server.Start());
    server.SignInLearner();
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_KIVO_KIT, {}).Forget();
    // The opening above is not awaited, so the set-up waits here; otherwise a test could open the
    // course page before there is a list beneath it.
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_KIVO_KIT) != nullptr; }));
  }

  // A kit course of one step whose practices have a circuit when the flag says so, and as many
  // mission set-ups as the number says.
  static std::shared_ptr<Common::LearningCourse> Course(std::vector<std::pair<bool, int>> practices) {
    // For {{true, 2}, {false, 1}} the first practice gets a circuit and two simulations, the
    // second no circuit and one simulation. The first practice takes the circuit title whatever
    // its flag says, which lets a test build a circuit practice that lacks its lesson.
    auto step = std::make_shared<Common::KivoKitStep>();
    // The same id as the chapter in Chapters and in the practices path.
    step->id = 21;
    step->name = "step_moodLamp";
    step->purchaseLink = "https://shop.kivo.invalid/moodLamp";
    for (size_t i = 0; i < practices.size(); ++i) {
      auto practice = std::make_shared<Common::Practice>();
      practice->title = i == 0 ? "moodLamp_practice_circuit" : "moodLamp_practice_coding";
      if (practices[i].first) practice->circuit = std::make_shared<Common::CircuitAssemble>();
      for (int j = 0; j < practices[i].second; ++j) practice->codingSimulation.push_back(std::make_shared<CodingSimulation>());
      step->practices.push_back(practice);
    }
    auto course = std::make_shared<Common::LearningCourse>();
    course->learningCourseSteps.push_back(step);
    return course;
  }
  // The course holds its steps by their base type, hence the cast. The pointer is borrowed and
  // lasts only as long as the course does.
  static Common::KivoKitStep* Step(const std::shared_ptr<Common::LearningCourse>& course) {
    return dynamic_cast<Common::KivoKitStep*>(course->learningCourseSteps[0].get());
  }
  // One practice as the server sends it. Mission ids are the practice id times ten plus the
  // position, so practice 211 with two missions gives 2110 and 2111. An empty circuit is sent as
  // JSON null, not left out.
  static Json Practice(int id, std::optional<int> circuit, std::vector<bool> missions) {
    Json list = Json::array();
    for (size_t j = 0; j < missions.size(); ++j)
      list.push_back({{"id", id * 10 + static_cast<int>(j)}, {"user", {{"complete", missions[j]}, {"href", "/user/missions/x"}}}});
    return {{"id", id}, {"difficulty", 2}, {"circuit", circuit ? Json{{"id", *circuit}} : Json(nullptr)}, {"missions", list}};
  }
  // Replaces the answer for later loads. Cards already on the page keep their marks until a
  // refresh asks again.
  void SetPractices(Json practices) { server.SetData("GET", PRACTICES, {{"practices", std::move(practices)}}); }
  // Without the link the chapter still has its id and progress, so an opening fails for want of
  // practices and not for want of a chapter.
  static std::vector<ChapterDTO> Chapters(bool withPracticeLink = true) {
    ChapterDTO chapter{.id = 21, .progress = {false, false}, .links = {}};
    if (withPracticeLink) chapter.links.emplace_back(ContentType::PRACTICE, PRACTICES);
    return {chapter};
  }

  // Opens the page as the kit list does and runs until its overlay has gone.
  Controller_KivoKitContent* Open(engine::Args args) {
    // Both counts are taken before the opening, because events and log lines pile up over a test
    // and an earlier opening would otherwise end the wait at once.
    const size_t views = Count(Controller_KivoKitContent::VIEWED_EVENT), failures = OverlayFailures();
    Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_KIVO_KIT_CONTENT, std::move(args)).Forget();
    // An opening ends in one of two ways, a viewed event or a failure logged by the overlay.
    // Waiting for either keeps a failed opening from using up the whole limit, and the popup check
    // holds on until the overlay has gone.
    engine::testing::RunUntilDelivered(
        [&] {
          return (Count(Controller_KivoKitContent::VIEWED_EVENT) > views || OverlayFailures() > failures) && PopupKeys().empty();
        },
        600);
    Seconds(0.2);
    // Null after a failed opening, since the current page is then the kit list and carries no such
    // controller.
    return Page();
  }
  // The usual three arguments in the order the page reads them; the last is the atlas place, which
  // stays null.
  Controller_KivoKitContent* Open(std::shared_ptr<Common::LearningCourse> course, std::vector<ChapterDTO> chapters = Chapters()) {
    return Open(engine::Args{course, chapters, nullptr});
  }
  // Counts over everything recorded so far, so callers compare with an earlier count and don't
  // expect a fixed number.
  static size_t Count(const std::string& name) {
    size_t n = 0;
    for (const auto& event : engine::cloud::Analytics::events()) n += event.name == name;
    return n;
  }
  size_t OverlayFailures() const { return static_cast<size_t>(LogLines(".StartLoading on")); }
  // Null when nothing is open or when another page is on top, which is how the tests tell that the
  // course page has been left.
  static Controller_KivoKitContent* Page() {
    Frame* page = Manager().CurrentPage();
    return page ? page->gameObject()->GetComponent<Controller_KivoKitContent>() : nullptr;
  }
  // Walks the direct children in sibling order, so entry i belongs to practice i. Children without
  // a group card are skipped. The pointers hold only until the cards are next rebuilt.
  static std::vector<PracticeGroupCard*> Groups(Controller_KivoKitContent* page) {
    std::vector<PracticeGroupCard*> groups;
    engine::Transform* parent = page->page_KivoKitContent->tr_CardGroup();
    for (int i = 0; i < parent->childCount(); ++i)
      if (auto* group = parent->GetChild(i)->gameObject()->GetComponent<PracticeGroupCard>()) groups.push_back(group);
    return groups;
  }
  // In sibling order too: a practice with a circuit has it at 0 and its missions from 1, a
  // practice without one has its missions from 0.
  static std::vector<PracticeCard*> Cards(PracticeGroupCard* group) {
    std::vector<PracticeCard*> cards;
    for (int i = 0; i < group->tr_practiceGroupParent->childCount(); ++i)
      if (auto* card = group->tr_practiceGroupParent->GetChild(i)->gameObject()->GetComponent<PracticeCard>()) cards.push_back(card);
    return cards;
  }
  // Per group its title and its cards ("circuit", "m").
  static std::vector<std::string> Layout(Controller_KivoKitContent* page) {
    // A practice with a circuit and two missions reads "title: circuit m m". A card with any other
    // title adds " ?", so it shows up as a difference instead of being dropped.
    std::vector<std::string> rows;
    for (PracticeGroupCard* group : Groups(page)) {
      std::string row = group->txt_title->text + ":";
      for (PracticeCard* card : Cards(group)) {
        const std::string& title = card->txt_title->text;
        row += title == Text("text_3d_circuit") ? " circuit" : title == Text("text_codingMission_title") ? " m" : " ?";
      }
      rows.push_back(row);
    }
    return rows;
  }
  // Here k runs on across all practices, unlike the per-group index of Cards, and circuit cards
  // don't count. The list holds base cards, hence the cast; k must be below the list's size.
  static engine::Color Mark(Controller_KivoKitContent* page, size_t k) {
    return dynamic_cast<PracticeCard*>(page->missionCardList[k].Get())->img_isComplete->color;
  }
  // Expected texts go through the same lookup as the page, so the checks don't depend on the
  // wording or the language.
  static std::string Text(const char* key) { return UtilMethod::GetLocalizedText(key); }
  // OnRefresh returns nothing to wait on, so a fixed second is run to let the practice load come
  // back and the marks be set.
  static void Refresh(Controller_KivoKitContent* page) {
    page->OnRefresh();
    Seconds(1);
  }
  // Looks at the newest toast. The fallback text stands both for an empty stack and for a newest
  // toast of another type, so comparing with it also proves that no message toast is on top.
  static std::string ToastText() {
    std::vector<Frame*> toasts = Manager().ToastStack();
    auto* toast = toasts.empty() ? nullptr : dynamic_cast<Popup_Toast*>(toasts.back());
    return toast ? toast->txt_message->text : "<no toast>";
  }
  // Compares the page objects themselves, so a different page on top does not pass.
  bool KitListReturned() const { return Manager().CurrentPage() == OpenedProbe(FRAME_KEY::PAGE_KIVO_KIT); }

  // Each test runs on its own fixture object, so answers set on this server do not carry over to
  // the next test.
  CourseTestServer server;
};

// Uses the answers the test server starts with: two missions in the first practice, done and not
// done, and one done in the second. Together with the step's two practices that makes two groups
// and three mission cards.
TEST_F(KitCourse, TheFixturesChapterGivesACircuitAndTwoMarkedMissionsThenOneMission) {
  auto course = Course({{true, 2}, {false, 1}});
  Controller_KivoKitContent* page = Open(course);
  ASSERT_TRUE(page) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(page->page_KivoKitContent->txt_title->text, Text("step_moodLamp"));
  EXPECT_EQ(Layout(page), (std::vector<std::string>{Text("moodLamp_practice_circuit") + ": circuit m m",
                                                    Text("moodLamp_practice_coding") + ": m"}));
  // Two missions and one mission; the circuit card is not in this list.
  ASSERT_EQ(page->missionCardList.size(), 3u);
  EXPECT_EQ(Mark(page, 0), KIVOColor::success_500());
  EXPECT_EQ(Mark(page, 1), KIVOColor::gray_200());
  EXPECT_EQ(Mark(page, 2), KIVOColor::success_500());
  std::vector<PracticeGroupCard*> groups = Groups(page);
  PracticeCard* circuit = Cards(groups[0])[0];
  EXPECT_FALSE(circuit->img_isComplete->gameObject()->activeSelf()) << "the circuit card carries no mark";
  const engine::Color warning = KIVOColor::warning_600();
  // The circuit card's picture takes the warning colour at a tenth of its opacity.
  EXPECT_EQ(circuit->img_content->color, engine::Color(warning.r, warning.g, warning.b, 0.1f));
  // Stars count from 0, so index 1 is the second star, the last one that difficulty 2 lights.
  EXPECT_TRUE(groups[1]->go_stars[1]->activeSelf()) << "difficulty 2";
  auto viewed = LastEvent(Controller_KivoKitContent::VIEWED_EVENT);
  ASSERT_TRUE(viewed);
  EXPECT_EQ(viewed->parameters, (std::vector<engine::cloud::Parameter>{{"kitId", 3}}));
  EXPECT_EQ(ToastText(), "<no toast>");
}

// Calls OnOpen again on the live page, which must clear the first opening's cards; if they stayed
// there would be four groups and six entries in the mission list.
TEST_F(KitCourse, AnotherOpeningOfTheSamePageReplacesItsCards) {
  Controller_KivoKitContent* page = Open(Course({{true, 2}, {false, 1}}));
  ASSERT_TRUE(page);
  const size_t views = Count(Controller_KivoKitContent::VIEWED_EVENT);
  page->OnOpen(engine::Args{Course({{true, 2}, {false, 1}}), Chapters(), nullptr});
  // Waits for a further viewed event, since the one from the first opening is already recorded.
  ASSERT_TRUE(Until([&] { return Count(Controller_KivoKitContent::VIEWED_EVENT) > views && PopupKeys().empty(); }));
  Seconds(0.2);
  EXPECT_EQ(Groups(page).size(), 2u) << "the earlier opening's cards are gone";
  EXPECT_EQ(page->missionCardList.size(), 3u);
  // The refresh addresses the new cards from the start.
  SetPractices({Practice(211, 9, {false, true}), Practice(212, std::nullopt, {false})});
  // The new answers are the opposite of the first ones for every mission: done, not done, done
  // becomes not done, done, not done. A mark left from before, or one set on a removed card, would
  // therefore show.
  Refresh(page);
  EXPECT_EQ(Mark(page, 1), KIVOColor::success_500());
  EXPECT_EQ(Mark(page, 2), KIVOColor::gray_200());
}

// Checks both taps down to the argument list, since the opened pages read their arguments by
// position.
TEST_F(KitCourse, TheTapsOpenTheLessonAndTheKitMissionAfterTheirScenes) {
  auto course = Course({{true, 2}, {false, 1}});
  Controller_KivoKitContent* page = Open(course);
  ASSERT_TRUE(page);
  std::vector<PracticeGroupCard*> groups = Groups(page);

  // The first card of the first group is the circuit card. The probe has arguments only once its
  // page is opened, so the wait covers the scene load as well.
  Cards(groups[0])[0]->btn_card->Press();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_CIRCUIT_ASSEMBLE) != nullptr; }, 10));
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "CircuitAssembleScene");
  const engine::Args& circuit = *ProbeArgs(FRAME_KEY::PAGE_CIRCUIT_ASSEMBLE);
  // Compares the pointers: the lesson must be the step's own object, not an equal copy.
  EXPECT_EQ(circuit.Get<std::shared_ptr<Common::CircuitAssemble>>(0).value_or(nullptr), Step(course)->practices[0]->circuit);
  // The step and the chapter both carry 21 here.
  EXPECT_EQ(circuit.Get<int>(1), 21);
  EXPECT_EQ(circuit.Get<bool>(2), true);
  // Closes the lesson to get back to the course page. The check below that it is the same page
  // object also means that the group pointers taken earlier can still be used.
  Manager().CloseFrame(false);
  Seconds(0.5);
  ASSERT_EQ(Page(), page);

  // The second practice has no circuit, so its card 0 is already a mission.
  Cards(groups[1])[0]->btn_card->Press();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_CODING_MISSION) != nullptr; }, 10));
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "CodingSimulationScene");
  const engine::Args& mission = *ProbeArgs(FRAME_KEY::PAGE_CODING_MISSION);
  ASSERT_EQ(mission.Size(), 5);
  // The simulation comes from the kit step, while the mission data in the next argument comes from
  // the server; the page pairs them by practice and mission position.
  EXPECT_EQ(mission.Get<std::shared_ptr<CodingSimulation>>(0).value_or(nullptr), Step(course)->practices[1]->codingSimulation[0]);
  ASSERT_TRUE(mission.Get<Common::MissionData>(1));
  EXPECT_EQ(mission.Get<Common::MissionData>(1)->id, 2121);
  EXPECT_EQ(mission.Get<ChapterDTO>(2), Chapters()[0]);
  ASSERT_TRUE(mission.Get<Common::PracticeData>(3));
  EXPECT_EQ(mission.Get<Common::PracticeData>(3)->id, 212);
  // This is the title that Course gives the second practice of the step.
  EXPECT_EQ(mission.Get<Common::PracticeData>(3)->title, "moodLamp_practice_coding");
  EXPECT_EQ(mission.Get<bool>(4), true) << "a kit mission";
}

// The cards follow the server's list while the set-ups come from the step, so a card can exist
// with nothing behind it. Such a tap must stop before its scene load, with a toast and a log line,
// and leave the page open.
TEST_F(KitCourse, ATapWhoseSetUpTheStepLacksLoadsNoScene) {
  struct Case {
    const char* what;
    std::vector<std::pair<bool, int>> practices;
    size_t group, card;
    const char* logged;
  };
  // In the first case the server lists two missions but the step has one simulation: card 0 is the
  // circuit, card 1 mission 0 and card 2 mission 1, which finds no simulation 1. In the second the
  // server names a circuit for a practice whose step entry has none.
  for (const Case& c : {Case{"a mission without its simulation", {{true, 1}, {false, 1}}, 0, 2, "has no coding simulation 1"},
                        Case{"a circuit without its lesson", {{false, 2}, {false, 1}}, 0, 0, "has no circuit lesson"}}) {
    SCOPED_TRACE(c.what);
    Controller_KivoKitContent* page = Open(Course(c.practices));
    ASSERT_TRUE(page) << ::testing::PrintToString(log.Texts());
    const std::string scene = engine::SceneManager::GetActiveScene()->name();
    Cards(Groups(page)[c.group])[c.card]->btn_card->Press();
    // Nothing is expected to happen, so there is no event to wait for; the time is there for a
    // wrongly started scene load to show itself.
    Seconds(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), scene);
    EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_CODING_MISSION), nullptr);
    EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_CIRCUIT_ASSEMBLE), nullptr);
    EXPECT_EQ(Page(), page);
    EXPECT_EQ(ToastText(), Text("message_load_failed"));
    EXPECT_GE(LogLines(c.logged), 1);
    // Goes back to the kit list so that the next case starts from the same place.
    page->OnClickBack();
    Seconds(0.5);
    ASSERT_TRUE(KitListReturned());
  }
}

// The address comes from the step, and the event's form value tells where on the page the purchase
// was started.
TEST_F(KitCourse, PurchaseOpensTheStepsLinkAndBackReturnsToTheKitList) {
  Controller_KivoKitContent* page = Open(Course({{true, 2}, {false, 1}}));
  ASSERT_TRUE(page);
  page->page_KivoKitContent->btn_purchase->Press();
  ASSERT_FALSE(engine::Application::openedUrls().empty());
  EXPECT_EQ(engine::Application::openedUrls().back(), "https://shop.kivo.invalid/moodLamp");
  auto purchase = LastEvent(Controller_KivoKitContent::PURCHASE_EVENT);
  ASSERT_TRUE(purchase);
  EXPECT_EQ(purchase->parameters, (std::vector<engine::cloud::Parameter>{{"pageName", "exploring"}, {"kitId", 3}, {"form", "button"}}));
  page->page_KivoKitContent->btn_back->Press();
  Seconds(0.5);
  EXPECT_TRUE(KitListReturned());
}

// A mission's card is found by adding the mission counts of the practices before it to its own
// position. With two and three missions, the second practice's entries are 2, 3 and 4.
TEST_F(KitCourse, ARefreshMarksByRunningOffsetAndLogsMissionsBeyondTheCards) {
  // Served before the opening, because the number of mission cards comes from this answer.
  SetPractices({Practice(211, 9, {false, false}), Practice(212, std::nullopt, {false, false, false})});
  Controller_KivoKitContent* page = Open(Course({{true, 2}, {false, 3}}));
  ASSERT_TRUE(page);
  ASSERT_EQ(page->missionCardList.size(), 5u);
  SetPractices({Practice(211, 9, {false, false}), Practice(212, std::nullopt, {true, false, false})});
  Refresh(page);
  // Two missions before it plus position 0 gives 2. An index that began again at each practice
  // would have marked entry 0.
  EXPECT_EQ(Mark(page, 2), KIVOColor::success_500()) << "the second practice's first mission is entry 2";
  EXPECT_EQ(Mark(page, 1), KIVOColor::gray_200());
  EXPECT_EQ(Mark(page, 3), KIVOColor::gray_200());
  EXPECT_EQ(Layout(page).size(), 2u) << "nothing is rebuilt";

  // Six missions for five cards: the five are marked, the sixth is logged.
  SetPractices({Practice(211, 9, {true, true}), Practice(212, std::nullopt, {true, true, true, true})});
  Refresh(page);
  // Two and four missions give positions 0 to 5, and the list ends at 4. The surplus one must not
  // keep the others from being marked.
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(Mark(page, k), KIVOColor::success_500()) << k;
  EXPECT_GE(LogLines("more missions than there are mission cards (5)"), 1);

  // A failed refresh leaves the marks.
  server.SetBody("GET", PRACTICES, R"({"success":false,"statusCode":500})", 500);
  // All marks are set at this point, so a failed load that cleared them would be seen at entry 0.
  Refresh(page);
  EXPECT_EQ(Mark(page, 0), KIVOColor::success_500());
  EXPECT_EQ(ToastText(), Text("message_load_failed"));
}

// Each case breaks one thing the opening needs and expects the same end: kit list on top, no
// overlay, no viewed event. Only the server error also shows a toast; the others are just logged.
TEST_F(KitCourse, FailedOpeningsTakeTheOverlaysRoadBackToTheKitList) {
  auto course = Course({{true, 2}});
  struct Case {
    const char* what;
    std::function<engine::Args()> args;
    std::function<void()> serve;
    const char* logged;
    bool toast;
  };
  // The order counts, as answers set on the server stay for the cases after them, so the two that
  // change it come last. With no arguments both the course and the chapters are absent, and the
  // expected message is the one about the chapter list.
  const std::vector<Case> cases = {
      {"a chapter without a practice link", [&] { return engine::Args{course, Chapters(false), nullptr}; }, [] {}, "no practice data", false},
      {"an empty chapter list", [&] { return engine::Args{course, std::vector<ChapterDTO>{}, nullptr}; }, [] {}, "chapter list is empty", false},
      {"an absent chapter list", [&] { return engine::Args{course, engine::Box(), nullptr}; }, [] {}, "without a chapter list", false},
      {"no course", [&] { return engine::Args{7, Chapters(), nullptr}; }, [] {}, "without a kit step", false},
      {"no arguments", [] { return engine::Args{}; }, [] {}, "without a chapter list", false},
      {"three server practices for two", [&] { return engine::Args{Course({{true, 2}, {false, 1}}), Chapters(), nullptr}; },
       [&] { SetPractices({Practice(1, 9, {false}), Practice(2, std::nullopt, {false}), Practice(3, std::nullopt, {false})}); },
       "The server lists 3 practices, the kit step 2.", false},
      {"a server error", [&] { return engine::Args{course, Chapters(), nullptr}; },
       [&] { server.SetBody("GET", PRACTICES, R"({"success":false,"statusCode":500})", 500); }, "no practice data", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Runs before the opening, so the changed answer is there for its first practice load.
    c.serve();
    const size_t views = Count(Controller_KivoKitContent::VIEWED_EVENT);
    // The result is not used, since a failed opening leaves no course page to return.
    Open(c.args());
    Seconds(0.5);
    EXPECT_TRUE(KitListReturned());
    EXPECT_TRUE(PopupKeys().empty());
    EXPECT_EQ(Count(Controller_KivoKitContent::VIEWED_EVENT), views) << "no viewed_exploringKit";
    EXPECT_GE(LogLines(c.logged), 1) << ::testing::PrintToString(log.Texts());
    if (c.toast) EXPECT_EQ(ToastText(), Text("message_load_failed"));
    else EXPECT_EQ(ToastText(), "<no toast>");
    // Takes down the toast so that it cannot be read as the next case's.
    Manager().CloseToast();
    Seconds(0.5);
  }
}

// A guest's practices are fetched once and then kept on the device, so only the first load may
// reach the server.
TEST_F(KitCourse, AGuestSeedsTheLocalCopyOnceAndReadsItAfterwards) {
  // The set-up signed a learner in, so the guest state must be set before the page is opened.
  UserManager::Instance()->SetUserAnonymous();
  UserManager::Instance()->UserToken = "anonymous";
  Controller_KivoKitContent* page = Open(Course({{true, 2}, {false, 1}}));
  ASSERT_TRUE(page) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(server.Requests(PRACTICES).size(), 1u) << "one seeding GET";
  // The key is a fixed prefix with the link's path after it, so each path has its own copy.
  EXPECT_TRUE(engine::Prefs::HasKey(std::string("localPracticeData_") + PRACTICES));
  EXPECT_EQ(page->missionCardList.size(), 3u);
  page->OnClickBack();
  Seconds(0.5);
  // A second opening and then a refresh, the two later ways to load; the count below must still be
  // one after both.
  page = Open(Course({{true, 2}, {false, 1}}));
  ASSERT_TRUE(page);
  Refresh(page);
  EXPECT_EQ(server.Requests(PRACTICES).size(), 1u) << "later loads read the copy";
}

}  // namespace
}  // namespace KIVO::testing
