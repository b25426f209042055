// A component with a lifecycle: the base of every scripted component (views, controllers, widgets).
// The engine calls the hooks in the order described in platform/README.md; a hook that throws is
// logged and the frame goes on. Scheduled calls (Invoke) belong to the component; routines belong to
// the object's activity and stop when it is deactivated.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/objects/Component.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/core/objects/Transform.h"

namespace engine {

class Collider;
class Collider2D;
struct Collision;

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Runs fn after `seconds` of scaled time, on the first later frame at which they have passed.
  // Survives disabling and deactivation; never runs once the component is destroyed.
  void Invoke(std::function<void()> fn, float seconds, std::string name = {});
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view name) const;

  // Runs the routine at once up to its first yield. Refused (empty handle, error logged) while the
  // object is inactive.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine routine);
  void StopAllCoroutines();

  // Receives SendMessage(objectName, method, text) addressed to this component's object.
  void RegisterMessageHandler(std::string method, std::function<void(const std::string&)> handler);

  // Hooks. Update, FixedUpdate and LateUpdate left as they are here mark the behaviour, so that
  // phase stops visiting it; an override never needs to call them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { emptyUpdate_ = this; }
  virtual void FixedUpdate() { emptyFixedUpdate_ = this; }
  virtual void LateUpdate() { emptyLateUpdate_ = this; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Left as it is here, it marks the behaviour, so that later changes of its children skip it.
  virtual void OnTransformChildrenChanged() { emptyChildrenChanged_ = true; }

  // Contact hooks, sent by the physics step to the enabled behaviours of both objects of a pair
  // (see platform/world/physics). The other collider is borrowed for the call.
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  // Pointer hooks of an object's own colliders, sent by the physics ray caster.
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}

 protected:
  Behaviour() { isBehaviour_ = true; }

 private:
  friend struct ObjectAccess;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enableNotified_ = false;  // OnEnable ran without a matching OnDisable
  bool destroying_ = false;
  bool emptyChildrenChanged_ = false;  // its OnTransformChildrenChanged is the empty default
  std::vector<std::pair<std::string, std::function<void(const std::string&)>>> messageHandlers_;
  // The last behaviour whose empty Update / FixedUpdate / LateUpdate ran.
  static inline const Behaviour* emptyUpdate_ = nullptr;
  static inline const Behaviour* emptyFixedUpdate_ = nullptr;
  static inline const Behaviour* emptyLateUpdate_ = nullptr;
};

}  // namespace engine
