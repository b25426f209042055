// The registration page on its shipped template, driven through the UI against the fake competition
// server, with probes in place of the match list beneath (48), the match page (55) and the toast.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/FrameKey.h"
#include "app/network/NetworkManager.h"
#include "app/resources/ResourceManager.h"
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
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/net/Http.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/net/UrlEncoding.h"
#include "platform/ui/driver/UiDriver.h"

namespace Voltiad {
namespace {

using KIVO::FRAME_KEY;
using KIVO::testing::ProbeArgs;
using KIVO::testing::ScreenWorld;
using testing::FakeCompetitionServer;

// Fills in only the id, type and status; the other fields keep their defaults. The type does not
// choose the endpoint, since the controller goes by matchId.
VoltiadMatchData Match(int matchId, const char* type) {
  VoltiadMatchData match;
  match.matchId = matchId;
  match.type = type;
  match.status = "inProgress";
  return match;
}

// Looks the text up by key as the page's texts are looked up, so the expectations do not depend on
// the wording or the language.
std::string Text(const char* key) { return KIVO::UtilMethod::GetLocalizedText(key); }

// Gives each test its own fake server and a match list probe already open beneath the registration
// page. The helpers act on the page by object path, as a user would, and read back its state, the
// requests the server received and the journal of the probes. Waiting is done with Until, which
// ends as soon as its condition holds, and with Seconds, which lets a fixed time pass.
class Registration : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // The three neighbours are replaced by probes that record how they were opened. Only the match
    // page has its loads flag set.
    for (auto [key, name] : {std::pair{FRAME_KEY::PAGE_VOLTIAD_CONTENT, "MatchList"}, {FRAME_KEY::PAGE_VOLTIAD_MATCH, "Match"},
                             {FRAME_KEY::POPUP_TOAST, "Toast"}})
      templates->Add(key, {.name = name, .loads = key == FRAME_KEY::PAGE_VOLTIAD_MATCH});
    // The server has to run before its baseUrl() is read below, and the URL must be in place
    // before a page sends anything.
    ASSERT_TRUE(server.Start());
    Start();
    auto urls = std::make_shared<KIVO::UrlList>();
    urls->devKivoApiUrl = server.baseUrl();
    KIVO::NetworkManager::Instance()->Urls = urls;
    KIVO::UserManager::Instance()->UserToken = "registration-test-token";
    // With the list open first, closing the registration page has a page to return to, which the
    // test of the way back relies on.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_VOLTIAD_CONTENT, {}).Forget();
    ASSERT_TRUE(Until([] { return KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_VOLTIAD_CONTENT) != nullptr; }));
  }

  // Turns the asynchronous load into a plain call by waiting until the task is complete. Result()
  // is read only after that.
  std::shared_ptr<Common::VoltiadMatch> Asset(int matchId) {
    engine::Task<std::shared_ptr<Common::VoltiadMatch>> loading =
        KIVO::ResourceManager::Instance()->LoadAssetAsync<Common::VoltiadMatch>("Voltiad/Match/asset_voltiadMatch_" +
                                                                               std::to_string(matchId));
    EXPECT_TRUE(Until([&] { return loading.IsCompleted(); }));
    return loading.Result();
  }
  // Opens the page as the match list does.
  Page_VoltiadUserInfo* Open(int matchId = 2, const char* type = "school", int competition = 1) {
    // Kept in the fixture so that a test can later check that the match page was given this same
    // object.
    asset = Asset(matchId);
    // The arguments stand in the order in which OnOpen reads them: match data, asset, completion
    // id.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_VOLTIAD_USER_INFO, {Match(matchId, type), asset, competition}).Forget();
    // A failure here does not end the test, because the method returns a value; it returns null
    // instead, and the tests check for that.
    EXPECT_TRUE(Until([] { return Page() != nullptr; }));
    Seconds(0.1);
    return Page();
  }
  // Null whenever another page is on top, so it also tells whether the registration page is still
  // current.
  static Page_VoltiadUserInfo* Page() { return dynamic_cast<Page_VoltiadUserInfo*>(Manager().CurrentPage()); }
  static Controller_VoltiadUserInfo* Controller() {
    return Page() ? Page()->gameObject()->GetComponent<Controller_VoltiadUserInfo>() : nullptr;
  }
  // Needs the registration page to be current. This is the controller's live list: pressing next
  // on the country step clears and refills it.
  static std::vector<UserInfoStep>& Steps() { return Controller()->model_VoltiadUserInfo()->CurrentStep; }
  static bool NextEnabled() { return Page()->btn_next->interactable(); }
  // A failed assertion leaves only this helper; the test itself runs on with the failure recorded.
  static void Click(const char* path) { ASSERT_TRUE(engine::ui::Click(path)) << path; }
  // Types into an emptied field and ends its editing.
  static void Enter(const char* field, const std::string& text) {
    engine::GameObject* found = engine::ui::Resolve(field);
    ASSERT_NE(found, nullptr) << field;
    // Empties the field without running its listeners, so the only end of editing they see is the
    // one that follows the typed text.
    found->GetComponent<engine::InputField>()->SetTextWithoutNotify("");
    ASSERT_TRUE(engine::ui::Type(field, text, true)) << field;
  }
  // Also used for the IC number and the state, which are typed into the same two fields. The
  // bottom field ends last, and at that moment both edit flags belong to the new texts.
  static void NameAndSchool(const std::string& name, const std::string& school) {
    Enter("inputField_top", name);
    Enter("inputField_bottom", school);
  }
  // Keeps the order of arrival, so back() is the newest registration. The filter on the method
  // drops other requests under the same path.
  std::vector<engine::testing::ReceivedRequest> Posts() const {
    std::vector<engine::testing::ReceivedRequest> posts;
    for (const auto& request : server.Requests("/user/matches/"))
      if (request.method == "POST") posts.push_back(request);
    return posts;
  }
  // The journal keeps growing during a test, so a caller compares with a count taken earlier. Each
  // matching line adds 1, as true converts to 1.
  static size_t ToastsOpened() {
    size_t n = 0;
    for (const std::string& line : KIVO::testing::Journal()) n += line == "Toast.OnOpen";
    return n;
  }
  // Empty when no toast is on the stack, when the top one has no probe, or when its first argument
  // is not a string.
  static std::optional<std::string> LastToast() {
    std::vector<KIVO::Frame*> toasts = Manager().ToastStack();
    if (toasts.empty()) return std::nullopt;
    auto* probe = toasts.back()->gameObject()->GetComponent<KIVO::testing::ProbeScreenController>();
    return probe ? probe->lastArgs.Get<std::string>(0) : std::nullopt;
  }

  FakeCompetitionServer server;
  std::shared_ptr<Common::VoltiadMatch> asset;
};

