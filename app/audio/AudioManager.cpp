/*
 * Plays music and effects on two channels, taking clips from tables that LoadClips fills.
 * Initialize has to come first: without channels the play calls do nothing. Each LoadClips request
 * is chained behind the previous one through loadingClips_, then empties the tables and fills them
 * from the UI set before the content set, so a type mapped by both keeps the UI clip. The loads
 * are coroutines that may outlive the manager, so they hold a Ref to it and test that after
 * waiting, before they touch a member.
 */
#include "app/audio/AudioManager.h"

#include <string>

#include "app/resources/ResourceManager.h"
#include "platform/core/log/Log.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {
namespace {

// A mute choice saved by an earlier run is found only under these exact keys; after a rename the
// channel would start unmuted.
constexpr const char* SFX_MUTE_KEY = "SfxMute";
constexpr const char* BGM_MUTE_KEY = "BgmMute";
constexpr const char* UI_CONTAINER = "Sound/asset_audioClip_ui";

// Muted exactly when the stored text is "True"; "true", anything else or nothing is unmuted.
bool StoredMute(const char* key) { return engine::Prefs::GetString(key, "") == "True"; }
// StoredMute compares with "True" exactly, so the two functions have to change together.
const char* MuteText(bool muted) { return muted ? "True" : "False"; }

engine::AudioSource* CreateChannel(engine::GameObject* owner, const char* name, float volume) {
  engine::GameObject* object = engine::GameObject::Create(name, owner);
  auto* source = object->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->volume = volume;
  return source;
}

// The address is taken by value because the coroutine still needs it after suspending, when a
// caller's temporary string would be gone. A null result becomes an exception, so callers may use
// the container without a null check.
engine::Task<std::shared_ptr<AudioBase::AudioContainer>> LoadContainer(std::string address) {
  engine::Task<std::shared_ptr<AudioBase::AudioContainer>> load =
      ResourceManager::Instance()->LoadAssetAsync<AudioBase::AudioContainer>(address, true);
  std::shared_ptr<AudioBase::AudioContainer> container = co_await load;
  if (!container) throw engine::AssetException("The asset at '" + address + "' is not an audio container");
  co_return container;
}

// Unlike LoadContainer, this hands a null clip on; SfxClipOf and ChangeBgm treat a null entry as a
// missing one.
engine::Task<std::shared_ptr<engine::AudioClip>> LoadClip(std::string address) {
  engine::Task<std::shared_ptr<engine::AudioClip>> load =
      ResourceManager::Instance()->LoadAssetAsync<engine::AudioClip>(address, true);
  co_return co_await load;
}

// Loads each entry's clip in table order, one at a time, into the manager's table. A type the table
// already holds keeps its clip (logged) and the rest still loads. False once the manager is gone.
template <class Type>
engine::Task<bool> AddClips(engine::Ref<AudioManager> self, std::map<Type, std::string> entries,
                            std::map<Type, std::shared_ptr<engine::AudioClip>> AudioManager::*table,
                            std::string container) {
  // The entries are the coroutine's own copy, so a container replaced during a wait can't disturb
  // the iteration.
  for (const auto& [type, address] : entries) {
    if (!self) co_return false;
    // Testing before the load spares loading a clip that would be dropped. With type 2 already
    // filled from the UI set, a content set mapping 2 and 17 logs 2 and still loads 17.
    if ((self.Get()->*table).contains(type)) {
      engine::Log::Warning("Audio container " + container + " maps sound type " +
                           std::to_string(static_cast<int>(type)) + " again; the first clip is kept");
      continue;
    }
    engine::Task<std::shared_ptr<engine::AudioClip>> clip = LoadClip(address);
    std::shared_ptr<engine::AudioClip> loaded = co_await clip;
    if (!self) co_return false;
    (self.Get()->*table).emplace(type, loaded);
  }
  co_return static_cast<bool>(self);
}

}  // namespace

const char* AudioManager::ContainerAddress(Contents content) {
  switch (content) {
    case Contents::GAME: return "Sound/asset_audioClip_game";
    case Contents::MAKINIG_CONTENTS: return "Sound/asset_audioClip_makingContents";
    case Contents::LEARNING_COURSE: return "Sound/asset_audioClip_learningCourse";
    // LoadClipsNow loads the UI set before it asks for an address, so UI has none of its own here.
    case Contents::UI: break;
  }
  return "";
}

