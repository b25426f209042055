// One entry of a hamburger ranking: a learner's best score as kept in the cloud collection
// "hamburgerRecords" (document id = uid), read and written by its property names. A plain value: the
// write time is plain seconds and nanoseconds, which the cloud layer stores as a timestamp, so the
// competition's ranking board uses the type without the cloud layer.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace KIVO {

struct HamburgerTimestamp {
  int64_t seconds = 0;
  int32_t nanoseconds = 0;
  bool operator==(const HamburgerTimestamp&) const = default;
};

class HamburgerRecordData {
 public:
  static constexpr const char* COLLECTION = "hamburgerRecords";

  std::string nickname;
  float score = 0;
  std::string uid;
  HamburgerTimestamp createDate;

  HamburgerRecordData() = default;
  HamburgerRecordData(std::string nickname, float score, std::string uid)
      : nickname(std::move(nickname)), score(score), uid(std::move(uid)) {}
};

// The stored form: "nickname", "score", "uid", "createDate" {"seconds", "nanoseconds"}. Reading
// leaves a missing property at its default and throws on a property of another kind.
void to_json(nlohmann::json& j, const HamburgerRecordData& record);
void from_json(const nlohmann::json& j, HamburgerRecordData& record);

}  // namespace KIVO
