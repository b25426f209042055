/*
 * Opens the two download prompts on simulated remote content and steps the loop to watch sizes,
 * progress, continuation and closing. Content arrives at a fixed number of bytes per frame, which
 * makes the middle of a download reachable by counting frames. The continuation records how often
 * and when it ran, and the tests compare that with the time the download ended.
 */
#include <gtest/gtest.h>

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"

namespace KIVO::testing {
namespace {

using Download = Controller_AdditionalResourcesDownload;

TEST(DownloadSize, IsMegabytesWithTwoDecimals) {
  struct Case {
    double megabytes;
    const char* text;
  };
  // The cases cover a size that rounds down to nothing, the smallest one shown, one rounded up
  // from 12.345678 to 12.35, and zero.
  for (const Case& c : {Case{0.000999, "0.00MB"}, Case{0.01, "0.01MB"}, Case{12.345678, "12.35MB"}, Case{0, "0.00MB"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DownloadSizeText(c.megabytes), c.text);
  }
}

class DownloadPopups : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // At 1,000 bytes a frame, 3,000 bytes take three frames, so one or two frames after a press
    // the download is still going on.
    assets.AddRemote("Feature/one", "Feature", 3000);
    // The last argument makes this label's download fail.
    assets.AddRemote("Broken/one", "Broken", 3000, false);
    assets.source->SetBytesPerFrame(1000);
    Start();
  }

  Popup_AdditionalResourcesDownload* OpenAdditional(const std::string& label, int64_t bytes, bool withContinuation) {
    // Without a continuation the third argument is an empty box, which the controller reads as no
    // action.
    engine::Box next = withContinuation ? engine::Box(Popups::Action([this] {
      ++continued;
      continuedAt = engine::Time::time();
    }))
                                        : engine::Box();
    // Opening is asynchronous, so the popup is waited for; null is given when none opened or when
    // the top one has another type.
    Manager().OpenPopupAsync(FRAME_KEY::POPUP_ADDITIONAL_RESOURECS_DOWNLOAD, engine::Args{label, bytes, next}).Forget();
    Until([] { return !Manager().PopupStack().empty(); });
    return Manager().PopupStack().empty()
               ? nullptr
               : dynamic_cast<Popup_AdditionalResourcesDownload*>(Manager().PopupStack().back());
  }
  // Runs until the tracked download has ended and gives the time it ended.
  static float UntilDownloadEnds() {
    // The same flag ends the loop in ShowProgress, so the returned time is a fair start for
    // measuring its delay, to within a frame or so.
    Until([] { return !ResourceManager::Instance()->IsDownloadingAssets(); });
    return engine::Time::time();
  }

  int continued = 0;
  float continuedAt = -1;
};

TEST_F(DownloadPopups, ThePromptShowsTheSizeAndHandsBothButtonsToTheOpener) {
  int downloads = 0, cancels = 0;
  Manager().OpenPopupAsync(FRAME_KEY::POPUP_RESOURCE_DOWNLOAD,
                           engine::Args{0.01f, Popups::Action([&] { ++downloads; }), Popups::Action([&] { ++cancels; })})
      .Forget();
  Until([] { return !Manager().PopupStack().empty(); });
  auto* popup = dynamic_cast<Popup_ResourceDownload*>(Manager().PopupStack().back());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->text_downloadSize->text, "0.01MB");
  popup->button_download->Press();
  popup->button_cancel->Press();
  // The frames give a closing started by either press time to happen before the popup list is
  // compared.
  engine::Loop::RunFrames(2);
  EXPECT_EQ(downloads, 1);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(PopupKeys(), std::vector<std::string>{"POPUP_RESOURCE_DOWNLOAD"}) << "neither button closes it";
}

TEST_F(DownloadPopups, ShowsTheSizeOfTheBytesAndKeepsTheSuggestionUntilTheDownloadStarts) {
  Popup_AdditionalResourcesDownload* popup = OpenAdditional("Feature", 999, true);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->text_downloadSize->text, "0.00MB");
  EXPECT_TRUE(popup->downloadSuggestion->activeSelf());
  EXPECT_FALSE(popup->downloadProgress->activeSelf());
  popup->button_download->Press();
  EXPECT_FALSE(popup->downloadSuggestion->activeSelf());
  EXPECT_TRUE(popup->downloadProgress->activeSelf());
}

