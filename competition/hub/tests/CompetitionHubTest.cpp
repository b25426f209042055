// The hub and the match list on the shipped templates against the fake competition server, with
// probes in place of the screens other issues build (match page 55, registration 60, title 41,
// circuit page 29) and of the toast.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/FrameKey.h"
#include "app/network/NetworkManager.h"
#include "app/popups/PopupCommon.h"
#include "app/popups/twobutton/TwoButtonPopups.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "competition/api/CompetitionModels.h"
#include "competition/certificate/VoltiadCertification.h"
#include "competition/hub/VoltiadHub.h"
#include "competition/hub/VoltiadMatchCard.h"
#include "competition/map/FC1Map.h"
#include "competition/map/TaskCard.h"
#include "competition/map/VoltiadControllers.h"
#include "competition/map/VoltiadMatchAssets.h"
#include "competition/map/VoltiadTaskBase.h"
#include "competition/match/VoltiadMatchPage.h"
#include "competition/play/VoltiadSimulation.h"
#include "competition/play/VoltiadSimulationHelp.h"
#include "competition/ranking/VoltiadRankingBoard.h"
#include "competition/registration/VoltiadUserInfo.h"
#include "competition/widgets/VoltiadWidgets.h"
#include "competition/testing/FakeCompetitionServer.h"
#include "platform/anim/Animator.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/device/audio/Audio.h"
#include "platform/device/i18n/Localize.h"
#include "platform/device/render/Renderer.h"
#include "platform/device/video/VideoPlayer.h"
#include "platform/tween/ToggleAnimation.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/ScrollRect.h"
#include "platform/ui/widgets/Scrollbar.h"
#include "platform/ui/widgets/Selectable.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"
#include "platform/web/WebView.h"
#include "platform/camera/Camera.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics/Rigidbody.h"
#include "platform/world/physics2d/Collider2D.h"
#include "platform/world/pointer/PhysicsRaycaster.h"
#include "platform/device/i18n/Localization.h"
#include "platform/testing/WorkerWait.h"

namespace Voltiad {
namespace {

using KIVO::FRAME_KEY;
using KIVO::testing::OpenedProbe;
using KIVO::testing::ProbeArgs;
using KIVO::testing::ScreenWorld;
using testing::FakeCompetitionServer;

namespace testing {
// Joins the captured log lines so that a failed wait in OpenHub reports what the app logged.
std::string Dump(const engine::LogCapture& log) {
  std::string text;
  for (const std::string& line : log.Texts()) text += line + "\n";
  return text;
}
}  // namespace testing

// Fixture for all hub tests. It swaps the neighbouring screens for probes that record their
// opening arguments, starts the fake server and points the network layer at it, so a test can
// check both what was requested and what was opened.
class CompetitionHub : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    for (auto [key, name] : {std::pair{FRAME_KEY::PAGE_VOLTIAD_MATCH, "Match"}, {FRAME_KEY::PAGE_VOLTIAD_USER_INFO, "UserInfo"},
                             {FRAME_KEY::PAGE_APP_TITLE, "Title"}, {FRAME_KEY::PAGE_MAKING_CONTENT_CIRCUIT, "Circuit"},
                             {FRAME_KEY::POPUP_TOAST, "Toast"}})
      templates->Add(key, {.name = name, .loads = key == FRAME_KEY::PAGE_VOLTIAD_MATCH});
    // probeContent is read only here, so a derived fixture has to set it before calling this
    // SetUp. With it set, the match list is a probe too and no cards exist.
    if (probeContent) templates->Add(FRAME_KEY::PAGE_VOLTIAD_CONTENT, {.name = "Content", .loads = true});
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // server.
    ASSERT_TRUE(server.Start());
    Start();
    auto urls = std::make_shared<KIVO::UrlList>();
    // Must follow server.Start(), as the address is that of the running server.
    urls->devKivoApiUrl = server.baseUrl();
    KIVO::NetworkManager::Instance()->Urls = urls;
    KIVO::UserManager::Instance()->UserToken = "hub-test-token";
  }

