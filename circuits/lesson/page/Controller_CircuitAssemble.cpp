/*
 * Leads the learner through the steps of one circuit practice. OnOpen starts OpenAsync, which
 * reads the arguments, loads the guide pictures, instantiates the model and then enters step 0
 * through CheckSteps. Each later move goes through CheckSteps too: it sets index, plays the step's
 * animations, has CheckIsGuided rebind the page's buttons, and updates wiring and progress. The
 * button callbacks share index and read it when clicked, not when bound. Moving past the last step
 * opens the finish popup and sets isEnd, which lets the back button leave without asking.
 */
#include "circuits/lesson/page/Controller_CircuitAssemble.h"

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/cloud/AnalyticsManager.h"
#include "app/common/Enum.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/UtilMethod.h"
#include "app/util/Util_Convert.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {
namespace {

using LearningCourse::Common::CircuitAssemble;
using LearningCourse::Common::CircuitStep;
using LearningCourse::CircuitAssemble::CircuitAnimationPlayer;
using LearningCourse::CircuitAssemble::ModuleAnimationPlayer;
using LearningCourse::CircuitAssemble::PracticeAnimationPlayer;
using Action = std::function<void()>;

UIManager& Screens() { return *UIManager::Instance(); }
std::string Text(std::string_view key) { return UtilMethod::GetLocalizedText(key); }
// The popups' stay and cancel buttons: the popup closes, the lesson stays.
void ClosePopup() { Screens().CloseFrame(false); }

}  // namespace

void Controller_CircuitAssemble::Initialize() {
  Page_CircuitAssemble* page = view();
  if (!page) return;
  engine::Ref<Controller_CircuitAssemble> self(this);
  // Wraps a method so that a click arriving after the controller is gone does nothing; the page's
  // callbacks hold a Ref, not a bare this.
  auto bound = [self](void (Controller_CircuitAssemble::*operation)()) -> Action {
    return [self, operation] {
      if (self) (self.Get()->*operation)();
    };
  };
  page->OnClickReplay = bound(&Controller_CircuitAssemble::PlayAnimation);
  page->OnClickBack = bound(&Controller_CircuitAssemble::OnClickBack);
  page->OnClickAndroidBackButton = bound(&Controller_CircuitAssemble::OnClickBack);
  page->OnClickAllParts = bound(&Controller_CircuitAssemble::OnClickAllParts);
  // Starting bindings only: CheckIsGuided replaces next and previous at each step, and check at
  // each guided one.
  page->OnClickNext = [self] {
    if (self) self->CheckSteps(self->index + 1);
  };
  page->OnClickPrev = [self] {
    if (self) self->CheckSteps(self->index - 1);
  };
  page->OnClickCheck = bound(&Controller_CircuitAssemble::OnClickCheck);
  page->OnClickWiringPopup = bound(&Controller_CircuitAssemble::ToggleWiring);
  page->OnClickTek = bound(&Controller_CircuitAssemble::ToggleWiring);
}

// Each opening takes a new number, so an earlier opening still waiting for a picture can tell that
// it has been overtaken and stop.
void Controller_CircuitAssemble::OnOpen(const engine::Args& objects) { OpenAsync(objects, ++opening_).Forget(); }

