// The kit coding mission screen from its shipped template (its mood-lamp board, model and mission list)
// over a probe page, and the two kit cards on hand-built widgets with the language switched under them.
#include <gtest/gtest.h>

#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/util/UtilMethod.h"
#include "board/run/SimulationBase.h"
#include "course/mission/taps/MissionWidgets.h"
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
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Scene.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/render/Renderer.h"

namespace KIVO::testing {
namespace {

// Opens the mission screen over a kit list probe, so the screen has a page beneath it to go back
// to. screen and list are plain pointers into the open page: they hold only until the page is
// closed, and a test that presses back must not use them afterwards.
class KitMission : public MakerSpaceWorld {
 protected:
  void SetUp() override {
    MakerSpaceWorld::SetUp();
    templates->Add(FRAME_KEY::PAGE_KIVO_KIT, {.name = "KitList"});
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_KIVO_KIT, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_KIVO_KIT) != nullptr; }));
    Manager().OpenPageAsync(FRAME_KEY::PAGE_KIT_CODING_MISSION, {}).Forget();
    // The predicate stores the controller while it polls, so screen is already set when the wait
    // succeeds. If this or the next check fails, gtest skips the test body, which uses both
    // pointers unchecked.
    ASSERT_TRUE(Until([this] { return (screen = Screen()) != nullptr; })) << ::testing::PrintToString(log.Texts());
    list = screen->missionList.Get();
    ASSERT_TRUE(list);
  }
  // Null when no page is open and also when the current page is another one, such as the kit list,
  // so it can be polled while the mission page is still opening.
  static Controller_KitCodingMisson* Screen() {
    Frame* page = Manager().CurrentPage();
    return page ? page->gameObject()->GetComponent<Controller_KitCodingMisson>() : nullptr;
  }
  // Coding, input and serial areas as shown.
  std::tuple<bool, bool, bool> Areas() const {
    // activeSelf is the object's own flag, so the result shows what the list switched, whatever
    // the state of the parents.
    return {list->tr_codingContentsGroup->activeSelf(), list->tr_inputContentsViewPort->activeSelf(),
            list->tr_serialMonitorViewPort->activeSelf()};
  }
  std::vector<engine::Outline*> Outlines() const {
    std::vector<engine::Outline*> outlines;
    // A module without an outline would give a null entry instead of being skipped; the module tap
    // test checks for that before it reads enabled().
    for (const auto& module : screen->arduino->InputModuleObjects) outlines.push_back(module->GetComponent<engine::Outline>());
    return outlines;
  }
  static Page_KitCodingMisson* page() { return dynamic_cast<Page_KitCodingMisson*>(Manager().CurrentPage()); }
  Controller_KitCodingMisson* screen = nullptr;
  MissionList* list = nullptr;
};

// Walks coding, input, serial and back to coding by setting just the new tab's toggle, so the old
// tab going off is the work of the toggle group.
TEST_F(KitMission, TheTabsGoThroughTheGroupAndTheSerialTabKeepsTheInputArea) {
  EXPECT_EQ(Areas(), std::make_tuple(true, false, false)) << "as authored";
  int inputs = 0, serials = 0, codings = 0;
  list->OnClickInputTab = [&] { ++inputs; };
  list->OnClickSerialTab = [&] { ++serials; };
  list->OnClickCodingTab = [&] { ++codings; };
  list->toggle_input->SetIsOn(true);
  EXPECT_FALSE(list->toggle_coding->isOn());
  EXPECT_EQ(Areas(), std::make_tuple(false, true, false));
  // The old tab goes off first, which hides the input area, and the serial tab then shows it again
  // together with its own. In the reverse order the input area would end up hidden.
  list->toggle_serial->SetIsOn(true);
  EXPECT_EQ(Areas(), std::make_tuple(false, true, true)) << "input then serial shows both areas";
  // The input toggle has been off since the step before, so the input area has to be hidden by the
  // change between the serial and coding tabs.
  list->toggle_coding->SetIsOn(true);
  EXPECT_EQ(Areas(), std::make_tuple(true, false, false)) << "coding hides both";
  // The input tab was turned on once and off once, yet its count is 1: a handler that ran on both
  // changes would give 2.
  EXPECT_EQ(inputs, 1);
  EXPECT_EQ(serials, 1);
  EXPECT_EQ(codings, 1) << "the action runs only for the tab turned on";

  // The two tabs get opposite values, so setters that were swapped would fail here. Each setter
  // drives both the toggle's interactable flag and its label's colour.
  list->SetToggleInput(false);
  list->SetToggleSerial(true);
  EXPECT_FALSE(list->toggle_input->interactable());
  EXPECT_EQ(list->txt_inputDevice->color, KIVOColor::gray_150());
  EXPECT_TRUE(list->toggle_serial->interactable());
  EXPECT_EQ(list->txt_serial->color, KIVOColor::primary_400());
}

