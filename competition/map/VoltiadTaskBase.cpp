/*
 * Judges the robot's contact with a cell by starting timed routines from the trigger events.
 * Entering arms the cell, and a stay step starts the timing. Leaving clears isTriggered, which the
 * routine reads once its wait is over.
 */
#include "competition/map/VoltiadTaskBase.h"

#include "board/robot/SimulationBot.h"

namespace Voltiad::Common {
namespace {

bool IsTarget(const engine::Collider2D* other) {
  return other && other->gameObject()->CompareTag(VoltiadTaskBase::TARGET_TAG);
}

}  // namespace

void VoltiadTaskBase::SetColliderSize(float width, float height) {
  if (engine::BoxCollider2D* box = collider2D.Get()) box->size = {width, height};
}

engine::Routine VoltiadTaskBase::StartTiming(float seconds) {
  co_yield engine::WaitForSeconds(seconds);
  if (!isTriggered) co_return;
  // Stopping the routines ends this one too, so the report is copied out first.
  std::function<void(int)> report = OnComplete;
  int id = baseIndex;
  // Drops the timings that later steps of a trap contact started, so they do not report as well.
  StopAllCoroutines();
  if (report) report(id);
}

void VoltiadTaskBase::OnTriggerEnter2D(engine::Collider2D*) { isComplete = true; }

void VoltiadTaskBase::OnTriggerStay2D(engine::Collider2D* other) {
  if (!IsTarget(other)) return;
  if (type == TaskBaseType::Trap) {
    isTriggered = true;
    StartCoroutine(StartTiming(TRAP_TIME));
    return;
  }
  const SimulationBot* bot = other->gameObject()->GetComponent<SimulationBot>();
  // A moving robot leaves isTriggered as it was, so driving on inside does not cancel a timing
  // already begun.
  if (bot && bot->IsMoving()) return;
  isTriggered = true;
  if (!isComplete) return;
  StartCoroutine(StartTiming(completeTime));
  isComplete = false;
}

void VoltiadTaskBase::OnTriggerExit2D(engine::Collider2D* other) {
  if (IsTarget(other)) isTriggered = false;
}

void VoltiadTaskBase::Fields(engine::FieldVisitor& v) {
  v.Field("type", type);
  v.Field("collider2D", collider2D);
  v.Field("BaseIndex", baseIndex);
  v.Field("mapIndex", mapIndex);
}

}  // namespace Voltiad::Common
