// What the part-information popup shows of one part: its localised title and summary and its picture.
#pragma once

#include <string>

#include "platform/core/objects/Ref.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

struct PartInformation {
  std::string partTitle;
  std::string partMessage;
  engine::Ref<engine::Image> partImage;
};

}  // namespace KIVO
