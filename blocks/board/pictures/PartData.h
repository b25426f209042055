// A record of the part data file ("JsonFiles/PartDatas": {"partDatas": [records]}), which the circuit
// page reads to label its part buttons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/templates/Fields.h"

namespace KIVO {

struct PartData {
  std::string name;               // the key: the name of the part's button and picture
  std::string imageName;          // the button picture is "Images/Module/" + imageName
  std::string localizeKey;        // the button label's localisation key
  std::string highlightMaterial;  // not read

  void Fields(engine::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("imageName", imageName);
    v.Field("localizeKey", localizeKey);
    v.Field("highlightMaterial", highlightMaterial);
  }
};

// The records of a part data text. Text that is no such object gives none, with the fault logged;
// a member that is not a text reads as empty.
std::vector<PartData> ParsePartDatas(std::string_view json);

}  // namespace KIVO