TEST_F(DownloadPopups, ASuccessRunsTheContinuationHalfASecondAfterTheEnd) {
  Popup_AdditionalResourcesDownload* popup = OpenAdditional("Feature", 3000, true);
  ASSERT_NE(popup, nullptr);
  popup->button_download->Press();
  // After two of the three frames the bar must have left zero, while the download has not yet
  // finished.
  engine::Loop::RunFrames(2);
  EXPECT_GT(popup->slider_progress->value(), 0.0f) << "the bar follows the download";
  const float ended = UntilDownloadEnds();
  // The checks stand on both sides of the half second: nothing has run at 0.4 s, and it has run
  // once by 0.6 s. The tolerance of 0.05 s leaves room for whole frames.
  Seconds(0.4);
  EXPECT_EQ(continued, 0);
  Seconds(0.2);
  EXPECT_EQ(continued, 1);
  EXPECT_NEAR(continuedAt - ended, 0.5, 0.05);
  EXPECT_EQ(ResourceManager::Instance()->GetDownlaodAssetProgress(), 100.0f);
  EXPECT_EQ(PopupKeys(), std::vector<std::string>{"POPUP_ADDITIONAL_RESOURECS_DOWNLOAD"})
      << "the continuation does not close the popup, and without one it stays open";
}

TEST_F(DownloadPopups, AFailureRunsNoContinuationShowsTheToastAndCloses) {
  Popup_AdditionalResourcesDownload* popup = OpenAdditional("Broken", 3000, true);
  ASSERT_NE(popup, nullptr);
  popup->button_download->Press();
  UntilDownloadEnds();
  // One second is well past the half-second delay, so a continuation that wrongly survived the
  // failure would have been counted.
  Seconds(1);
  EXPECT_EQ(continued, 0);
  EXPECT_TRUE(PopupKeys().empty());
  ASSERT_EQ(Manager().ToastStack().size(), 1u);
  EXPECT_TRUE(log.Contains("The download of the label \"Broken\" failed"));
}

TEST_F(DownloadPopups, CancelWhileAskingCloses) {
  Popup_AdditionalResourcesDownload* popup = OpenAdditional("Feature", 3000, true);
  ASSERT_NE(popup, nullptr);
  // Pressed before any download was started, so the cancel meets no wait and the popup just
  // closes.
  popup->button_cancel->Press();
  engine::Loop::RunFrames(1);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_FALSE(ResourceManager::Instance()->IsDownloadingAssets());
}

TEST_F(DownloadPopups, ClosingDuringTheDownloadStopsTheContinuationAndTheLabelDownloadsOn) {
  Popup_AdditionalResourcesDownload* popup = OpenAdditional("Feature", 3000, true);
  ASSERT_NE(popup, nullptr);
  popup->button_download->Press();
  // One frame brings 1,000 of the 3,000 bytes, so the popup is closed in the middle of the
  // download.
  engine::Loop::RunFrames(1);
  popup->button_close->Press();
  engine::Loop::RunFrames(1);
  EXPECT_TRUE(PopupKeys().empty());
  UntilDownloadEnds();
  Seconds(1);
  EXPECT_EQ(continued, 0);
  // Nothing left to fetch for the label means that the download finished without its popup.
  engine::Task<int64_t> left = ResourceManager::Instance()->GetDownloadSizeAsync("Feature");
  Until([&] { return left.IsCompleted(); });
  EXPECT_EQ(left.Result(), 0) << "the store's download ran on";
}

TEST_F(DownloadPopups, EachDownloadWaitsWithANewCancellation) {
  Popup_AdditionalResourcesDownload* popup = OpenAdditional("Feature", 3000, false);
  ASSERT_NE(popup, nullptr);
  auto* controller = popup->GetComponent<Download>();
  controller->cancellationTokensource.Cancel();  // as a cancel of an earlier opening left it
  // Called directly and not through the button, so the test can hold the task and see how it ends.
  engine::Task<> download = controller->DownloadAssets();
  engine::Loop::RunFrames(1);
  // If the old token were still used, the task would have ended by now, with 2,000 bytes still to
  // come.
  EXPECT_FALSE(download.IsCompleted()) << "the wait is not ended by the old cancel";
  UntilDownloadEnds();
  engine::Loop::RunFrames(1);
  EXPECT_TRUE(download.IsCompleted());
  EXPECT_FALSE(download.IsFaulted() || download.IsCanceled());
  // The wait covers the half-second delay, after which the missing continuation must leave the
  // popup as it is.
  Seconds(1);
  EXPECT_EQ(PopupKeys(), std::vector<std::string>{"POPUP_ADDITIONAL_RESOURECS_DOWNLOAD"})
      << "without a continuation the popup stays open";
}

}  // namespace
}  // namespace KIVO::testing
