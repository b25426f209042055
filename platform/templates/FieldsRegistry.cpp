// The registry, and the field lists of engine components that do not list their own (the renderers,
// the 2D and 3D colliders, cameras, 3D texts and outlines).
#include "platform/templates/FieldsRegistry.h"

#include <vector>

#include "platform/assets/AssetTypes.h"
#include "platform/camera/Camera.h"
#include "platform/device/render/Renderer.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics/Rigidbody.h"
#include "platform/world/physics2d/Collider2D.h"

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
    v.Field("useWorldSpace", r.useWorldSpace);
    int count = r.positionCount();
    v.Field("positionCount", count);
    if (v.IsReading()) r.SetPositionCount(count);
  });
  // 2D shapes: the trigger flag and offset of every shape, then each shape's own size.
  FieldsRegistry::Register<Collider2D>([](Collider2D& c, FieldVisitor& v) {
    v.Field("isTrigger", c.isTrigger);
    v.Field("offset", c.offset);
  });
  FieldsRegistry::Register<BoxCollider2D>([](BoxCollider2D& c, FieldVisitor& v) { v.Field("size", c.size); });
  FieldsRegistry::Register<CircleCollider2D>([](CircleCollider2D& c, FieldVisitor& v) { v.Field("radius", c.radius); });
  FieldsRegistry::Register<EdgeCollider2D>([](EdgeCollider2D& c, FieldVisitor& v) {
    v.Field("points", c.points);
    v.Field("edgeRadius", c.edgeRadius);
  });
  // 3D: the models of the circuit assembly view (boxes, materials, labels, outlines) and its camera.
  FieldsRegistry::Register<Collider>([](Collider& c, FieldVisitor& v) { v.Field("isTrigger", c.isTrigger); });
  FieldsRegistry::Register<BoxCollider>([](BoxCollider& c, FieldVisitor& v) {
    v.Field("center", c.center);
    v.Field("size", c.size);
  });
  FieldsRegistry::Register<SphereCollider>([](SphereCollider& c, FieldVisitor& v) {
    v.Field("center", c.center);
    v.Field("radius", c.radius);
  });
  FieldsRegistry::Register<MeshRenderer>([](MeshRenderer& r, FieldVisitor& v) {
    std::vector<std::shared_ptr<Material>> materials = r.sharedMaterials();
    v.Field("materials", materials);
    if (v.IsReading()) r.SetSharedMaterials(std::move(materials));
  });
  FieldsRegistry::Register<Camera>([](Camera& c, FieldVisitor& v) {
    v.Field("orthographic", c.orthographic);
    v.Field("orthographicSize", c.orthographicSize);
    v.Field("fieldOfView", c.fieldOfView);
    v.Field("nearClipPlane", c.nearClipPlane);
    v.Field("farClipPlane", c.farClipPlane);
  });
  FieldsRegistry::Register<TextMesh3D>([](TextMesh3D& t, FieldVisitor& v) { v.Field("text", t.text); });
  FieldsRegistry::Register<Outline>([](Outline& o, FieldVisitor& v) { v.Field("color", o.color); });
  // Bodies and constant forces of the maker-space play targets.
  FieldsRegistry::Register<Rigidbody>([](Rigidbody& b, FieldVisitor& v) {
    v.Field("isKinematic", b.isKinematic);
    v.Field("useGravity", b.useGravity);
    v.Field("mass", b.mass);
  });
  FieldsRegistry::Register<ConstantForce>([](ConstantForce& f, FieldVisitor& v) { v.Field("force", f.force); });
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
