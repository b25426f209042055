/*
 * Links palette buttons to entries of the parallel material and colour lists by child index. A
 * click goes through OnClickColor to the listeners of OnValueInput, and the two lookups translate
 * between material and colour for the page.
 */
#include "circuits/assembly3d/settings/ColorSetting.h"

#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/widgets/Button.h"

namespace Circuit::Assembling {

void ColorSetting::Start() {
  engine::Ref<ColorSetting> self(this);
  // With 11 children the indices 0 to 9 are wired; with none the count is -1 and the loop does not
  // run.
  const int buttons = transform()->childCount() - 1;
  for (int i = 0; i < buttons && static_cast<size_t>(i) < UsableCount(); ++i) {
    engine::GameObject* child = transform()->GetChild(i)->gameObject();
    // The reference makes a click after the palette is gone do nothing, and the entry is read at
    // the click, not at wiring.
    auto click = [self, i] {
      if (self) self->OnClickColor(self->materials[i], self->colors[i]);
    };
    if (auto* custom = child->GetComponent<DesignSystem::CustomButton>())
      custom->onClick.AddListener(click);
    else if (auto* button = child->GetComponent<engine::Button>())
      button->onClick.AddListener(click);
  }
}

void ColorSetting::OnClickColor(const std::shared_ptr<engine::Material>& material, engine::Color color) {
  OnValueInput.Invoke(material, color);
}

engine::Color ColorSetting::GetColor(const engine::Material* material) const {
  // Index 0 doubles as the fallback when no material matches.
  size_t index = 0;
  for (size_t i = 0; i < UsableCount(); ++i)
    if (materials[i].get() == material) {
      index = i;
      break;
    }
  return index < colors.size() ? colors[index] : engine::Color::white;
}

std::shared_ptr<engine::Material> ColorSetting::GetMaterial(engine::Color color) const {
  for (size_t i = 0; i < UsableCount(); ++i)
    if (colors[i] == color) return materials[i];
  return nullptr;
}

void ColorSetting::Fields(engine::FieldVisitor& v) {
  v.Field("materials", materials);
  v.Field("colors", colors);
}

}  // namespace Circuit::Assembling
