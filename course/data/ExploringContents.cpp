/*
 * Passes the fields of a project asset through a visitor, which decides whether values are read in
 * or handed out. References in a list are visited one by one inside that list's scope, and each
 * successful enter is matched by a leave.
 */
#include "course/data/ExploringContents.h"

#include "circuits/lesson/players/CircuitAssemble.h"

namespace ExploringContent::Common {
namespace {

void ReferenceList(engine::FieldVisitor& v, std::string_view name, std::vector<engine::AssetReference>& list) {
  if (!v.Enter(name)) return;
  const size_t n = v.List(list.size());
  if (v.IsReading()) list.resize(n);
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    // An index that cannot be entered is skipped, not removed, so later entries keep their
    // positions.
    if (!v.EnterIndex(i)) continue;
    v.Field("assetGUID", list[i].assetGUID);
    v.Field("subObjectName", list[i].subObjectName);
    v.Leave();
  }
  v.Leave();
}

}  // namespace

void ExploringContents::Fields(engine::FieldVisitor& v) {
  using LearningCourse::Common::AssetReferenceField;
  v.Field("contentName", contentName);
  v.Field("videoUrl", videoUrl);
  v.Field("purchaseUrl", purchaseUrl);
  v.Field("blockCodingProjectKey", blockCodingProjectKey);
  AssetReferenceField(v, "thumbnail", thumbnail);
  AssetReferenceField(v, "circuitImage", circuitImage);
  v.Field("playTarget", playTarget);
  ReferenceList(v, "steps", steps);
  ReferenceList(v, "tutorialSteps", tutorialSteps);
}

}  // namespace ExploringContent::Common