void AudioManager::Initialize() {
  if (isAlreadyInitialized) return;
  // Set before the channels are made, so a repeated call can't add a second pair.
  isAlreadyInitialized = true;
  engine::AudioSource* sfx = CreateChannel(gameObject(), "SFXPlayer", SFX_VOLUME);
  // The filter goes on the effect channel's object alone, which keeps it off the music.
  sfxHighPassFilter = sfx->gameObject()->AddComponent<engine::AudioHighPassFilter>();
  sfx->mute = StoredMute(SFX_MUTE_KEY);
  sfxAudioSource = sfx;
  engine::AudioSource* bgm = CreateChannel(gameObject(), "BGMPlayer", BGM_VOLUME);
  bgm->loop = true;
  bgm->mute = StoredMute(BGM_MUTE_KEY);
  bgmAudioSource = bgm;
}

engine::Task<> AudioManager::LoadClips(Contents content) {
  engine::Task<> load = LoadClipsAfter(loadingClips_, content);
  // Storing the newest task makes the requests a queue: with A, B and C called in a row, C waits
  // for B, which waits for A.
  loadingClips_ = load;
  return load;
}

// Two loads at once would clear and refill the same tables in turns; the later one waits instead.
engine::Task<> AudioManager::LoadClipsAfter(engine::Task<> previous, Contents content) {
  engine::Ref<AudioManager> self(this);
  if (!previous.IsCompleted()) {
    try {
      co_await previous;
    } catch (...) {
      // The earlier caller sees its own failure; this load goes on.
    }
  }
  if (!self) co_return;
  engine::Task<> load = self->LoadClipsNow(content);
  co_await load;
}

engine::Task<> AudioManager::LoadClipsNow(Contents content) {
  engine::Ref<AudioManager> self(this);
  // From here until the refill, a requested sound has no clip. If a load throws, the entries added
  // up to then stay.
  SfxContainers.clear();
  BgmContainers.clear();
  elseClips = nullptr;

  // The member starts as an empty container, so the first load fetches the real one and later
  // loads reuse it. Its clips are still requested again each time, since the tables were cleared.
  if (!uiClipContainer || !uiClipContainer->HasTables()) {
    engine::Task<std::shared_ptr<AudioBase::AudioContainer>> ui = LoadContainer(UI_CONTAINER);
    auto container = co_await ui;
    if (!self) co_return;
    uiClipContainer = container;
  }
  std::shared_ptr<AudioBase::AudioContainer> uiSet = uiClipContainer;
  engine::Task<bool> uiMusic = AddClips(self, uiSet->bgmClip.map, &AudioManager::BgmContainers, UI_CONTAINER);
  if (!co_await uiMusic) co_return;
  engine::Task<bool> uiEffects = AddClips(self, uiSet->sfxClip.map, &AudioManager::SfxContainers, UI_CONTAINER);
  if (!co_await uiEffects) co_return;

  std::string address = ContainerAddress(content);
  if (address.empty()) co_return;
  engine::Task<std::shared_ptr<AudioBase::AudioContainer>> set = LoadContainer(address);
  std::shared_ptr<AudioBase::AudioContainer> contentSet = co_await set;
  if (!self) co_return;
  // Set before the set's clips are loaded, so a non-null elseClips doesn't yet mean full tables.
  elseClips = contentSet;
  engine::Task<bool> music = AddClips(self, contentSet->bgmClip.map, &AudioManager::BgmContainers, address);
  if (!co_await music) co_return;
  engine::Task<bool> effects = AddClips(self, contentSet->sfxClip.map, &AudioManager::SfxContainers, address);
  co_await effects;
}

std::shared_ptr<engine::AudioClip> AudioManager::SfxClipOf(UI_SFX_TYPE type) const {
  auto it = SfxContainers.find(type);
  if (it != SfxContainers.end() && it->second) return it->second;
  engine::Log::Warning("No clip for sound type " + std::to_string(static_cast<int>(type)) + "; nothing played");
  return nullptr;
}

