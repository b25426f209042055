// Copies of object trees: from a template or from a live object. A copy is deep (every object,
// component and serialised field of the subtree); references inside the subtree point to the copies,
// references outside stay. The copy's root is named after the original with "(Clone)" appended and
// becomes the last child of parent (a root of the active scene without one). Awake and OnEnable of
// the copy run before Instantiate returns; Start runs on the next frame.
//
// A live object's components are copied through their Fields (Fields.h) and its transforms; state
// kept elsewhere is not copied. Unknown component types and unresolved references are logged and
// left out.
#pragma once

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"
#include "platform/templates/Template.h"

namespace engine {

class GameObject;
class Transform;

// worldPositionStays: the root's pose is taken as a world pose; otherwise as local to parent.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// A template of a live object's current state (its external references are dropped).
std::shared_ptr<Template> Snapshot(GameObject* original);

// A scene's root object as its template describes it, keeping its name, as a root of the active scene.
GameObject* BuildSceneRoot(const Template& root);

}  // namespace engine
