/*
 * Carries out the actions on a model's objects by switching them active and, for modules, tweening
 * their transform. An insert stores the rest position that a later PlayOff restores, and both go
 * through one pair of helpers so they work in the same coordinate space. The isPlayed flag is
 * shared by insert and arrive: while it is set, either call only shows the object. Tween callbacks
 * clear it on completion.
 */
#include "circuits/lesson/players/CircuitAnimationPlayer.h"

#include <cstddef>

#include "platform/core/log/Log.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTargets.h"

namespace LearningCourse::CircuitAssemble {

void CircuitAnimationPlayer::PlayOn() { gameObject()->SetActive(true); }

void CircuitAnimationPlayer::PlayOff() { gameObject()->SetActive(false); }

void ModuleAnimationPlayer::Fields(engine::FieldVisitor& v) {
  v.Field("hasInsertAnimation", hasInsertAnimation);
  v.Field("handleRotationEnum", handleRotationEnum);
  v.Field("direction", direction);
  v.Field("moveValue", moveValue);
  v.Field("hasArriveAnimation", hasArriveAnimation);
  v.Field("arrivePointValues", arrivePointValues);
  v.Field("xPos", xPos);
  v.Field("yPos", yPos);
  v.Field("zPos", zPos);
  v.Field("isPlayed", isPlayed);
}

// Must pick the same space as PlaceAt; reading a local position and writing it back as a world one
// would shift a part whose parent is not at the origin.
engine::Vector3 ModuleAnimationPlayer::CurrentPosition() const {
  return handleRotationEnum == HandleRotationEnum::Local ? transform()->localPosition() : transform()->position();
}

void ModuleAnimationPlayer::PlaceAt(engine::Vector3 position) {
  if (handleRotationEnum == HandleRotationEnum::Local)
    transform()->SetLocalPosition(position);
  else
    transform()->SetPosition(position);
}

void ModuleAnimationPlayer::PlayOff() {
  gameObject()->SetActive(false);
  PlaceAt({xPos, yPos, zPos});
}

void ModuleAnimationPlayer::PlayInsert() {
  gameObject()->SetActive(true);
  if (isPlayed) return;
  // Set before the position is read, so a repeated call in mid-slide cannot take a displaced
  // position for the rest position.
  isPlayed = true;
  const engine::Vector3 rest = CurrentPosition();
  xPos = rest.x;
  yPos = rest.y;
  zPos = rest.z;
  // With rest x = 2, moveValue = 3 and the X axis, the part jumps to x = 5 and slides back to 2; a
  // negative moveValue starts it from the other side.
  engine::Vector3 start = rest;
  switch (direction) {
    case Direction::Y_Axis: start.y += moveValue; break;
    case Direction::Z_Axis: start.z += moveValue; break;
    default: start.x += moveValue; break;
  }
  PlaceAt(start);
  engine::Transform* t = transform();
  engine::Tween back = handleRotationEnum == HandleRotationEnum::Local ? engine::tween::LocalMove(t, rest, MOVE_SECONDS)
                                                                        : engine::tween::Move(t, rest, MOVE_SECONDS);
  // The tween dies silently with the object, so the callback never reaches a destroyed player.
  engine::Ref<ModuleAnimationPlayer> self(this);
  back.OnComplete([self] {
    if (self) self->isPlayed = false;
  });
}

void ModuleAnimationPlayer::PlayArrive() {
  gameObject()->SetActive(true);
  if (isPlayed) return;
  if (arrivePointValues.empty()) {
    if (!emptyArriveLogged_)
      engine::Log::Warning("ModuleAnimationPlayer: arrive without waypoints on " + gameObject()->name);
    emptyArriveLogged_ = true;
    return;
  }
  engine::Transform* t = transform();
  // Waypoints are in the parent's space, so an arrive moves locally whatever handleRotationEnum
  // says.
  t->SetLocalPosition(arrivePointValues[0].position);
  t->SetLocalRotation(engine::Quaternion::Euler(arrivePointValues[0].rotation));
  engine::Sequence path = engine::Sequence::Create();
  // Append starts a move after the previous one, and Join runs the rotation alongside it. Three
  // waypoints thus give two legs and 2 s in all; a single waypoint adds no leg and the part is
  // just placed.
  for (size_t i = 1; i < arrivePointValues.size(); ++i) {
    path.Append(engine::tween::LocalMove(t, arrivePointValues[i].position, MOVE_SECONDS));
    path.Join(engine::tween::LocalRotate(t, arrivePointValues[i].rotation, MOVE_SECONDS));
  }
  path.SetTarget(gameObject());  // ends silently when the model goes with its scene
  engine::Ref<ModuleAnimationPlayer> self(this);
  path.OnComplete([self] {
    if (self) self->isPlayed = false;
  });
}

void PracticeAnimationPlayer::PlayJumperWireOn(int index) {
  gameObject()->SetActive(true);
  for (size_t k = 0; k < JumperWires.size(); ++k) {
    engine::GameObject* wire = JumperWires[k].Get();
    // The sign is tested before the cast, as -1 would become a huge size_t and show every wire; a
    // negative index hides them all instead. With four wires, index 1 shows wires 0 and 1 and
    // hides 2 and 3.
    if (wire) wire->SetActive(index >= 0 && k <= static_cast<size_t>(index));
  }
}

}  // namespace LearningCourse::CircuitAssemble