  Page_VoltiadMain* OpenHub() {
    Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_VOLTIAD_MAIN, {}).Forget();
    // Waits for three things: the hub is the current page, the competitions request has reached
    // the server, and the loading popup has gone.
    EXPECT_TRUE(Until([this] { return Hub() && !server.Requests("/user/competitions").empty() && Manager().PopupStack().empty(); }))
        << testing::Dump(log);
    // A recorded request does not prove that its reply was handled, so some more frames are run
    // before the hub is used.
    Seconds(0.5);
    return Hub();
  }
  static Page_VoltiadMain* Hub() { return dynamic_cast<Page_VoltiadMain*>(Manager().CurrentPage()); }
  // Null whenever another page is on top. The tests use this both to reach the list and to prove
  // that it was closed.
  static Page_VoltiadContent* List() { return dynamic_cast<Page_VoltiadContent*>(Manager().CurrentPage()); }
  static Controller_VoltiadContent* ListController() {
    Page_VoltiadContent* list = List();
    return list ? list->gameObject()->GetComponent<Controller_VoltiadContent>() : nullptr;
  }
  // Opens the match list of a competition as the hub does, with its shipped match group.
  Page_VoltiadContent* OpenList(int competitionId) {
    OpenHub();
    // Turns the one-based id into the hub's zero-based position: competition 3, the online one,
    // becomes 2.
    Hub()->OnClickFc1(competitionId - 1);
    EXPECT_TRUE(Until([] { return ListController() && !ListController()->matchCards.empty(); }));
    return List();
  }
  // Cards in list order, or an empty vector when the match list is not the current page.
  std::vector<VoltiadMatchCard*> Cards() {
    std::vector<VoltiadMatchCard*> cards;
    if (Controller_VoltiadContent* controller = ListController())
      for (const auto& card : controller->matchCards) cards.push_back(card.Get());
    return cards;
  }
  // Finds a card through the parallel matchIds and matchCards vectors. Returns null for an id that
  // is not in the list or when the list is not on top.
  VoltiadMatchCard* CardOf(int matchId) {
    Controller_VoltiadContent* controller = ListController();
    for (size_t i = 0; controller && i < controller->matchIds.size(); ++i)
      if (controller->matchIds[i] == matchId) return controller->matchCards[i].Get();
    return nullptr;
  }
  // A failed assertion here returns from this helper only, and the calling test goes on. The short
  // run of frames afterwards lets the click take effect.
  static void Press(::DesignSystem::CustomButton* button) {
    ASSERT_NE(button, nullptr);
    button->Press();
    Seconds(0.1);
  }
  // Counts toast openings since the journal was last cleared, so a test that expects an exact
  // number clears the journal just before its action.
  static std::vector<std::string> Toasts() {
    std::vector<std::string> toasts;
    for (const std::string& line : KIVO::testing::Journal())
      if (line == "Toast.OnOpen") toasts.push_back(line);
    return toasts;
  }
  // The arguments of the toast on top, or none.
  static std::optional<engine::Args> LastToast() {
    // The last entry of the stack is the newest toast. Its probe keeps the arguments: the text at
    // 0 and the toast code at 1.
    std::vector<KIVO::Frame*> toasts = Manager().ToastStack();
    if (toasts.empty()) return std::nullopt;
    auto* probe = toasts.back()->gameObject()->GetComponent<KIVO::testing::ProbeScreenController>();
    if (!probe) return std::nullopt;
    return probe->lastArgs;
  }
  static std::string Text(const char* key) { return KIVO::UtilMethod::GetLocalizedText(key); }

  bool probeContent = false;
  FakeCompetitionServer server;
};

// Runs the hub against a probe match list, which isolates what the hub's buttons pass on from what
// the real list does with it.
class CompetitionHubButtons : public CompetitionHub {
 protected:
  void SetUp() override {
    // Has to come before the base SetUp, which registers the templates.
    probeContent = true;
    CompetitionHub::SetUp();
  }
};

