// The base of the maker space's first-time 3D hints: an overlay over the 3D view that shows a gesture
// until the learner has made it once. Done-state lives in stored preferences under tutorialKey +
// "TutorialIsDone". Each hint keeps its own tweens and routines and stops only those: the engine has
// no global kill, and stopping other objects' tweens would cut a springing stick or lid off half-way.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/templates/Methods.h"
#include "platform/tween/Tween.h"

namespace KIVO {

class Tutorial : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr const char* DONE_SUFFIX = "TutorialIsDone";
  static constexpr const char* NO_KEY_ERROR = "string tutorialKey is not assigned";

  std::string tutorialKey;

  // Runs the hint when it is not done yet, or always when forced.
  void StartTutorial(bool forceExecute);
  // Ends the hint and marks it done for good.
  void StopTutorial();
  bool IsTutorialDone() const;
  void SetTutorialDone();

  void Fields(engine::FieldVisitor& v) override { v.Field("tutorialKey", tutorialKey); }

 protected:
  virtual void StartTutorialDetail() = 0;
  virtual void StopTutorialDetail() = 0;

  void Show() { gameObject()->SetActive(true); }
  void Hide() { gameObject()->SetActive(false); }
  // The main camera's screen point of a 3D object divided by the canvas scale, read as the x scale
  // of this hint's grandparent: (a, b) of the hint layouts.
  engine::Vector2 ScreenPointOf(const engine::Transform* target) const;
  // A tween of this hint, stopped by KillOwnTweens.
  engine::Tween& Keep(engine::Tween tween);
  void KillOwnTweens();
  // Stops this hint's tweens and routines and hides it.
  void EndOwnMotion();
  // The crank and stick hints' fade-in: white at alpha 0, 0.1, … while alpha ≤ 1.2 (a single-precision
  // sum, so 12 steps ending at 1.1), 0.03 s after each, then `then`.
  engine::Routine FadeInWhite(std::vector<engine::Ref<engine::Graphic>> graphics, std::function<void()> then);

 private:
  std::vector<engine::Tween> ownTweens_;
};

}  // namespace KIVO