void AudioManager::PlaySfx(UI_SFX_TYPE type) {
  // Returning before the lookup keeps NONE from logging a missing clip or changing the cutoff.
  if (type == UI_SFX_TYPE::NONE) return;
  PlaySfx(type, DEFAULT_CUTOFF_FREQUENCY);
}

void AudioManager::PlaySfx(UI_SFX_TYPE type, float cutoffFrequency) {
  std::shared_ptr<engine::AudioClip> clip = SfxClipOf(type);
  // Checked before the filter is touched, so a type without a clip leaves the cutoff as it was.
  if (!clip || !sfxAudioSource) return;
  if (sfxHighPassFilter) sfxHighPassFilter->cutoffFrequency = cutoffFrequency;
  sfxAudioSource->PlayOneShot(clip);
}

// The clip goes on the channel itself: a one-shot voice would ignore the loop flag and play once.
void AudioManager::PlaySfxLoop(UI_SFX_TYPE type) {
  std::shared_ptr<engine::AudioClip> clip = SfxClipOf(type);
  if (!clip || !sfxAudioSource) return;
  // The filter is shared by the whole effect channel, so a cutoff left by an earlier PlaySfx has
  // to be replaced.
  if (sfxHighPassFilter) sfxHighPassFilter->cutoffFrequency = DEFAULT_CUTOFF_FREQUENCY;
  sfxAudioSource->SetClip(clip);
  sfxAudioSource->loop = true;
  sfxAudioSource->Play();
}

void AudioManager::StopSfxLoop() {
  if (!sfxAudioSource) return;
  sfxAudioSource->Stop();
  // Puts the flag back to the state Initialize leaves the channel in.
  sfxAudioSource->loop = false;
}

void AudioManager::ChangeBgm(BGM_TYPE type) {
  // Recorded even if no clip or channel is found, so it names the music last asked for, not what
  // is sounding.
  currentBgmType = type;
  if (!bgmAudioSource) return;
  auto it = BgmContainers.find(type);
  if (it == BgmContainers.end() || !it->second) {
    // NONE asks for silence; any other type without a clip is a content fault worth a line.
    if (type != BGM_TYPE::NONE)
      engine::Log::Warning("No music for type " + std::to_string(static_cast<int>(type)) + "; the music stops");
    bgmAudioSource->Stop();
    return;
  }
  bgmAudioSource->SetClip(it->second);
  bgmAudioSource->Play();
}

void AudioManager::PauseBgm() {
  if (bgmAudioSource) bgmAudioSource->Pause();
}

// Chooses no clip itself: it plays what ChangeBgm last put on the channel, and after PauseBgm goes
// on from the paused position.
void AudioManager::PlayBgm() {
  if (bgmAudioSource) bgmAudioSource->Play();
}

bool AudioManager::IsBgmPlaying() const { return bgmAudioSource && bgmAudioSource->isPlaying(); }

void AudioManager::ToggleMuteSfx(bool isOn) {
  if (sfxAudioSource) sfxAudioSource->mute = isOn;
  // Stored even when there is no channel yet; Initialize then picks the choice up.
  engine::Prefs::SetString(SFX_MUTE_KEY, MuteText(isOn));
}

void AudioManager::ToggleMuteBgm(bool isOn) {
  if (bgmAudioSource) bgmAudioSource->mute = isOn;
  engine::Prefs::SetString(BGM_MUTE_KEY, MuteText(isOn));
}

bool AudioManager::IsSfxMuted() const { return sfxAudioSource && sfxAudioSource->mute; }
bool AudioManager::IsBgmMuted() const { return bgmAudioSource && bgmAudioSource->mute; }

// Volumes are not stored, and one set before Initialize is lost: the channels start at SFX_VOLUME
// and BGM_VOLUME.
void AudioManager::SetSfxVolume(float volume) {
  if (sfxAudioSource) sfxAudioSource->volume = volume;
}

void AudioManager::SetBgmVolume(float volume) {
  if (bgmAudioSource) bgmAudioSource->volume = volume;
}

}  // namespace KIVO