// Walks the whole form once for each country. The list has one step until next is pressed on the
// country step, then 3 for "MY" and 2 for the others, and the post must come from the last step,
// neither earlier nor later.
TEST_F(Registration, TheCountryGivesTheStepsAndTheLastStepSends) {
  struct Case {
    const char* toggle;
    const char* nation;
    size_t steps;
  };
  for (const Case& c : {Case{"toggle_malaysia", "MY", 3}, Case{"toggle_korea", "KR", 2}, Case{"toggle_indonesia", "ID", 2}}) {
    SCOPED_TRACE(c.nation);
    Page_VoltiadUserInfo* page = Open(16, "qualifying", 3);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->txt_title->text, Text("text_select_country"));
    EXPECT_FALSE(NextEnabled()) << "no country chosen yet";
    Click(c.toggle);
    EXPECT_EQ(page->NationCode(), c.nation);
    EXPECT_TRUE(NextEnabled());
    Click("btn_next");
    ASSERT_EQ(Steps().size(), c.steps);
    // With three steps the last one is the IC step and its button carries the registration text.
    // With two it is the name step, whose button keeps the next-page text although pressing it
    // sends.
    EXPECT_EQ(Steps().back().BtnLabel, Text(c.steps == 3 ? "text_registration" : "button_next_page"));
    EXPECT_TRUE(page->gmo_textInputStep->activeSelf());
    EXPECT_FALSE(page->gmo_nationSelectStep->activeSelf());
    EXPECT_EQ(page->txt_title->text, Text("text_enter_name_school"));
    EXPECT_EQ(page->txt_topPlaceholder->text, Text("placeholder_enter_name"));
    NameAndSchool("Ann", "Kivo School");
    // Taken before the press, because posts from the earlier countries are still in the server's
    // list.
    const size_t before = Posts().size();
    Click("btn_next");
    if (c.steps == 3) {
      EXPECT_EQ(Posts().size(), before) << "Malaysia asks for the IC number first";
      EXPECT_EQ(page->txt_title->text, Text("text_enter_ic_no_state"));
      EXPECT_EQ(page->txt_btnLabel->text, Text("text_registration"));
      NameAndSchool("900101-14-5555", "Selangor");
      Click("btn_next");
    }
    ASSERT_TRUE(Until([&] { return Posts().size() == before + 1; })) << "the last step sends";
    ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH) != nullptr; }));
    // Match 16 is used for all three countries. Undoing the registration lets the next one start
    // as a new learner instead of being answered as already registered.
    server.SetRegistered(16, false);
    Manager().CloseFrame(false);
    Seconds(0.3);
  }
}

