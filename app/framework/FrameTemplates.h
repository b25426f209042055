// Where the screen manager gets its frame list and screen instances: the asset store in the app,
// scripted sources in tests. A narrow seam, so the manager's order of calls does not depend on how
// templates are stored.
#pragma once

#include <memory>
#include <string>

#include "app/framework/FrameData.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Transform.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class FrameTemplates {
 public:
  virtual ~FrameTemplates() = default;

  // The frame list at "Common/asset_frameList"; the task fails when it cannot be loaded.
  virtual engine::Task<std::shared_ptr<const Common::UI::FrameData>> LoadFrameData() = 0;
  // A new instance of the template at the address, the last child of parent (local placement),
  // named as the template followed by "(Clone)"; the task fails when the template cannot be made.
  virtual engine::Task<engine::Ref<engine::GameObject>> Instantiate(std::string address,
                                                                    engine::Ref<engine::Transform> parent) = 0;

  // The source the screen manager uses: the asset store unless a test set another.
  static FrameTemplates& Current();
  // A new source on the asset store (tests wrap it to put probe screens beside the shipped ones).
  static std::unique_ptr<FrameTemplates> FromStore();
  // Replaces the source until the next engine::Loop::Reset (null restores the asset store's).
  static void Set(std::unique_ptr<FrameTemplates> source);
};

}  // namespace KIVO
