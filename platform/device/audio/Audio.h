// Audio players that keep their state without a sound device: clips, sources and the high-pass
// filter. Playback runs on unscaled time, so a paused game (timeScale 0) does not stop sound. A
// non-looping play ends after length ÷ |pitch|; a loop never ends. Every call is recorded with its
// frame, so tests read what was played.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/templates/Fields.h"

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, float length) : name(std::move(name)), length_(length > 0 ? length : 0) {}
  // A steady tone of hz, one second long; played looping it sounds until stopped.
  static std::shared_ptr<AudioClip> CreateTone(float hz, bool looping);

  std::string name;
  float length() const { return length_; }  // seconds
  float toneFrequency = 0;                  // Hz, for tones
  bool loopsByDesign = false;

 private:
  float length_;
};

class AudioSource : public Behaviour, public Serializable {
 public:
  void Fields(FieldVisitor& v) override {
    v.Field("volume", volume);
    v.Field("pitch", pitch);
    v.Field("loop", loop);
    v.Field("mute", mute);
    v.Field("playOnAwake", playOnAwake);
  }

  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A new clip stops the source and rewinds it.
  void SetClip(std::shared_ptr<AudioClip> clip);

  // The position in the clip, in seconds.
  float time() const { return static_cast<float>(position_); }
  void SetTime(float seconds);

  // The clip on this source; resumes after Pause and restarts from 0 while playing.
  void Play();
  // Adds an overlapping voice for the clip; clip and isPlaying stay as they are.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  // Keeps the position; UnPause (or Play) goes on from it.
  void Pause();
  void UnPause();
  // Ends the clip and every one-shot, and rewinds to 0.
  void Stop();

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // The clip (when playing) and the one-shots still sounding.
  int voiceCount() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float volumeScale;
    double position;
  };
  void Record(const char* operation, const AudioClip* clip, float volumeScale = 1) const;
  double Step() const;

  std::shared_ptr<AudioClip> clip_;
  double position_ = 0;
  bool playing_ = false, paused_ = false;
  std::vector<OneShot> oneShots_;
};

// State only: the cutoff that the effect channel sets before each sound.
class AudioHighPassFilter : public Behaviour {
 public:
  float cutoffFrequency = 5000;  // Hz
  float highpassResonanceQ = 1;
};

// What the audio sources were told, in call order.
struct AudioCall {
  int frame = 0;
  std::string source;     // the source's object name
  std::string operation;  // "Play", "PlayOneShot", "Pause", "UnPause", "Stop"
  std::string clip;       // the clip's name, "" for none
  float volumeScale = 1;
};

class AudioRecorder {
 public:
  static const std::vector<AudioCall>& Calls();
  static void Clear();
};

}  // namespace engine
