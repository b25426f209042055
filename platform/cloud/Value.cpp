/*
 * Converts document values between the in-memory variant and two JSON forms. ToJson and FromJson
 * handle the plain form used for records, where a timestamp is an object with two members. Encode
 * and Decode handle the stored form, which tags arrays, maps and timestamps so that each comes
 * back as the kind it was. EncodeStored and DecodeStored wrap these for a whole document body. A
 * change to one direction needs the matching change in the other, and stored text has to remain
 * readable.
 */
#include "platform/cloud/Value.h"

#include <chrono>

#include "platform/cloud/CloudError.h"
#include "platform/core/text/JsonDepth.h"

namespace engine::cloud {

Timestamp Timestamp::Now() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  // Splits one count into whole seconds and the rest: 1500000000 ns becomes 1 s and 500000000 ns.
  return {ns / 1000000000, static_cast<int32_t>(ns % 1000000000)};
}

// These two member names are the ones FromJson looks for, so a timestamp inside a record becomes a
// Timestamp value again.
void to_json(nlohmann::json& j, const Timestamp& t) { j = {{"seconds", t.seconds}, {"nanoseconds", t.nanoseconds}}; }

void from_json(const nlohmann::json& j, Timestamp& t) {
  // at() throws when a member is missing; DocumentSnapshot::ConvertTo turns that into a
  // CloudError.
  t.seconds = j.at("seconds").get<int64_t>();
  t.nanoseconds = j.at("nanoseconds").get<int32_t>();
}

namespace {

const char* TypeName(Value::Type type) {
  switch (type) {
    case Value::Type::NULL_VALUE: return "null";
    case Value::Type::BOOL: return "bool";
    case Value::Type::INT64: return "int64";
    case Value::Type::DOUBLE: return "double";
    case Value::Type::STRING: return "string";
    case Value::Type::TIMESTAMP: return "timestamp";
    case Value::Type::ARRAY: return "array";
    case Value::Type::MAP: return "map";
  }
  return "?";
}

bool IsNumber(const Value& v) { return v.type() == Value::Type::INT64 || v.type() == Value::Type::DOUBLE; }

// Call only after IsNumber: for other types std::get throws.
double AsDouble(const Value& v) {
  if (auto* i = std::get_if<int64_t>(&v.data)) return static_cast<double>(*i);
  return std::get<double>(v.data);
}

// Stored form: scalars as JSON scalars; array {"a": [...]}, map {"m": {...}}, timestamp {"t": [s, ns]}.
nlohmann::json Encode(const Value& v) {
  // A document map {"t": 5} is stored as {"m": {"t": 5}}, so field names cannot be mistaken for
  // the tags.
  switch (v.type()) {
    case Value::Type::TIMESTAMP: {
      const auto& t = std::get<Timestamp>(v.data);
      return {{"t", {t.seconds, t.nanoseconds}}};
    }
    case Value::Type::ARRAY: {
      nlohmann::json items = nlohmann::json::array();
      for (const auto& item : std::get<ValueArray>(v.data)) items.push_back(Encode(item));
      return {{"a", items}};
    }
    case Value::Type::MAP: {
      nlohmann::json members = nlohmann::json::object();
      for (const auto& [k, item] : std::get<ValueMap>(v.data)) members[k] = Encode(item);
      return {{"m", members}};
    }
    default: return ToJson(v);
  }
}

Value Decode(const nlohmann::json& j) {
  // Encode writes every container and timestamp as a tagged object, so anything else is a scalar
  // and the plain conversion suffices.
  if (!j.is_object()) return FromJson(j);
  if (j.contains("t")) return Timestamp{j["t"][0].get<int64_t>(), j["t"][1].get<int32_t>()};
  if (j.contains("a")) {
    ValueArray items;
    for (const auto& item : j["a"]) items.push_back(Decode(item));
    return items;
  }
  ValueMap members;
  // With the other two tags ruled out, "m" must be there; the input has to come from Encode, since
  // reading an absent key of a const JSON object is undefined.
  for (const auto& [k, item] : j["m"].items()) members[k] = Decode(item);
  return members;
}

}  // namespace

