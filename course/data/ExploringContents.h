// The data asset of one maker-space project. The course model holds a list of them from its screen
// template and reads only its length; the maker-space content fills in the fields.
#pragma once

#include "platform/templates/DataAssets.h"
#include "platform/templates/Fields.h"

namespace ExploringContent::Common {

class ExploringContents : public engine::Serializable {
 public:
  void Fields(engine::FieldVisitor&) override {}
};
KIVO_DATA_ASSET(ExploringContents);

}  // namespace ExploringContent::Common
