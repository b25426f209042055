// The registry, and the field lists of the engine's own widgets and renderers.
#include "platform/templates/FieldsRegistry.h"

#include <vector>

#include "platform/device/render/Renderer.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Selectable.h"
#include "platform/ui/widgets/Toggle.h"

namespace engine {

namespace {

struct Description {
  ComponentTest test;
  FieldsRegistry::Describe describe;
};

std::vector<Description>& Descriptions() {
  static std::vector<Description> descriptions;
  return descriptions;
}

// A property behind a getter and setter, read or written like a field.
template <class T, class Get, class Set>
void Property(FieldVisitor& v, std::string_view name, Get get, Set set) {
  T value = get();
  v.Field(name, value);
  if (v.IsReading()) set(value);
}

void ColorBlockFields(ColorBlock& c, FieldVisitor& v) {
  v.Field("normalColor", c.normalColor);
  v.Field("highlightedColor", c.highlightedColor);
  v.Field("pressedColor", c.pressedColor);
  v.Field("selectedColor", c.selectedColor);
  v.Field("disabledColor", c.disabledColor);
  v.Field("colorMultiplier", c.colorMultiplier);
  v.Field("fadeDuration", c.fadeDuration);
}

void RegisterEngineFields() {
  FieldsRegistry::Register<Graphic>([](Graphic& g, FieldVisitor& v) {
    v.Field("color", g.color);
    v.Field("raycastTarget", g.raycastTarget);
    v.Field("material", g.material);
  });
  FieldsRegistry::Register<Image>([](Image& i, FieldVisitor& v) {
    v.Field("sprite", i.sprite);
    v.Field("type", i.type);
    v.Field("alphaHitTestMinimumThreshold", i.alphaHitTestMinimumThreshold);
    Property<float>(v, "fillAmount", [&] { return i.fillAmount(); }, [&](float f) { i.SetFillAmount(f); });
  });
  FieldsRegistry::Register<Text>([](Text& t, FieldVisitor& v) {
    v.Field("text", t.text);
    v.Field("font", t.font);
    v.Field("fontMaterial", t.fontMaterial);
    v.Field("fontSize", t.fontSize);
    v.Field("fontStyle", t.fontStyle);
    v.Field("enableAutoSizing", t.enableAutoSizing);
    v.Field("fontSizeMin", t.fontSizeMin);
    v.Field("fontSizeMax", t.fontSizeMax);
    v.Field("overflowMode", t.overflowMode);
    v.Field("enableWordWrapping", t.enableWordWrapping);
    v.Field("richText", t.richText);
  });
  FieldsRegistry::Register<CanvasGroup>([](CanvasGroup& g, FieldVisitor& v) {
    v.Field("alpha", g.alpha);
    v.Field("blocksRaycasts", g.blocksRaycasts);
    v.Field("interactable", g.interactable);
    v.Field("ignoreParentGroups", g.ignoreParentGroups);
  });
  FieldsRegistry::Register<Selectable>([](Selectable& s, FieldVisitor& v) {
    if (v.Enter("colors")) {
      ColorBlockFields(s.colors, v);
      v.Leave();
    }
    v.Field("targetGraphic", s.targetGraphic);
    Property<bool>(v, "interactable", [&] { return s.interactable(); }, [&](bool b) { s.SetInteractable(b); });
  });
  FieldsRegistry::Register<Button>([](Button& b, FieldVisitor& v) { v.Field("onClick", b.onClick); });
  FieldsRegistry::Register<Toggle>([](Toggle& t, FieldVisitor& v) {
    v.Field("graphic", t.graphic);
    Property<bool>(v, "isOn", [&] { return t.isOn(); }, [&](bool b) { t.SetIsOnWithoutNotify(b); });
    v.Field("onValueChanged", t.onValueChanged);
  });
  FieldsRegistry::Register<SpriteRenderer>([](SpriteRenderer& r, FieldVisitor& v) {
    v.Field("color", r.color);
    v.Field("sprite", r.sprite);
  });
}

void EnsureEngineFields() {
  static bool done = (RegisterEngineFields(), true);
  (void)done;
}

}  // namespace

bool FieldsRegistry::Register(ComponentTest test, Describe describe) {
  Descriptions().push_back({test, std::move(describe)});
  return true;
}

void FieldsRegistry::Visit(Component& c, FieldVisitor& v) {
  if (dynamic_cast<Serializable*>(&c)) return;  // it lists its own fields
  EnsureEngineFields();
  auto descriptions = Descriptions();  // a description may register another
  for (const auto& d : descriptions)
    if (d.test(&c)) d.describe(c, v);
}

bool FieldsRegistry::Describes(const Component& c) {
  EnsureEngineFields();
  for (const auto& d : Descriptions())
    if (d.test(&c)) return true;
  return false;
}

}  // namespace engine
