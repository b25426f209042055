// The pads' looks and sounds, and the electric string's fade.
#include "blocks/board/instrument/BopliModules.h"

#include <algorithm>

#include "platform/core/loop/Time.h"

namespace KIVO {

// Gives each pad kind its response to On and Off, whether the call comes from a finger or from the
// controller. Awake looks up the components on the pad's own object, and the later calls check
// them, so a pad lacking a picture or player still does the rest. Off changes only the look,
// except on an electric string, where it also starts a fade.
void BopliModule::OnPointerDown(engine::PointerEventData& /*eventData*/) { On(); }
void BopliModule::OnPointerUp(engine::PointerEventData& /*eventData*/) { Off(); }

void PlayNote(engine::AudioSource* source) {
  if (!source || !source->clip()) return;
  // Stopping first makes a repeated touch start the clip again from its beginning.
  source->Stop();
  source->Play();
}

void BopliTintedPad::Awake() {
  noteAudioSource = GetComponent<engine::AudioSource>();
  Picture() = GetComponent<engine::Image>();
}
void BopliTintedPad::On() {
  PlayNote(noteAudioSource.Get());
  if (engine::Image* picture = Picture().Get()) picture->color = pushedColor;
}
void BopliTintedPad::Off() {
  if (engine::Image* picture = Picture().Get()) picture->color = engine::Color::white;
}

void BopliDrum::Awake() {
  noteAudioSource = GetComponent<engine::AudioSource>();
  rectTransform = transform();
}
void BopliDrum::On() {
  PlayNote(noteAudioSource.Get());
  if (engine::Transform* pad = rectTransform.Get()) pad->SetLocalScale(pushedScale);
}
void BopliDrum::Off() {
  if (engine::Transform* pad = rectTransform.Get()) pad->SetLocalScale(engine::Vector3::one);
}

void BopliGuitar::Awake() {
  _AudioSource_Note = GetComponent<engine::AudioSource>();
  _Image_Note = GetComponent<engine::Image>();
  _alphaColor = normalColor;
  _alphaColor.a = 0.4f;
  if (engine::Image* picture = _Image_Note.Get()) picture->color = _alphaColor;
}
void BopliGuitar::On() {
  _isPlaying = true;
  // The fade must end before the volume is set back to 1, or it could go on lowering the new note.
  if (fade_) StopCoroutine(fade_);
  fade_ = {};
  if (engine::AudioSource* source = _AudioSource_Note.Get()) {
    source->volume = 1;
    PlayNote(source);
  }
  if (engine::Image* picture = _Image_Note.Get()) picture->color = normalColor;
}
void BopliGuitar::Off() {
  _isPlaying = false;
  if (engine::Image* picture = _Image_Note.Get()) picture->color = _alphaColor;
  // A second release during a fade starts no other one; two at once would lower the volume twice
  // as fast.
  if (_isElectric && !fade_.IsRunning()) fade_ = StartCoroutine(FadeOut());
}
engine::Routine BopliGuitar::FadeOut() {
  while (!_isPlaying) {
    engine::AudioSource* source = _AudioSource_Note.Get();
    if (!source || source->volume <= 0) break;
    // A frame of 0.1 s takes off 0.05; the clamp makes the last step land on exactly 0.
    source->volume = std::max(0.0f, source->volume - FADE_PER_SECOND * engine::Time::deltaTime());
    co_yield engine::Routine::NextFrame{};
  }
}

void BopliTutorialPin::Awake() {
  _pinBackgroundImage = GetComponent<engine::Image>();
  if (engine::Image* picture = _pinBackgroundImage.Get()) _normalColor = picture->color;
}
void BopliTutorialPin::On() {
  if (engine::Image* picture = _pinBackgroundImage.Get()) picture->color = _pushedColor;
}
void BopliTutorialPin::Off() {
  if (engine::Image* picture = _pinBackgroundImage.Get()) picture->color = _normalColor;
}

}  // namespace KIVO