engine::Task<> Controller_CircuitAssemble::OpenAsync(engine::Args objects, int opening) {
  engine::Ref<Controller_CircuitAssemble> self(this);
  reportedFaults_.clear();
  data = ArgOf<std::shared_ptr<CircuitAssemble>>(objects, 0).value_or(nullptr);
  stepId = ArgOf<int>(objects, 1).value_or(0);
  isLearning = ArgOf<bool>(objects, 2).value_or(true);
  if (!data || data->circuitStep.empty()) {
    engine::Log::Error(data ? "Controller_CircuitAssemble: the practice has no steps"
                            : "Controller_CircuitAssemble: opened without a circuit practice");
    // A practice without steps is dropped as well, so that CheckSteps, StepAt and OnClickAllParts
    // return early if a click still comes in.
    data = nullptr;
    Screens().CloseFrame(true);
    co_return;
  }
  // Keeps the practice alive across the waits below, even if another opening replaces data while
  // the loop is walking its steps.
  std::shared_ptr<CircuitAssemble> practice = data;
  // Both hold the index of the last step, not the number of steps: a practice of five steps gives
  // 4.
  stepCount = maxAnimLength = static_cast<int>(practice->circuitStep.size()) - 1;
  index = 0;
  // Below every index, so that a guided step 0 counts as not yet visited and locks its buttons.
  bestIndex = -1;
  isEnd = false;

  // One picture after the other; a picture that does not load counts as none.
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  for (const CircuitStep& step : practice->circuitStep) {
    std::shared_ptr<engine::Sprite> sprite;
    if (!step.guideImage.subObjectName.empty()) {
      try {
        engine::Task<std::shared_ptr<engine::Sprite>> load =
            ResourceManager::Instance()->LoadAssetAsync<engine::Sprite>(step.guideImage);
        sprite = co_await load;
      } catch (const std::exception&) {
        sprite = nullptr;
      }
      // Checked after each wait, whether the load worked or failed. The Ref comes first, since
      // opening_ may only be read while the controller exists.
      if (!self || self->opening_ != opening) co_return;
      if (!sprite)
        self->ReportFault("guide picture missing: " + step.guideImage.assetGUID + "/" + step.guideImage.subObjectName);
    }
    // Pushed even when null: guideSprites is indexed by step, so a skipped entry would shift the
    // later pictures onto the wrong steps.
    sprites.push_back(std::move(sprite));
  }
  guideSprites = std::move(sprites);

  if (practice->model) {
    engine::GameObject* copy = engine::Instantiate(*practice->model);
    modelCopy_ = copy;
    animator = copy ? copy->GetComponent<engine::Animator>() : nullptr;
    animationPlayer = copy ? copy->GetComponent<Modules::AnimationPlayer>() : nullptr;
  }
  // The lesson goes on without animations: PlayAnimation returns at once when there is no player,
  // while guides and wiring still work.
  if (!animationPlayer) ReportFault("the practice's model has no AnimationPlayer: no animations play");

  // Has to follow the loading above, because entering a step reads guideSprites and
  // animationPlayer.
  CheckSteps(0);
  Page_CircuitAssemble* page = view();
  if (page && practice->parts.empty()) page->HideButtonAllParts();
  AnalyticsManager::Instance()->SendEventLog(
      "viewed_learningCircuit", std::vector<AnalyticsManager::Parameter>{{"learningCourseId", isLearning ? 1 : 3},
                                                                          {"stepId", stepId}});
}

// Gives null without data or outside the steps, which CheckSteps uses to notice an index below 0.
const CircuitStep* Controller_CircuitAssemble::StepAt(int i) const {
  if (!data || i < 0 || i >= static_cast<int>(data->circuitStep.size())) return nullptr;
  return &data->circuitStep[static_cast<size_t>(i)];
}

void Controller_CircuitAssemble::CheckSteps(int i) {
  Page_CircuitAssemble* page = view();
  if (!page || !data) return;
  index = i;
  isEnd = false;
  // With five steps, stepCount is 4 and a move to 5 ends here. Index goes back to 4, so a learner
  // who stays is still on the last step; isEnd holds until CheckSteps runs again.
  if (i > stepCount) {
    Screens()
        .OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_FINISH,
                        engine::Args{Text("message_popup_circuit_finish"), Text("button_stay"), Text("text_exit"),
                                     Action(ClosePopup), LeaveForLobby(), Enum::POPUP_NILOTEK_SMALL_IMAGE_TYPE::TEK})
        .Forget();
    isEnd = true;
    index = stepCount;
    AnalyticsManager::Instance()->SendEventLog(
        "viewed_circuitComplete",
        std::vector<AnalyticsManager::Parameter>{{"pageName", isLearning ? "learning" : "exploring"},
                                                 {"stepId", stepId}});
    return;
  }
  const CircuitStep* step = StepAt(i);
  if (!step) {  // below step 0: the buttons that lead there are locked, but stay in range
    index = std::clamp(i, 0, stepCount);
    step = StepAt(index);
  }
  // Must come before CheckIsGuided, which may lock both buttons; in the other order this call
  // would undo that lock.
  page->DisableNextPrevButton(index == 0 ? ButtonStatus::INACTIVE_PREV : ButtonStatus::ACTIVE_BOTH);
  PlayAnimation();
  CheckIsGuided(*step);
  page->SetWiring(step->wiringInfo, step->isWiring);
  // Inside this branch an unguided step must be a wiring step, so the first argument always equals
  // isWiring.
  if (step->isGuided || step->isWiring)
    page->SetButtonTek(step->isWiring || !step->isGuided, true);
  else
    page->SetButtonTek(false, false);
  page->SetProgress(ProgressOf(index, maxAnimLength));
}

// Multiplies before dividing, because the whole-number i / max would be 0 for every step before
// the last. With max 4, step 1 gives a quarter of PROGRESS_MAX, rounded down. A practice of one
// step has max 0 and stays at 0.
int Controller_CircuitAssemble::ProgressOf(int i, int max) {
  if (max <= 0) return 0;
  return std::min(PROGRESS_MAX, i * PROGRESS_MAX / max);
}

