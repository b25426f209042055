// The piezo buzzer of a block circuit: a looping 1 kHz tone on its own audio player, whose pitch
// scales the tone (a note of hz plays at pitch hz × 0.001). Writes and melodies act only while the
// part is assembled; OffModule silences it regardless.
#pragma once

#include <memory>

#include "blocks/board/Module.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/device/audio/Audio.h"
#include "platform/templates/Fields.h"

namespace KIVO {

class Buzzer : public Module, public engine::Serializable {
 public:
  static constexpr float TONE_HZ = 1000;

  // The tone, set in the template; a looping 1 kHz tone when none is.
  std::shared_ptr<engine::AudioClip> clip;
  // The length of the last note, in ms.
  int beat = 0;

  bool IsOn() const { return isOn_; }
  // Unchanged: nothing; true starts the player, false stops it.
  void SetIsOn(bool value);

  // Gated: on when high, off when low.
  void DigitalWrite(bool high) override;
  // Gated: on for any value but 0.
  void AnalogWrite(int value) override;
  void OffModule() override { SetIsOn(false); }

  // Sounds hz for beat ms, then goes off. A note arriving while the player sounds keeps its pitch.
  engine::Task<> PlayToneAsync(int hz, int beat);
  // The block list runner's form of a note: sounds as PlayToneAsync starts, makes the runner's step
  // last beat ms longer and goes off at the step's end. Without a runner it plays nothing (logged).
  void PlayTone(int hz, int beat);

  static float GetPitch(int hz) { return static_cast<float>(hz) * 0.001f; }
  static float GetSecond(int ms) { return static_cast<float>(ms) * 0.001f; }

  // The buzzer's own player, added on first use.
  engine::AudioSource* Player();

  void Fields(engine::FieldVisitor& v) override { v.Field("clip", clip); }

 private:
  bool isOn_ = false;
};

}  // namespace KIVO
