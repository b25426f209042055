// The theory video page from its shipped template: the URL by language, the first frame, the fading
// controls, the back and finish popups, the exit that refreshes the step contents beneath (against
// the course test server), the video area fitting and the ignored back key.
#include <gtest/gtest.h>

#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/popups/twobutton/TwoButtonPopups.h"
#include "app/resources/ResourceManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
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
#include "platform/cloud/Analytics.h"
#include "platform/ui/events/Input.h"
#include "platform/device/i18n/Localization.h"
#include "platform/testing/WorkerWait.h"

namespace LearningCourse {
namespace {

using KIVO::FRAME_KEY;
using LearningCourse::testing::CourseTestServer;
using Mode = engine::AspectRatioFitter::AspectMode;

// "/ko/" occurs twice, so replacing only the first one would not give EN_URL.
constexpr const char* KO_URL = "https://video.kivo.invalid/ko/theory/ko/a.mp4";
constexpr const char* EN_URL = "https://video.kivo.invalid/en/theory/en/a.mp4";

// Runs each test on a signed-in learner with the lobby open, so the theory page has a page beneath
// it to return to. The tests press the real buttons and then let time run with Seconds or Until.
class Theory : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    templates->Add(FRAME_KEY::PAGE_LOBBY_START, {.name = "PAGE_LOBBY_START"});
    ASSERT_TRUE(server.Start());
    server.SignInLearner();
    video->title = "text_video_ledBlink";
    video->videoUrl = KO_URL;
    // Ten seconds under either URL is longer than the tests on these clips play, so the finish
    // popup does not appear in them.
    engine::VideoPlayer::SetClipLength(EN_URL, 10);
    engine::VideoPlayer::SetClipLength(KO_URL, 10);
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    ASSERT_TRUE(Until([] { return KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
  }
  // The result of the wait is not checked here: if the page never opens, the caller gets null and
  // its own ASSERT_TRUE stops the test. The extra 0.1 s lets the opening settle before anything is
  // pressed.
  Controller_Theory* Open(engine::Args args) {
    Manager().OpenPageAsync(FRAME_KEY::PAGE_THEORY, std::move(args)).Forget();
    Until([] { return Current() != nullptr; });
    Seconds(0.1);
    return Current();
  }
  // Null while another page is current, as the lobby carries no Controller_Theory; this is what
  // lets Open wait for the page.
  static Controller_Theory* Current() {
    KIVO::Frame* page = Manager().CurrentPage();
    return page ? page->gameObject()->GetComponent<Controller_Theory>() : nullptr;
  }
  // Looks at the object's own active flag, so a button can count as shown while the group around
  // it is hidden.
  static bool Shown(engine::Component* component) { return component && component->gameObject()->activeSelf(); }
  static bool GroupShown(Controller_Theory* theory) { return theory->page_Theory()->tr_btnGroup->gameObject()->activeSelf(); }
  static engine::VideoPlayer* Player(Controller_Theory* theory) { return theory->page_Theory()->VideoPlayer(); }
  // Null both for an empty stack and for another kind of popup on top, so it can serve as the
  // condition of a wait.
  static KIVO::Popup_TwoBtnDefault* BackPopup() {
    return Manager().PopupStack().empty() ? nullptr : dynamic_cast<KIVO::Popup_TwoBtnDefault*>(Manager().PopupStack().back());
  }
  static KIVO::Popup_TwoBtnFinish* FinishPopup() {
    return Manager().PopupStack().empty() ? nullptr : dynamic_cast<KIVO::Popup_TwoBtnFinish*>(Manager().PopupStack().back());
  }
  // Expected texts go through the same lookup as the popups' texts, which keeps the tests
  // independent of the language in use.
  static std::string Text(const char* key) { return KIVO::UtilMethod::GetLocalizedText(key); }

  CourseTestServer server;
  // Shared with the controller, so a test that wants another URL changes it before calling Open.
  std::shared_ptr<Common::TheoryVideo> video = std::make_shared<Common::TheoryVideo>();
};

TEST_F(Theory, EveryKoPartBecomesEnUnlessTheLanguageIsKorean) {
  struct Case {
    std::string url, language, played;
  };
  // Japanese stands for the languages that are neither Korean nor English and gets the English
  // path too. The last two cases must come back unchanged: one has no language part, the other has
  // "/korean/", which a search for "/ko" without the closing slash would damage.
  for (const Case& c : {Case{KO_URL, "Korean", KO_URL}, Case{KO_URL, "English", EN_URL}, Case{KO_URL, "Japanese", EN_URL},
                        Case{"https://video.kivo.invalid/a.mp4", "English", "https://video.kivo.invalid/a.mp4"},
                        Case{"https://video.kivo.invalid/korean/a.mp4", "English", "https://video.kivo.invalid/korean/a.mp4"}}) {
    SCOPED_TRACE(c.url + " in " + c.language);
    EXPECT_EQ(Controller_Theory::LocalizedVideoUrl(c.url, c.language), c.played);
  }
  // The same rule again through the page, which shows that OnOpen passes the current language and
  // hands the result to the player.
  for (const char* language : {"Korean", "English"}) {
    ASSERT_TRUE(engine::Localization::SetCurrentLanguage(language));
    Controller_Theory* theory = Open({video, 5});
    ASSERT_TRUE(theory);
    EXPECT_EQ(Player(theory)->url(), std::string(language) == "Korean" ? KO_URL : EN_URL);
    // The old page has to be gone before the next round, or Open would find its controller at once
    // and return that one.
    Manager().CloseFrame(false);
    Seconds(0.5);
  }
}

TEST_F(Theory, OpeningShowsTheFirstFrameWithThePlayButtonAndSendsTheStepId) {
  Controller_Theory* theory = Open({video, 5});
  ASSERT_TRUE(theory);
  Page_Theory* page = theory->page_Theory();
  EXPECT_FALSE(Shown(page->btn_pause.Get()));
  EXPECT_TRUE(Shown(page->btn_play.Get()));
  EXPECT_TRUE(GroupShown(theory));
  EXPECT_TRUE(theory->isButtonOn);
  // ShowThumbnail plays and pauses in one go, so the player is stopped at time 0 rather than
  // running.
  EXPECT_FALSE(Player(theory)->isPlaying());
  EXPECT_DOUBLE_EQ(Player(theory)->time(), 0);
  EXPECT_EQ(page->buttonImages.size(), 2u) << "play and pause, not the group's own image";
  // The page sets no handler for the back key; the last test relies on this when it presses the
  // key.
  EXPECT_TRUE(page->OnClickAndroidBackButton == nullptr);
  Manager().CloseFrame(false);
  Seconds(0.5);
  ASSERT_TRUE(Open({video}));
  // Collects the parameters of all matching events in order. Comparing the whole list also shows
  // that each opening sent one event with one parameter.
  std::vector<engine::cloud::Parameter> stepIds;
  for (const auto& event : engine::cloud::Analytics::events())
    if (event.name == "viewed_learningVideo") stepIds.insert(stepIds.end(), event.parameters.begin(), event.parameters.end());
  EXPECT_EQ(stepIds, (std::vector<engine::cloud::Parameter>{{"stepId", 5}, {"stepId", 0}})) << "no argument 1 sends 0";
}

TEST_F(Theory, TheControlsFadeOutAfterAPlayAndStayWhilePaused) {
  Controller_Theory* theory = Open({video, 5});
  ASSERT_TRUE(theory);
  Page_Theory* page = theory->page_Theory();
  page->btn_play->Press();
  EXPECT_TRUE(Shown(page->btn_pause.Get()));
  EXPECT_FALSE(Shown(page->btn_play.Get()));
  // Just short of the 3 s wait, which starts after the fade-in has gone through its images.
  Seconds(2.9);
  EXPECT_TRUE(GroupShown(theory));
  EXPECT_TRUE(Player(theory)->isPlaying());
  Seconds(1.2);  // 3 s, the fades (one image a frame) and 0.3 s
  EXPECT_FALSE(GroupShown(theory));
  // Zero alpha shows that the fades finished before the group was switched off, not that it was
  // cut short.
  for (const auto& image : page->buttonImages) EXPECT_FLOAT_EQ(image->color.a, 0);

  // The fade leaves the flag on, so the first tap only clears it and the second shows the controls.
  EXPECT_TRUE(theory->isButtonOn);
  page->btn_background->Press();
  EXPECT_FALSE(theory->isButtonOn);
  page->btn_background->Press();
  EXPECT_TRUE(GroupShown(theory));
  // The press pauses the player and restarts the routine, which then finds the player paused after
  // its wait and returns before the fade-out.
  page->btn_pause->Press();
  EXPECT_FALSE(Player(theory)->isPlaying());
  // Far beyond the 3 s wait and the 0.3 s hide, so controls that were going to fade would be gone
  // by now.
  Seconds(6);
  EXPECT_TRUE(GroupShown(theory)) << "kept while paused";
  for (const auto& image : page->buttonImages) EXPECT_FLOAT_EQ(image->color.a, 1);
  page->btn_background->Press();  // hides them at once
  // A requested hide skips the 3 s wait and needs only the fades and 0.3 s, so one second is
  // enough.
  Seconds(1);
  EXPECT_FALSE(GroupShown(theory));
}

TEST_F(Theory, BackAsksWithItsSevenEntriesAndCancelPlaysAgainOnlyAfterPlaying) {
  // Covers both values of wasPlaying, the state that OnClickBack stores before it pauses.
  for (bool playing : {true, false}) {
    SCOPED_TRACE(playing);
    Controller_Theory* theory = Open({video, 5});
    ASSERT_TRUE(theory);
    Page_Theory* page = theory->page_Theory();
    if (playing) page->btn_play->Press();
    // Well inside the 3 s, so the controls are still visible when back is pressed and the check
    // below proves that the press hid them.
    Seconds(0.2);
    page->btn_back->Press();
    EXPECT_FALSE(Player(theory)->isPlaying());
    EXPECT_FALSE(GroupShown(theory));
    EXPECT_FALSE(theory->isButtonOn);
    // The popup opens asynchronously, while the pause and the hidden controls above are checked
    // straight after the press.
    ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_DEFAULT"; }));
    KIVO::Popup_TwoBtnDefault* popup = BackPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->txt_title->text, Text("title_popup_quit"));
    EXPECT_EQ(popup->txt_message->text, Text("message_popup_lesson_quit"));
    EXPECT_EQ(popup->txt_firstBtnTxt->text, Text("button_cancel"));
    EXPECT_EQ(popup->txt_secondBtnTxt->text, Text("text_exit"));
    EXPECT_TRUE(popup->gmo_surprisedTek->activeSelf());
    // The first button is cancel, which runs the resume action.
    popup->btn_firstBtn->Press();
    Seconds(0.5);
    EXPECT_TRUE(PopupKeys().empty());
    EXPECT_EQ(Player(theory)->isPlaying(), playing);
    // After a cancel the controls return only if the video was not playing; otherwise playback
    // goes on with them hidden until the next tap.
    EXPECT_EQ(GroupShown(theory), !playing);
    Manager().CloseFrame(false);
    Seconds(0.5);
  }
}

TEST_F(Theory, TheEndOffersAReplayThatPlaysAgain) {
  // This URL has no "/ko/" part, so the player looks up the same URL that the clip length is
  // registered for, whatever the language.
  video->videoUrl = "https://video.kivo.invalid/short.mp4";
  engine::VideoPlayer::SetClipLength(video->videoUrl, 2);
  Controller_Theory* theory = Open({video, 5});
  ASSERT_TRUE(theory);
  theory->page_Theory()->btn_play->Press();
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_FINISH"; }, 4));
  // The clip ends at 2 s, before the controls' own 3 s are over, so it is EndReached that hid
  // them.
  EXPECT_FALSE(GroupShown(theory));
  KIVO::Popup_TwoBtnFinish* popup = FinishPopup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->text_message->text, Text("message_popup_video_finish"));
  EXPECT_EQ(popup->text_firstBtnTxt->text, Text("button_replay"));
  EXPECT_EQ(popup->text_secondBtnTxt->text, Text("text_exit"));
  popup->button_firstBtn->Press();
  Seconds(0.3);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_TRUE(Player(theory)->isPlaying());
  // Only 0.3 s have passed since the replay button, so a time below 1 shows that playback began
  // again from the start instead of staying at the 2 s end.
  EXPECT_LT(Player(theory)->time(), 1);
}

TEST_F(Theory, ExitClosesThePopupsAndRefreshesTheStepContentsBeneath) {
  // The lambda returns a copy of the steps, because load ends with the lambda; binding the copy to
  // a const reference keeps it alive for the whole test.
  const auto& steps = [] {
    auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<Common::LearningCourse>("LearningCourse/LearningCourseArduino", false);
    Until([&] { return load.IsCompleted(); });
    return load.Result()->learningCourseSteps;
  }();
  // The practices link is the path whose requests are counted at the end.
  Common::ChapterDTO chapter{.id = 11, .progress = {}, .links = {{Common::ContentType::PRACTICE, "/user/chapters/11/practices"}}};
  Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_LEARNING_STEP_CONTENTS, {steps[0], chapter}).Forget();
  // Waits for the event and for an empty popup list, so that no popup is left over the cards when
  // one is pressed.
  ASSERT_TRUE(Until([] { return Sent("viewed_learningStepContents") && PopupKeys().empty(); }, 10)) << ::testing::PrintToString(log.Texts());
  auto* contents = Manager().CurrentPage()->gameObject()->GetComponent<Controller_LearningStepContents>();
  ASSERT_TRUE(contents);
  // Takes the first practice of the first group and presses its card, so the theory page gets its
  // arguments from the step contents and not from the fixture.
  auto* group = contents->page_LearningStepContents()->Tr_cardGroup()->GetChild(0)->gameObject()->GetComponent<PracticeGroupCard>();
  group->tr_practiceGroupParent->GetChild(0)->gameObject()->GetComponent<PracticeCard>()->btn_card->Press();
  ASSERT_TRUE(Until([] { return Current() != nullptr; }));
  Controller_Theory* theory = Current();
  // theoryVideo keeps the "/ko/" URL in any language, because LocalizedVideoUrl changes a copy.
  EXPECT_EQ(theory->theoryVideo->videoUrl, "https://video.kivo.invalid/ko/theory/led_blink.mp4");
  theory->page_Theory()->btn_back->Press();
  ASSERT_TRUE(Until([] { return BackPopup() != nullptr; }));
  // The second button is exit: it closes the popups, then the page with CloseFrame(true).
  BackPopup()->btn_secondBtn->Press();
  Seconds(2);
  EXPECT_TRUE(PopupKeys().empty());
  // Compares with the frame from before, so the same page has come back and was not opened anew.
  EXPECT_EQ(Manager().CurrentPage(), contents->GetFrame());
  // One request comes from opening the step contents, the other from the refresh after the exit.
  EXPECT_EQ(server.Requests("/user/chapters/11/practices").size(), 2u) << "the refresh loads the practices again";
}

