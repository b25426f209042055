/*
 * Turns the pointer state held by Input into enter, exit, down, up, click, drag and drop calls on
 * scene objects. A handler in the INPUT phase, installed when an EventSystem is first enabled,
 * runs a short-lived PointerDispatch on the current system in each tick. That casts rays if
 * needed, updates the hover, then handles presses, and after them drags and releases. The front
 * hit of RaycastAll receives the events: canvases without a camera come first, then those with
 * one, then the registered raycasters by distance. State that must outlast a frame lives in the
 * EventSystem, and the lists of systems and raycasters in one registry.
 */
#include "platform/ui/events/EventSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/ResetOnLoop.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/RectTransformUtility.h"
#include "platform/ui/events/ExecuteEvents.h"
#include "platform/ui/events/Input.h"
#include "platform/ui/events/Raycaster.h"
#include "platform/ui/graphics/Graphic.h"

namespace engine {
namespace {

// Event systems are held through Ref and may be gone when read, but raycasters are raw pointers,
// so each must be unregistered before it is destroyed.
struct Registry {
  std::vector<Ref<EventSystem>> enabled;  // in enable order; the last live one is current
  std::vector<Raycaster*> raycasters;
};

Registry& GetRegistry() {
  static ResetOnLoop<Registry> registry;
  return *registry;
}

// ---- canvas ray casts ----

bool InsideMasks(const GameObject* obj, Vector2 point, const Camera* cam) {
  // The walk starts at obj itself and goes up to the root; every enabled mask on the way must
  // contain the point, so nested masks narrow each other.
  for (const Transform* t = obj->transform(); t; t = t->parent()) {
    const Mask* mask = t->gameObject()->GetComponent<Mask>();
    if (!mask || !mask->isActiveAndEnabled()) continue;
    if (!RectTransformUtility::RectangleContainsScreenPoint(dynamic_cast<const RectTransform*>(t), point, cam))
      return false;
  }
  return true;
}

bool IsTarget(const Graphic& g, Vector2 point, const Camera* cam) {
  if (!g.isActiveAndEnabled() || !g.raycastTarget) return false;
  const RectTransform* rt = g.rectTransform();
  if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, point, cam)) return false;
  if (!InsideMasks(g.gameObject(), point, cam) || !CanvasGroup::AllowsRaycasts(g.gameObject())) return false;
  Vector2 local;
  RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, point, cam, local);
  // The graphic has the last word, in its own local coordinates, and can refuse a point that lies
  // inside its rectangle.
  return g.IsRaycastLocationValid(local);
}

// Graphics in drawing order (pre-order), skipping disabled nested canvases.
void CollectHits(const Transform* t, Vector2 point, const Camera* cam, std::vector<RaycastResult>& drawn) {
  const GameObject* obj = t->gameObject();
  // Returning here or at the canvas check below drops the whole subtree, not just this object.
  if (!obj->activeInHierarchy()) return;
  if (const Canvas* c = obj->GetComponent<Canvas>(); c && !c->enabled()) return;
  for (Graphic* g : obj->GetComponents<Graphic>()) {
    if (!IsTarget(*g, point, cam)) continue;
    RaycastResult hit;
    hit.gameObject = Ref<GameObject>(g->gameObject());
    hit.camera = Ref<Camera>(const_cast<Camera*>(cam));
    hit.screenPosition = point;
    // If the point can't be projected onto the graphic's plane, the screen point stands in as the
    // world position.
    hit.worldPosition = RectTransformUtility::ScreenPointToWorldPointInRectangle(g->rectTransform(), point, cam)
                            .value_or(Vector3(point));
    drawn.push_back(hit);
    // One hit per object is enough, even if several of its graphics contain the point.
    break;
  }
  for (int i = 0; i < t->childCount(); ++i) CollectHits(t->GetChild(i), point, cam, drawn);
}

