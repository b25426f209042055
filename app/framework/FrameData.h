// The frame list: the data asset at "Common/asset_frameList" that names each screen's template. Two
// lists of equal length, paired by index: the member names of FRAME_KEY values and the store
// addresses of their templates.
#pragma once

#include <string>
#include <vector>

#include "app/framework/FrameKey.h"
#include "platform/templates/DataAssets.h"
#include "platform/templates/Fields.h"

namespace KIVO::Common::UI {

class FrameData : public engine::Serializable {
 public:
  std::vector<std::string> keyList;
  std::vector<std::string> frameList;

  // The template paired with the first occurrence of the key's member name (exact comparison);
  // null when the name is missing or has no template beside it.
  const std::string* GetFrameObject(FRAME_KEY key) const;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("keyList", keyList);
    v.Field("frameList", frameList);
  }
};

}  // namespace KIVO::Common::UI