TEST_F(Theory, TheVideoAreaFitsThePageSize) {
  Controller_Theory* theory = Open({video, 5});
  ASSERT_TRUE(theory);
  Page_Theory* page = theory->page_Theory();
  auto* root = dynamic_cast<engine::RectTransform*>(page->transform());
  ASSERT_TRUE(root);
  struct Case {
    float W, H;
    Mode mode;
    float w, h;
  };
  // In order: surpluses 480 and 120, so the height grows by 120; no surplus at all, where the tie
  // picks the height and changes nothing; a page narrower than 1920, which sets the width to 1600;
  // a page lower than 1080, which sets the height to 1000; surpluses 80 and 320, so the width
  // grows by 80. The other side keeps its starting size in each case.
  for (const Case& c : {Case{2400, 1200, Mode::HEIGHT_CONTROLS_WIDTH, 1920, 1200}, Case{1920, 1080, Mode::HEIGHT_CONTROLS_WIDTH, 1920, 1080},
                        Case{1600, 1080, Mode::WIDTH_CONTROLS_HEIGHT, 1600, 1080}, Case{2000, 1000, Mode::HEIGHT_CONTROLS_WIDTH, 1920, 1000},
                        Case{2000, 1400, Mode::WIDTH_CONTROLS_HEIGHT, 2000, 1080}}) {
    SCOPED_TRACE(std::to_string(c.W) + " × " + std::to_string(c.H));
    // With both anchors on one point, sizeDelta is the size itself, so the page gets exactly W ×
    // H.
    root->anchorMin = root->anchorMax = engine::Vector2(0.5f, 0.5f);
    root->sizeDelta = engine::Vector2(c.W, c.H);
    // Back to the starting size before each case, because the fit adds the surplus to the current
    // size and would otherwise build on the case before.
    page->rct_videoPlayGround->sizeDelta = engine::Vector2(1920, 1080);
    // Called by hand, since Initialize did its fit when the page was created, before the size was
    // changed here.
    page->FitVideoPlayGroundSize();
    EXPECT_EQ(page->videoAspectRatioFitter->aspectMode, c.mode);
    EXPECT_FLOAT_EQ(page->rct_videoPlayGround->rect().width, c.w);
    EXPECT_FLOAT_EQ(page->rct_videoPlayGround->rect().height, c.h);
  }
}

