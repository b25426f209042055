// The piezo buzzer, target of tone and noTone: one looping 1000 Hz clip on the buzzer's own audio
// source, played at pitch hz ÷ 1000, so that it sounds at the requested frequency; 131 to 1047 Hz are
// audible, anything else is silence. A timed tone schedules a stop that only the most recent timed tone
// may carry out (a counter of timed tones); a duration of 0 or less plays until noTone.
#pragma once

#include "board/core/Modules.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/tasks/Task.h"
#include "platform/device/audio/Audio.h"

namespace Simulation {

class PiezoBuzzer : public engine::Behaviour, public virtual ITonable {
 public:
  static constexpr int MIN_HZ = 131;
  static constexpr int MAX_HZ = 1047;
  static constexpr float IDLE_VOLUME = 0.5f;

  // Raised after playback, pitch or volume changed.
  engine::Event<> onChanged;

  // Plays hz now and stops after time ms unless a later timed tone was started; ends at once.
  engine::Task<> Tone(int hz, int time) override;
  // Plays hz until stopped; a pending stop of an earlier timed tone still silences it.
  engine::Task<> Tone(int hz) override;
  engine::Task<> NoTone() override;

  // Writing true starts playback, false stops it; writing the current value does nothing.
  bool IsOn() const { return isOn_; }
  void SetIsOn(bool isOn);
  // The source on the buzzer's object, found (or added, with the tone clip) on first use.
  engine::AudioSource* AudioSource();

  engine::Task<> PlayTone(int hz);
  // hz × 0.001 inside the audible range; outside it the buzzer is turned off and the pitch is 0.
  float ConvertHzValue(int hz);
  // Stops the clip; volume 0.5, pitch 0.
  void TurnOffBuzzer();
  engine::Task<> DelayedCancel(int delayTime, int index);

  void Reset() override;
  int DigitalRead() override;
  void DigitalWrite(int value) override;

  int cancellationStackCount() const { return cancellationStackCount_; }
  float pitch() const;
  float volume() const;

 private:
  template <class Change>
  void ChangeShown(Change change);

  bool isOn_ = false;
  engine::Ref<engine::AudioSource> audioSource_;
  int cancellationStackCount_ = 0;
  int changeDepth_ = 0;  // only the outermost change raises onChanged
};

}  // namespace Simulation
