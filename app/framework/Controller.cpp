#include "app/framework/Controller.h"

#include <string>

#include "platform/core/log/Log.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

void Controller::SetCommonActions() {
  Frame* frame = GetFrame();
  if (!frame) return;
  // Through the virtual slots, so the view reaches the subclass's overrides; a controller destroyed
  // on its own leaves actions that do nothing.
  engine::Ref<Controller> self(this);
  frame->OnOpen = [self](const engine::Args& objects) {
    if (self) self->OnOpen(objects);
  };
  frame->OnClose = [self] {
    if (self) self->OnClose();
  };
  frame->OnRefresh = [self] {
    if (self) self->OnRefresh();
  };
}

void Controller::LogWrongArgument(int index) const {
  engine::Log::Error("Argument " + std::to_string(index) + " of " + engine::ComponentRegistry::NameOf(*this) +
                     " is of another kind than expected; it is read as absent");
}

}  // namespace KIVO
