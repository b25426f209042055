// The pads of the instrument board: a touch on a pad calls On, lifting the finger calls Off, and the
// controller does the same for the board's touch pins. Sounding pads play their clip on their own
// audio source; a pad without a clip stays silent.
#pragma once

#include <memory>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/device/audio/Audio.h"
#include "platform/templates/Fields.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class BopliModule : public engine::Behaviour, public engine::IPointerDown, public engine::IPointerUp {
 public:
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  virtual void On() = 0;
  virtual void Off() = 0;
  // The player that the controller gives this pad's clip to; none for a silent pad.
  virtual engine::AudioSource* NoteSource() { return nullptr; }
};

// Plays its clip from the start; the note rings to the end of the clip.
void PlayNote(engine::AudioSource* source);

// A pad that plays its clip and takes pushedColor while touched, white when released.
class BopliTintedPad : public BopliModule, public engine::Serializable {
 public:
  engine::Ref<engine::AudioSource> noteAudioSource;
  engine::Color pushedColor = engine::Color::white;

  void On() override;
  void Off() override;
  engine::AudioSource* NoteSource() override { return noteAudioSource.Get(); }
  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("pushedColor", pushedColor); }

 protected:
  virtual engine::Ref<engine::Image>& Picture() = 0;
};

class BopliPiano : public BopliTintedPad {
 public:
  engine::Ref<engine::Image> noteImage;

 protected:
  engine::Ref<engine::Image>& Picture() override { return noteImage; }
};

class BopliLaunchpad : public BopliTintedPad {
 public:
  engine::Ref<engine::Image> image;

 protected:
  engine::Ref<engine::Image>& Picture() override { return image; }
};

class BopliDrum : public BopliModule, public engine::Serializable {
 public:
  engine::Ref<engine::AudioSource> noteAudioSource;
  engine::Ref<engine::Transform> rectTransform;
  engine::Vector3 pushedScale{1.1f, 1.1f, 1.1f};

  void On() override;
  void Off() override;
  engine::AudioSource* NoteSource() override { return noteAudioSource.Get(); }
  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("pushedScale", pushedScale); }
};

// A string: dim at rest, lit while touched. An electric string fades out after the release at 0.5
// volume per second; touching it again stops the fade and plays at full volume.
class BopliGuitar : public BopliModule, public engine::Serializable {
 public:
  static constexpr float FADE_PER_SECOND = 0.5f;

  engine::Ref<engine::AudioSource> _AudioSource_Note;
  engine::Ref<engine::Image> _Image_Note;
  engine::Color normalColor = engine::Color::white;
  engine::Color _alphaColor{1, 1, 1, 0.4f};
  bool _isElectric = false;
  bool _isPlaying = false;

  void On() override;
  void Off() override;
  engine::AudioSource* NoteSource() override { return _AudioSource_Note.Get(); }
  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("normalColor", normalColor); }

 private:
  engine::Routine FadeOut();
  engine::Coroutine fade_;
};

// A pin picture of the tutorial screen: lights up while touched, no sound.
class BopliTutorialPin : public BopliModule, public engine::Serializable {
 public:
  engine::Ref<engine::Image> _pinBackgroundImage;
  engine::Color _pushedColor = engine::Color::white;
  engine::Color _normalColor = engine::Color::white;

  void On() override;
  void Off() override;
  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("_pushedColor", _pushedColor); }
};

}  // namespace KIVO