// Presses each button in turn and checks the two arguments of the list page: the competition id
// and the match group from the hub's model.
TEST_F(CompetitionHubButtons, OpenTheMatchListWithTheCompetitionAndItsGroupByListPosition) {
  Page_VoltiadMain* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(Sent("viewed_voltiad"));
  auto* model = hub->gameObject()->GetComponent<Model_VoltiadMain>();
  ASSERT_EQ(model->voltiadCompetition.size(), 3u);
  const std::pair<::DesignSystem::CustomButton*, std::shared_ptr<Common::VoltiadMatchGroup>> buttons[] = {
      {hub->btn_primary_fc1.Get(), model->MatchContentPrimary()},
      {hub->btn_secondary_fc1.Get(), model->MatchContentSecondary()},
      {hub->btn_online_fc1.Get(), model->MatchContentOnline()}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(buttons[i].second, nullptr);
    Press(buttons[i].first);
    ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_CONTENT) != nullptr; }));
    const engine::Args& args = *ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_CONTENT);
    // The id comes from the position: the first button, i = 0, must pass 1, and the third must
    // pass 3.
    EXPECT_EQ(args.Get<int>(0), i + 1);
    // Comparing shared pointers compares identity, so an equal copy of the group would fail.
    EXPECT_EQ(args.Get<std::shared_ptr<Common::VoltiadMatchGroup>>(1).value_or(nullptr), buttons[i].second);
    // Returns to the hub, so that the next button is pressed with the hub on top again.
    Manager().CloseFrame(false);
    Seconds(0.2);
  }
  // The group sizes show that the shipped assets were really loaded: two matches for primary, four
  // for online, and five task groups in the second primary match.
  EXPECT_EQ(model->MatchContentPrimary()->matchGroup.size(), 2u);
  EXPECT_EQ(model->MatchContentOnline()->matchGroup.size(), 4u);
  EXPECT_EQ(model->MatchContentPrimary()->matchGroup[1]->TaskGroups.size(), 5u);
}

TEST_F(CompetitionHubButtons, OpenNothingWhenTheListFailed) {
  // Set before the hub opens, because the hub requests the list while opening. OpenHub still
  // returns, since it waits for the request and not for a successful reply.
  server.server().DropConnection("GET", FakeCompetitionServer::COMPETITIONS);
  Page_VoltiadMain* hub = OpenHub();
  ASSERT_NE(hub, nullptr);
  Press(hub->btn_primary_fc1.Get());
  // An absence can only be checked after giving a wrong opening time to happen.
  Seconds(0.5);
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_CONTENT), nullptr);
  EXPECT_EQ(Hub(), hub);
}

// Competition 1 has a training match, id 1, and a school match in progress, id 2, so one list
// covers both kinds of card.
TEST_F(CompetitionHub, TitlesCardsDatesAndTheCircuitCardFollowTheCompetition) {
  Page_VoltiadContent* list = OpenList(1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->txt_title->text, "Primary school FC-1");
  EXPECT_TRUE(list->btn_circuit->gameObject()->activeSelf());
  VoltiadMatchCard* training = CardOf(1);
  VoltiadMatchCard* school = CardOf(2);
  ASSERT_TRUE(training && school);
  // The two kinds of card sit under different parents.
  EXPECT_EQ(training->transform()->parent(), list->Tr_traingMatch());
  EXPECT_EQ(school->transform()->parent(), list->Tr_matches());
  EXPECT_TRUE(training->img_dumbbell->gameObject()->activeSelf());
  EXPECT_FALSE(training->txt_date->gameObject()->activeSelf());
  EXPECT_EQ(training->img_btnEnterBackground->color, KIVO::KIVOColor::warning_500());
  EXPECT_EQ(training->txt_title->text, Text("text_training_match"));
  // The period suffix appears because this is not the online final.
  EXPECT_EQ(school->txt_date->text, "2023. 05. 01 ~");
  EXPECT_EQ(school->img_unLock->color, KIVO::KIVOColor::primary_400());
  EXPECT_TRUE(school->btn_enter->interactable());
  Press(list->btn_circuit.Get());
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_MAKING_CONTENT_CIRCUIT) != nullptr; }));
  const engine::Args& circuit = *ProbeArgs(FRAME_KEY::PAGE_MAKING_CONTENT_CIRCUIT);
  EXPECT_NE(circuit.Get<std::shared_ptr<engine::Sprite>>(0).value_or(nullptr), nullptr);
  EXPECT_EQ(circuit.Get<std::string>(1), "");
}