// Covers the colours of a toggle in both states, the country code when a toggle is switched off,
// and the border of a field while it is selected and after it is left.
TEST_F(Registration, TheChosenCountryAndTheSelectedFieldAreStyled) {
  using KIVO::KIVOColor;
  Page_VoltiadUserInfo* page = Open();
  ASSERT_TRUE(page);
  // Collects the colours by the same rule as the page: pictures on the children only, in order,
  // then the label.
  auto style = [](const engine::Ref<engine::Toggle>& toggle) {
    std::vector<engine::Image*> pictures;
    for (engine::Image* image : toggle->GetComponentsInChildren<engine::Image>(true))
      if (image->gameObject() != toggle->gameObject()) pictures.push_back(image);
    EXPECT_GE(pictures.size(), 2u);
    return std::vector<engine::Color>{pictures[0]->color, pictures[1]->color,
                                      toggle->GetComponentInChildren<engine::Text>(true)->color};
  };
  Click("toggle_korea");
  EXPECT_EQ(style(page->toggle_korea), (std::vector<engine::Color>{KIVOColor::gray_500(), KIVOColor::gray_200(), KIVOColor::gray_50()}));
  // Choosing Malaysia must also switch Korea off, and that "off" event has to restore Korea's
  // colours without touching the new country code.
  Click("toggle_malaysia");
  EXPECT_FALSE(page->toggle_korea->isOn());
  EXPECT_EQ(style(page->toggle_korea), (std::vector<engine::Color>{engine::Color{0, 0, 0, 0}, KIVOColor::gray_200(), KIVOColor::gray_600()}));
  EXPECT_EQ(page->NationCode(), "MY");
  // Runs the listener with false and no other toggle taking over. Neither the code nor the button
  // may change.
  page->toggle_malaysia->SetIsOn(false);
  EXPECT_EQ(page->NationCode(), "MY") << "turning a toggle off keeps the country";
  EXPECT_TRUE(NextEnabled());

  Click("btn_next");
  // A RoundedImage is required here, as it is the only background on which the page sets a border
  // width.
  auto* background = page->inputField_top->GetComponent<engine::RoundedImage>();
  ASSERT_NE(background, nullptr);
  ASSERT_TRUE(engine::ui::Click("inputField_top"));
  EXPECT_EQ(background->color, KIVOColor::info_500());
  EXPECT_EQ(background->borderWidth, 3);
  // Typing in the other field takes the selection away from the top one, which ends its edit and
  // resets its background.
  Enter("inputField_bottom", "Kivo");
  EXPECT_EQ(background->color, KIVOColor::gray_50());
  EXPECT_EQ(background->borderWidth, 0);
}

// Each row ends both fields, so both flags are written anew and no row depends on the one before.
// For "   " and "Kivo" they become false and true, and the button stays disabled. " Ann " passes,
// because only a text that is blank throughout is refused.
TEST_F(Registration, NextNeedsBothFieldsEndedWithNonBlankText) {
  struct Case {
    const char* name;
    const char* school;
    bool enabled;
  };
  ASSERT_TRUE(Open());
  Click("toggle_korea");
  Click("btn_next");
  for (const Case& c : {Case{"", "Kivo", false}, Case{"   ", "Kivo", false}, Case{"Ann", " \t ", false},
                        Case{" Ann ", "Kivo", true}}) {
    SCOPED_TRACE(std::string("[") + c.name + "] [" + c.school + "]");
    NameAndSchool(c.name, c.school);
    EXPECT_EQ(NextEnabled(), c.enabled);
  }
  // Only the top field ended: the step is not complete yet.
  Controller()->page_VoltiadUserInfo()->SetStep(Steps()[1]);
  Enter("inputField_top", "Ann");
  EXPECT_FALSE(NextEnabled());
}

