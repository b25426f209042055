// MP3: clip selection, volume and timed plays.
#include "blocks/board/modules/MP3.h"

#include <cmath>

#include "blocks/board/modules/ViewText.h"
#include "blocks/runner/Execution.h"
#include "platform/core/log/Log.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/tasks/Waits.h"

namespace KIVO {

// Plays one of three clips through an audio source on the module's own object. Player() returns
// that source and adds one when there is none, so Awake calls it to have the source ready before
// the first play. Both timed forms record their length in second, start the clip only while the
// part is assembled and finish in OffModule; PlayDurationAsync does its own waiting, while Play
// leaves the wait to the runner's step.
void MP3::Awake() {
  Module::Awake();
  Player();
}

engine::AudioSource* MP3::Player() {
  if (auto* player = GetComponent<engine::AudioSource>()) return player;
  auto* player = gameObject()->AddComponent<engine::AudioSource>();
  // Only a source created here gets these settings; one already on the object keeps its own.
  player->loop = false;
  player->playOnAwake = false;
  return player;
}

std::shared_ptr<engine::AudioClip> MP3::ClipOf(int file) {
  if (file < 0 || file >= FILE_COUNT) return nullptr;
  // A short list and an empty slot count as the same fault: with two clips, file 2 fails the size
  // test before its slot is read.
  if (static_cast<size_t>(file) >= audioClips.size() || !audioClips[static_cast<size_t>(file)]) {
    LogTemplateFault("no clip for file " + std::to_string(file));
    return nullptr;
  }
  return audioClips[static_cast<size_t>(file)];
}

void MP3::PlayClip(const std::shared_ptr<engine::AudioClip>& clip, int file) {
  engine::AudioSource* player = Player();
  player->SetClip(clip);
  player->Play();
  ReportChange("play file " + std::to_string(file) + " volume " + ViewText::Number(player->volume));
}

void MP3::PlayInfinite(int file) {
  if (file < 0 || file >= FILE_COUNT || !IsAssembled()) return;
  if (auto clip = ClipOf(file)) PlayClip(clip, file);
}

engine::Task<> MP3::PlayDurationAsync(int file, float playSeconds) {
  if (file < 0 || file >= FILE_COUNT) co_return;
  // The module can be destroyed during the wait, so the stop goes through this reference and is
  // skipped once it no longer resolves.
  engine::Ref<MP3> self(this);
  second = playSeconds;
  if (IsAssembled())
    if (auto clip = ClipOf(file)) PlayClip(clip, file);
  // Whole milliseconds; a non-finite length stays non-finite, which the delay ends at once.
  const double ms = std::isfinite(playSeconds) ? engine::Mathf::SaturatingToInt(playSeconds * 1000.0) : playSeconds;
  co_await engine::Delay(ms);
  if (MP3* mp3 = self.Get()) mp3->OffModule();
}

void MP3::SetVolume(int volume) {
  Player()->volume = static_cast<float>(volume) / MAX_VOLUME;
  ReportChange("volume " + ViewText::Number(Player()->volume));
}

void MP3::Play(int file, int playSeconds) {
  if (file < 0 || file >= FILE_COUNT) return;
  Execution* runner = Execution::Instance();
  if (!runner) {
    engine::Log::Warning("MP3.Play needs the block list runner; the file is not played");
    return;
  }
  second = static_cast<float>(playSeconds);
  if (IsAssembled())
    if (auto clip = ClipOf(file)) {
      // Set before PlayClip, whose report includes the volume.
      Player()->volume = STEP_PLAY_VOLUME;
      PlayClip(clip, file);
    }
  // The runner's step lasts the play longer and ends with the player stopped.
  engine::Ref<MP3> self(this);
  runner->delayEndDelegate = [self] {
    if (MP3* mp3 = self.Get()) mp3->OffModule();
  };
  runner->StretchStep(second);
}

void MP3::OffModule() {
  Player()->Stop();
  ReportChange("stop");
}

}  // namespace KIVO