// With no arguments theoryVideo is null and the step id 0. The page must still open and offer a
// way out.
TEST_F(Theory, WithoutAVideoTheBackKeyDoesNothingAndTheBackButtonStillAsks) {
  Controller_Theory* theory = Open({});
  ASSERT_TRUE(theory);
  EXPECT_TRUE(log.Contains("Theory video: opened without a video"));
  // SetUrl is skipped without a video, so the player's URL stays empty.
  EXPECT_EQ(Player(theory)->url(), "");
  engine::Input::InjectKeyUp(engine::KeyCode::ESCAPE);
  Seconds(0.5);
  EXPECT_EQ(Current(), theory);
  EXPECT_TRUE(PopupKeys().empty());
  theory->page_Theory()->btn_play->Press();
  // PlayVideo needs theoryVideo as well as a player, so the press does not start playback.
  EXPECT_FALSE(Player(theory)->isPlaying());
  theory->page_Theory()->btn_back->Press();
  ASSERT_TRUE(Until([] { return BackPopup() != nullptr; }));
  BackPopup()->btn_secondBtn->Press();
  // Leaving has to work without a video too; the lobby opened in SetUp is the page beneath.
  ASSERT_TRUE(Until([] { return KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
}

}  // namespace
}  // namespace LearningCourse