// Match 6 has not started: enter is blocked, but the card itself still reacts to a tap.
TEST_F(CompetitionHub, ANotStartedMatchCannotBeEnteredAndItsCardTapShowsTheToast) {
  Page_VoltiadContent* list = OpenList(2);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->txt_title->text, "Secondary school FC-1");
  VoltiadMatchCard* school = CardOf(6);
  ASSERT_NE(school, nullptr);
  EXPECT_FALSE(school->btn_enter->interactable());
  EXPECT_TRUE(school->img_lock->gameObject()->activeSelf());
  EXPECT_EQ(school->img_unLock->color, KIVO::KIVOColor::gray_200());
  // Drops earlier entries so that the count of one below belongs to this tap alone.
  KIVO::testing::Journal().clear();
  Press(school->btn_card.Get());
  ASSERT_EQ(Toasts().size(), 1u);
  EXPECT_EQ(LastToast()->Get<std::string>(0), Text("text_voltiad_match_warning_no_game"));
  EXPECT_EQ(LastToast()->GetEnum<KIVO::TOAST_CODE>(1), KIVO::TOAST_CODE::INFO);
}

TEST_F(CompetitionHub, TheOnlineListHasNoSuffixNoCircuitCardAndTheFinalNoPeriod) {
  Page_VoltiadContent* list = OpenList(3);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->txt_title->text, Text("text_primary_school_online_only_2"));
  EXPECT_FALSE(list->btn_circuit->gameObject()->activeSelf());
  // The literal repeats Page_VoltiadContent::HIDDEN_CIRCUIT_PADDING, so a change to that constant
  // has to be made here as well.
  EXPECT_FLOAT_EQ(list->horizontalLayoutGroup->padding.right, 132);
  ASSERT_EQ(Cards().size(), 4u);
  // Match 17 is the online final and shows one date, while match 16 keeps the suffix.
  EXPECT_EQ(CardOf(17)->txt_date->text, "2023. 09. 01");
  EXPECT_EQ(CardOf(16)->txt_date->text, "2023. 07. 01 ~");
  // A finished match has the same grey icon as one not started; only a match in progress is
  // coloured.
  EXPECT_EQ(CardOf(18)->img_unLock->color, KIVO::KIVOColor::gray_200()) << "done";
  EXPECT_EQ(MatchDateText("2023-5", true), "2023-5");
}

// Covers both ends of the listener's life: a switch while the card is shown changes its title, and
// a switch after the page is destroyed must reach no card.
TEST_F(CompetitionHub, ALanguageSwitchReLocalisesTitlesAndTouchesNoDestroyedCard) {
  OpenList(1);
  VoltiadMatchCard* school = CardOf(2);
  ASSERT_NE(school, nullptr);
  engine::Localization::SetCurrentLanguage("Korean");
  EXPECT_EQ(school->txt_title->text, "학교 대회");
  // The school pointer must not be used after this, since closing destroys the page with its
  // cards.
  Manager().CloseFrame(true);
  Seconds(0.5);
  EXPECT_EQ(List(), nullptr);
  engine::Localization::SetCurrentLanguage("English");  // the destroyed cards are not touched
  Seconds(0.1);
}

// ---- routing ----

TEST_F(CompetitionHub, AGuestGetsTheSignInPromptOnEveryCard) {
  // Replaces the signed-in state from SetUp before the list opens.
  KIVO::UserManager::Instance()->SetUserAnonymous();
  OpenList(1);
  // Training needs no participation check but still needs an account, so both a training and a
  // school card are tried.
  for (int matchId : {1, 2}) {
    SCOPED_TRACE(matchId);
    Press(CardOf(matchId)->btn_enter.Get());
    ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_DEFAULT"; }));
    auto* popup = dynamic_cast<KIVO::Popup_TwoBtnDefault*>(Manager().PopupStack().back());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txt_title->text, Text("message_signInNeed"));
    // Without this, the wait in the next round would be satisfied by the old popup.
    Manager().CloseAllPopups();
    Seconds(0.3);
  }
  // The prompt has to come before any participation request, so the server must have seen none.
  EXPECT_TRUE(server.Requests("/user/matches").empty());
  Press(CardOf(2)->btn_enter.Get());
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_DEFAULT"; }));
  auto* popup = dynamic_cast<KIVO::Popup_TwoBtnDefault*>(Manager().PopupStack().back());
  // The second button is the one that leads to the title page, which is opened without arguments.
  Press(popup->btn_secondBtn.Get());
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_APP_TITLE) != nullptr; }));
  EXPECT_TRUE(ProbeArgs(FRAME_KEY::PAGE_APP_TITLE)->empty());
}

