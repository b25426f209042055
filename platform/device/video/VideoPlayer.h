// A video player that keeps its state without decoding: tests give each URL its length, and the
// player prepares, plays, pauses and reaches the end of it on the frame loop. Time runs on unscaled
// time while playing; the end fires loopPointReached once and stops playback there.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/device/image/Texture2D.h"

namespace engine {

struct VideoClipInfo {
  double length = 0;  // seconds
  int width = 16, height = 9;
};

class VideoPlayer : public Behaviour {
 public:
  const std::string& url() const { return url_; }
  // A new URL drops the prepared clip.
  void SetUrl(std::string url);

  // Prepared on the next frame for a known URL; an unknown one logs an error and stays unprepared.
  void Prepare();
  bool isPrepared() const { return prepared_; }
  // Prepares first when needed; after the end it plays again from 0.
  void Play();
  void Pause();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }

  // Seconds; a write is clamped to 0..length.
  double time() const { return time_; }
  void SetTime(double seconds);
  double length() const { return prepared_ ? clip_.length : 0; }
  // The picture, frame 0 once prepared (black: nothing is decoded); none before.
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }

  Event<VideoPlayer*> loopPointReached;

  void Update() override;

  // Test set-up: the clip behind a URL.
  static void SetClip(std::string url, VideoClipInfo info);
  // Where a URL without a set clip is looked up when it is prepared (the shell's content server);
  // none: the URL cannot be opened.
  using ClipSource = std::function<std::optional<VideoClipInfo>(const std::string& url)>;
  static void SetClipSource(ClipSource source);
  static void SetClipLength(std::string url, double seconds) { SetClip(std::move(url), {seconds}); }

 private:
  void FinishPreparing();
  std::string url_;
  VideoClipInfo clip_;
  bool preparing_ = false, prepared_ = false, playing_ = false, paused_ = false;
  bool playWhenPrepared_ = false;
  int prepareFrame_ = 0;
  double time_ = 0;
  std::shared_ptr<Texture2D> texture_;
};

}  // namespace engine
