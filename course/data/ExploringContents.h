// The data asset of one maker-space project (kind "ExploringContents"). The course model holds a list
// of them from its screen template and reads only its length; the maker-space screens read the rest.
// Read-only at run time. contentName is also the prefix of the project's stored keys ("progress",
// "Completed", "_tutorialDone").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/templates/DataAssets.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Template.h"

namespace ExploringContent::Common {

class ExploringContents : public engine::Serializable {
 public:
  static constexpr const char* PROGRESS_SUFFIX = "progress";

  std::string contentName;            // localisation key of the title
  std::string videoUrl;               // empty: no video
  std::string purchaseUrl;            // the kit's shop page
  std::string blockCodingProjectKey;  // empty: no coding step
  engine::AssetReference thumbnail;   // the catalogue card's picture
  engine::AssetReference circuitImage;  // a key that names no asset: no circuit picture
  std::shared_ptr<engine::Template> playTarget;  // none: the project cannot be played
  std::vector<engine::AssetReference> steps;          // making step templates
  std::vector<engine::AssetReference> tutorialSteps;  // played while the making tutorial is not done

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace ExploringContent::Common
