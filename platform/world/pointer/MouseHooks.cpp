// Hover and press tracking of the primary pointer over colliders.
#include "platform/world/pointer/MouseHooks.h"

#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/events/Input.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics/Physics.h"
#include "platform/world/physics2d/Collider2D.h"
#include "platform/world/physics2d/Physics2D.h"

namespace engine {
namespace {

// After the pointer has taken this frame's changes (order -900), before the event system (0).
constexpr int MOUSE_HOOKS_ORDER = -700;

// Both fields are Refs, not raw pointers, because they are kept from one frame to the next and the
// object may be gone by then; Send ignores a null target.
struct MouseState {
  Ref<GameObject> over;     // the object under the pointer
  Ref<GameObject> pressed;  // the object the primary button went down on
};

MouseState& State() {
  static ResetOnLoop<MouseState> state;
  return *state;
}

// A 3D hit wins over any 2D collider whatever their depths, since the 2D test runs only when the
// ray finds nothing.
GameObject* PickUnderPointer() {
  Camera* camera = Camera::main();
  if (!camera) return nullptr;
  Vector3 pointer = Input::mousePosition();
  if (auto hit = Physics::Raycast(camera->ScreenPointToRay(pointer), camera->farClipPlane)) return hit->gameObject();
  // The depth passed is the camera's distance to the plane z = 0, assuming it looks along +z: a
  // camera at z = -10 passes 10.
  Vector3 world = camera->ScreenToWorldPoint(pointer.x, pointer.y, -camera->transform()->position().z);
  if (Collider2D* flat = Physics2D::OverlapPoint(Vector2(world))) return flat->gameObject();
  return nullptr;
}

// Hooks may add, remove or disable components, so the receivers are copied first and each is
// checked again just before its call.
void Send(GameObject* target, void (Behaviour::*hook)(), const char* context) {
  if (!target) return;
  std::vector<Ref<Behaviour>> receivers;
  for (Behaviour* b : target->GetComponents<Behaviour>())
    if (b->isActiveAndEnabled()) receivers.emplace_back(b);
  for (const Ref<Behaviour>& r : receivers) {
    Behaviour* b = r.Get();
    if (b && b->isActiveAndEnabled()) Guard([&] { (b->*hook)(); }, context);
  }
}

void Dispatch() {
  MouseState& s = State();
  GameObject* now = PickUnderPointer();
  if (now != s.over.Get()) {
    GameObject* before = s.over.Get();
    // The new object is stored before any hook runs, so the state is already current when exit,
    // then enter, are sent.
    s.over = now;
    Send(before, &Behaviour::OnMouseExit, "OnMouseExit");
    Send(now, &Behaviour::OnMouseEnter, "OnMouseEnter");
  }
  // Press and drag exclude each other, so the frame of the press sends no drag. Drags go to the
  // pressed object even after the pointer has left it.
  if (Input::GetMouseButtonDown(0)) {
    s.pressed = now;
    Send(now, &Behaviour::OnMouseDown, "OnMouseDown");
  } else if (Input::GetMouseButton(0)) {
    Send(s.pressed.Get(), &Behaviour::OnMouseDrag, "OnMouseDrag");
  }
  // This is a separate test, so a press and release within one frame still sends both hooks.
  if (Input::GetMouseButtonUp(0)) {
    GameObject* pressed = s.pressed.Get();
    s.pressed.Reset();
    Send(pressed, &Behaviour::OnMouseUp, "OnMouseUp");
  }
}

}  // namespace

void MouseHooks::EnsureInstalled() {
  // A function's static is initialised once, so however many colliders call this, one handler is
  // added.
  [[maybe_unused]] static const Loop::HandlerId dispatch =
      Loop::AddPhaseHandler(FramePhase::INPUT, MOUSE_HOOKS_ORDER, [] { Dispatch(); });
}

}  // namespace engine