TEST_F(KitMission, TheExteriorToggleHidesTheStandAndPanelAndAModuleTapShowsTheInputTab) {
  auto* lamp = screen->simulationObject->GetComponentInChildren<LearningCourse::MoodLamp>(true);
  ASSERT_TRUE(lamp && lamp->gmo_acrylStand && lamp->gmo_acrylPanel);
  auto* page = dynamic_cast<Page_KitCodingMisson*>(Manager().CurrentPage());
  // The toggle works in reverse: on hides the stand and the panel, off brings them back.
  page->toggle_surface->SetIsOn(true);
  EXPECT_FALSE(lamp->gmo_acrylStand->activeSelf());
  EXPECT_FALSE(lamp->gmo_acrylPanel->activeSelf());
  page->toggle_surface->SetIsOn(false);
  EXPECT_TRUE(lamp->gmo_acrylStand->activeSelf());
  EXPECT_TRUE(lamp->gmo_acrylPanel->activeSelf());

  // Without this count an empty module list would let both loops below pass without checking
  // anything.
  ASSERT_EQ(Outlines().size(), 2u);
  // The outlines are switched on first, so finding them off after the tap is a real change and not
  // the starting state.
  screen->SetInputModuleOutline(true);
  for (engine::Outline* outline : Outlines()) ASSERT_TRUE(outline && outline->enabled());
  // Calls the handler directly, so this covers what a module tap does and not how the tap is
  // detected on the board.
  screen->OnClickModule();
  EXPECT_TRUE(list->toggle_input->isOn());
  EXPECT_EQ(Areas(), std::make_tuple(false, true, false));
  for (engine::Outline* outline : Outlines()) EXPECT_FALSE(outline->enabled());
}

// Follows one visit to its end: start coding, run a sketch, show a toast, go back. Back has to
// undo the run, the toast, the board and the page.
TEST_F(KitMission, CodingStartTurnsTheOutlinesOffAndBackPausesClosesAndDestroysTheBoard) {
  screen->SetInputModuleOutline(true);
  page()->btn_startCoding->Press();
  for (engine::Outline* outline : Outlines()) EXPECT_FALSE(outline->enabled());
  EXPECT_EQ(StartSimulation::SimulationBase::arduino(), screen->arduino.Get()) << "the board was handed to the run loop";

  // The sketch loops for ever, so IsRunning can turn false only because something stops it. Run is
  // given just the source; the board is the one checked above.
  StartSimulation::SimulationBase::Run(u"void setup(){} void loop(){delay(10);}").Forget();
  Seconds(0.2);
  ASSERT_TRUE(StartSimulation::SimulationBase::IsRunning());
  // Puts something on the toast stack, so that the empty stack at the end proves a clean-up.
  UtilMethod::ShowToast("hint", TOAST_CODE::INFO);
  Seconds(0.2);
  // Copied before back is pressed, because screen goes away with the page. The Ref itself can
  // still be tested after its object is destroyed, when it reads as false.
  engine::Ref<engine::GameObject> board = screen->simulationObject;
  page()->btn_back->Press();
  // No time passes between the press and this check, so the pause has to happen in the click
  // itself, before the lobby scene loads.
  EXPECT_FALSE(StartSimulation::SimulationBase::IsRunning()) << "paused at once";
  ASSERT_TRUE(Until([] { return engine::SceneManager::GetActiveScene()->name() == "Lobby"; }));
  EXPECT_FALSE(board) << "the board is destroyed";
  EXPECT_TRUE(Manager().ToastStack().empty());
  EXPECT_EQ(Journal().back(), "KitList.OnRefresh") << "closed with a refresh";
}

// Cards wired by hand from bare objects, with no page or template, so each test chooses its own
// widgets and number of stars.
class KitCards : public MakerSpaceWorld {
 protected:
  void SetUp() override {
    MakerSpaceWorld::SetUp();
    Start();
    // The current language is global state and the tests change it, so each one begins from a
    // known language.
    engine::Localization::SetCurrentLanguage("English");
  }
  static std::vector<engine::Ref<engine::GameObject>> Stars(engine::GameObject* parent, int n) {
    std::vector<engine::Ref<engine::GameObject>> stars;
    for (int i = 0; i < n; ++i) stars.emplace_back(engine::GameObject::Create("star", parent));
    return stars;
  }
  // Each flag adds 0 or 1. This gives how many stars are on, not which ones.
  static int Shown(const std::vector<engine::Ref<engine::GameObject>>& stars) {
    int n = 0;
    for (const auto& star : stars) n += star->activeSelf();
    return n;
  }
};

