// Video player state.
#include "platform/device/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/log/Log.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/loop/Time.h"

namespace engine {

namespace {

std::map<std::string, VideoClipInfo, std::less<>>& Clips() {
  static ResetOnLoop<std::map<std::string, VideoClipInfo, std::less<>>> clips;
  return *clips;
}

VideoPlayer::ClipSource& Source() {
  static VideoPlayer::ClipSource source;
  return source;
}

}  // namespace

void VideoPlayer::SetClipSource(ClipSource source) { Source() = std::move(source); }

void VideoPlayer::SetClip(std::string url, VideoClipInfo info) { Clips()[std::move(url)] = info; }

void VideoPlayer::SetUrl(std::string url) {
  if (url == url_) return;
  url_ = std::move(url);
  preparing_ = prepared_ = playing_ = paused_ = playWhenPrepared_ = false;
  time_ = 0;
  texture_.reset();
}

void VideoPlayer::Prepare() {
  if (prepared_ || preparing_) return;
  preparing_ = true;
  prepareFrame_ = Time::frameCount();
}

void VideoPlayer::FinishPreparing() {
  preparing_ = false;
  auto it = Clips().find(url_);
  if (it == Clips().end() && Source())
    if (std::optional<VideoClipInfo> found = Source()(url_)) it = Clips().emplace(url_, *found).first;
  if (it == Clips().end()) {
    Log::Error("VideoPlayer: cannot open \"" + url_ + "\"");
    playWhenPrepared_ = false;
    return;
  }
  clip_ = it->second;
  prepared_ = true;
  texture_ = std::make_shared<Texture2D>(clip_.width, clip_.height, TextureFormat::RGBA32);
  texture_->name = url_;
  if (playWhenPrepared_) {
    playWhenPrepared_ = false;
    playing_ = true;
  }
}

void VideoPlayer::Play() {
  paused_ = false;
  if (!prepared_) {
    Prepare();
    playWhenPrepared_ = true;
    return;
  }
  if (time_ >= clip_.length) time_ = 0;
  playing_ = true;
}

void VideoPlayer::Pause() {
  playWhenPrepared_ = false;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::SetTime(double seconds) {
  time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0, length()) : 0.0;
}

void VideoPlayer::Update() {
  if (preparing_ && Time::frameCount() > prepareFrame_) {
    FinishPreparing();
    return;  // playback starts counting from the next frame
  }
  if (!playing_) return;
  time_ += Time::unscaledDeltaTimeMicros() * 1e-6;
  if (time_ < clip_.length - 1e-9) return;
  time_ = clip_.length;
  playing_ = false;
  loopPointReached.Invoke(this);
}

}  // namespace engine
