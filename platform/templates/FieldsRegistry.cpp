// The registry, and the field lists of engine components that do not list their own (the renderers).
#include "platform/templates/FieldsRegistry.h"

#include <vector>

#include "platform/assets/AssetTypes.h"
#include "platform/device/render/Renderer.h"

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

void RegisterEngineFields() {
  FieldsRegistry::Register<SpriteRenderer>([](SpriteRenderer& r, FieldVisitor& v) {
    v.Field("color", r.color);
    v.Field("sprite", r.sprite);
  });
  FieldsRegistry::Register<LineRenderer>([](LineRenderer& r, FieldVisitor& v) {
    v.Field("startColor", r.startColor);
    v.Field("endColor", r.endColor);
    v.Field("startWidth", r.startWidth);
    v.Field("endWidth", r.endWidth);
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

}  // namespace engine
