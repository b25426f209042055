/*
 * Moves values between JSON and the fields a type lists, and delivers persistent listener calls.
 * Reader and writer both keep a stack of the JSON value they stand in: entering a member or list
 * item pushes, and the other methods act on the top. When reading, plain values of the wrong kind
 * leave the field as it was, while object and asset references are cleared first. The writer
 * stores references inside the tree as paths and everything else as indices into lists of its
 * context, which the reader must be given in the same order.
 */
#include "platform/templates/JsonFields.h"

#include <typeinfo>

#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/Transform.h"
#include "platform/templates/Template.h"

namespace engine {

void FieldVisitor::CallOnComponents(GameObject* go, const std::string& method, const MethodArg& arg) {
  bool applied = false;
  // Works on a copy of the pointers, because a called method may add or remove components and so
  // change the container being walked.
  std::vector<Component*> components;
  for (const auto& c : go->components()) components.push_back(c.get());
  // Invoke stands left of the || so that it runs for every component. The other way round, the
  // calls would stop after the first one that succeeds.
  for (Component* c : components) applied = MethodRegistry::Invoke(c, method, arg) || applied;
  if (!applied) Log::Error("No component of " + go->name + " has the method " + method);
}

namespace detail {

// Reads n numbers from an array by position or from an object by name. On false, out may be partly
// overwritten, so callers use it only on true. Entries beyond n are ignored.
bool ReadFloats(const Json& j, float* out, int n, const char* const* names) {
  if (j.is_array()) {
    if (static_cast<int>(j.size()) < n) return false;
    for (int i = 0; i < n; ++i) {
      if (!j[i].is_number()) return false;
      out[i] = j[i].get<float>();
    }
    return true;
  }
  if (!j.is_object()) return false;
  // Names that are absent or not numbers keep what the caller put in out: {"y": 7} over (1, 2, 3)
  // gives (1, 7, 3). Even an empty object therefore succeeds.
  for (int i = 0; i < n; ++i) {
    auto it = j.find(names[i]);
    if (it != j.end() && it->is_number()) out[i] = it->get<float>();
  }
  return true;
}

namespace {
// Shorter vectors use just the first two or three names.
constexpr const char* XYZW[] = {"x", "y", "z", "w"};
constexpr const char* RGBA[] = {"r", "g", "b", "a"};

// Accepts a number of either kind and converts it, so 2.7 read into an int gives 2.
template <class T>
void ReadNumber(const Json& j, T& v) {
  if (j.is_number()) v = j.get<T>();
}

MethodArg ArgOf(const Json& j) {
  if (j.is_boolean()) return j.get<bool>();
  // Must come before is_number, which is true for integers too: 3 becomes an int, 3.0 a float.
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  return {};
}

// Inverse of ArgOf. The empty argument becomes null and comes back as empty, and a float such as
// 3.0 keeps its kind in the JSON value.
Json JsonOf(const MethodArg& arg) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else {
          return v;
        }
      },
      arg);
}
}  // namespace

// ---- reader ----

bool JsonFieldReader::Enter(std::string_view name) {
  const Json& top = Top();
  // On false, Field skips both the value and Leave. Nothing may be pushed in that case, or the
  // stack would lose its balance.
  if (!top.is_object()) return false;
  auto it = top.find(std::string(name));
  if (it == top.end()) return false;
  stack_.push_back(&*it);
  return true;
}

bool JsonFieldReader::EnterIndex(size_t i) {
  const Json& top = Top();
  if (!top.is_array() || i >= top.size()) return false;
  stack_.push_back(&top[i]);
  return true;
}

// A member that is present but no array counts as length 0 and so empties the field's list. An
// absent member leaves the list alone, since Enter fails first.
size_t JsonFieldReader::List(size_t) { return Top().is_array() ? Top().size() : 0; }

