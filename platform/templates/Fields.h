// Serialised fields: how a component or data asset states which of its members a template fills in.
// A type lists its fields once, in Fields(visitor); the same listing reads a template and writes a
// live object's state (for copies). Fields may be values, vectors, colours, object references (Ref),
// assets (shared_ptr), persistent listeners (Event), lists, enums and nested records with a Fields
// method of their own.
//
//   void Fields(FieldVisitor& v) override {
//     v.Field("speed", speed);  v.Field("target", target);  v.Field("onClick", onClick);
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/events/Event.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Component.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Methods.h"

namespace engine {

class FieldVisitor;

// What a template can fill in. OnAfterDeserialize runs once the fields have been read.
class Serializable {
 public:
  virtual ~Serializable() = default;
  virtual void Fields(FieldVisitor& v) = 0;
  virtual void OnAfterDeserialize() {}
};

// One persistent call of a listener list: the object reached at the path (the method is called on its
// components that registered it), the method name and the stored argument.
struct PersistentCall {
  Ref<GameObject> target;
  std::string method;
  MethodArg arg;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual bool IsReading() const = 0;

  template <class T>
  void Field(std::string_view name, T& value) {
    if (!Enter(name)) return;
    Value(value);
    Leave();
  }

  void Value(bool& v) { Primitive(v); }
  void Value(int& v) { Primitive(v); }
  void Value(int64_t& v) { Primitive(v); }
  void Value(float& v) { Primitive(v); }
  void Value(double& v) { Primitive(v); }
  void Value(std::string& v) { Primitive(v); }
  void Value(Vector2& v) { Primitive(v); }
  void Value(Vector3& v) { Primitive(v); }
  void Value(Vector4& v) { Primitive(v); }
  void Value(Color& v) { Primitive(v); }
  void Value(Quaternion& v) { Primitive(v); }

  template <class E>
    requires std::is_enum_v<E>
  void Value(E& e) {
    int i = static_cast<int>(e);
    Primitive(i);
    e = static_cast<E>(i);
  }
  template <class T>
  void Value(Ref<T>& ref) {
    Object* o = ref.Get();
    ObjectRef(o, &IsObjectOf<T>, std::is_same_v<T, GameObject>);
    ref = Ref<T>(dynamic_cast<T*>(o));
  }
  template <class T>
  void Value(std::shared_ptr<T>& asset) {
    std::shared_ptr<void> held = asset;
    AssetRef(held, typeid(T));
    asset = std::static_pointer_cast<T>(held);
  }
  template <class... A>
  void Value(Event<A...>& event) {
    std::vector<PersistentCall> calls;
    if (!IsReading()) {
      for (const auto& source : event.persistentSources())
        if (source) calls.push_back(*std::static_pointer_cast<const PersistentCall>(source));
    }
    Listeners(calls);
    if (!IsReading()) return;
    for (PersistentCall& call : calls) {
      auto source = std::make_shared<const PersistentCall>(call);
      event.AddPersistentListener([call](A... args) {
        GameObject* go = call.target.Get();
        if (!go) return;  // the target is gone
        MethodArg arg = call.arg;
        if constexpr (sizeof...(A) == 1) {
          if (std::holds_alternative<std::monostate>(arg)) arg = DynamicArg(args...);
        }
        CallOnComponents(go, call.method, arg);
      }, source);
    }
  }
  template <class T>
  void Value(std::vector<T>& list) {
    size_t n = List(list.size());
    if (IsReading()) list.resize(n);
    for (size_t i = 0; i < n && i < list.size(); ++i) {
      if (!EnterIndex(i)) continue;
      Value(list[i]);
      Leave();
    }
  }
  template <class R>
    requires requires(R& r, FieldVisitor& v) { r.Fields(v); }
  void Value(R& record) {
    record.Fields(*this);
  }

  // ---- what a visitor implements ----
  // Steps into the named member (false when reading and it is absent) and back out.
  virtual bool Enter(std::string_view name) = 0;
  virtual bool EnterIndex(size_t i) = 0;
  virtual void Leave() = 0;
  // Reading: the current list's length. Writing: makes the current value a list of n.
  virtual size_t List(size_t n) = 0;
  virtual void Primitive(bool& v) = 0;
  virtual void Primitive(int& v) = 0;
  virtual void Primitive(int64_t& v) = 0;
  virtual void Primitive(float& v) = 0;
  virtual void Primitive(double& v) = 0;
  virtual void Primitive(std::string& v) = 0;
  virtual void Primitive(Vector2& v) = 0;
  virtual void Primitive(Vector3& v) = 0;
  virtual void Primitive(Vector4& v) = 0;
  virtual void Primitive(Color& v) = 0;
  virtual void Primitive(Quaternion& v) = 0;
  // test: whether an object is of the field's type; a component field takes the first such component of
  // the referenced object.
  virtual void ObjectRef(Object*& o, bool (*test)(const Object*), bool wantsGameObject) = 0;
  virtual void AssetRef(std::shared_ptr<void>& asset, std::type_index type) = 0;
  // Reading fills calls; writing stores the calls the event's persistent listeners were made from.
  virtual void Listeners(std::vector<PersistentCall>& calls) = 0;

  // Calls method on each component of go that registered it; logs when none did.
  static void CallOnComponents(GameObject* go, const std::string& method, const MethodArg& arg);

 private:
  template <class T>
  static bool IsObjectOf(const Object* o) {
    return dynamic_cast<const T*>(o) != nullptr;
  }
  template <class A>
  static MethodArg DynamicArg(const A& a) {
    using V = std::decay_t<A>;
    if constexpr (std::is_same_v<V, bool>) {
      return a;
    } else if constexpr (std::is_integral_v<V>) {
      return static_cast<int>(a);
    } else if constexpr (std::is_floating_point_v<V>) {
      return static_cast<float>(a);
    } else if constexpr (std::is_convertible_v<V, std::string>) {
      return std::string(a);
    } else {
      return {};
    }
  }
};

// A dictionary serialised as parallel "keys" and "values" lists; the map is rebuilt after reading.
template <class K, class V>
class SerializableDictionary : public Serializable {
 public:
  std::map<K, V> map;

  void Fields(FieldVisitor& v) override {
    if (!v.IsReading()) {
      keys_.clear();
      values_.clear();
      for (const auto& [k, val] : map) {
        keys_.push_back(k);
        values_.push_back(val);
      }
    }
    v.Field("keys", keys_);
    v.Field("values", values_);
    if (v.IsReading()) OnAfterDeserialize();
  }
  // Pairs up keys and values; extra entries on either side are dropped, a repeated key keeps its first value.
  void OnAfterDeserialize() override {
    map.clear();
    for (size_t i = 0; i < keys_.size() && i < values_.size(); ++i) map.emplace(keys_[i], values_[i]);
  }

 private:
  std::vector<K> keys_;
  std::vector<V> values_;
};

}  // namespace engine
