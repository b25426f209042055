// The presentation of an assembled part: opened with [model object, Action onComplete?], it holds the
// model at its centre, scales the "get" text, the stars and the effect in from 0 (again at every
// opening), then keeps the effect shaking and the stars punching and shows the next button. Next
// destroys the model, closes the popup and runs onComplete. It has no key of its own: a host
// registers it under one of its choice. Opened without a model it logs and closes.
#pragma once

#include <functional>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/tween/Tween.h"

namespace KIVO {

class Popup_AssemblingComplete : public Frame {
 public:
  engine::Ref<engine::Transform> contents, getEffect, getText, starsParent, next;
  engine::Ref<DesignSystem::CustomButton> button_next;
  std::function<void()> OnClickNext;
  engine::Tween sequence;  // the running sequence
  engine::Tween getEffectTweener;
  // starsParent itself first, then every transform below it (taken at Initialize).
  std::vector<engine::Ref<engine::Transform>> stars;
  std::vector<engine::Tween> starEffects;
  engine::Vector3 scale{0.02f, 0.02f, 0.02f};

  void Initialize() override;
  void Fields(engine::FieldVisitor& v) override;
  void ShowGetAnimation();
  void OnCompleteGetAnimation();
};

class Controller_AssemblingComplete : public Controller {
 public:
  engine::Ref<engine::GameObject> modeling;
  std::function<void()> OnComplete;

  Popup_AssemblingComplete* popup() const { return dynamic_cast<Popup_AssemblingComplete*>(GetFrame()); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickNext();
};

}  // namespace KIVO
