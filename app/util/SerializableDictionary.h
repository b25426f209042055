// A table that survives asset serialisation: the map is the working form, the parallel "keys" and
// "values" lists the stored form (engine::SerializableDictionary pairs them up). Stored lists that a
// valid map could not have written (unequal lengths, a repeated key) still load, pairing up to the
// shorter list and keeping a repeated key's first value, and are logged as damaged.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/core/log/Log.h"
#include "platform/templates/Fields.h"

namespace AudioBase {

namespace detail {
void LogDamagedDictionary(size_t keyCount, size_t valueCount, const std::vector<size_t>& repeated);
}  // namespace detail

template <class TKey, class TValue>
class SerializableDictionary : public engine::SerializableDictionary<TKey, TValue> {
  using Base = engine::SerializableDictionary<TKey, TValue>;

 public:
  void Fields(engine::FieldVisitor& v) override {
    if (v.IsReading()) CheckStoredForm(v);
    Base::Fields(v);
  }

 private:
  void CheckStoredForm(engine::FieldVisitor& v) {
    std::vector<TKey> keys;
    std::vector<TValue> values;
    v.Field("keys", keys);
    v.Field("values", values);
    std::vector<size_t> repeated;
    std::set<TKey> seen;
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i)
      if (!seen.insert(keys[i]).second) repeated.push_back(i);
    if (keys.size() != values.size() || !repeated.empty())
      detail::LogDamagedDictionary(keys.size(), values.size(), repeated);
  }
};

}  // namespace AudioBase
