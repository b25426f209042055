/*
 * Gives each object an id and a shared life record, and turns destroy requests into queue entries
 * that the destroy phase carries out later. Requests hold a Ref, so an object that dies earlier
 * simply drops out. The life record's object pointer doubles as the "still alive" test in these
 * methods.
 */
#include "platform/core/objects/Object.h"

#include <cmath>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/ObjectWorld.h"
#include "platform/core/objects/Transform.h"

namespace engine {

namespace {
int nextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<detail::Life>()), instanceId_(nextInstanceId++) { life_->object = this; }

Object::~Object() {
  // Normally cleared by the destroy phase; this covers objects freed by their owner's teardown.
  if (life_->object == this) life_->object = nullptr;
}

void Object::Destroy(Object* obj, float seconds) {
  if (!obj || !obj->life_->object || obj->destroyPending_) return;
  if (auto* t = dynamic_cast<Transform*>(obj); t && t->gameObject() && t->gameObject()->transform() == t) {
    Log::Error("Destroying the Transform of \"" + t->gameObject()->name + "\" is not allowed; destroy the object instead");
    return;
  }
  ObjectAccess::EnsureInstalled();
  World& w = ObjectAccess::GetWorld();
  if (std::isfinite(seconds) && seconds > 0) {
    // A delay of 0.5 is due 500000 microseconds from now. The pending flag stays unset, so an
    // immediate Destroy can still overtake it; zero, negative or non-finite delays take the
    // immediate path below.
    w.timedDestroys.push_back({Ref<Object>(obj), Time::timeMicros() + std::llround(seconds * 1e6)});
    ObjectAccess::WakeDestroyPhase();
    return;
  }
  obj->destroyPending_ = true;
  w.destroyQueue.emplace_back(obj);
  ObjectAccess::WakeDestroyPhase();
}

void Object::DontDestroyOnLoad(Object* obj) {
  GameObject* go = dynamic_cast<GameObject*>(obj);
  // A component stands for its game object, whose root is then moved.
  if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  if (!go || !go->life()->object) return;
  while (go->transform()->parent()) go = go->transform()->parent()->gameObject();
  Scene* persistent = SceneManager::persistentScene();
  if (go->scene() == persistent) return;
  auto owned = ObjectAccess::Detach(go);
  ObjectAccess::Place(std::move(owned), nullptr, persistent, SIZE_MAX);
}

void Object::OnDestroyed(std::function<void()> fn) {
  if (life_->object && fn) life_->onDestroyed.push_back(std::move(fn));
}

}  // namespace engine