void JsonFieldReader::Primitive(bool& v) {
  // Strict: the numbers 0 and 1 are not taken as booleans.
  if (Top().is_boolean()) v = Top().get<bool>();
}
void JsonFieldReader::Primitive(int& v) { ReadNumber(Top(), v); }
void JsonFieldReader::Primitive(int64_t& v) { ReadNumber(Top(), v); }
void JsonFieldReader::Primitive(float& v) { ReadNumber(Top(), v); }
void JsonFieldReader::Primitive(double& v) { ReadNumber(Top(), v); }
void JsonFieldReader::Primitive(std::string& v) {
  if (Top().is_string()) v = Top().get<std::string>();
}
void JsonFieldReader::Primitive(Vector2& v) {
  float f[2] = {v.x, v.y};
  if (ReadFloats(Top(), f, 2, XYZW)) v = {f[0], f[1]};
}
void JsonFieldReader::Primitive(Vector3& v) {
  float f[3] = {v.x, v.y, v.z};
  if (ReadFloats(Top(), f, 3, XYZW)) v = {f[0], f[1], f[2]};
}
void JsonFieldReader::Primitive(Vector4& v) {
  float f[4] = {v.x, v.y, v.z, v.w};
  if (ReadFloats(Top(), f, 4, XYZW)) v = {f[0], f[1], f[2], f[3]};
}
// Takes an HTML colour string, a list of three or four numbers, or an object with r, g, b and a. A
// string that does not parse leaves the colour unchanged.
void JsonFieldReader::Primitive(Color& v) {
  if (Top().is_string()) {
    Color c;
    if (Color::TryParseHtml(Top().get<std::string>(), c)) v = c;
    return;
  }
  float f[4] = {v.r, v.g, v.b, v.a};
  // Three numbers mean an opaque colour: [0.2, 0.4, 0.6] gets alpha 1. ReadFloats would refuse a
  // list shorter than four, hence the separate branch.
  if (Top().is_array() && Top().size() == 3) f[3] = 1;
  if (Top().is_array() && Top().size() == 3) {
    for (int i = 0; i < 3; ++i)
      if (Top()[i].is_number()) f[i] = Top()[i].get<float>();
    v = {f[0], f[1], f[2], f[3]};
    return;
  }
  if (ReadFloats(Top(), f, 4, RGBA)) v = {f[0], f[1], f[2], f[3]};
}
void JsonFieldReader::Primitive(Quaternion& v) {
  float f[4] = {v.x, v.y, v.z, v.w};
  // Normalised because the stored numbers need not have unit length: (0, 0, 2, 0) becomes (0, 0,
  // 1, 0).
  if (ReadFloats(Top(), f, 4, XYZW)) v = Quaternion(f[0], f[1], f[2], f[3]).normalized();
}

