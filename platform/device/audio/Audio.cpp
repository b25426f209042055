// Audio state.
#include "platform/device/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/loop/Time.h"

namespace engine {

namespace {

// Float sums of frame times may land a hair below the clip's end.
constexpr double END_TOLERANCE = 1e-9;

// One list shared by all sources. ResetOnLoop ties it to Loop::Reset, so calls do not carry over
// from one test to the next.
std::vector<AudioCall>& RecordedCalls() {
  static ResetOnLoop<std::vector<AudioCall>> calls;
  return *calls;
}

bool Ended(double position, const AudioClip& clip) { return position >= clip.length() - END_TOLERANCE; }

}  // namespace

std::shared_ptr<AudioClip> AudioClip::CreateTone(float hz, bool looping) {
  auto clip = std::make_shared<AudioClip>("Tone " + std::to_string(static_cast<int>(hz)) + " Hz", 1.0f);
  clip->toneFrequency = hz;
  clip->loopsByDesign = looping;
  return clip;
}


// Only the clip's own voice stops here; one-shots already sounding go on.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  playing_ = paused_ = false;
  position_ = 0;
  clip_ = std::move(clip);
}

void AudioSource::SetTime(float seconds) {
  double length = clip_ ? clip_->length() : 0;
  // NaN and infinity become 0 before the clamp, which needs an orderable value. Without a clip the
  // length is 0, so the position is 0 too.
  position_ = std::isfinite(seconds) ? std::clamp<double>(seconds, 0, length) : 0;
}

void AudioSource::Play() {
  Record("Play", clip_.get());
  if (!clip_) return;
  // Only a sounding clip is rewound. After SetTime(0.4) on a stopped source, Play starts at 0.4.
  if (playing_ && !paused_) position_ = 0;
  playing_ = true;
  paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  Record("PlayOneShot", clip.get(), volumeScale);
  if (!clip) return;
  oneShots_.push_back({std::move(clip), volumeScale, 0});
}

void AudioSource::Pause() {
  Record("Pause", clip_.get());
  // An idle source does not become paused; otherwise Update would hold back a one-shot added
  // later.
  if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
  Record("UnPause", clip_.get());
  paused_ = false;
}

void AudioSource::Stop() {
  Record("Stop", clip_.get());
  playing_ = paused_ = false;
  position_ = 0;
  oneShots_.clear();
}

int AudioSource::voiceCount() const {
  return (isPlaying() ? 1 : 0) + (paused_ ? 0 : static_cast<int>(oneShots_.size()));
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_ && !playing_) Play();
}

void AudioSource::OnDisable() {
  // The check keeps an idle source from recording a "Stop" when it is disabled.
  if (playing_ || !oneShots_.empty()) Stop();
}

// Seconds of clip time per frame. Pitch -4 over 1/60 s moves 4/60 s forward, and pitch 0 holds the
// position.
double AudioSource::Step() const { return Time::unscaledDeltaTimeMicros() * 1e-6 * std::fabs(pitch); }

void AudioSource::Update() {
  if (paused_) return;
  double step = Step();
  for (auto& shot : oneShots_) shot.position += step;
  // One-shots are advanced and removed before the clip is looked at, so they also end on a source
  // that has no clip playing.
  std::erase_if(oneShots_, [](const OneShot& shot) { return Ended(shot.position, *shot.clip); });
  if (!playing_ || !clip_) return;
  position_ += step;
  if (!Ended(position_, *clip_)) return;
  if (loop) {
    // The remainder keeps the overshoot: with a length of 1, position 1.02 becomes 0.02. The
    // length check avoids fmod by 0, which gives NaN.
    position_ = clip_->length() > 0 ? std::fmod(position_, static_cast<double>(clip_->length())) : 0;
    // A position a hair below the end counts as the end, so the loop starts over at 0, not at length.
    if (Ended(position_, *clip_)) position_ = 0;
  } else {
    playing_ = false;
    position_ = 0;
  }
}

void AudioSource::Record(const char* operation, const AudioClip* clip, float volumeScale) const {
  RecordedCalls().push_back({Time::frameCount(), gameObject() ? gameObject()->name : "", operation,
                     clip ? clip->name : "", volumeScale});
}

const std::vector<AudioCall>& AudioRecorder::Calls() { return RecordedCalls(); }
void AudioRecorder::Clear() { RecordedCalls().clear(); }

}  // namespace engine