void CanvasHits(bool cameraCanvases, Vector2 point, std::vector<RaycastResult>& out) {
  std::vector<Canvas*> canvases = GameObject::FindObjectsOfType<Canvas>();
  // Later canvases draw over earlier ones.
  std::reverse(canvases.begin(), canvases.end());
  for (Canvas* c : canvases) {
    if (!c->isRootCanvas() || !c->isActiveAndEnabled()) continue;
    Camera* cam = c->eventCamera();
    // Each call takes only one kind of canvas, with or without an event camera, so that RaycastAll
    // can place one group before the other.
    if ((cam != nullptr) != cameraCanvases) continue;
    std::vector<RaycastResult> drawn;
    CollectHits(c->transform(), point, cam, drawn);
    // What is drawn last lies on top, so the list is added backwards: drawn as page, button,
    // label, it becomes label, button, page.
    out.insert(out.end(), drawn.rbegin(), drawn.rend());
  }
}

// The position in pointers_ doubles as the button number for Input and as the enum value: 0 left,
// 1 right, 2 middle.
PointerEventData::InputButton ButtonOf(size_t i) { return static_cast<PointerEventData::InputButton>(i); }

}  // namespace

// ---- registration ----

void Raycaster::Register(Raycaster* raycaster) {
  auto& list = GetRegistry().raycasters;
  // Null and repeated registrations are ignored; a duplicate would make RaycastAll report the same
  // hits twice.
  if (raycaster && std::find(list.begin(), list.end(), raycaster) == list.end()) list.push_back(raycaster);
}

void Raycaster::Unregister(Raycaster* raycaster) { std::erase(GetRegistry().raycasters, raycaster); }

// The caller gets a reference to the live list, so registering or unregistering while iterating
// over it can invalidate the iteration.
const std::vector<Raycaster*>& Raycaster::All() { return GetRegistry().raycasters; }

EventSystem* EventSystem::current() {
  auto& enabled = GetRegistry().enabled;
  // The search runs from the newest entry back, so when the latest system is gone or inactive, an
  // earlier one takes over.
  for (auto it = enabled.rbegin(); it != enabled.rend(); ++it)
    if (EventSystem* es = it->Get(); es && es->isActiveAndEnabled()) return es;
  return nullptr;
}

void EventSystem::OnDisable() {
  // References to destroyed systems are removed in the same pass.
  std::erase_if(GetRegistry().enabled, [&](const Ref<EventSystem>& r) { return !r || r.Get() == this; });
}

void EventSystem::SetSelectedGameObject(GameObject* obj) {
  // selecting_ is set while the handlers run, so a select or deselect handler that calls this
  // method again changes nothing and can't start a recursion.
  if (selecting_ || obj == selected_.Get()) return;
  selecting_ = true;
  BaseEventData data;
  // The old object is told while selected_ still names it; the new one is told only after
  // selected_ has changed.
  if (GameObject* old = selected_.Get()) ExecuteEvents::Execute(old, data, ExecuteEvents::deselectHandler);
  selected_ = Ref<GameObject>(obj);
  if (obj) ExecuteEvents::Execute(obj, data, ExecuteEvents::selectHandler);
  selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  results.clear();
  CanvasHits(false, eventData.position, results);
  CanvasHits(true, eventData.position, results);
  std::vector<RaycastResult> others;
  for (Raycaster* r : GetRegistry().raycasters) {
    // Marks where this raycaster's hits begin: with 2 hits present and 3 added, indices 2 to 4 get
    // it as their module.
    const size_t first = others.size();
    r->Raycast(eventData, others);
    for (size_t i = first; i < others.size(); ++i) others[i].module = Ref<Object>(dynamic_cast<Object*>(r));
  }
  // Only raycaster hits are sorted, so a canvas hit stays in front whatever the distances are. The
  // stable sort keeps registration order among equal distances.
  std::stable_sort(others.begin(), others.end(),
                   [](const RaycastResult& a, const RaycastResult& b) { return a.distance < b.distance; });
  results.insert(results.end(), others.begin(), others.end());
}

bool EventSystem::IsPointerOverGameObject() const {
  PointerEventData probe;
  probe.position = Vector2(Input::mousePosition());
  std::vector<RaycastResult> hits;
  // Only canvases count here; hits of registered raycasters do not make the pointer "over" an
  // object. The rays are cast anew on each call.
  CanvasHits(false, probe.position, hits);
  CanvasHits(true, probe.position, hits);
  return !hits.empty();
}

// ---- pointer dispatch ----