// Understands two forms: "ref", a path of names looked up from the root, and "node", the child
// indices written by RefOf. With [1, 0] it goes to the second child and then to that child's
// first; an empty list is the root.
GameObject* JsonFieldReader::ResolveObject(const Json& value) {
  if (!ctx_.root || !value.is_object()) return nullptr;
  if (auto it = value.find("ref"); it != value.end() && it->is_string()) {
    std::string path = it->get<std::string>();
    if (path.empty() || path == ".") return ctx_.root;
    Transform* t = ctx_.root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  if (auto it = value.find("node"); it != value.end() && it->is_array()) {
    Transform* t = ctx_.root->transform();
    for (const auto& index : *it) {
      if (!index.is_number_integer() || !t) return nullptr;
      t = t->GetChild(index.get<int>());
    }
    return t ? t->gameObject() : nullptr;
  }
  return nullptr;
}

void JsonFieldReader::ObjectRef(Object*& o, bool (*test)(const Object*), bool wantsGameObject) {
  const Json& value = Top();
  // Cleared first, so a reference that cannot be resolved ends as null rather than keeping its old
  // value. An explicit null is accepted without a log entry.
  o = nullptr;
  if (value.is_null()) return;
  Object* found = nullptr;
  if (value.is_object() && value.contains("external") && value["external"].is_number_unsigned()) {
    size_t k = value["external"].get<size_t>();
    Object* ext = k < ctx_.externals.size() ? ctx_.externals[k] : nullptr;
    if (ext && test(ext)) found = ext;
  } else if (GameObject* go = ResolveObject(value)) {
    if (wantsGameObject) {
      found = go;
    } else {
      const auto& components = go->components();
      // The index picks the right one among several components of the same type. It counts only if
      // the component there passes the test; otherwise the loop below takes the first that does.
      if (value.contains("component") && value["component"].is_number_unsigned()) {
        size_t k = value["component"].get<size_t>();
        if (k < components.size() && test(components[k].get())) found = components[k].get();
      }
      for (size_t i = 0; !found && i < components.size(); ++i)
        if (test(components[i].get())) found = components[i].get();
    }
  }
  if (!found) {
    Log::Error("Unresolved reference in " + ctx_.where + ": " + value.dump());
    return;
  }
  o = found;
}

void JsonFieldReader::AssetRef(std::shared_ptr<void>& asset, std::type_index type) {
  const Json& value = Top();
  asset = nullptr;
  if (!value.is_object()) return;
  // The copy shares the asset object of the original, with no loading.
  if (value.contains("held") && value["held"].is_number_unsigned()) {
    size_t k = value["held"].get<size_t>();
    if (k < ctx_.held.size()) asset = ctx_.held[k];
    return;
  }
  if (!value.contains("asset") || !value["asset"].is_string()) return;
  std::string address = value["asset"].get<std::string>();
  std::string sub = value.contains("sub") && value["sub"].is_string() ? value["sub"].get<std::string>() : "";
  // The type is part of the key, so one address requested as two types gets two cache entries.
  std::pair<std::string, std::string> key{address, sub + "|" + type.name()};
  if (ctx_.source) {
    auto& cache = ctx_.source->assetCache();
    if (auto it = cache.find(key); it != cache.end()) {
      asset = it->second;
      return;
    }
  }
  // A failed load is logged and leaves the field null. Nothing is cached then, so the next build
  // tries again.
  try {
    asset = Assets::LoadSync(address, sub, type);
    if (ctx_.source) ctx_.source->assetCache()[key] = asset;
  } catch (const std::exception& e) {
    Log::Error("Unresolved asset in " + ctx_.where + ": " + e.what());
  }
}

void JsonFieldReader::Listeners(std::vector<PersistentCall>& calls) {
  const Json& list = Top();
  if (!list.is_array()) return;
  for (const auto& entry : list) {
    if (!entry.is_object() || !entry.contains("method") || !entry["method"].is_string()) continue;
    GameObject* target = nullptr;
    if (entry.contains("ref") && entry["ref"].is_string()) {
      // Wrapped in an object of its own, the form ResolveObject expects.
      target = ResolveObject(Json{{"ref", entry["ref"]}});
    } else if (entry.contains("target")) {
      const Json& t = entry["target"];
      if (t.is_object() && t.contains("external") && t["external"].is_number_unsigned()) {
        size_t k = t["external"].get<size_t>();
        // The externals list can hold components as well, so the cast checks that this one is a
        // game object.
        target = k < ctx_.externals.size() ? dynamic_cast<GameObject*>(ctx_.externals[k]) : nullptr;
      } else {
        target = ResolveObject(t);
      }
    }
    if (!target) {
      Log::Error("Unresolved reference in " + ctx_.where + ": " + entry.dump());
      continue;
    }
    // A missing "arg" becomes the empty argument, which makes a one-argument event pass on its own
    // value when it fires.
    calls.push_back({Ref<GameObject>(target), entry["method"].get<std::string>(), ArgOf(entry.value("arg", Json()))});
  }
}

// ---- writer ----

bool JsonFieldWriter::Enter(std::string_view name) {
  Json& top = Top();
  // A fresh value is null and becomes an object here, after which the lookup below creates the
  // member. Entering thus always succeeds when writing.
  if (!top.is_object()) top = Json::object();
  stack_.push_back(&top[std::string(name)]);
  return true;
}

bool JsonFieldWriter::EnterIndex(size_t i) {
  Json& top = Top();
  if (!top.is_array() || i >= top.size()) return false;
  stack_.push_back(&top[i]);
  return true;
}

size_t JsonFieldWriter::List(size_t n) {
  Top() = Json::array();
  // EnterIndex steps only into slots that exist, so all n are created up front as nulls.
  for (size_t i = 0; i < n; ++i) Top().push_back(nullptr);
  return n;
}

Json JsonFieldWriter::RefOf(Object* o) {
  if (!o) return nullptr;
  // Objects of the tree are found directly. A component is found through its owner and gets its
  // position in the component list added.
  if (auto it = ctx_.paths.find(o); it != ctx_.paths.end()) return Json{{"node", it->second}};
  if (auto* c = dynamic_cast<Component*>(o)) {
    if (auto it = ctx_.paths.find(c->gameObject()); it != ctx_.paths.end()) {
      const auto& components = c->gameObject()->components();
      for (size_t k = 0; k < components.size(); ++k)
        if (components[k].get() == c) return Json{{"node", it->second}, {"component", k}};
    }
  }
  // Whatever lies outside the tree is kept by pointer, and the JSON holds only its index. Each
  // reference adds an entry, even for an object already listed.
  ctx_.externals.push_back(o);
  return Json{{"external", ctx_.externals.size() - 1}};
}

void JsonFieldWriter::ObjectRef(Object*& o, bool (*)(const Object*), bool) { Top() = RefOf(o); }

void JsonFieldWriter::AssetRef(std::shared_ptr<void>& asset, std::type_index) {
  if (!asset) {
    Top() = nullptr;
    return;
  }
  // Holding the shared pointer keeps the asset alive until the copy has picked it up.
  ctx_.held.push_back(asset);
  Top() = Json{{"held", ctx_.held.size() - 1}};
}

void JsonFieldWriter::Listeners(std::vector<PersistentCall>& calls) {
  Json list = Json::array();
  for (const PersistentCall& call : calls) {
    GameObject* target = call.target.Get();
    // Calls whose target no longer exists are left out of the copy.
    if (!target) continue;
    list.push_back(Json{{"target", RefOf(target)}, {"method", call.method}, {"arg", JsonOf(call.arg)}});
  }
  Top() = std::move(list);
}

}  // namespace detail
}  // namespace engine
