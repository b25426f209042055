// Sends one UI event to an object's handlers. Feature code uses it to forward a drag to the
// enclosing scroll view: ExecuteEvents::ExecuteHierarchy(parent, data, ExecuteEvents::dragHandler).
#pragma once

#include <vector>

#include "platform/core/loop/Guard.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/Handlers.h"

namespace engine {

// A plain function pointer, so only a lambda without captures converts to it. H is part of its
// type, which lets Execute and ExecuteHierarchy deduce the interface from the function passed in.
template <class H>
using EventFunction = void (*)(H&, BaseEventData&);

class ExecuteEvents {
 public:
  // Calls fn on each active and enabled component of target that implements H; a throwing
  // handler is logged. Returns whether any handled it.
  template <class H>
  static bool Execute(GameObject* target, BaseEventData& data, EventFunction<H> fn) {
    // The handlers are picked before the first one runs, so a handler that adds components or
    // disables one changes neither this list nor who is called in this round.
    const std::vector<H*> handlers = HandlersOn<H>(target);
    for (H* h : handlers) Guard([&] { fn(*h, data); }, "UI event handler");
    // A handler that threw still counts, since the result only says whether one was found.
    return !handlers.empty();
  }
  // Executes on the nearest of root and its parents that implements H; returns that object or null.
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& data, EventFunction<H> fn) {
    // Only the nearest capable object gets the event; its parents are not tried even if the
    // handler there does nothing with it.
    GameObject* handler = GetEventHandler<H>(root);
    if (handler) Execute(handler, data, fn);
    return handler;
  }
  template <class H>
  static bool CanHandleEvent(GameObject* obj) {
    return !HandlersOn<H>(obj).empty();
  }
  template <class H>
  static GameObject* GetEventHandler(GameObject* root) {
    // A null root skips the loop and gives null. The walk passes over objects whose only handlers
    // are disabled, because CanHandleEvent uses the same filter as Execute.
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
      if (CanHandleEvent<H>(t->gameObject())) return t->gameObject();
    return nullptr;
  }

  // The pointer functions cast the data first: given data that is not a PointerEventData, the
  // handler is skipped without an error, yet Execute still returns true.
  static constexpr EventFunction<IPointerDown> pointerDownHandler = [](IPointerDown& h, BaseEventData& d) {
    if (auto* p = dynamic_cast<PointerEventData*>(&d)) h.OnPointerDown(*p);
  };
  static constexpr EventFunction<IPointerUp> pointerUpHandler = [](IPointerUp& h, BaseEventData& d) {
    if (auto* p = dynamic_cast<PointerEventData*>(&d)) h.OnPointerUp(*p);
  };
  static constexpr EventFunction<IPointerClick> pointerClickHandler = [](IPointerClick& h, BaseEventData& d) {
    if (auto* p = dynamic_cast<PointerEventData*>(&d)) h.OnPointerClick(*p);
  };
  static constexpr EventFunction<IPointerEnter> pointerEnterHandler = [](IPointerEnter& h, BaseEventData& d) {
    if (auto* p = dynamic_cast<PointerEventData*>(&d)) h.OnPointerEnter(*p);
  };
  static constexpr EventFunction<IPointerExit> pointerExitHandler = [](IPointerExit& h, BaseEventData& d) {
    if (auto* p = dynamic_cast<PointerEventData*>(&d)) h.OnPointerExit(*p);
  };
  static constexpr EventFunction<IBeginDrag> beginDragHandler = [](IBeginDrag& h, BaseEventData& d) {
    if (auto* p = dynamic_cast<PointerEventData*>(&d)) h.OnBeginDrag(*p);
  };
  static constexpr EventFunction<IDrag> dragHandler = [](IDrag& h, BaseEventData& d) {
    if (auto* p = dynamic_cast<PointerEventData*>(&d)) h.OnDrag(*p);
  };
  static constexpr EventFunction<IEndDrag> endDragHandler = [](IEndDrag& h, BaseEventData& d) {
    if (auto* p = dynamic_cast<PointerEventData*>(&d)) h.OnEndDrag(*p);
  };
  static constexpr EventFunction<IDrop> dropHandler = [](IDrop& h, BaseEventData& d) {
    if (auto* p = dynamic_cast<PointerEventData*>(&d)) h.OnDrop(*p);
  };
  // Selection and submit handlers take the base event, so these three need no cast and accept any
  // event data.
  static constexpr EventFunction<ISelect> selectHandler = [](ISelect& h, BaseEventData& d) { h.OnSelect(d); };
  static constexpr EventFunction<IDeselect> deselectHandler = [](IDeselect& h, BaseEventData& d) { h.OnDeselect(d); };
  static constexpr EventFunction<ISubmit> submitHandler = [](ISubmit& h, BaseEventData& d) { h.OnSubmit(d); };

 private:
  template <class H>
  static std::vector<H*> HandlersOn(GameObject* obj) {
    std::vector<H*> out;
    // Null and inactive objects have no handlers, so callers need not check for either.
    if (!obj || !obj->activeInHierarchy()) return out;
    for (const auto& c : obj->components()) {
      auto* h = dynamic_cast<H*>(c.get());
      // A component that is not a Behaviour has no enabled state to ask for, so implementing H is
      // enough for it.
      const auto* b = c->isBehaviour() ? static_cast<const Behaviour*>(c.get()) : nullptr;
      if (h && (!b || b->isActiveAndEnabled())) out.push_back(h);
    }
    return out;
  }
};

}  // namespace engine
