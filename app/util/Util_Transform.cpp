/*
 * Multiplies two quaternions component by component, with b on the left; the product is not
 * commutative, so argument order matters.
 */
#include "app/util/Util_Transform.h"

namespace KIVO {

engine::Quaternion Util_Transform::GetLocalRotate(engine::Quaternion b, engine::Quaternion e) {
  engine::Quaternion q;
  q.x = b.w * e.x + b.x * e.w + b.y * e.z - b.z * e.y;
  q.y = b.w * e.y + b.y * e.w + b.z * e.x - b.x * e.z;
  q.z = b.w * e.z + b.z * e.w + b.x * e.y - b.y * e.x;
  q.w = b.w * e.w - b.x * e.x - b.y * e.y - b.z * e.z;
  return q;
}

}  // namespace KIVO
