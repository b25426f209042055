/*
 * Converts a ranking entry to and from its stored JSON form, where the write time is a nested
 * object and reading accepts a partial record.
 */
#include "games/hamburger/HamburgerRecordData.h"

#include <nlohmann/json.hpp>

namespace KIVO {
namespace {

template <class T>
void ReadIfPresent(const nlohmann::json& j, const char* name, T& out) {
  if (j.contains(name)) out = j.at(name).get<T>();
}

}  // namespace

void to_json(nlohmann::json& j, const HamburgerRecordData& record) {
  j = nlohmann::json{{"nickname", record.nickname},
                     {"score", record.score},
                     {"uid", record.uid},
                     {"createDate", {{"seconds", record.createDate.seconds}, {"nanoseconds", record.createDate.nanoseconds}}}};
}

void from_json(const nlohmann::json& j, HamburgerRecordData& record) {
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a record must be an object", &j);
  ReadIfPresent(j, "nickname", record.nickname);
  // The explicit check is needed because get<float>() in nlohmann also converts a boolean, so true
  // would be read as a score of 1.
  if (j.contains("score")) {
    if (!j.at("score").is_number()) throw nlohmann::json::type_error::create(302, "\"score\" must be a number", &j);
    record.score = j.at("score").get<float>();
  }
  ReadIfPresent(j, "uid", record.uid);
  // A date may be missing as a whole but not in part: at() throws when either of its two numbers
  // is absent.
  if (j.contains("createDate")) {
    const nlohmann::json& date = j.at("createDate");
    record.createDate.seconds = date.at("seconds").get<int64_t>();
    record.createDate.nanoseconds = date.at("nanoseconds").get<int32_t>();
  }
}

}  // namespace KIVO