class PointerDispatch {
 public:
  explicit PointerDispatch(EventSystem& es) : es_(es) {}

  void Run() {
    const Vector2 position(Input::mousePosition());
    // Both the delta and NeedsRays compare with the previous position, so lastPosition_ may be
    // overwritten only after them.
    const Vector2 delta = position - es_.lastPosition_;
    const bool cast = NeedsRays(position);
    es_.lastPosition_ = position;
    // Stays empty when no rays are cast. Press and Release still get a fresh hit, because a button
    // change forces a cast.
    RaycastResult top;
    if (cast) {
      PointerEventData probe;
      probe.position = position;
      es_.RaycastAll(probe, hits_);
      if (!hits_.empty()) top = hits_.front();
    }
    for (size_t i = 0; i < es_.pointers_.size(); ++i) {
      PointerEventData& data = es_.pointers_[i];
      data.button = ButtonOf(i);
      data.position = position;
      data.delta = delta;
      if (cast) data.pointerCurrentRaycast = top;
    }
    // Hover is tracked once, in the left button's data, so enter and exit events are not repeated
    // for each button.
    if (cast) UpdateHover(es_.pointers_[0], top);
    // Presses for all buttons come before drags and releases, so a button that goes down and up
    // within one frame is still pressed first.
    for (size_t i = 0; i < es_.pointers_.size(); ++i)
      if (Input::GetMouseButtonDown(static_cast<int>(i))) Press(es_.pointers_[i], top);
    for (size_t i = 0; i < es_.pointers_.size(); ++i) {
      PointerEventData& data = es_.pointers_[i];
      if (data.pointerDrag && Input::GetMouseButton(static_cast<int>(i))) Drag(data);
      if (Input::GetMouseButtonUp(static_cast<int>(i))) Release(data, top);
    }
  }

 private:
  // Rays are cast on this system's first frame, when the pointer moved and when a button went down
  // or up; a still pointer with no button change leaves the hover and the last hits as they are.
  bool NeedsRays(Vector2 position) const {
    // Static because a PointerDispatch lives for one frame only. It names the system that last
    // ran, so a change of the current system forces a cast even with a still pointer.
    static Ref<EventSystem> castBefore;
    bool needed = castBefore.Get() != &es_ || position.x != es_.lastPosition_.x || position.y != es_.lastPosition_.y;
    for (size_t i = 0; i < es_.pointers_.size() && !needed; ++i)
      needed = Input::GetMouseButtonDown(static_cast<int>(i)) || Input::GetMouseButtonUp(static_cast<int>(i));
    if (castBefore.Get() != &es_) castBefore = Ref<EventSystem>(&es_);
    return needed;
  }

