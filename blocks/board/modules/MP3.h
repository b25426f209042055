// The MP3 module of a block circuit: three clips (files 0, 1, 2) on its own audio player, a volume of
// 0–30 and timed plays. Plays act only while the part is assembled.
#pragma once

#include <memory>
#include <vector>

#include "blocks/board/Module.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/device/audio/Audio.h"
#include "platform/templates/Fields.h"

namespace KIVO {

class MP3 : public Module, public engine::Serializable {
 public:
  static constexpr int FILE_COUNT = 3;
  static constexpr float MAX_VOLUME = 30;
  // The volume of a play in the block list runner's step.
  static constexpr float STEP_PLAY_VOLUME = 0.6f;

  std::vector<std::shared_ptr<engine::AudioClip>> audioClips;
  // The length of the last timed play, in seconds.
  float second = 0;

  // Gated: plays file 0–2 to its end; other files do nothing.
  void PlayInfinite(int file);
  // Plays file 0–2 (gated), waits second × 1000 ms whether or not it played, then stops. Other files
  // do nothing; a negative or non-finite length waits nothing.
  engine::Task<> PlayDurationAsync(int file, float second);
  // Player volume = volume ÷ 30.
  void SetVolume(int volume);
  // The block list runner's form of a timed play of file 0–2 at volume 0.6: the runner's step
  // lasts second longer and ends with the player stopped. Other files do nothing.
  void Play(int file, int second);
  void OffModule() override;

  engine::AudioSource* Player();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("audioClips", audioClips); }

 private:
  // The clip of a file 0–2, or none (a missing clip is a template fault).
  std::shared_ptr<engine::AudioClip> ClipOf(int file);
  void PlayClip(const std::shared_ptr<engine::AudioClip>& clip, int file);
};

}  // namespace KIVO
