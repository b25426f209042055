// The controller of a screen, a component on the same root as its view. The screen manager binds it
// to the view and the model, then calls it only through the view's actions: the controller stores its
// handlers there in Initialize, and SetCommonActions stores OnOpen, OnClose and OnRefresh.
#pragma once

#include <optional>
#include <string_view>

#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/values/Args.h"

namespace KIVO {

class Controller : public engine::Behaviour {
 public:
  // The view and the model of the same screen. A controller may override these to keep its own
  // class: the write then stores the value only when it is of that class, and none otherwise.
  virtual Frame* GetFrame() const { return frame_.Get(); }
  virtual void SetFrame(Frame* frame) { frame_ = engine::Ref<Frame>(frame); }
  virtual Model* GetModel() const { return model_.Get(); }
  virtual void SetModel(Model* model) { model_ = engine::Ref<Model>(model); }

  // Stores the controller's handlers in the view's action fields (the back key included).
  virtual void Initialize() = 0;
  virtual void OnOpen(const engine::Args& objects) = 0;
  virtual void OnClose() = 0;
  virtual void OnRefresh() {}

  // The view's OnOpen, OnClose and OnRefresh call this controller's overrides; the back key's
  // action is left as Initialize set it.
  void SetCommonActions();

 protected:
  // Argument readers for OnOpen. Null or missing entries read as none; an entry of another kind
  // also reads as none and is logged as the opener's error, so OnOpen never throws over it.
  template <class T>
  std::optional<T> ArgOf(const engine::Args& objects, int index) const {
    std::optional<T> value = objects.Get<T>(index);
    if (!value && !objects.IsNull(index)) LogWrongArgument(index);
    return value;
  }
  // An enumeration also reads from a plain int of the member's number.
  template <class E>
  std::optional<E> EnumArgOf(const engine::Args& objects, int index) const {
    std::optional<E> value = objects.GetEnum<E>(index);
    if (!value && !objects.IsNull(index)) LogWrongArgument(index);
    return value;
  }
  // An object passed as a Ref<T>; none when absent, destroyed or of another class.
  template <class T>
  T* ObjectArgOf(const engine::Args& objects, int index) const {
    if (auto ref = ArgOf<engine::Ref<T>>(objects, index)) return ref->Get();
    return nullptr;
  }

 private:
  void LogWrongArgument(int index) const;

  engine::Ref<Frame> frame_;
  engine::Ref<Model> model_;
};

}  // namespace KIVO
