// Background music and the app's effect sounds. Music is chosen by BGM_TYPE and effects by UI_SFX_TYPE;
// the clip behind each type comes from the audio containers (the UI set plus the set of the last
// content loaded). Two channels live under the manager's object: "SFXPlayer" (volume 0.8, with a
// high-pass filter) and "BGMPlayer" (looping, volume 0.3). The mute switches persist as the stored
// texts "SfxMute" and "BgmMute" ("True" or "False"). A scene singleton, initialised third at
// start-up; main thread only.
#pragma once

#include <map>
#include <memory>

#include "app/audio/AudioContainer.h"
#include "app/audio/AudioTypes.h"
#include "app/framework/Singleton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/device/audio/Audio.h"

namespace KIVO {

class AudioManager : public SingletonMono<AudioManager> {
 public:
  static constexpr const char* kFullClassName = "KIVO.AudioManager";
  using BGM_TYPE = KIVO::BGM_TYPE;
  using UI_SFX_TYPE = KIVO::UI_SFX_TYPE;
  using Contents = AudioContents;

  static constexpr float SFX_VOLUME = 0.8f;
  static constexpr float BGM_VOLUME = 0.3f;
  // The filter's cutoff for plain effect plays.
  static constexpr float DEFAULT_CUTOFF_FREQUENCY = 10.0f;

  // The clips that can be played now.
  std::map<BGM_TYPE, std::shared_ptr<engine::AudioClip>> BgmContainers;
  std::map<UI_SFX_TYPE, std::shared_ptr<engine::AudioClip>> SfxContainers;
  // The UI set, replaced by the loaded container on the first LoadClips.
  std::shared_ptr<AudioBase::AudioContainer> uiClipContainer = std::make_shared<AudioBase::AudioContainer>();
  // The current content set; none while LoadClips runs and after a UI-only load.
  std::shared_ptr<AudioBase::AudioContainer> elseClips = std::make_shared<AudioBase::AudioContainer>();
  engine::Ref<engine::AudioSource> sfxAudioSource;
  engine::Ref<engine::AudioHighPassFilter> sfxHighPassFilter;
  engine::Ref<engine::AudioSource> bgmAudioSource;
  BGM_TYPE currentBgmType = BGM_TYPE::NONE;

  // Once only: creates the two channels and applies the stored mute states.
  void Initialize();

  // Refills both tables with the UI set and the content's set. A call made while another runs waits
  // for it, so the tables are never filled by two loads at once.
  engine::Task<> LoadClips(Contents content);

  // Plays the type's clip once (overlapping plays allowed) at a 10 Hz cutoff; NONE and a type without
  // a clip do nothing.
  void PlaySfx(UI_SFX_TYPE type);
  void PlaySfx(UI_SFX_TYPE type, float cutoffFrequency);
  // Plays the type's clip on the effect channel in a loop until StopSfxLoop.
  void PlaySfxLoop(UI_SFX_TYPE type);
  void StopSfxLoop();

  // Puts the type's music on and plays it from the start; a type without a clip stops the music.
  void ChangeBgm(BGM_TYPE type);
  void PauseBgm();
  void PlayBgm();
  bool IsBgmPlaying() const;

  void ToggleMuteSfx(bool isOn);
  void ToggleMuteBgm(bool isOn);
  bool IsSfxMuted() const;
  bool IsBgmMuted() const;
  void SetSfxVolume(float volume);
  void SetBgmVolume(float volume);

  // The container address of a content set; empty for UI and values outside the enum.
  static const char* ContainerAddress(Contents content);

 private:
  engine::Task<> LoadClipsAfter(engine::Task<> previous, Contents content);
  engine::Task<> LoadClipsNow(Contents content);
  std::shared_ptr<engine::AudioClip> SfxClipOf(UI_SFX_TYPE type) const;

  engine::Task<> loadingClips_;
};

}  // namespace KIVO
