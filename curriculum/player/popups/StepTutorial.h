// The form of the tutorial pages of several contents inside the curriculum tutorial popup: opened with
// [completion action] (another element counts as none), Next hides the current content and shows the
// following one, and after the last one runs the action.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/values/Box.h"

namespace Curriculum {

class StepTutorialPage : public KIVO::Frame {
 public:
  std::function<void()> OnClickNext;
  std::vector<engine::Ref<engine::GameObject>> TutorialContents;

  // Only the content at index is shown; an index past the contents shows none.
  void ShowContent(int index);

 protected:
  // The contents are the named children, in this order.
  void LinkContents(std::span<const char* const> names);
};

template <class Page>
class StepTutorialController : public KIVO::Controller {
 public:
  std::function<void()> OnComplete;
  int currentIndex = 0;

  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override { page_ = engine::Ref<Page>(dynamic_cast<Page*>(frame)); }
  void Initialize() override {
    if (!page_) return;
    engine::Ref<StepTutorialController> self(this);
    page_->OnClickNext = [self] {
      if (self) self->OnClickNext();
    };
  }
  void OnOpen(const engine::Args& objects) override {
    OnComplete = ArgOf<engine::Box::Action>(objects, 0).value_or(nullptr);
    if (restartsOnOpen_) currentIndex = 0;
    if (page_) page_->ShowContent(currentIndex);
  }
  void OnClose() override {}
  void OnClickNext() {
    ++currentIndex;
    if (page_) page_->ShowContent(currentIndex);
    if (!page_ || currentIndex >= static_cast<int>(page_->TutorialContents.size())) {
      if (OnComplete) OnComplete();
    }
  }

 protected:
  explicit StepTutorialController(bool restartsOnOpen) : restartsOnOpen_(restartsOnOpen) {}
  engine::Ref<Page> page_;

 private:
  bool restartsOnOpen_;
};

}  // namespace Curriculum