// Training skips the server check. The match page gets the match record, the shared match asset
// and the competition id, in that order.
TEST_F(CompetitionHub, TrainingOpensTheMatchPageWithDataMatchAndCompetition) {
  OpenList(1);
  std::shared_ptr<Common::VoltiadMatchGroup> group = ListController()->matchContent;
  Press(CardOf(1)->btn_enter.Get());
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH) != nullptr; }));
  const engine::Args& args = *ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH);
  EXPECT_EQ(args.Get<VoltiadMatchData>(0)->matchId, 1);
  // Must be the very object held by the list's group, not a copy.
  EXPECT_EQ(args.Get<std::shared_ptr<Common::VoltiadMatch>>(1).value_or(nullptr),
            group->matchGroup[0]);
  EXPECT_EQ(args.Get<int>(2), 1);
  EXPECT_TRUE(server.Requests("/user/matches").empty()) << "no participation check for training";
}

// A refused participation check on a school match leads to the code popup, and an accepted code
// leads on to registration.
TEST_F(CompetitionHub, ARefusedSchoolCheckAsksForTheSixDigitCode) {
  OpenList(1);
  Press(CardOf(2)->btn_enter.Get());
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_TEXT_INPUT"; }));
  auto* input = dynamic_cast<KIVO::Popup_TwoBtnTextInput*>(Manager().PopupStack().back());
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->txt_title->text, Text("text_enter_game_code"));
  struct Case {
    const char* typed;
    const char* error;
  };
  // Five digits fail on length, and "123456" has the right length but is not accepted. Each case
  // has its own message, and the popup stays open for another try.
  for (Case c : {Case{"12345", "text_enter_6_digit_code"}, Case{"123456", "text_invalid_entry_code"}}) {
    SCOPED_TRACE(c.typed);
    // Calls the callback directly with the text, so the input field and its button are not
    // exercised here.
    input->OnClickOK(c.typed);
    Seconds(0.1);
    EXPECT_EQ(input->txt_wrongText->text, Text(c.error));
    EXPECT_EQ(TopPopupKey(), "POPUP_TWO_BTN_TEXT_INPUT");
  }
  // The accepted code starts with a zero, so it has to be treated as text. Read as a number it
  // would be 12345 and lose a digit.
  input->OnClickOK("012345");
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_USER_INFO) != nullptr; }));
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_USER_INFO)->Get<VoltiadMatchData>(0)->matchId, 2);
  EXPECT_TRUE(PopupKeys().empty());
  // "12345" is part of all three codes typed above, so this one search shows that none of them was
  // logged.
  EXPECT_FALSE(log.Contains("12345"));
}

// With the check refused, the match decides the route: the final asks for a code and then opens
// the match page, the qualifying match goes straight to registration, and the state match goes
// straight to the match page.
TEST_F(CompetitionHub, OnlineRoutingByMatchWhenTheCheckIsRefused) {
  OpenList(3);
  // The final asks for its code, then opens the match page.
  Press(CardOf(17)->btn_enter.Get());
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_TEXT_INPUT"; }));
  dynamic_cast<KIVO::Popup_TwoBtnTextInput*>(Manager().PopupStack().back())->OnClickOK("000777");
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH) != nullptr; }));
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH)->Get<VoltiadMatchData>(0)->matchId, 17);
  // Brings the list back on top, which CardOf needs to find the next card.
  Manager().CloseFrame(false);
  Seconds(0.5);
  // The qualifying match goes to registration at once.
  Press(CardOf(16)->btn_enter.Get());
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_USER_INFO) != nullptr; }));
  EXPECT_TRUE(PopupKeys().empty());
  Manager().CloseFrame(false);
  Seconds(0.5);
  // A state match goes to the match page.
  KIVO::testing::Journal().clear();
  Press(CardOf(18)->btn_enter.Get());
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH) != nullptr; }));
  // The id tells this opening apart from the earlier one for match 17.
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH)->Get<VoltiadMatchData>(0)->matchId, 18);
}

