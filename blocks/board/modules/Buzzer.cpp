// Buzzer: the player, the gated writes and timed notes.
#include "blocks/board/modules/Buzzer.h"

#include "blocks/board/modules/ViewText.h"
#include "blocks/runner/Execution.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Waits.h"

namespace KIVO {

// A player already on the object keeps its own settings; only one added here is set to loop and
// not to play on awake.
engine::AudioSource* Buzzer::Player() {
  auto* player = GetComponent<engine::AudioSource>();
  if (!player) {
    player = gameObject()->AddComponent<engine::AudioSource>();
    player->playOnAwake = false;
    player->loop = true;
  }
  // The player's own clip comes first, then the template's, then the generated tone.
  if (!player->clip()) player->SetClip(clip ? clip : engine::AudioClip::CreateTone(TONE_HZ, true));
  return player;
}

void Buzzer::SetIsOn(bool value) {
  if (value == isOn_) return;
  isOn_ = value;
  engine::AudioSource* player = Player();
  if (value) {
    player->Play();
  } else {
    player->Stop();
  }
  ReportChange(value ? "sound on pitch " + ViewText::Number(player->pitch) : "sound off");
}

void Buzzer::DigitalWrite(bool high) {
  if (IsAssembled()) SetIsOn(high);
}

void Buzzer::AnalogWrite(int value) {
  if (IsAssembled()) SetIsOn(value != 0);
}

engine::Task<> Buzzer::PlayToneAsync(int hz, int noteBeat) {
  // The buzzer may be destroyed during the wait, so the end of the note goes through a Ref,
  // checked afterwards.
  engine::Ref<Buzzer> self(this);
  beat = noteBeat;
  if (!Player()->isPlaying() && IsAssembled()) {
    // Set before the write, so that sound and report both have the note's pitch: 440 Hz gives
    // 0.44, and 1000 × 0.44 = 440.
    Player()->pitch = GetPitch(hz);
    DigitalWrite(true);
  }
  co_await engine::Delay(noteBeat);
  if (Buzzer* buzzer = self.Get()) buzzer->DigitalWrite(false);
}

void Buzzer::PlayTone(int hz, int noteBeat) {
  Execution* runner = Execution::Instance();
  if (!runner) {
    engine::Log::Warning("Buzzer.PlayTone needs the block list runner; the note is not played");
    return;
  }
  beat = noteBeat;
  if (!Player()->isPlaying() && IsAssembled()) {
    Player()->pitch = GetPitch(hz);
    DigitalWrite(true);
  }
  // The runner's step lasts the beat longer and ends with the sound off.
  engine::Ref<Buzzer> self(this);
  // Runs at the end of the step, hence the Ref instead of a captured this.
  runner->delayEndDelegate = [self] {
    if (Buzzer* buzzer = self.Get()) buzzer->DigitalWrite(false);
  };
  // The runner counts in seconds: a beat of 500 ms adds 0.5.
  runner->StretchStep(GetSecond(noteBeat));
}

}  // namespace KIVO
