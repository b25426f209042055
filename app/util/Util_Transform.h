// Rotation helpers of the 3D views.
#pragma once

#include "platform/core/math/Quaternion.h"

namespace KIVO {

class Util_Transform {
 public:
  // baseRotation × euler, the Hamilton product: euler applied in the local frame of baseRotation.
  static engine::Quaternion GetLocalRotate(engine::Quaternion baseRotation, engine::Quaternion euler);
};

}  // namespace KIVO