// Follows the index 0, 1, 2 forwards for "MY", back to 0, then forwards again as "KR". It checks
// what is restored on the way back and what is emptied on the way forward.
TEST_F(Registration, BackRestoresTheTypedFieldsAndTheCountryStepRebuildsTheSteps) {
  Page_VoltiadUserInfo* page = Open(16, "qualifying", 3);
  ASSERT_TRUE(page);
  Click("toggle_malaysia");
  Click("btn_next");
  NameAndSchool("Ann", "Kivo School");
  Click("btn_next");
  ASSERT_EQ(Controller()->currentStepIndex, 2);
  // These two texts are never submitted, so going back must replace them with the name and school.
  NameAndSchool("900101", "Selangor");

  Click("btn_previous");
  EXPECT_EQ(Controller()->currentStepIndex, 1);
  EXPECT_EQ(page->InputTextTop(), "Ann");
  EXPECT_EQ(page->InputTextBottom(), "Kivo School");
  EXPECT_EQ(page->txt_title->text, Text("text_enter_name_school"));
  // No field was edited since the step came back; the button is enabled by GoToPreviousStep
  // itself.
  EXPECT_TRUE(NextEnabled());

  Click("btn_previous");
  EXPECT_EQ(Controller()->currentStepIndex, 0);
  EXPECT_TRUE(page->gmo_nationSelectStep->activeSelf());
  EXPECT_FALSE(page->gmo_textInputStep->activeSelf());
  EXPECT_TRUE(NextEnabled());

  Click("toggle_korea");
  EXPECT_EQ(page->NationCode(), "KR");
  Click("btn_next");
  // The list still had its three "MY" steps until this press rebuilt it for "KR".
  EXPECT_EQ(Steps().size(), 2u);
  EXPECT_EQ(page->InputTextTop(), "") << "the fields start empty on the way forward";
  EXPECT_TRUE(Posts().empty());

  // The first press goes from index 1 to 0, and the second closes the page because nothing comes
  // before the country.
  Click("btn_previous");
  Click("btn_previous");
  EXPECT_TRUE(Until([] { return KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_VOLTIAD_CONTENT) != nullptr; }))
      << "back on the country step closes the page";
}

// Match 16 goes to the qualifying endpoint and match 2 to the school one. The ids differ, so the
// first registration does not affect the second case.
TEST_F(Registration, TheMatchPicksTheEndpointAndTheFieldsGoInOrder) {
  struct Case {
    int matchId;
    const char* type;
    const char* path;
  };
  for (const Case& c : {Case{16, "qualifying", "/user/matches/16/participants/qualifying"},
                        Case{2, "school", "/user/matches/2/participants/school"}}) {
    SCOPED_TRACE(c.matchId);
    ASSERT_TRUE(Open(c.matchId, c.type));
    Click("toggle_korea");
    Click("btn_next");
    NameAndSchool("Kim Lee", "Kivo School");
    Click("btn_next");
    // The path is compared as well, since the post of the first case is still in the list and
    // would end the wait too early.
    ASSERT_TRUE(Until([&] { return !Posts().empty() && Posts().back().path == c.path; }));
    // For "KR" the IC number and the state are never asked for, yet their keys are sent with empty
    // values. The names are escaped because they contain a space.
    EXPECT_EQ(Posts().back().body, "name=" + engine::net::EscapeURL("Kim Lee") + "&school=" +
                                       engine::net::EscapeURL("Kivo School") + "&icNumber=&state=&countryCode=KR");
    ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH) != nullptr; }));
    Manager().CloseFrame(false);
    Seconds(0.3);
  }
}

TEST_F(Registration, ATakenRegistrationOpensTheMatchPageAndEndsThisScreen) {
  Page_VoltiadUserInfo* first = Open(2, "school", 1);
  ASSERT_TRUE(first);
  // A Ref tests false once its object is destroyed, which a plain pointer could not show.
  engine::Ref<Page_VoltiadUserInfo> firstRef(first);
  Click("toggle_korea");
  Click("btn_next");
  NameAndSchool("Ann", "Kivo School");
  bool nilo = false;
  // The loading overlay may come and go while the test waits, so it is looked for at the end of
  // each frame, and nilo stays true once it was seen.
  engine::Loop::HandlerId watch = engine::Loop::AddPhaseHandler(engine::FramePhase::END_OF_FRAME, 0, [&] {
    KIVO::Frame* overlay = Manager().LoadingPopup();
    nilo = nilo || (overlay && overlay->gameObject()->name.find("Popup_LoadingNilo") != std::string::npos);
  });
  Click("btn_next");
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH) != nullptr; }));
  engine::Loop::RemovePhaseHandler(watch);
  EXPECT_TRUE(nilo) << "the match page opens behind NILO";
  const engine::Args& args = *ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH);
  EXPECT_EQ(args.Get<VoltiadMatchData>(0)->matchId, 2);
  // Compares pointers: the match page must get the very asset this screen was opened with.
  EXPECT_EQ(args.Get<std::shared_ptr<Common::VoltiadMatch>>(1).value_or(nullptr), asset);
  EXPECT_EQ(args.Get<int>(2), 1);
  EXPECT_TRUE(server.IsRegistered(2));
  Seconds(0.2);
  EXPECT_FALSE(firstRef) << "the registration screen is destroyed";

  Manager().CloseFrame(false);
  Seconds(0.3);
  // A second opening must start afresh, with index 0, one step and no country chosen, and must
  // carry nothing over from the first screen.
  Page_VoltiadUserInfo* second = Open(2, "school", 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(Controller()->currentStepIndex, 0);
  EXPECT_EQ(Steps().size(), 1u);
  EXPECT_TRUE(second->gmo_nationSelectStep->activeSelf());
  EXPECT_FALSE(NextEnabled());
}

