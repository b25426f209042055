// The controller of the guided circuit-assembly lesson. Opened with [practice (a
// std::shared_ptr<LearningCourse::Common::CircuitAssemble>), step id (int, default 0), learning flag (bool,
// default true)] after the opener has loaded "Scenes/CircuitAssembleScene";
// it loads the guide pictures, places a copy of the practice's model and walks the steps: each step
// plays its animations, guided steps lock navigation on their first visit until the guide box's button,
// a chain of guided steps is walked with that button and skipped as a whole by next and previous, and
// past the last step the finish popup offers to stay or leave. Content faults (missing animation
// entries, players or pictures) play nothing and are logged once per opening.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "circuits/lesson/page/Model_CircuitAssemble.h"
#include "circuits/lesson/page/Page_CircuitAssemble.h"
#include "circuits/lesson/players/AnimationPlayer.h"
#include "circuits/lesson/players/CircuitAssemble.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class Controller_CircuitAssemble : public Controller {
 public:
  static constexpr const char* LOBBY_SCENE = "Scenes/Lobby";
  static constexpr int PROGRESS_MAX = 99;

  Page_CircuitAssemble* view() const { return dynamic_cast<Page_CircuitAssemble*>(GetFrame()); }
  Model_CircuitAssemble* model() const { return dynamic_cast<Model_CircuitAssemble*>(GetModel()); }

  int index = 0;       // the current step
  int stepCount = 0;   // index of the last step
  int bestIndex = -1;  // the highest guided step reached so far
  int maxAnimLength = 0;
  int stepId = 0;
  std::string stepName, cachedAnimationName;  // not used
  bool isEnd = false;  // the finish popup was shown and no step entered since
  bool isLearning = true;
  engine::Ref<engine::Animator> animator;  // kept, not used
  std::shared_ptr<LearningCourse::Common::CircuitAssemble> data;
  std::vector<std::shared_ptr<engine::Sprite>> guideSprites;  // one per step, none without a picture
  engine::Ref<Modules::AnimationPlayer> animationPlayer;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  // Enters step i, or opens the finish popup past the last one.
  void CheckSteps(int i);
  void CheckIsGuided(const LearningCourse::Common::CircuitStep& step);
  // The first step at or after s without guideGroup; stepCount + 1 when the chain runs to the end.
  int GetGroupEnd(int s) const;
  // Going down from s (above 0), the first step without guideGroup; 0 when there is none.
  int GetGroupStart(int s) const;
  void OnClickCheck();
  void PlayAnimation();
  void OnClickAllParts();
  void OnClickBack();
  void ToggleWiring();
  void GoToLobby();

  // The progress bar's value on step i of a lesson whose last step is max.
  static int ProgressOf(int i, int max);
  // The wire number of an action name holding "wire" ("wire2" is 2); none when no number follows.
  static std::optional<int> WireNumberOf(const std::string& name);

 private:
  engine::Task<> OpenAsync(engine::Args objects, int opening);
  void PlayAction(LearningCourse::CircuitAssemble::CircuitAnimationPlayer& player, const std::string& name);
  void ReportFault(const std::string& fault);
  // The popups' exit button: GoToLobby while this lesson lives.
  std::function<void()> LeaveForLobby();
  const LearningCourse::Common::CircuitStep* StepAt(int i) const;

  int opening_ = 0;
  std::set<std::string> reportedFaults_;
  engine::Ref<engine::GameObject> modelCopy_;
};

}  // namespace KIVO
