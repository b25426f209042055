/*
 * Builds live object trees from JSON nodes and turns live trees into the same kind of nodes. A
 * live object is copied by snapshotting it first and then building from the snapshot, so
 * templates, scene roots and copies all end in BuildTree. That function works in passes whose
 * order matters: create all objects and components, apply poses, read fields, place the root,
 * activate it. Build carries the work of the first pass to the later ones as pointers into the
 * JSON, so the JSON must outlive the build.
 */
#include "platform/templates/Instantiate.h"

#include "platform/core/log/Log.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/FieldsRegistry.h"
#include "platform/templates/JsonFields.h"

namespace engine {

namespace {

using detail::Json;

// A component made from a template node, waiting for its fields until the whole tree exists.
struct Pending {
  Component* component;
  // Points into the node tree or at the static empty object in BuildNode, and owns nothing.
  const Json* fields;
};

// State of one build. Every field reader gets the same ctx, so all references resolve against one
// root and one set of externals and held assets.
struct Build {
  detail::ReadContext ctx;
  std::vector<Pending> pending;
  // Kept apart from pending because all poses are applied before any component field is read.
  // Parents come before their children.
  std::vector<std::pair<Transform*, const Json*>> poses;
};

// Starts from the current value, so an object naming only some axes changes only those: {"x": 5}
// over (1, 2) gives (5, 2).
void ReadVector(const Json& fields, const char* name, Vector2& v) {
  if (auto it = fields.find(name); it != fields.end()) {
    float f[2] = {v.x, v.y};
    static const char* const xy[] = {"x", "y"};
    if (detail::ReadFloats(*it, f, 2, xy)) v = {f[0], f[1]};
  }
}

// Returns whether v was read, so that ApplyPose calls a setter only for poses the template really
// gives.
bool ReadVector3(const Json& fields, const char* name, Vector3& v) {
  auto it = fields.find(name);
  if (it == fields.end()) return false;
  float f[3] = {v.x, v.y, v.z};
  static const char* const xyz[] = {"x", "y", "z"};
  if (!detail::ReadFloats(*it, f, 3, xyz)) return false;
  v = {f[0], f[1], f[2]};
  return true;
}

// Sets a transform's local pose (and a rect transform's placement) from its template fields.
void ApplyPose(Transform* t, const Json& fields) {
  if (!fields.is_object()) return;
  if (auto* rt = dynamic_cast<RectTransform*>(t)) {
    ReadVector(fields, "anchorMin", rt->anchorMin);
    ReadVector(fields, "anchorMax", rt->anchorMax);
    ReadVector(fields, "pivot", rt->pivot);
    ReadVector(fields, "anchoredPosition", rt->anchoredPosition);
    ReadVector(fields, "sizeDelta", rt->sizeDelta);
  }
  Vector3 v = t->localPosition();
  if (ReadVector3(fields, "localPosition", v)) t->SetLocalPosition(v);
  // Angles start from zero rather than from the current rotation, so an axis left out of an object
  // counts as 0.
  v = Vector3::zero;
  if (ReadVector3(fields, "localEulerAngles", v)) t->SetLocalEulerAngles(v);
  // Read after the Euler angles, so the quaternion wins when a node gives both.
  if (auto it = fields.find("localRotation"); it != fields.end()) {
    float f[4] = {0, 0, 0, 1};
    static const char* const xyzw[] = {"x", "y", "z", "w"};
    if (detail::ReadFloats(*it, f, 4, xyzw)) t->SetLocalRotation(Quaternion(f[0], f[1], f[2], f[3]));
  }
  v = t->localScale();
  if (ReadVector3(fields, "localScale", v)) t->SetLocalScale(v);
}

// Counterpart of ApplyPose: the keys must match the ones read there. Braced numbers become JSON
// arrays, which ReadFloats takes by position.
Json PoseOf(const Transform* t) {
  Json fields = Json::object();
  if (auto* rt = dynamic_cast<const RectTransform*>(t)) {
    fields["anchorMin"] = {rt->anchorMin.x, rt->anchorMin.y};
    fields["anchorMax"] = {rt->anchorMax.x, rt->anchorMax.y};
    fields["pivot"] = {rt->pivot.x, rt->pivot.y};
    fields["anchoredPosition"] = {rt->anchoredPosition.x, rt->anchoredPosition.y};
    fields["sizeDelta"] = {rt->sizeDelta.x, rt->sizeDelta.y};
    fields["localPosition"] = {0, 0, t->localPosition().z};
  } else {
    Vector3 p = t->localPosition();
    fields["localPosition"] = {p.x, p.y, p.z};
  }
  Quaternion q = t->localRotation();
  Vector3 s = t->localScale();
  fields["localRotation"] = {q.x, q.y, q.z, q.w};
  fields["localScale"] = {s.x, s.y, s.z};
  return fields;
}

// Gives a shared null value when node is no object or lacks the member, so callers can test the
// kind of the result without checking for presence first.
const Json& Member(const Json& node, const char* name) {
  static const Json none;
  if (!node.is_object()) return none;
  auto it = node.find(name);
  return it == node.end() ? none : *it;
}

// Creates the object, its components and then its children, depth first. Poses and fields are only
// queued, since a field may refer to an object that a later call creates.
GameObject* BuildNode(const Json& node, GameObject* parent, bool isRoot, Build& build) {
  const Json& nameJ = Member(node, "name");
  GameObject* go = GameObject::Create(nameJ.is_string() ? nameJ.get<std::string>() : "GameObject", parent);
  // The root stays inactive until every field is in, so Awake sees a complete tree.
  const Json& active = Member(node, "active");
  // Children take their own flag at once because the inactive root holds them back. A missing or
  // non-boolean flag counts as active.
  go->SetActive(isRoot ? false : (active.is_boolean() ? active.get<bool>() : true));
  if (Member(node, "layer").is_number_integer()) go->layer = Member(node, "layer").get<int>();
  if (Member(node, "tag").is_string()) go->tag = Member(node, "tag").get<std::string>();
  if (isRoot) build.ctx.root = go;

  // Static because poses and pending keep pointers to these fields after this call has returned.
  static const Json emptyFields = Json::object();
  static const Json noComponents = Json::array();
  const Json& componentsJ = Member(node, "components");
  for (const auto& entry : componentsJ.is_array() ? componentsJ : noComponents) {
    const Json& typeJ = Member(entry, "type");
    const Json& fieldsJ = Member(entry, "fields");
    const Json* fields = fieldsJ.is_object() ? &fieldsJ : &emptyFields;
    std::string type = typeJ.is_string() ? typeJ.get<std::string>() : "";
    // The object already has its transform, so only the pose is queued.
    if (type == "Transform") {
      build.poses.emplace_back(go->transform(), fields);
      continue;
    }
    if (type == "RectTransform") {
      build.poses.emplace_back(go->AddComponent<RectTransform>(), fields);
      continue;
    }
    std::unique_ptr<Component> component = type.empty() ? nullptr : ComponentRegistry::Create(type);
    // An unknown type is logged and skipped, and the rest of the node is still built. Without a
    // type name the whole entry is logged, to make it findable.
    if (!component) {
      Log::Error("Unknown component type in " + build.ctx.where + ": " + (type.empty() ? entry.dump() : type));
      continue;
    }
    build.pending.push_back({go->Attach(std::move(component)), fields});
  }
  const Json& children = Member(node, "children");
  if (children.is_array())
    for (const auto& child : children) BuildNode(child, go, false, build);
  return go;
}

// Builds the tree of root under parent, fills every field, places the root and activates it.
GameObject* BuildTree(const Json& root, const Template* source, Transform* parent, Build& build,
                      const std::function<void(Transform*)>& place, bool asClone = true) {
  // Null for copies of live objects, in which case the reader uses no template asset cache.
  build.ctx.source = source;
  GameObject* go = BuildNode(root, parent ? parent->gameObject() : nullptr, true, build);
  if (asClone) go->name += "(Clone)";
  for (auto& [t, fields] : build.poses) ApplyPose(t, *fields);
  for (const Pending& p : build.pending) {
    detail::JsonFieldReader reader(*p.fields, build.ctx);
    // Visit returns at once for a Serializable, so a component gets its fields either from the
    // registry or from its own Fields, not from both.
    Guard([&] { FieldsRegistry::Visit(*p.component, reader); }, "template fields");
    auto* serializable = dynamic_cast<Serializable*>(p.component);
    if (!serializable) continue;
    Guard([&] { serializable->Fields(reader); }, "template fields");
    // Runs straight after the component's own fields. Components later in the list exist by now,
    // but their fields have not been read yet.
    Guard([&] { serializable->OnAfterDeserialize(); }, "template fields");
  }
  // Comes after the poses, which it overrides, and before activation, so Awake already finds the
  // root in its final place.
  if (place) place(go->transform());
  const Json& active = Member(root, "active");
  go->SetActive(active.is_boolean() ? active.get<bool>() : true);
  return go;
}

// Gives an empty function when the pose read from the template can stand as it is: it is either
// meant as local, or there is no parent to convert it for.
std::function<void(Transform*)> WorldPlacement(bool worldPositionStays, Transform* parent) {
  if (!worldPositionStays || !parent) return nullptr;
  // The template's local pose is taken as a world pose under the new parent.
  return [](Transform* t) {
    // Read before the setters below, which change the local pose.
    Vector3 p = t->localPosition();
    Quaternion r = t->localRotation();
    Vector3 s = t->localScale();
    Vector3 parentScale = t->parent()->lossyScale();
    t->SetPosition(p);
    t->SetRotation(r);
    // Cancels the parent's scale: a scale of 2 under a parent scaled by 4 becomes 0.5. An axis on
    // which the parent has scale 0 keeps its value, avoiding a division by zero.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    t->SetLocalScale({div(s.x, parentScale.x), div(s.y, parentScale.y), div(s.z, parentScale.z)});
  };
}

// Replaces position and rotation in world space and leaves the local scale as it was read.
std::function<void(Transform*)> FixedPlacement(Vector3 position, Quaternion rotation) {
  return [position, rotation](Transform* t) {
    t->SetPosition(position);
    t->SetRotation(rotation);
  };
}

// Maps each object of the tree to its child indices from the root: the root is [], the first child
// of the third child is [2, 0]. This must cover the whole tree before SnapshotNode runs, or a
// reference to an object not yet recorded would be written as external.
void Record(GameObject* go, std::vector<int> path, detail::WriteContext& ctx) {
  ctx.paths[go] = path;
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    std::vector<int> childPath = path;
    childPath.push_back(i);
    Record(t->GetChild(i)->gameObject(), std::move(childPath), ctx);
  }
}

Json SnapshotNode(GameObject* go, detail::WriteContext& ctx) {
  Json node = Json::object();
  node["name"] = go->name;
  node["active"] = go->activeSelf();
  node["layer"] = go->layer;
  node["tag"] = go->tag;
  Json components = Json::array();
  for (const auto& c : go->components()) {
    // Transforms are written through PoseOf and never reach the field visitors.
    if (auto* t = dynamic_cast<Transform*>(c.get())) {
      components.push_back(Json{{"type", dynamic_cast<RectTransform*>(t) ? "RectTransform" : "Transform"},
                                {"fields", PoseOf(t)}});
      continue;
    }
    std::string type = ComponentRegistry::NameOf(*c);
    Json fields = Json::object();
    // The writer fills fields in place, so fields may be moved into the node only after both
    // visits.
    detail::JsonFieldWriter writer(fields, ctx);
    FieldsRegistry::Visit(*c, writer);
    if (auto* serializable = dynamic_cast<Serializable*>(c.get())) serializable->Fields(writer);
    components.push_back(Json{{"type", type}, {"fields", std::move(fields)}});
  }
  node["components"] = std::move(components);
  Json children = Json::array();
  Transform* t = go->transform();
  // Children are written in the order Record numbered them, which keeps the recorded index paths
  // valid in the copy.
  for (int i = 0; i < t->childCount(); ++i) children.push_back(SnapshotNode(t->GetChild(i)->gameObject(), ctx));
  node["children"] = std::move(children);
  return node;
}

GameObject* CopyLive(GameObject* original, Transform* parent, std::function<void(Transform*)> place) {
  if (!original) {
    Log::Error("Instantiate of a destroyed or null object");
    return nullptr;
  }
  detail::WriteContext wctx;
  Record(original, {}, wctx);
  Json root = SnapshotNode(original, wctx);
  Build build;
  build.ctx.where = "copy of " + original->name;
  // The snapshot stores external objects and assets as indices into these two lists, so they must
  // be passed on with their order unchanged.
  build.ctx.externals = wctx.externals;
  build.ctx.held = wctx.held;
  return BuildTree(root, nullptr, parent, build, place);
}

}  // namespace

