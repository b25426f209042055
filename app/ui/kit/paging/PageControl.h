// One indicator per page of a paging view: copies of indicatorBase (a toggle, hidden at creation)
// under its parent. SetCurrentPage switches one indicator on; switching the others off is the job of
// the toggles' group on the template.
#pragma once

#include <vector>

#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

class PageControl : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Toggle> indicatorBase;
  std::vector<engine::Ref<engine::Toggle>> indicators;

  // Adds copies of indicatorBase (shown, off) or destroys the last ones until there are n.
  void SetNumberOfPages(int n);
  // Switches on the indicator of index in the ring of indicators: the non-negative remainder of index
  // by their count, so a negative index (going back from page 0 in ring mode) stays in range.
  void SetCurrentPage(int index);

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("indicatorBase", indicatorBase); }
};

}  // namespace KIVO
