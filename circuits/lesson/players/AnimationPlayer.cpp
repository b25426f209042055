/*
 * Edits the step list at its end: AddEmptyInfo or AddAllModules opens an entry, then AddCircuit
 * and the two removals change that newest one. Each edit treats players and names alike, because
 * the two lists are matched by position. Without an entry, the later edits do nothing.
 */
#include "circuits/lesson/players/AnimationPlayer.h"

#include "platform/core/objects/GameObject.h"

namespace Modules {

using LearningCourse::CircuitAssemble::CircuitAnimationPlayer;
using LearningCourse::CircuitAssemble::PracticeAnimationPlayer;

void AnimationPlayer::AddEmptyInfo() { AnimationInfos.emplace_back(); }

void AnimationPlayer::AddAllModules() {
  AnimationInfo info;
  for (CircuitAnimationPlayer* player : gameObject()->GetComponentsInChildren<CircuitAnimationPlayer>()) {
    info.AnimationPlayers.emplace_back(player);
    info.Name.emplace_back("off");
  }
  AnimationInfos.push_back(std::move(info));
}

void AnimationPlayer::AddCircuit() {
  if (AnimationInfos.empty()) return;
  // Looked up before either list is touched, so a model without such a player gains no unmatched
  // name.
  auto* circuit = gameObject()->GetComponentInChildren<PracticeAnimationPlayer>();
  if (!circuit) return;
  AnimationInfos.back().AnimationPlayers.emplace_back(circuit);
  AnimationInfos.back().Name.emplace_back("wire");
}

void AnimationPlayer::RemoveFirstPair() {
  if (AnimationInfos.empty()) return;
  AnimationInfo& last = AnimationInfos.back();
  // Each list has its own guard, since erasing from an empty vector is undefined and the public
  // lists can differ in length.
  if (!last.AnimationPlayers.empty()) last.AnimationPlayers.erase(last.AnimationPlayers.begin());
  if (!last.Name.empty()) last.Name.erase(last.Name.begin());
}

void AnimationPlayer::RemoveLastPair() {
  if (AnimationInfos.empty()) return;
  AnimationInfo& last = AnimationInfos.back();
  if (!last.AnimationPlayers.empty()) last.AnimationPlayers.pop_back();
  if (!last.Name.empty()) last.Name.pop_back();
}

}  // namespace Modules