TEST_F(CompetitionHub, ATimedOutCheckShowsTheToastAndOpensNothing) {
  OpenList(1);
  // The held reply never arrives, so only the timeout can end the check. The wait below allows 8 *
  // 60 frames of 1/60 s, which is 8 seconds of frame time.
  server.server().Hold("GET", FakeCompetitionServer::PARTICIPANTS);
  KIVO::testing::Journal().clear();
  Press(CardOf(2)->btn_enter.Get());
  // The loader is visible while the check is pending and must be off again once the toast is
  // shown.
  EXPECT_TRUE(List()->gmo_loader->activeSelf());
  // Frames without waiting for the held reply: the bound is frame time.
  ASSERT_TRUE(engine::testing::RunUntilDelivered([] { return LastToast().has_value(); }, 8 * 60, 1.0 / 60, 0));
  EXPECT_EQ(LastToast()->Get<std::string>(0), Text("message_load_failed"));
  EXPECT_EQ(LastToast()->GetEnum<KIVO::TOAST_CODE>(1), KIVO::TOAST_CODE::ERROR);
  EXPECT_FALSE(List()->gmo_loader->activeSelf());
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH), nullptr);
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_USER_INFO), nullptr);
  EXPECT_TRUE(PopupKeys().empty());
  // Lets the held request finish before the fixture is torn down.
  server.server().Release("GET", FakeCompetitionServer::PARTICIPANTS);
}

// The check is still waiting when its page goes away; the late reply must open neither a page nor
// a popup.
TEST_F(CompetitionHub, ARoutingThatEndsAfterItsPageWasDestroyedDoesNothing) {
  OpenList(1);
  server.server().Hold("GET", FakeCompetitionServer::PARTICIPANTS);
  Press(CardOf(2)->btn_enter.Get());
  // Makes sure that the request is under way. Closing earlier could destroy the page before there
  // was anything to resume.
  ASSERT_TRUE(Until([this] { return server.server().heldCount() == 1; }));
  Manager().CloseFrame(true);
  Seconds(0.5);
  ASSERT_EQ(List(), nullptr);
  server.server().Release("GET", FakeCompetitionServer::PARTICIPANTS);
  // The condition is never true, so this only spends its time limit, giving the late reply a
  // chance to be delivered. The result is ignored on purpose.
  Until([] { return false; }, 1);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH), nullptr);
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_USER_INFO), nullptr);
}

// The same late arrival for the match request: the list closes while its cards are still to be
// built.
TEST_F(CompetitionHub, CardsAreNotCreatedForAListClosedBeforeItsMatchesArrived) {
  OpenHub();
  server.server().Hold("GET", FakeCompetitionServer::MATCHES);
  // Calls the hub directly instead of using OpenList, which would wait for cards that cannot
  // appear while the reply is held.
  Hub()->OnClickFc1(0);
  ASSERT_TRUE(Until([this] { return server.server().heldCount() == 1; }));
  // The list page is already current before its matches arrive, which is the state this test
  // needs.
  ASSERT_NE(List(), nullptr);
  Manager().CloseAllPopups();
  Manager().CloseFrame(true);
  Seconds(0.5);
  ASSERT_EQ(List(), nullptr);
  server.server().Release("GET", FakeCompetitionServer::MATCHES);
  Until([] { return false; }, 1);
  EXPECT_NE(Hub(), nullptr);
  // Searches by the name of a template copy, so a card created outside the closed page would be
  // found as well.
  EXPECT_EQ(engine::GameObject::Find("VoltiadMatchCard(Clone)"), nullptr);
}

}  // namespace
}  // namespace Voltiad
