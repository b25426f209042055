// The interfaces a component implements to receive UI events. The event system calls the nearest
// object (the hit or one of its parents) that implements the event, on each of its active and
// enabled components that do.
#pragma once

namespace engine {

class BaseEventData;
class PointerEventData;

class IPointerDown {
 public:
  virtual ~IPointerDown() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUp {
 public:
  virtual ~IPointerUp() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClick {
 public:
  virtual ~IPointerClick() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnter {
 public:
  virtual ~IPointerEnter() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExit {
 public:
  virtual ~IPointerExit() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IBeginDrag {
 public:
  virtual ~IBeginDrag() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDrag {
 public:
  virtual ~IDrag() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDrag {
 public:
  virtual ~IEndDrag() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDrop {
 public:
  virtual ~IDrop() = default;
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
class ISelect {
 public:
  virtual ~ISelect() = default;
  virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselect {
 public:
  virtual ~IDeselect() = default;
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};
class ISubmit {
 public:
  virtual ~ISubmit() = default;
  virtual void OnSubmit(BaseEventData& eventData) = 0;
};

}  // namespace engine