void Controller_CircuitAssemble::CheckIsGuided(const CircuitStep& step) {
  Page_CircuitAssemble* page = view();
  if (!page) return;
  engine::Ref<Controller_CircuitAssemble> self(this);
  // The target is worked out at the click, from the index of that moment. The lambdas passed in
  // capture nothing, which lets them convert to plain function pointers.
  auto stepTo = [self](int (*target)(const Controller_CircuitAssemble&)) -> Action {
    return [self, target] {
      if (self) self->CheckSteps(target(*self.Get()));
    };
  };
  const Action next = stepTo([](const Controller_CircuitAssemble& c) { return c.index + 1; });
  const Action previous = stepTo([](const Controller_CircuitAssemble& c) { return c.index - 1; });
  if (!step.isGuided) {
    page->SetGuideStatus(false);
    page->OnClickNext = next;
    page->OnClickPrev = previous;
    return;
  }
  // On the last step this is the step itself, so a guided last step with guideGroup set still
  // takes the "button_next" branch, and its check button leads to the finish popup.
  const CircuitStep* following = StepAt(std::min(stepCount, index + 1));
  page->SetGuideStatus(true);
  // A guided step further on than bestIndex locks next and previous, leaving the check button as
  // the way forward. Coming back to step 2 with bestIndex at 3 skips the lock.
  if (bestIndex < index) {
    page->DisableNextPrevButton(ButtonStatus::INACTIVE_BOTH);
    bestIndex = index;
  }
  std::shared_ptr<engine::Sprite> picture =
      index < static_cast<int>(guideSprites.size()) ? guideSprites[static_cast<size_t>(index)] : nullptr;
  // Inside a chain of guided steps, check moves on by one step while next and previous jump to the
  // ends of the chain.
  if (following && following->isGuided && step.guideGroup) {
    page->SetGuide(step.text, picture, "button_next");
    page->OnClickCheck = next;
    page->OnClickNext = stepTo([](const Controller_CircuitAssemble& c) { return c.GetGroupEnd(c.index); });
    page->OnClickPrev = stepTo([](const Controller_CircuitAssemble& c) { return c.GetGroupStart(c.index); });
  } else {
    page->SetGuide(step.text, picture, "button_ok");
    page->OnClickCheck = [self] {
      if (self) self->OnClickCheck();
    };
    page->OnClickNext = next;
    page->OnClickPrev = previous;
  }
}

// Finds the first step from s onwards with guideGroup off, s included. If steps 2 and 3 have it on
// and step 4 has it off, starting at 2 gives 4.
int Controller_CircuitAssemble::GetGroupEnd(int s) const {
  for (int j = std::max(s, 0); j <= stepCount; ++j)
    if (!StepAt(j)->guideGroup) return j;
  // A chain that runs to the last step: "next" leads past it, to the finish popup.
  return stepCount + 1;
}

// The same search backwards: with step 1 off and steps 2 and 3 on, starting at 3 gives 1, the step
// before the chain. Step 0 is the answer when nothing earlier stops the search.
int Controller_CircuitAssemble::GetGroupStart(int s) const {
  for (int j = std::min(s, stepCount); j > 0; --j)
    if (!StepAt(j)->guideGroup) return j;
  return 0;
}

// Dismisses the guide but stays on the same step, and lifts the lock that CheckIsGuided put on
// next and previous.
void Controller_CircuitAssemble::OnClickCheck() {
  Page_CircuitAssemble* page = view();
  if (!page) return;
  page->SetGuideStatus(false);
  page->DisableNextPrevButton(ButtonStatus::ACTIVE_BOTH);
  page->SetButtonTek(false, false);
}

// Reads the number after the first "wire" in the name: "wire12" leaves "12", which gives 12 with
// either fallback. "wire" followed by no number gives 0 and 1, which differ, so the result is
// empty.
std::optional<int> Controller_CircuitAssemble::WireNumberOf(const std::string& name) {
  const size_t at = name.find("wire");
  if (at == std::string::npos) return std::nullopt;
  const std::string rest = name.substr(at + 4);
  // Two fallbacks tell a written number from none.
  const int a = Util_Convert::StringToInt(rest, 0), b = Util_Convert::StringToInt(rest, 1);
  if (a != b) return std::nullopt;
  return a;
}

