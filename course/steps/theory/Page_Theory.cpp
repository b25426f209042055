/*
 * Passes clicks from the template's widgets to callbacks that the controller assigns, and fades
 * the controls in a coroutine that the controller starts and stops. Initialize needs the widget
 * references filled in; it collects the images that ShowButtonGroup later fades and fits the video
 * area once. The page keeps no playback state of its own and asks the player whether it is paused.
 */
#include "course/steps/theory/Page_Theory.h"

#include "app/util/BindClick.h"
#include "platform/core/objects/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTargets.h"

namespace LearningCourse {

namespace {

constexpr float SHOWN_SECONDS = 3;
// Slightly longer than the default FADE_DURATION of 0.25 s, so the last fade ends before the group
// is switched off.
constexpr float HIDE_SECONDS = 0.3f;

void SetShown(engine::Component* component, bool show) {
  if (component) component->gameObject()->SetActive(show);
}

}  // namespace

void Page_Theory::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("videoPlayer", videoPlayer);
  v.Field("btn_back", btn_back);
  v.Field("btn_pause", btn_pause);
  v.Field("btn_play", btn_play);
  v.Field("btn_background", btn_background);
  v.Field("tr_btnGroup", tr_btnGroup);
  v.Field("rct_videoPlayGround", rct_videoPlayGround);
  v.Field("videoAspectRatioFitter", videoAspectRatioFitter);
  v.Field("FADE_DURATION", FADE_DURATION);
  v.Field("CRITERIA_SCREEN_WIDTH", CRITERIA_SCREEN_WIDTH);
  v.Field("CRITERIA_SCREEN_HEIGHT", CRITERIA_SCREEN_HEIGHT);
}

void Page_Theory::Initialize() {
  KIVO::BindClick(btn_back.Get(), this, &Page_Theory::OnClickBack);
  KIVO::BindClick(btn_pause.Get(), this, &Page_Theory::OnClickPause);
  KIVO::BindClick(btn_play.Get(), this, &Page_Theory::OnClickPlay);
  KIVO::BindClick(btn_background.Get(), this, &Page_Theory::OnClickBackground);
  // Cleared first, so a second call does not list images twice.
  buttonImages.clear();
  if (tr_btnGroup) {
    const std::string& groupName = tr_btnGroup->gameObject()->name;
    // The pause button starts hidden; its image fades with the group all the same.
    for (engine::Image* image : tr_btnGroup->gameObject()->GetComponentsInChildren<engine::Image>(true))
      if (image->gameObject()->name != groupName) buttonImages.emplace_back(image);
  }
  FitVideoPlayGroundSize();
}

void Page_Theory::SetPauseButton(bool show) { SetShown(btn_pause.Get(), show); }

void Page_Theory::SetButtonGroup(bool show) { SetShown(tr_btnGroup.Get(), show); }

void Page_Theory::TogglePlayPauseButton() {
  // Only the play button is read, so one call leaves the pair in opposite states even if they
  // agreed before.
  const bool playShown = btn_play && btn_play->gameObject()->activeSelf();
  SetShown(btn_play.Get(), !playShown);
  SetShown(btn_pause.Get(), playShown);
}

engine::Routine Page_Theory::ShowButtonGroup(bool show) {
  // The page can be destroyed at any co_yield, so self is tested after each one before members are
  // touched.
  engine::Ref<Page_Theory> self(this);
  if (show) {
    SetButtonGroup(true);
    // Loops over a copy, because the routine is suspended between images and buttonImages could be
    // rebuilt meanwhile.
    for (const engine::Ref<engine::Image>& image : std::vector<engine::Ref<engine::Image>>(buttonImages)) {
      if (!self) co_return;
      if (image) engine::tween::Fade(image.Get(), 1, FADE_DURATION);
      co_yield engine::Routine::NextFrame{};
    }
    co_yield engine::WaitForSeconds(SHOWN_SECONDS);
    if (!self) co_return;
    // Kept while the video is paused.
    if (self->videoPlayer && self->videoPlayer->isPaused()) co_return;
  }
  // Reached at once when show is false, so a requested hide also works while paused.
  for (const engine::Ref<engine::Image>& image : std::vector<engine::Ref<engine::Image>>(buttonImages)) {
    if (!self) co_return;
    if (image) engine::tween::Fade(image.Get(), 0, FADE_DURATION);
    co_yield engine::Routine::NextFrame{};
  }
  co_yield engine::WaitForSeconds(HIDE_SECONDS);
  if (self) self->SetButtonGroup(false);
}

void Page_Theory::FitVideoPlayGroundSize() {
  auto* page = dynamic_cast<engine::RectTransform*>(transform());
  if (!page || !rct_videoPlayGround) return;
  using Mode = engine::AspectRatioFitter::AspectMode;
  const engine::Rect own = page->rect();
  const engine::Rect area = rct_videoPlayGround->rect();
  const float W = own.width, H = own.height, w = area.width, h = area.height;
  Mode mode;
  float width = w, height = h;
  if (W < CRITERIA_SCREEN_WIDTH) {
    mode = Mode::WIDTH_CONTROLS_HEIGHT;
    width = W;
  } else if (H < CRITERIA_SCREEN_HEIGHT) {
    mode = Mode::HEIGHT_CONTROLS_WIDTH;
    height = H;
  } else {
    // The side with the smaller surplus grows and leads. A 2400 × 1200 page has surpluses 480 and
    // 120, so the height becomes 1080 + 120 = 1200; equal surpluses also choose the height. The
    // surplus is added to the area's current size, so the area must still have its unfitted size
    // here.
    const float dW = W - CRITERIA_SCREEN_WIDTH, dH = H - CRITERIA_SCREEN_HEIGHT;
    if (dW < dH) {
      mode = Mode::WIDTH_CONTROLS_HEIGHT;
      width = w + dW;
    } else {
      mode = Mode::HEIGHT_CONTROLS_WIDTH;
      height = h + dH;
    }
  }
  if (videoAspectRatioFitter) videoAspectRatioFitter->aspectMode = mode;
  rct_videoPlayGround->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::HORIZONTAL, width);
  rct_videoPlayGround->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::VERTICAL, height);
}

}  // namespace LearningCourse
