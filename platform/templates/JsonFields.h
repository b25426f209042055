// The JSON side of serialised fields, for the template layer's own sources: a reader that fills
// fields from a template node and a writer that records a live object's fields as one.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/templates/Fields.h"

namespace engine {
class Template;
}

namespace engine::detail {

using Json = nlohmann::ordered_json;

// What a reader resolves references against.
struct ReadContext {
  GameObject* root = nullptr;              // "ref" paths start here; null: object references are refused
  std::vector<Object*> externals;          // {"external": k}
  std::vector<std::shared_ptr<void>> held;  // {"held": k}
  const engine::Template* source = nullptr;  // caches assets by address
  std::string where;                       // names the template in log lines
};

class JsonFieldReader : public FieldVisitor {
 public:
  JsonFieldReader(const Json& fields, ReadContext& ctx) : ctx_(ctx) { stack_.push_back(&fields); }
  bool IsReading() const override { return true; }

  bool Enter(std::string_view name) override;
  bool EnterIndex(size_t i) override;
  void Leave() override { stack_.pop_back(); }
  size_t List(size_t n) override;
  void Primitive(bool& v) override;
  void Primitive(int& v) override;
  void Primitive(int64_t& v) override;
  void Primitive(float& v) override;
  void Primitive(double& v) override;
  void Primitive(std::string& v) override;
  void Primitive(Vector2& v) override;
  void Primitive(Vector3& v) override;
  void Primitive(Vector4& v) override;
  void Primitive(Color& v) override;
  void Primitive(Quaternion& v) override;
  void ObjectRef(Object*& o, bool (*test)(const Object*), bool wantsGameObject) override;
  void AssetRef(std::shared_ptr<void>& asset, std::type_index type) override;
  void Listeners(std::vector<PersistentCall>& calls) override;

 private:
  const Json& Top() const { return *stack_.back(); }
  GameObject* ResolveObject(const Json& value);
  std::vector<const Json*> stack_;
  ReadContext& ctx_;
};

// What a writer maps objects to: paths inside the copied subtree, table entries outside.
struct WriteContext {
  std::map<const Object*, std::vector<int>> paths;  // objects of the subtree by child-index path
  std::vector<Object*> externals;
  std::vector<std::shared_ptr<void>> held;
};

class JsonFieldWriter : public FieldVisitor {
 public:
  JsonFieldWriter(Json& fields, WriteContext& ctx) : ctx_(ctx) { stack_.push_back(&fields); }
  bool IsReading() const override { return false; }

  bool Enter(std::string_view name) override;
  bool EnterIndex(size_t i) override;
  void Leave() override { stack_.pop_back(); }
  size_t List(size_t n) override;
  void Primitive(bool& v) override { Top() = v; }
  void Primitive(int& v) override { Top() = v; }
  void Primitive(int64_t& v) override { Top() = v; }
  void Primitive(float& v) override { Top() = v; }
  void Primitive(double& v) override { Top() = v; }
  void Primitive(std::string& v) override { Top() = v; }
  void Primitive(Vector2& v) override { Top() = Json::array({v.x, v.y}); }
  void Primitive(Vector3& v) override { Top() = Json::array({v.x, v.y, v.z}); }
  void Primitive(Vector4& v) override { Top() = Json::array({v.x, v.y, v.z, v.w}); }
  void Primitive(Color& v) override { Top() = Json::array({v.r, v.g, v.b, v.a}); }
  void Primitive(Quaternion& v) override { Top() = Json::array({v.x, v.y, v.z, v.w}); }
  void ObjectRef(Object*& o, bool (*test)(const Object*), bool wantsGameObject) override;
  void AssetRef(std::shared_ptr<void>& asset, std::type_index type) override;
  void Listeners(std::vector<PersistentCall>& calls) override;

  Json RefOf(Object* o);

 private:
  Json& Top() { return *stack_.back(); }
  std::vector<Json*> stack_;
  WriteContext& ctx_;
};

// Reads a vector, colour or quaternion written as [x, y, ...] or {"x": ...}; false when malformed.
bool ReadFloats(const Json& j, float* out, int n, const char* const* names);

}  // namespace engine::detail
