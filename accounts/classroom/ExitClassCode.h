// The stand-alone leave-class popup, which no screen key opens: [0] the class-room id, [1] an
// Action<bool> told false once the class was left, [3] an Action run at the end (index 2 is not
// used). OK runs the leave sequence (LeaveClass.h) and closes this popup only while it is open.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/widgets/Button.h"

namespace KIVO {

class Popup_ExitClassCode : public Frame {
 public:
  engine::Ref<engine::Button> btn_cancel, btn_ok;
  engine::Ref<engine::GameObject> loadingCircle;
  std::function<void()> OnClickCancel, OnClickExitClass;

  void Initialize() override;
  void SetLoadingCircleActive(bool isShown);
};

class Controller_ExitClassCode : public Controller {
 public:
  Popup_ExitClassCode* popup() const { return dynamic_cast<Popup_ExitClassCode*>(GetFrame()); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

 private:
  engine::Task<> ExitClass();

  std::string classRoomId;
  engine::Box::BoolAction onClassChanged;
  engine::Box::Action onDone;
  bool isLeaving = false;
};

}  // namespace KIVO