// The server refuses the post as a duplicate. The log line proves that this answer really came,
// and the missing toast that it was treated as success.
TEST_F(Registration, AnAlreadyRegisteredLearnerGoesOnToTheMatchPage) {
  server.SetRegistered(2, true);
  ASSERT_TRUE(Open());
  Click("toggle_indonesia");
  Click("btn_next");
  NameAndSchool("Ann", "Kivo School");
  Click("btn_next");
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH) != nullptr; }));
  EXPECT_TRUE(log.Contains("409001 : ALREADY_REGISTERED"));
  EXPECT_FALSE(LastToast().has_value());
}

// The first pass gets a reply with status 500, the second no reply at all, so both the status
// check and the catch block of FinalizeStep are run.
TEST_F(Registration, ARefusedOrLostRegistrationShowsTheErrorStaysAndSendsAgain) {
  for (bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "dropped" : "500");
    if (drop) {
      server.server().DropConnection("POST", FakeCompetitionServer::PARTICIPANTS);
    } else {
      server.server().ForceStatus("POST", FakeCompetitionServer::PARTICIPANTS, 500);
      server.server().OverrideBody("POST", FakeCompetitionServer::PARTICIPANTS,
                                   R"({"success":false,"code":500001,"message":"SERVER_ERROR"})");
    }
    Page_VoltiadUserInfo* page = Open();
    ASSERT_TRUE(page);
    Click("toggle_korea");
    Click("btn_next");
    NameAndSchool("Ann", "Kivo School");
    // Both counts are taken before the press, since the second pass starts with the posts and
    // toasts of the first.
    const size_t before = Posts().size(), toasts = ToastsOpened();
    Click("btn_next");
    ASSERT_TRUE(Until([&] { return ToastsOpened() == toasts + 1; }, 15));
    EXPECT_EQ(*LastToast(), Text("message_load_failed"));
    EXPECT_EQ(Page(), page) << "the page stays";
    EXPECT_EQ(Controller()->currentStepIndex, 1);
    EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH), nullptr);
    // Had sending_ stayed set, the press below would be ignored and the learner would be stuck on
    // this step.
    EXPECT_FALSE(Controller()->isSending());
    Click("btn_next");
    // Two more than before: the failed attempt counts too, because the server records it.
    EXPECT_TRUE(Until([&] { return Posts().size() == before + 2; }, 15)) << "a second press sends again";
    // Lets the second attempt finish before the page is closed and the faults are cleared, so its
    // outcome belongs to this pass.
    ASSERT_TRUE(Until([] { return !Controller()->isSending(); }, 15));
    Manager().CloseFrame(false);
    Seconds(0.3);
    server.server().ClearFaults();
  }
}

TEST_F(Registration, TwoQuickPressesSendOneRegistration) {
  Page_VoltiadUserInfo* page = Open();
  ASSERT_TRUE(page);
  Click("toggle_korea");
  Click("btn_next");
  NameAndSchool("Ann", "Kivo School");
  // No loop time passes between the two presses, so the second comes while the first request is
  // under way and finds sending_ set.
  page->btn_next->Press();
  page->btn_next->Press();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MATCH) != nullptr; }));
  // Leaves time for a second request to arrive, so that the count below would reveal it.
  Seconds(0.5);
  EXPECT_EQ(Posts().size(), 1u);
  // A duplicate would also be answered as already registered and leave this text in the log.
  EXPECT_FALSE(log.Contains("ALREADY_REGISTERED"));
}

}  // namespace
}  // namespace Voltiad
