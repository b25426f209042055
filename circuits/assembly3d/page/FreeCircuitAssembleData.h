// The parts that the free 3D assembly's parts list offers, one record a part in list order, and the
// card template the list shows them on: the data asset "Assets/Scripts/Circuit/asset_freeCircuitAssemble.asset".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "circuits/assembly3d/parts/CircuitEnums.h"
#include "platform/assets/AssetTypes.h"
#include "platform/templates/DataAssets.h"
#include "platform/templates/Template.h"

namespace Circuit {

struct SimulationPart {
  std::string name;  // localisation key of the card's title
  std::string id;    // not used
  Core::COMPONENT_ENUM componentEnum = Core::COMPONENT_ENUM::TACTSWITCH;
  Core::COMPONENT_TYPE type = Core::COMPONENT_TYPE::DYNAMIC;
  std::shared_ptr<engine::Template> model;
  std::shared_ptr<engine::Sprite> thumbnail;

  void Fields(engine::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("id", id);
    v.Field("componentEnum", componentEnum);
    v.Field("type", type);
    v.Field("model", model);
    v.Field("thumbnail", thumbnail);
  }
};

class FreeCircuitAssembleData : public engine::Serializable {
 public:
  static constexpr const char* ADDRESS = "Assets/Scripts/Circuit/asset_freeCircuitAssemble.asset";
  std::vector<SimulationPart> part;
  std::shared_ptr<engine::Template> partCard;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("part", part);
    v.Field("partCard", partCard);
  }
};

}  // namespace Circuit