TEST_F(KitCards, TheMissionCardReTranslatesUntilDestroyedAndShowsItsLevel) {
  engine::GameObject* object = engine::GameObject::Create("KivoKitCodingMissionCard");
  // Kept inactive while the widgets are assigned, so that Awake runs at SetActive(true) and finds
  // the fields filled.
  object->SetActive(false);
  auto* card = object->AddComponent<KivoKitCodingMissionCard>();
  card->txt_title = engine::GameObject::Create("txt_title", object)->AddComponent<Typography>();
  card->txt_description = engine::GameObject::Create("txt_description", object)->AddComponent<Typography>();
  card->gmo_star = Stars(object, 3);
  object->SetActive(true);
  card->SetCard({"moodLamp_mission_colors_title", "moodLamp_mission_colors_detail", ""}, 2);
  EXPECT_EQ(card->txt_title->text, "Change the colours");
  EXPECT_EQ(Shown(card->gmo_star), 2);
  // Only the level changes between these calls: 2 lights two stars, 0 has to switch them off
  // again, and 9 is held to the three there are.
  card->SetCard({"moodLamp_mission_colors_title", "moodLamp_mission_colors_detail", ""}, 0);
  EXPECT_EQ(Shown(card->gmo_star), 0) << "level 0 shows no star";
  card->SetCard({"moodLamp_mission_colors_title", "moodLamp_mission_colors_detail", ""}, 9);
  EXPECT_EQ(Shown(card->gmo_star), 3);

  // SetCard is not called again, so the new texts come from the language listener and the keys the
  // card kept.
  engine::Localization::SetCurrentLanguage("Korean");
  EXPECT_EQ(card->txt_title->text, "색 바꾸기");
  EXPECT_EQ(card->txt_description->text, UtilMethod::GetLocalizedText("moodLamp_mission_colors_detail"));
  // Destroying the card would take its child label with it, so the label is moved out first; its
  // text can then show whether the listener still writes.
  engine::Ref<Typography> title = card->txt_title;
  title->transform()->SetParent(nullptr);  // outlives the card
  engine::Object::Destroy(object);
  // Gives the destruction time to finish, so the listener is gone before the language changes
  // again.
  Seconds(0.1);
  engine::Localization::SetCurrentLanguage("English");
  EXPECT_EQ(title->text, "색 바꾸기") << "no change after destruction";
}

TEST_F(KitCards, TheLectureCardSetsItsTitleLevelMarkAndBadge) {
  engine::GameObject* object = engine::GameObject::Create("CodingLectureCard");
  object->SetActive(false);
  auto* card = object->AddComponent<CodingLectureCard>();
  engine::GameObject* button = engine::GameObject::Create("btn_card", object);
  button->AddComponent<engine::RectTransform>();
  button->AddComponent<engine::Image>();
  card->btn_card = button->AddComponent<DesignSystem::CustomButton>();
  card->txt_Title = engine::GameObject::Create("txt_Title", object)->AddComponent<Typography>();
  card->img_complete = engine::GameObject::Create("img_complete", object)->AddComponent<engine::Image>();
  card->gmo_pro = engine::GameObject::Create("gmo_pro", object);
  card->gmo_stars = Stars(object, 3);
  object->SetActive(true);
  int taps = 0;
  // Assigned after the card woke up, so the button's binding has to look up OnClickCard at the
  // press and not keep an earlier copy.
  card->OnClickCard = [&] { ++taps; };
  card->btn_card->Press();
  EXPECT_EQ(taps, 1);
  card->SetTextTitle("step_moodLamp");
  EXPECT_EQ(card->txt_Title->text, "Mood lamp kit");
  engine::Localization::SetCurrentLanguage("Korean");
  EXPECT_EQ(card->txt_Title->text, "무드등 키트");
  card->SetLevel(0);
  EXPECT_EQ(Shown(card->gmo_stars), 0);
  card->SetLevel(1);
  EXPECT_EQ(Shown(card->gmo_stars), 1);
  // An absent value looks the same as false. True comes first, so the grey for false is a visible
  // change.
  for (auto [value, color] : {std::pair{std::optional<bool>(true), KIVOColor::success_500()},
                              std::pair{std::optional<bool>(false), KIVOColor::gray_100()},
                              std::pair{std::optional<bool>(), KIVOColor::gray_100()}}) {
    card->SetComplete(value);
    EXPECT_EQ(card->img_complete->color, color);
  }
  card->SetPro(false);
  EXPECT_FALSE(card->gmo_pro->activeSelf());
  card->SetPro(true);
  EXPECT_TRUE(card->gmo_pro->activeSelf());
}

}  // namespace
}  // namespace KIVO::testing
