// The base of the kit's view controllers: the object's UI box, taken on first use, and a title that
// subclasses may carry (none here).
#pragma once

#include <string>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"

namespace KIVO {

class ViewController : public engine::Behaviour, public engine::Serializable {
 public:
  engine::RectTransform* CachedRectTransform();
  // Reads as the empty text; writing does nothing.
  virtual std::string Title() const { return {}; }
  virtual void SetTitle(const std::string& /*value*/) {}
  void Fields(engine::FieldVisitor& /*v*/) override {}

 private:
  engine::Ref<engine::RectTransform> cachedRectTransform;
};

}  // namespace KIVO