GameObject* Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
  Build build;
  build.ctx.where = "template " + original.name();
  return BuildTree(original.root(), &original, parent, build, WorldPlacement(worldPositionStays, parent));
}

GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation, Transform* parent) {
  Build build;
  build.ctx.where = "template " + original.name();
  return BuildTree(original.root(), &original, parent, build, FixedPlacement(position, rotation));
}

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
  // Goes through CopyLive for its error message, before the transform is touched.
  if (!original) return CopyLive(nullptr, parent, nullptr);
  // A live object keeps its world pose unless it is given a parent to take its local pose under.
  Transform* source = original->transform();
  Vector3 worldPos = source->position();
  Quaternion worldRot = source->rotation();
  // Without a parent the copy stands where the original stands.
  std::function<void(Transform*)> place;
  if (worldPositionStays || !parent) place = FixedPlacement(worldPos, worldRot);
  return CopyLive(original, parent, place);
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  return CopyLive(original, parent, FixedPlacement(position, rotation));
}

// Keeps the template's name and its pose, with no "(Clone)" suffix and no placement step.
GameObject* BuildSceneRoot(const Template& root) {
  Build build;
  build.ctx.where = "scene object " + root.name();
  return BuildTree(root.root(), &root, nullptr, build, nullptr, false);
}

std::shared_ptr<Template> Snapshot(GameObject* original) {
  if (!original) return nullptr;
  detail::WriteContext ctx;
  // References inside the tree become index paths, so each later build resolves them to its own
  // objects.
  Record(original, {}, ctx);
  auto root = std::make_shared<Json>(SnapshotNode(original, ctx));
  return std::make_shared<Template>(std::move(root), original->name);
}

}  // namespace engine