  void Press(PointerEventData& data, const RaycastResult& top) {
    GameObject* hit = top.gameObject.Get();
    data.eligibleForClick = true;
    data.delta = Vector2::zero;
    data.dragging = false;
    // Drag measures its threshold from this point, not from the previous frame's position.
    data.pressPosition = data.position;
    data.pointerPressRaycast = top;
    data.pressEventCamera = top.camera;
    // A press elsewhere ends the current selection unless the new target selects itself.
    if (ExecuteEvents::GetEventHandler<ISelect>(hit) != es_.currentSelectedGameObject())
      es_.SetSelectedGameObject(nullptr);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(hit, data, ExecuteEvents::pointerDownHandler);
    // If nothing handles pointer down, the click handler becomes the press target, so objects that
    // only handle clicks can still be clicked.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClick>(hit);
    data.pointerPress = Ref<GameObject>(pressed);
    data.rawPointerPress = Ref<GameObject>(hit);
    // The drag target is looked up separately from the press target: with a button inside a scroll
    // view, the button can be pressed while the view is dragged.
    data.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDrag>(hit));
  }

  void Drag(PointerEventData& data) {
    const float threshold = static_cast<float>(es_.pixelDragThreshold);
    // Squared lengths are compared, which avoids a square root: with a threshold of 10, a move of
    // (6, 8) gives 36 + 64 = 100 and starts the drag.
    if (!data.dragging && (data.position - data.pressPosition).sqrMagnitude() >= threshold * threshold) {
      data.dragging = true;
      // Once a drag has begun, the release no longer counts as a click.
      data.eligibleForClick = false;
      ExecuteEvents::Execute(data.pointerDrag.Get(), data, ExecuteEvents::beginDragHandler);
      // The press target lets go once another object takes the drag.
      if (GameObject* pressed = data.pointerPress.Get(); pressed && pressed != data.pointerDrag.Get()) {
        ExecuteEvents::Execute(pressed, data, ExecuteEvents::pointerUpHandler);
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
      }
    }
    // In the frame that starts the drag, the drag event follows straight after begin drag; a
    // pointer that is held still sends none.
    if (data.dragging && data.delta.sqrMagnitude() > 0)
      ExecuteEvents::Execute(data.pointerDrag.Get(), data, ExecuteEvents::dragHandler);
  }

  void Release(PointerEventData& data, const RaycastResult& top) {
    GameObject* hit = top.gameObject.Get();
    if (GameObject* pressed = data.pointerPress.Get()) {
      // The pressed object gets its up event even if the pointer has since moved off it.
      ExecuteEvents::Execute(pressed, data, ExecuteEvents::pointerUpHandler);
      // A click needs the object under the pointer to lead to the same click handler that was
      // pressed, so sliding off before letting go cancels it.
      if (data.eligibleForClick && ExecuteEvents::GetEventHandler<IPointerClick>(hit) == pressed) {
        ++data.clickCount;
        ExecuteEvents::Execute(pressed, data, ExecuteEvents::pointerClickHandler);
      }
    }
    if (data.dragging && data.pointerDrag) {
      // The drop goes to whatever lies under the pointer and comes before end drag, while
      // pointerDrag still names the dragged object.
      ExecuteEvents::ExecuteHierarchy(hit, data, ExecuteEvents::dropHandler);
      ExecuteEvents::Execute(data.pointerDrag.Get(), data, ExecuteEvents::endDragHandler);
    }
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
  }

  // Exit on the objects the pointer left, Enter on those it entered (below their common parent).
  void UpdateHover(PointerEventData& data, const RaycastResult& top) {
    GameObject* now = top.gameObject.Get();
    GameObject* before = data.pointerEnter.Get();
    if (now == before) return;
    // Finds the nearest ancestor of the old object that also contains the new one. Moving from
    // Page/A to Page/B gives Page, so only A gets an exit and only B an enter; without a common
    // ancestor both chains are walked up to their roots.
    const Transform* common = nullptr;
    for (const Transform* a = before ? before->transform() : nullptr; a && !common; a = a->parent())
      if (now && now->transform()->IsChildOf(a)) common = a;
    for (Transform* t = before ? before->transform() : nullptr; t && t != common; t = t->parent())
      ExecuteEvents::Execute(t->gameObject(), data, ExecuteEvents::pointerExitHandler);
    // Changed between the two loops, so exit handlers still see the old object in pointerEnter and
    // enter handlers the new one.
    data.pointerEnter = Ref<GameObject>(now);
    data.enterEventCamera = top.camera;
    std::vector<Transform*> entered;
    for (Transform* t = now ? now->transform() : nullptr; t && t != common; t = t->parent()) entered.push_back(t);
    // The chain was collected from the inside out; running it backwards enters parents before
    // their children.
    for (auto it = entered.rbegin(); it != entered.rend(); ++it)
      ExecuteEvents::Execute((*it)->gameObject(), data, ExecuteEvents::pointerEnterHandler);
  }

  EventSystem& es_;
  std::vector<RaycastResult> hits_;
};

void EventSystem::OnEnable() {
  // The static's initialiser runs once, so several systems share one handler. The handler looks up
  // current() in each tick and is not tied to the system that installed it.
  [[maybe_unused]] static bool installed = (Loop::AddPhaseHandler(FramePhase::INPUT, 0, [] {
                                              if (EventSystem* es = current()) PointerDispatch(*es).Run();
                                            }),
                                            true);
  auto& enabled = GetRegistry().enabled;
  // The old entry is removed before the new one is added, so a system that is enabled again moves
  // to the end and becomes current without being listed twice.
  std::erase_if(enabled, [&](const Ref<EventSystem>& r) { return !r || r.Get() == this; });
  enabled.emplace_back(this);
}

}  // namespace engine