void Controller_CircuitAssemble::PlayAnimation() {
  if (!animationPlayer) return;
  const std::vector<Modules::AnimationInfo>& infos = animationPlayer->AnimationInfos;
  // Entry i of AnimationInfos belongs to step i, so a list shorter than the practice leaves its
  // last steps without animation.
  if (index < 0 || index >= static_cast<int>(infos.size())) {
    ReportFault("AnimationInfos has " + std::to_string(infos.size()) + " entries for " +
                std::to_string(stepCount + 1) + " steps: step " + std::to_string(index) + " plays nothing");
    return;
  }
  // Copied: an action may not change the list, but the step's own entry is read whole first.
  const Modules::AnimationInfo info = infos[static_cast<size_t>(index)];
  if (info.AnimationPlayers.size() != info.Name.size())
    ReportFault("step " + std::to_string(index) + " pairs " + std::to_string(info.AnimationPlayers.size()) +
                " players with " + std::to_string(info.Name.size()) + " names");
  // Players and names are paired by position; three players with two names play the first two
  // pairs.
  const size_t pairs = std::min(info.AnimationPlayers.size(), info.Name.size());
  for (size_t k = 0; k < pairs; ++k) {
    CircuitAnimationPlayer* player = info.AnimationPlayers[k].Get();
    if (!player) {
      ReportFault("step " + std::to_string(index) + " has a missing player at " + std::to_string(k));
      continue;
    }
    PlayAction(*player, info.Name[k]);
  }
}

// Chooses the action by name: exact words first, then anything containing "wire". Other names do
// nothing and are not reported. Insert, arrive and wire actions need a second component on the
// player's own object.
void Controller_CircuitAssemble::PlayAction(CircuitAnimationPlayer& player, const std::string& name) {
  const std::string& owner = player.gameObject()->name;
  if (name == "on") {
    player.PlayOn();
  } else if (name == "off") {
    player.PlayOff();
  } else if (name == "insert" || name == "arrive") {
    auto* module = player.GetComponent<ModuleAnimationPlayer>();
    if (!module) {
      ReportFault("\"" + name + "\" on " + owner + ", which has no ModuleAnimationPlayer");
    } else if (name == "insert") {
      module->PlayInsert();
    } else {
      module->PlayArrive();
    }
  } else if (name.find("wire") != std::string::npos) {
    auto* circuit = player.GetComponent<PracticeAnimationPlayer>();
    const std::optional<int> wire = WireNumberOf(name);
    if (!wire)
      ReportFault("\"" + name + "\" on " + owner + " names no wire number");
    else if (!circuit)
      ReportFault("\"" + name + "\" on " + owner + ", which has no PracticeAnimationPlayer");
    else
      circuit->PlayJumperWireOn(*wire);
  }
}

// The set refuses a text it already holds, so replaying a faulty step logs its fault once;
// OpenAsync empties the set for each opening.
void Controller_CircuitAssemble::ReportFault(const std::string& fault) {
  if (reportedFaults_.insert(fault).second) engine::Log::Warning("Controller_CircuitAssemble: " + fault);
}

void Controller_CircuitAssemble::OnClickAllParts() {
  if (!data) return;
  Screens().OpenPopupAsync(FRAME_KEY::POPUP_CIRCUIT_ASSEMBLE_PARTS, engine::Args{data->parts}).Forget();
}

void Controller_CircuitAssemble::ToggleWiring() {
  if (Page_CircuitAssemble* page = view()) page->SetWiringPopup(!page->IsWiringShown());
}

void Controller_CircuitAssemble::OnClickBack() {
  // Once the finish popup has been shown, back leaves at once. Stepping to another step clears
  // isEnd, and the question is asked again.
  if (isEnd) {
    GoToLobby();
    return;
  }
  Screens()
      .OpenPopupAsync(FRAME_KEY::POPUP_TWO_BTN_DEFAULT,
                      engine::Args{Text("title_popup_quit"), Text("message_popup_lesson_quit"), Text("button_cancel"),
                                   Text("text_exit"), Action(ClosePopup), LeaveForLobby(),
                                   Enum::POPUP_NILOTEK_IMAGE_TYPE::SUPRISED_TEK})
      .Forget();
}

// Handed to popups as their exit action; the Ref covers a popup that outlives this controller.
std::function<void()> Controller_CircuitAssemble::LeaveForLobby() {
  engine::Ref<Controller_CircuitAssemble> self(this);
  return [self] {
    if (self) self->GoToLobby();
  };
}

// Exit is clicked inside a popup, so the popups are closed along with the lesson's page before the
// lobby scene is requested.
void Controller_CircuitAssemble::GoToLobby() {
  Screens().CloseAllPopups();
  Screens().CloseFrame(true);
  ResourceManager::Instance()->LoadSceneAsync(LOBBY_SCENE, nullptr).Forget();
}

}  // namespace KIVO
