// The values stored in cloud documents: null, bool, int64, double, string, timestamp, array and map.
// Maps keep their keys in byte order. Records convert through JSON (ToJson / FromJson): a timestamp
// reads as {"seconds", "nanoseconds"}, and such an object converts back to a timestamp.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace engine::cloud {

// A point in time on the device clock.
struct Timestamp {
  int64_t seconds = 0;
  int32_t nanoseconds = 0;
  static Timestamp Now();
  bool operator==(const Timestamp&) const = default;
};

// Records carry timestamps as {"seconds", "nanoseconds"}.
void to_json(nlohmann::json& j, const Timestamp& t);
void from_json(const nlohmann::json& j, Timestamp& t);

class Value;
using ValueArray = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
 public:
  using Storage = std::variant<std::nullptr_t, bool, int64_t, double, std::string, Timestamp, ValueArray, ValueMap>;
  enum class Type { NULL_VALUE, BOOL, INT64, DOUBLE, STRING, TIMESTAMP, ARRAY, MAP };

  Value() : data(nullptr) {}
  Value(std::nullptr_t) : data(nullptr) {}
  Value(bool v) : data(v) {}
  Value(int v) : data(static_cast<int64_t>(v)) {}
  Value(int64_t v) : data(v) {}
  Value(double v) : data(v) {}
  Value(const char* v) : data(std::string(v)) {}
  Value(std::string v) : data(std::move(v)) {}
  Value(Timestamp v) : data(v) {}
  Value(ValueArray v) : data(std::move(v)) {}
  Value(ValueMap v) : data(std::move(v)) {}

  Type type() const { return static_cast<Type>(data.index()); }
  bool IsNull() const { return type() == Type::NULL_VALUE; }
  // Numbers compare by value, so 1 equals 1.0; everything else by type and content.
  bool operator==(const Value& other) const;

  // T is one of the stored kinds (int64_t also reads as double). Throws CloudError on a mismatch.
  template <class T>
  T As() const;

  Storage data;
};

// Records and fixtures: JSON numbers keep integer or floating kind.
nlohmann::json ToJson(const Value& value);
Value FromJson(const nlohmann::json& json);

// The stored form, which keeps every kind apart (a map never reads back as a timestamp).
std::string EncodeStored(const ValueMap& fields);
ValueMap DecodeStored(const std::string& text);

void ThrowTypeMismatch(const char* expected, const Value& got);

template <class T>
T Value::As() const {
  if constexpr (std::is_same_v<T, double>) {
    if (auto* i = std::get_if<int64_t>(&data)) return static_cast<double>(*i);
  }
  if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long>) {
    if (auto* i = std::get_if<int64_t>(&data)) return static_cast<T>(*i);
    ThrowTypeMismatch("int64", *this);
  } else {
    if (auto* v = std::get_if<T>(&data)) return *v;
    ThrowTypeMismatch(typeid(T).name(), *this);
  }
  return T{};
}

}  // namespace engine::cloud
