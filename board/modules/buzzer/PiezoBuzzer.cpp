// The piezo buzzer.
#include "board/modules/buzzer/PiezoBuzzer.h"

#include <limits>
#include <tuple>

#include "board/core/BoardFailure.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Waits.h"

namespace Simulation {

namespace {

// Turns tone requests into playback of one looping clip by setting the source's pitch and the on
// flag. State changes run inside ChangeShown, so the nested steps of one request reach listeners
// as a single event. Each timed request takes a new number and leaves a delayed stop carrying it,
// which acts only while that number is still the latest.
constexpr float TONE_CLIP_HZ = 1000;

}  // namespace

template <class Change>
void PiezoBuzzer::ChangeShown(Change change) {
  // Pitch and volume read 0 until the source is found. The first TurnOffBuzzer therefore raises
  // onChanged even on a silent buzzer, as the volume goes from 0 to 0.5.
  const auto before = std::make_tuple(isOn_, pitch(), volume());
  ++changeDepth_;
  change();
  --changeDepth_;
  if (changeDepth_ == 0 && std::make_tuple(isOn_, pitch(), volume()) != before) onChanged.Invoke();
}

engine::AudioSource* PiezoBuzzer::AudioSource() {
  if (!audioSource_) {
    engine::AudioSource* source = gameObject()->GetComponent<engine::AudioSource>();
    if (!source) {
      source = gameObject()->AddComponent<engine::AudioSource>();
      source->playOnAwake = false;
    }
    // An existing clip is kept; the pitch of hz × 0.001 matches the requested frequency only if
    // that clip is a 1000 Hz tone.
    if (!source->clip()) source->SetClip(engine::AudioClip::CreateTone(TONE_CLIP_HZ, true));
    audioSource_ = source;
  }
  return audioSource_.Get();
}

void PiezoBuzzer::SetIsOn(bool isOn) {
  // A new tone on a playing buzzer stops here, so only its pitch changes and the clip is not
  // restarted.
  if (isOn == isOn_) return;
  ChangeShown([&] {
    isOn_ = isOn;
    if (isOn)
      AudioSource()->Play();
    else
      AudioSource()->Stop();
  });
}

float PiezoBuzzer::ConvertHzValue(int hz) {
  if (hz >= MIN_HZ && hz <= MAX_HZ) return static_cast<float>(hz) * 0.001f;
  TurnOffBuzzer();
  return 0;
}

engine::Task<> PiezoBuzzer::PlayTone(int hz) {
  ChangeShown([&] {
    // Must come before SetIsOn(true): a frequency out of range turns the buzzer off in here, which
    // would otherwise undo the start.
    const float pitch = ConvertHzValue(hz);
    engine::AudioSource* source = AudioSource();
    source->pitch = pitch;
    source->loop = true;
    SetIsOn(true);  // also at pitch 0: playing, though nothing is heard
  });
  co_return;
}

void PiezoBuzzer::TurnOffBuzzer() {
  ChangeShown([&] {
    SetIsOn(false);
    engine::AudioSource* source = AudioSource();
    source->volume = IDLE_VOLUME;
    source->pitch = 0;
  });
}

engine::Task<> PiezoBuzzer::Tone(int hz, int time) {
  PlayTone(hz).Forget();
  // Tone(440, 1000) takes number 1 and Tone(880, 300) number 2, so the stop due at 1000 ms finds 2
  // and does nothing. The limit keeps the counter from overflowing.
  if (cancellationStackCount_ < std::numeric_limits<int>::max()) ++cancellationStackCount_;
  // A length of 0 or less plays until noTone; it still overrides the stops of earlier timed tones.
  if (time > 0) DelayedCancel(time, cancellationStackCount_).Forget();
  co_return;
}

engine::Task<> PiezoBuzzer::Tone(int hz) { co_await PlayTone(hz); }

engine::Task<> PiezoBuzzer::NoTone() {
  TurnOffBuzzer();
  co_return;
}

engine::Task<> PiezoBuzzer::DelayedCancel(int delayTime, int index) {
  // The buzzer may be destroyed during the wait, so after it members are reached only through this
  // reference, once it has been tested.
  engine::Ref<PiezoBuzzer> self(this);
  co_await engine::Delay(delayTime);
  if (self && self->cancellationStackCount_ == index) self->TurnOffBuzzer();
}

void PiezoBuzzer::Reset() { TurnOffBuzzer(); }

int PiezoBuzzer::DigitalRead() { throw BoardFailure::Unsupported("DigitalRead", *this); }

void PiezoBuzzer::DigitalWrite(int /*value*/) { throw BoardFailure::Unsupported("DigitalWrite", *this); }

float PiezoBuzzer::pitch() const {
  const engine::AudioSource* source = audioSource_.Get();
  return source ? source->pitch : 0;
}

float PiezoBuzzer::volume() const {
  const engine::AudioSource* source = audioSource_.Get();
  return source ? source->volume : 0;
}

}  // namespace Simulation
