/*
 * Answers transform and tag queries through the owning object, giving null or false while there is
 * none.
 */
#include "platform/core/objects/Component.h"

#include "platform/core/objects/GameObject.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

}  // namespace engine
