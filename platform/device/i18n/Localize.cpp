// The Localize component.
#include "platform/device/i18n/Localize.h"

#include <algorithm>

#include "platform/device/i18n/Localization.h"

namespace engine {

namespace {
// Never destroyed: objects that outlive the program's statics still leave the list at their end.
std::vector<Localize*>& LiveList() {
  static auto* live = new std::vector<Localize*>();
  return *live;
}
}  // namespace

Localize::Localize() { LiveList().push_back(this); }
Localize::~Localize() { std::erase(LiveList(), this); }

const std::vector<Localize*>& Localize::Live() { return LiveList(); }

void Localize::SetTerm(std::string_view key) {
  term = key;
  Show(true);
}

void Localize::Show(bool overCode) {
  if (term.empty() || !Localization::HasTerm(term) || !gameObject()) return;
  for (Component* component : gameObject()->GetComponents<Component>()) {
    auto* target = dynamic_cast<LocalizeTarget*>(component);
    if (target && (overCode || !target->WrittenByCode())) target->SetLocalizedText(Localization::GetTranslation(term));
  }
}

}  // namespace engine
