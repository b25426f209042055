// The mission tutorial page, child 2 (BLOCK_CODING_MSSION) of the curriculum tutorial popup: one page
// whose "Button_Next" runs the completion action it was opened with. The one-button form is shared
// with the other single-page tutorials.
#pragma once

#include <functional>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/values/Box.h"

namespace LearningCourse {

// A tutorial page of one button, "Button_Next", which raises OnClickNext.
class OneButtonTutorialPage : public KIVO::Frame {
 public:
  std::function<void()> OnClickNext;
  engine::Ref<DesignSystem::CustomButton> button_next;
  void Initialize() override;
};

// Opened with [completion action] (another element counts as none); Next runs it.
template <class Page>
class OneButtonTutorialController : public KIVO::Controller {
 public:
  std::function<void()> OnComplete;

  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override { page_ = engine::Ref<Page>(dynamic_cast<Page*>(frame)); }
  void Initialize() override {
    if (!page_) return;
    engine::Ref<OneButtonTutorialController> self(this);
    page_->OnClickNext = [self] {
      if (self) self->OnClickNext();
    };
  }
  void OnOpen(const engine::Args& objects) override {
    OnComplete = ArgOf<engine::Box::Action>(objects, 0).value_or(nullptr);
  }
  void OnClose() override {}
  void OnClickNext() {
    if (OnComplete) OnComplete();
  }

 protected:
  engine::Ref<Page> page_;
};

class SubPage_BlockCodingMissionTutorial : public OneButtonTutorialPage {};
class Controller_BlockCodingMissionTutorial : public OneButtonTutorialController<SubPage_BlockCodingMissionTutorial> {};

}  // namespace LearningCourse