void ThrowTypeMismatch(const char* expected, const Value& got) {
  throw CloudError(CloudErrorCode::INVALID_ARGUMENT,
                   std::string("Type mismatch: expected ") + expected + ", found " + TypeName(got.type()));
}

bool Value::operator==(const Value& other) const {
  // Makes int64 3 equal to double 3.0, which query filters rely on. A bool is not a number here,
  // so true differs from 1.
  if (IsNumber(*this) && IsNumber(other)) return AsDouble(*this) == AsDouble(other);
  return data == other.data;
}

nlohmann::json ToJson(const Value& v) {
  switch (v.type()) {
    case Value::Type::NULL_VALUE: return nullptr;
    case Value::Type::BOOL: return std::get<bool>(v.data);
    case Value::Type::INT64: return std::get<int64_t>(v.data);
    case Value::Type::DOUBLE: return std::get<double>(v.data);
    case Value::Type::STRING: return std::get<std::string>(v.data);
    case Value::Type::TIMESTAMP: {
      const auto& t = std::get<Timestamp>(v.data);
      // Has the same shape as to_json for Timestamp, so a record with a Timestamp member can read
      // it through from_json.
      return {{"seconds", t.seconds}, {"nanoseconds", t.nanoseconds}};
    }
    case Value::Type::ARRAY: {
      nlohmann::json items = nlohmann::json::array();
      for (const auto& item : std::get<ValueArray>(v.data)) items.push_back(ToJson(item));
      return items;
    }
    case Value::Type::MAP: {
      nlohmann::json members = nlohmann::json::object();
      for (const auto& [k, item] : std::get<ValueMap>(v.data)) members[k] = ToJson(item);
      return members;
    }
  }
  return nullptr;
}

Value FromJson(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::boolean: return j.get<bool>();
    case nlohmann::json::value_t::number_integer: return j.get<int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
      uint64_t u = j.get<uint64_t>();
      // 9223372036854775807 still fits and stays an int64; 9223372036854775808 becomes a double,
      // which may round the low digits of such large numbers.
      if (u > static_cast<uint64_t>(INT64_MAX)) return static_cast<double>(u);
      return static_cast<int64_t>(u);
    }
    case nlohmann::json::value_t::number_float: return j.get<double>();
    case nlohmann::json::value_t::string: return j.get<std::string>();
    case nlohmann::json::value_t::array: {
      ValueArray items;
      for (const auto& item : j) items.push_back(FromJson(item));
      return items;
    }
    case nlohmann::json::value_t::object: {
      // Needs exactly these two members, both integers. {"seconds": 5, "nanoseconds": 0} becomes a
      // timestamp, but with a third member or with 5.5 seconds it stays a map.
      if (j.size() == 2 && j.contains("seconds") && j.contains("nanoseconds") && j["seconds"].is_number_integer() &&
          j["nanoseconds"].is_number_integer())
        return Timestamp{j["seconds"].get<int64_t>(), j["nanoseconds"].get<int32_t>()};
      ValueMap members;
      for (const auto& [k, item] : j.items()) members[k] = FromJson(item);
      return members;
    }
    // JSON null ends here, as do the kinds that Value has no type for.
    default: return nullptr;
  }
}

// Wrapping the fields in a Value gives the top level its tag too: {"n": 1} is stored as {"m":
// {"n": 1}}.
std::string EncodeStored(const ValueMap& fields) { return Encode(Value(fields)).dump(); }

ValueMap DecodeStored(const std::string& text) {
  Value v = Decode(engine::ParseJson<nlohmann::json>(text));
  // Throws if the text holds something other than a map at the top; in a document read, Settle
  // turns that into a faulted task.
  return std::get<ValueMap>(v.data);
}

}  // namespace engine::cloud
