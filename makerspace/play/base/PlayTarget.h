// The base of a playable finished maker project, and the play page's contract with it. A play target
// template's root carries a PlayTarget subclass; its `modeling` (the 3D model with colliders, bodies
// and props) is moved into the play scene under "TargetObject", and everything 2D under the root
// (hint overlays) stays in the page's canvas, drawn over the 3D view.
#pragma once

#include <string>

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Template.h"

namespace KIVO {

class PlayTarget : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::GameObject> modeling;
  engine::Vector3 cameraPositionOffset;
  engine::Vector3 cameraAngleOffset;  // degrees

  const std::string& contentName() const { return contentName_; }
  void SetContentName(std::string value) { contentName_ = std::move(value); }

  // Called by the play page before the model leaves the template; contentName is still empty.
  virtual void Initialize() {}
  // Called once the model and camera are placed, in the same frame as Initialize.
  virtual void StartPlay() {}
  // Never called by the play page: clean-up happens by the objects being destroyed.
  virtual void StopPlay() {}
  engine::GameObject* GetModeling() const { return modeling.Get(); }

  void Fields(engine::FieldVisitor& v) override;

 private:
  std::string contentName_;
};

// The play page's side of the contract: what it does with a play target, in order.
class PlayTargetPlacement {
 public:
  static constexpr const char* PLAY_SCENE = "Scenes/MakingContents";
  static constexpr const char* TARGET_OBJECT = "TargetObject";
  static constexpr engine::Vector3 PLAY_CAMERA_POSITION{20.00092f, -1, -12.77f};
  static constexpr float PLAY_CAMERA_TURN_RADIANS = 0.49457395f;  // about x: 28.337°

  struct Placed {
    engine::Ref<PlayTarget> target;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> model;
  };

  // Instantiates the template under parent, initialises it, moves its model under "TargetObject" with
  // the identity local pose, names the project, places the main camera and starts play. A template
  // without a PlayTarget or without a model is logged and nothing is played (the copy is destroyed).
  static Placed Place(const engine::Template& playTarget, engine::Transform* parent, const std::string& contentName);
  // The camera pose for a target's offsets: the base rotation read back as Euler degrees in 0…360,
  // plus the angle offset.
  static engine::Vector3 CameraPosition(engine::Vector3 positionOffset);
  static engine::Quaternion CameraRotation(engine::Vector3 angleOffset);
};

}  // namespace KIVO
