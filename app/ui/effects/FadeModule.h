// A full-screen fade for a screen's controller: a black image "Fade" under the given canvas that
// never blocks input. A fade in reveals the screen (opaque to transparent), a fade out covers it.
// One-shot fades destroy the image at their end; the Reuse forms keep it for the next fade. The
// module is a handle: copies share the image and the completion callback, so a copy kept by a
// tween or a task stays valid after the controller dropped its own.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/tween/Ease.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class FadeModule {
 public:
  explicit FadeModule(engine::Canvas* canvas);

  engine::Image* fadeImage() const { return state_->fadeImage.Get(); }

  // Screen-sized, centred on the screen (the canvas is an overlay, so world units are pixels).
  void SetFadeImageSize();
  void SetFadeInDefaultColor();

  FadeModule& FadeIn(float fadeTime, engine::Ease ease);
  FadeModule& FadeOut(float fadeTime, engine::Ease ease);
  FadeModule& FadeInReuse(float fadeTime, engine::Ease ease);
  FadeModule& FadeOutReuse(float fadeTime, engine::Ease ease);
  // Waits for task, then starts the fade; ends with the module once the tween has started. A failed
  // task passes its failure on and leaves the image at its start colour.
  engine::Task<FadeModule> FadeInAfterTask(engine::Task<> task, float fadeTime, engine::Ease ease);
  engine::Task<FadeModule> FadeOutAfterTask(engine::Task<> task, float fadeTime, engine::Ease ease);
  // Read when a fade ends, so it may be set after the fade started.
  FadeModule& OnComplete(std::function<void()> action);

 private:
  struct State {
    engine::Ref<engine::Image> fadeImage;
    std::function<void()> completeCallback;
  };
  void Start(float fromAlpha, float toAlpha, float fadeTime, engine::Ease ease, bool reuse);
  static void OnEndFade(const std::shared_ptr<State>& state);
  static void OnEndFadeReuse(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace KIVO
