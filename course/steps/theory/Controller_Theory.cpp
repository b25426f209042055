/*
 * Turns button presses and the player's end event into playback, control visibility and popups.
 * Initialize hooks the page's callbacks, so SetFrame has to run before it; OnOpen then sets the
 * URL and prepares the first frame. isButtonOn holds the last requested state of the controls, and
 * each change of that state first stops the running fade. The callbacks capture a Ref to the
 * controller and test it before use, because a popup can answer much later.
 */
#include "course/steps/theory/Controller_Theory.h"

#include "app/audio/AudioManager.h"
#include "app/cloud/AnalyticsManager.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/device/i18n/Localization.h"

namespace LearningCourse {

using KIVO::FRAME_KEY;
using KIVO::UIManager;
using KIVO::UtilMethod;

// A frame of another type, or null, leaves page_ empty; the methods that use the page test for
// that.
void Controller_Theory::SetFrame(KIVO::Frame* frame) { page_ = engine::Ref<Page_Theory>(dynamic_cast<Page_Theory*>(frame)); }

void Controller_Theory::SetModel(KIVO::Model* model) { model_ = engine::Ref<Model_Theory>(dynamic_cast<Model_Theory*>(model)); }

void Controller_Theory::Initialize() {
  Page_Theory* page = page_.Get();
  if (!page) return;
  engine::Ref<Controller_Theory> self(this);
  if (engine::VideoPlayer* player = page->VideoPlayer()) {
    // Remembers the player that got the listener, so OnDestroy removes it from that same one
    // without going through the page.
    subscribed_ = engine::Ref<engine::VideoPlayer>(player);
    endListener_ = player->loopPointReached.AddListener([self](engine::VideoPlayer*) {
      if (self) self->EndReached();
    });
  }
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickPause = [self] {
    if (self) self->OnClickPlay(false);
  };
  page->OnClickPlay = [self] {
    if (self) self->OnClickPlay(true);
  };
  page->OnClickBackground = [self] {
    if (self) self->OnClickBackground();
  };
}

void Controller_Theory::OnDestroy() {
  if (subscribed_) subscribed_->loopPointReached.RemoveListener(endListener_);
}

std::string Controller_Theory::LocalizedVideoUrl(const std::string& videoUrl, const std::string& language) {
  if (language == "Korean") return videoUrl;
  std::string url = videoUrl;
  // Both slashes belong to the match, so "/korean/" stays. The replacement has the same length, so
  // the search goes on right behind it: in "/ko/theory/ko/a.mp4" the matches are at 0 and 10.
  for (size_t at = url.find("/ko/"); at != std::string::npos; at = url.find("/ko/", at + 4)) url.replace(at, 4, "/en/");
  return url;
}

void Controller_Theory::OnOpen(const engine::Args& args) {
  theoryVideo = args.Get<std::shared_ptr<Common::TheoryVideo>>(0).value_or(nullptr);
  const int stepId = args.Get<int>(1).value_or(0);
  KIVO::AnalyticsManager::Instance()->SendEventLog(VIEWED_EVENT, KIVO::AnalyticsManager::Parameter("stepId", stepId));
  Page_Theory* page = page_.Get();
  engine::VideoPlayer* player = page ? page->VideoPlayer() : nullptr;
  // Without a video the rest of the opening still runs, so the user gets the controls and can
  // leave.
  if (!theoryVideo)
    engine::Log::Error("Theory video: opened without a video; nothing plays.");
  else if (player)
    player->SetUrl(LocalizedVideoUrl(theoryVideo->videoUrl, engine::Localization::currentLanguage()));
  if (page) page->SetPauseButton(false);
  // Needs the URL set above, and comes before the controls: it leaves the player paused, which
  // keeps them from fading out.
  ShowThumbnail();
  ShowBackgroundBtn(true);
  KIVO::AudioManager::Instance()->PauseBgm();
}

void Controller_Theory::OnClose() { KIVO::AudioManager::Instance()->PlayBgm(); }

void Controller_Theory::PlayVideo() {
  if (Page_Theory* page = page_.Get(); page && page->VideoPlayer() && theoryVideo) page->VideoPlayer()->Play();
}

void Controller_Theory::PauseVideo() {
  if (Page_Theory* page = page_.Get(); page && page->VideoPlayer()) page->VideoPlayer()->Pause();
}

void Controller_Theory::ShowThumbnail() {
  Page_Theory* page = page_.Get();
  engine::VideoPlayer* player = page ? page->VideoPlayer() : nullptr;
  if (!player || !theoryVideo) return;
  player->SetTime(0);
  player->Play();
  player->Pause();
}

void Controller_Theory::OnClickPlay(bool isPlay) {
  if (isPlay)
    PlayVideo();
  else
    PauseVideo();
  // This flips the two buttons instead of setting them, so isPlay has to match the button that was
  // visible.
  if (Page_Theory* page = page_.Get()) page->TogglePlayPauseButton();
  ShowBackgroundBtn(true);
}

void Controller_Theory::OnClickBackground() { ShowBackgroundBtn(!isButtonOn); }

void Controller_Theory::ShowBackgroundBtn(bool shouldShowBtn) {
  isButtonOn = shouldShowBtn;
  // An older routine would otherwise reach the end of its wait and hide controls that were just
  // shown again.
  StopAllCoroutines();
  if (Page_Theory* page = page_.Get()) StartCoroutine(page->ShowButtonGroup(isButtonOn));
}

void Controller_Theory::OnClickBack() {
  Page_Theory* page = page_.Get();
  // Read before PauseVideo, which would make it false; cancel uses it to restore the earlier
  // state.
  const bool wasPlaying = page && page->VideoPlayer() && page->VideoPlayer()->isPlaying();
  PauseVideo();
  StopAllCoroutines();
  if (page) page->SetButtonGroup(false);
  isButtonOn = false;
  engine::Ref<Controller_Theory> self(this);
  // The play and pause buttons are not toggled on the way in or out, so they still match the
  // player after a cancel.
  engine::Box::Action resume = [self, wasPlaying] {
    UIManager::Instance()->CloseFrame(false);
    if (!self) return;
    if (wasPlaying)
      self->PlayVideo();
    else
      self->ShowBackgroundBtn(true);
  };
  engine::Box::Action exit = [self] {
    if (self) self->Exit();
  };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_DEFAULT,
                       {UtilMethod::GetLocalizedText("title_popup_quit"), UtilMethod::GetLocalizedText("message_popup_lesson_quit"),
                        UtilMethod::GetLocalizedText("button_cancel"), UtilMethod::GetLocalizedText("text_exit"), resume, exit,
                        KIVO::Enum::POPUP_NILOTEK_IMAGE_TYPE::SUPRISED_TEK})
      .Forget();
}

void Controller_Theory::EndReached() {
  StopAllCoroutines();
  isButtonOn = false;
  if (Page_Theory* page = page_.Get()) page->SetButtonGroup(false);
  engine::Ref<Controller_Theory> self(this);
  engine::Box::Action replay = [self] {
    UIManager::Instance()->CloseFrame(false);
    if (self) self->PlayVideo();
  };
  engine::Box::Action exit = [self] {
    if (self) self->Exit();
  };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_FINISH,
                       {UtilMethod::GetLocalizedText("message_popup_video_finish"), UtilMethod::GetLocalizedText("button_replay"),
                        UtilMethod::GetLocalizedText("text_exit"), replay, exit, KIVO::Enum::POPUP_NILOTEK_SMALL_IMAGE_TYPE::TEK})
      .Forget();
}

void Controller_Theory::Exit() {
  // Popups go first, because CloseFrame would otherwise take the popup on top instead of the page.
  UIManager::Instance()->CloseAllPopups();
  UIManager::Instance()->CloseFrame(true);
}

}  // namespace LearningCourse
