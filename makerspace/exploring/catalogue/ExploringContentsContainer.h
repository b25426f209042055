// The ordered list of every maker project (kind "ExploringContentsContainer"): the catalogue's order,
// a project's position in it (from 0) its "projectId". Each entry is an ExploringContents by address.
#pragma once

#include <memory>
#include <vector>

#include "course/data/ExploringContents.h"
#include "platform/templates/DataAssets.h"
#include "platform/templates/Fields.h"

namespace ExploringContent::Common {

class ExploringContentsContainer : public engine::Serializable {
 public:
  static constexpr const char* ADDRESS = "Assets/AddressableAssets/Data/Exploring/asset_exploringContents_Container";

  std::vector<std::shared_ptr<ExploringContents>> contents;

  void Fields(engine::FieldVisitor& v) override { v.Field("contents", contents); }
};

}  // namespace ExploringContent::Common
