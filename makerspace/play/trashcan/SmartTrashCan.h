// The smart trash can's play target: drag the sensor's cable plug into its socket, then drag a piece
// of trash near the sensor: the lid opens, and letting go there throws the trash in with an arc;
// half a second later the lid closes. Trash dropped elsewhere, or while unplugged, returns to rest.
#pragma once

#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/tutorials/Tutorials.h"
#include "platform/core/events/Event.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Methods.h"
#include "platform/ui/events/Handlers.h"
#include "platform/world/physics/Rigidbody.h"

namespace KIVO {

class MakingContent_UltrasonicSensor : public engine::Behaviour, public engine::Serializable {
 public:
  using OnTrashInEvent = engine::Event<>;

  OnTrashInEvent onTrashIn;
  engine::Ref<engine::Transform> cover;
  bool IsCoverOpened = false;
  float DURATION = 0.5f;
  float SHOOTING_TIME = 0.5f;

  bool IsPlugIn() const { return isPlugIn_; }
  void SetIsPlugIn(bool value) { isPlugIn_ = value; }
  void OpenCover();
  void CloseCover();
  void ThrowInTrash(engine::Rigidbody* body);
  // The launch velocity that lands a body at p on the lid in SHOOTING_TIME.
  engine::Vector3 CalculateForce(engine::Vector3 p) const;
  engine::Task<> CompleteGame();
  void Fields(engine::FieldVisitor& v) override;

 private:
  bool isPlugIn_ = false;
};

class TrashCanPlug : public engine::Behaviour,
                     public engine::Serializable,
                     public engine::IBeginDrag,
                     public engine::IDrag,
                     public engine::IEndDrag {
 public:
  using PlugInEvent = engine::Event<>;
  using PlugOutEvent = engine::Event<>;
  using PlugDragEvent = engine::Event<>;
  static constexpr float MARGIN_X = 40, MIN_Y = 300, MARGIN_TOP = 20;

  PlugInEvent onPlugIn;
  PlugOutEvent onPlugOut;
  PlugDragEvent onPlugDrag;
  engine::Ref<engine::Transform> endPlug;
  engine::Ref<engine::Transform> targetSlot;
  engine::Ref<MakingContent_UltrasonicSensor> ultrasonicSensor;
  float beginDragPosX = 0;
  float beginDragEndPlugPosX = 0;
  float distanceWithEndPlug = 0;
  float RATIO = 0.6f;
  float CLOSE_DISTANCE = 0.15f;
  bool isFirstDrag = true;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  bool NearSlot(engine::Vector3 p) const;
};

class MakingContent_Trash : public engine::Behaviour,
                            public engine::Serializable,
                            public engine::IBeginDrag,
                            public engine::IDrag,
                            public engine::IEndDrag {
 public:
  using DragEvent = engine::Event<>;
  using DragEndEvent = engine::Event<>;

  DragEvent onDrag;
  DragEndEvent onDragEnd;
  engine::Ref<MakingContent_UltrasonicSensor> ultrasonicSensor;
  float distanceFromCamera = 0;
  float DISTANCE_OFFSET = 0.8f;
  float MAX_DISTANCE_WITH_SENSOR = 0.6f;
  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Vector3 originalPosition;
  engine::Quaternion originalRotation;

  void OnEnable() override;
  void ResetTrash();
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  bool NearSensor() const;
  void Hold();
  bool hasRestPose_ = false;
};

class PlayTarget_SmartTrashCan : public PlayTarget {
 public:
  engine::Ref<IndicatorWithArrowTutorial> plugInTutorial;
  void StartPlay() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
