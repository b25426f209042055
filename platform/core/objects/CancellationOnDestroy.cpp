// CancellationTokenSource::OnDestroyOf lives with the objects: the tasks know nothing of the tree.
#include "platform/core/objects/Object.h"
#include "platform/core/tasks/Cancellation.h"

namespace engine {

CancellationTokenSource CancellationTokenSource::OnDestroyOf(Object* obj) {
  CancellationTokenSource source;
  if (!obj || !obj->life()->object) {
    source.Cancel();
    return source;
  }
  obj->OnDestroyed([source]() mutable { source.Cancel(); });
  return source;
}

}  // namespace engine
