/*
 * Checks the progress bar, the media choice and the kebab menu as a user meets them: open, look at
 * what is shown, click, look at what ran. The first two are opened by key through the screen
 * manager, while the kebab menu, which has no key, is made from its template and initialized by
 * hand. Popups are opened repeatedly within a test to show that nothing is left over from the
 * previous use.
 */
#include "app/framework/FrameTemplates.h"
#include "app/popups/misc/MiscPopups.h"
#include "app/popups/testing/PopupTestSupport.h"
#include "platform/camera/Camera.h"

namespace KIVO {
namespace {

using MiscPopups = testing::PopupTest;

TEST_F(MiscPopups, TheProgressBarStartsAt0WithOkHiddenUntilTheWorkIsComplete) {
  auto* view = Open<Popup_Progress>(FRAME_KEY::POPUP_PROGRESS, {"Sending code", "Connecting"});
  ASSERT_NE(view, nullptr) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(engine::GameObject::Find("Popup_Progress"), view->gameObject());  // how the transfer finds it
  EXPECT_EQ(TextOf(view->text_progressTitle), "Sending code");
  EXPECT_EQ(TextOf(view->text_progressLabel), "Connecting");
  ASSERT_TRUE(view->slider_progress);
  EXPECT_FLOAT_EQ(view->slider_progress->value(), 0);
  EXPECT_FALSE(Shown(view->button_OK));
  view->SetProgressPercent(40);
  view->SetProgressLabel("40 %");
  EXPECT_FLOAT_EQ(view->slider_progress->value(), 40);
  // Progress alone never brings up OK; only SetProgressComplete or SetActiveButtonOK does.
  EXPECT_FALSE(Shown(view->button_OK));
  view->SetProgressPercent(100);
  view->SetProgressComplete(false);  // also a failed transfer ends with OK
  EXPECT_TRUE(Shown(view->button_OK));
  Click(view->button_OK);
  EXPECT_TRUE(PopupKeys().empty());

  auto* again = Open<Popup_Progress>(FRAME_KEY::POPUP_PROGRESS, {"Again", "Waiting"});
  ASSERT_NE(again, nullptr);
  // The previous use ended with OK shown, so this proves that opening hides it again.
  EXPECT_FALSE(Shown(again->button_OK));
  again->SetActiveButtonOK(true);
  EXPECT_TRUE(Shown(again->button_OK));
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(MiscPopups, MediaSelectClosesBeforeItsActionAndGivesTheCanvasItsModeBack) {
  auto* screen = engine::GameObject::Create("ScreenCanvas")->AddComponent<engine::Canvas>();
  std::vector<std::string> calls;
  // The action notes the number of open popups and the canvas state at the moment it runs. Looking
  // only after the click could not tell whether the popup had closed before or after the action.
  engine::Box::Action photo = [&] {
    calls.push_back("photo with " + std::to_string(PopupKeys().size()) + " popups, canvas " +
                    (screen->renderMode == engine::RenderMode::SCREEN_SPACE_OVERLAY && !screen->worldCamera ? "back" : "blurred"));
  };
  engine::Box::Action video = [&] { calls.push_back("video"); };
  engine::Box::Action gallery = [&] { calls.push_back("gallery"); };
  auto* view = Open<Popup_MediaSelect>(FRAME_KEY::POPUP_MEDIA_SELECT, {engine::Ref<engine::Canvas>(screen), photo, video, gallery});
  ASSERT_NE(view, nullptr) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(screen->renderMode, engine::RenderMode::SCREEN_SPACE_CAMERA);
  ASSERT_TRUE(screen->worldCamera);
  // The camera that renders the canvas belongs to the popup's own hierarchy, so the canvas must
  // not keep it once the popup has closed.
  EXPECT_TRUE(screen->worldCamera->transform()->IsChildOf(view->transform()));
  Click(view->button_takePhoto);
  EXPECT_EQ(calls, std::vector<std::string>{"photo with 0 popups, canvas back"});

  view = Open<Popup_MediaSelect>(FRAME_KEY::POPUP_MEDIA_SELECT, {engine::Ref<engine::Canvas>(screen), photo, video, gallery});
  Click(view->button_background);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(calls.size(), 1u);  // outside the window: closes, runs nothing
  // Closing without a choice has to restore the canvas too, as that hangs on OnClose and not on
  // one of the callbacks.
  EXPECT_EQ(screen->renderMode, engine::RenderMode::SCREEN_SPACE_OVERLAY);
  EXPECT_FALSE(screen->worldCamera);

  view = Open<Popup_MediaSelect>(FRAME_KEY::POPUP_MEDIA_SELECT, {engine::Ref<engine::Canvas>(screen), photo, video, gallery});
  Click(view->button_pickFromGallery);
  view = Open<Popup_MediaSelect>(FRAME_KEY::POPUP_MEDIA_SELECT, {engine::Ref<engine::Canvas>(screen), photo, video, gallery});
  Click(view->button_recordVideo);
  EXPECT_EQ(calls.back(), "video");
  // The gallery is entry 1, right after the photo at 0, because the click on the background added
  // nothing. The video follows as the last entry.
  EXPECT_EQ(calls[1], "gallery");
}

TEST_F(MiscPopups, MediaSelectWithFewerEntriesOrNoCanvasCountsTheMissingOnesAsAbsent) {
  // A single null entry stands for the canvas; the three callbacks are missing altogether. Both
  // forms have to count as absent.
  auto* view = Open<Popup_MediaSelect>(FRAME_KEY::POPUP_MEDIA_SELECT, {nullptr});
  ASSERT_NE(view, nullptr);
  Click(view->button_recordVideo);  // closes, nothing to run, no canvas to give back
  EXPECT_TRUE(PopupKeys().empty());
  auto* screen = engine::GameObject::Create("ScreenCanvas")->AddComponent<engine::Canvas>();
  // The opposite case, a canvas without callbacks: the screen is blurred and restored although the
  // button has nothing to run.
  view = Open<Popup_MediaSelect>(FRAME_KEY::POPUP_MEDIA_SELECT, {engine::Ref<engine::Canvas>(screen)});
  EXPECT_EQ(screen->renderMode, engine::RenderMode::SCREEN_SPACE_CAMERA);
  Click(view->button_takePhoto);
  EXPECT_EQ(screen->renderMode, engine::RenderMode::SCREEN_SPACE_OVERLAY);
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(MiscPopups, TheKebabMenuHasFourArrangements) {
  engine::Task<engine::Ref<engine::GameObject>> made = FrameTemplates::Current().Instantiate(
      "Prefabs/Popups/Popup_KebabMenu", engine::Ref<engine::Transform>(Manager().FrameParent()));
  engine::Loop::RunUntil([&] { return made.IsCompleted(); }, 30);
  ASSERT_TRUE(made.IsCompleted() && !made.IsFaulted() && made.Result()) << ::testing::PrintToString(log.Texts());
  auto* menu = made.Result()->GetComponent<Popup_KebabMenu>();
  ASSERT_NE(menu, nullptr);
  // With no controller and no manager to do it, the test has to link the buttons itself before any
  // arrangement can work.
  menu->Initialize();
  ASSERT_TRUE(menu->kebabMenuTransform);
  auto shown = [&] {
    // Lists the visible buttons in a fixed order, each followed by a blank, and marks one whose
    // first child, the divider, is off. A single comparison thus covers both which buttons are
    // shown and their dividers.
    std::string names;
    for (const auto* button : {&menu->button_edit, &menu->button_duplicate, &menu->button_share, &menu->button_cancelSharing,
                               &menu->button_delete, &menu->button_download})
      if (Shown(*button)) {
        bool divider = (*button)->transform()->GetChild(0)->gameObject()->activeSelf();
        names += (*button)->gameObject()->name + (divider ? "" : "(alone)") + " ";
      }
    return names;
  };
  menu->ShowButtonsForNotSharedMyProjects();
  EXPECT_EQ(shown(), "Button_Edit Button_Duplicate Button_Share Button_Delete ");
  menu->ShowDownloadOnly();
  EXPECT_EQ(shown(), "Button_Download(alone) ");
  menu->ShowCancelSharingOnly();
  EXPECT_EQ(shown(), "Button_CancelSharing(alone) ");
  // The cancel button has just been shown alone, without its divider. It appears here without the
  // mark, which proves that a full arrangement brings the divider back.
  menu->ShowButtonsForSharedMyProjects();
  EXPECT_EQ(shown(), "Button_Edit Button_Duplicate Button_CancelSharing Button_Delete ");
  int edits = 0;
  // Set after Initialize and still effective, since the click reads the member when it happens.
  menu->OnClickEdit = [&] { ++edits; };
  Click(menu->button_edit);
  Click(menu->button_delete);  // no action set: nothing
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace KIVO
