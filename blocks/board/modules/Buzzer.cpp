// Buzzer: the player, the gated writes and timed notes.
#include "blocks/board/modules/Buzzer.h"

#include "blocks/board/modules/ViewText.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/Waits.h"

namespace KIVO {

engine::AudioSource* Buzzer::Player() {
  auto* player = GetComponent<engine::AudioSource>();
  if (!player) {
    player = gameObject()->AddComponent<engine::AudioSource>();
    player->playOnAwake = false;
    player->loop = true;
  }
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
  engine::Ref<Buzzer> self(this);
  beat = noteBeat;
  if (!Player()->isPlaying() && IsAssembled()) {
    Player()->pitch = GetPitch(hz);
    DigitalWrite(true);
  }
  co_await engine::Delay(noteBeat);
  if (Buzzer* buzzer = self.Get()) buzzer->DigitalWrite(false);
}

void Buzzer::PlayTone(int /*hz*/, int /*beat*/) {
  // Its step protocol belongs to the block list runner, which is not on this board yet.
  engine::Log::Warning("Buzzer.PlayTone needs the block list runner; the note is not played");
}

}  // namespace KIVO
