/*
 * Turns a play target template into a running play scene. Place copies the template, checks that
 * it can be played, moves its model under the scene's holder, aims the main camera and starts
 * play, all in one call. CameraPosition and CameraRotation are pure functions that add a target's
 * offsets to the fixed base pose.
 */
#include "makerspace/play/base/PlayTarget.h"

#include <numbers>

#include "platform/camera/Camera.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {

void PlayTarget::Fields(engine::FieldVisitor& v) {
  v.Field("modeling", modeling);
  v.Field("cameraPositionOffset", cameraPositionOffset);
  v.Field("cameraAngleOffset", cameraAngleOffset);
}

engine::Vector3 PlayTargetPlacement::CameraPosition(engine::Vector3 positionOffset) {
  return PLAY_CAMERA_POSITION + positionOffset;
}

engine::Quaternion PlayTargetPlacement::CameraRotation(engine::Vector3 angleOffset) {
  const float degrees = PLAY_CAMERA_TURN_RADIANS * 180.0f / std::numbers::pi_v<float>;
  const engine::Quaternion base = engine::Quaternion::AngleAxis(degrees, engine::Vector3::right);
  // The offset is added to each Euler angle rather than multiplied as a rotation: 10 about x gives
  // 28.337 + 10 = 38.337 degrees.
  return engine::Quaternion::Euler(base.eulerAngles() + angleOffset);
}

PlayTargetPlacement::Placed PlayTargetPlacement::Place(const engine::Template& playTarget, engine::Transform* parent,
                                                       const std::string& contentName) {
  engine::GameObject* root = engine::Instantiate(playTarget, parent);
  if (!root) return {};
  PlayTarget* target = root->GetComponent<PlayTarget>();
  if (!target || !target->GetModeling()) {
    engine::Log::Error(target ? "The play target has no modeling; nothing is played"
                              : "The play target template has no PlayTarget; nothing is played");
    engine::Object::Destroy(root);
    return {};
  }
  // Comes before the move, while the model is still under the copied root.
  target->Initialize();
  engine::GameObject* model = target->GetModeling();
  engine::GameObject* holder = engine::GameObject::Find(TARGET_OBJECT);
  if (!holder) engine::Log::Error("The play scene has no \"TargetObject\"; the model goes to the scene root");
  engine::Transform* t = model->transform();
  t->SetParent(holder ? holder->transform() : nullptr, false);
  // The pose authored in the template is dropped, so the holder alone decides where the model
  // stands.
  t->SetLocalPosition(engine::Vector3::zero);
  t->SetLocalRotation(engine::Quaternion::identity);
  t->SetLocalScale(engine::Vector3::one);
  target->SetContentName(contentName);
  if (engine::Camera* camera = engine::Camera::main()) {
    engine::Transform* eye = camera->gameObject()->transform();
    eye->SetPosition(CameraPosition(target->cameraPositionOffset));
    eye->SetRotation(CameraRotation(target->cameraAngleOffset));
  }
  target->StartPlay();
  return {engine::Ref<PlayTarget>(target), engine::Ref<engine::GameObject>(root), engine::Ref<engine::GameObject>(model)};
}

}  // namespace KIVO
