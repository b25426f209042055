/*
 * Serves reads from a single JSON tree held as text in one row of the local store. LoadFixture
 * replaces that row at once, while GetValueAsync parses the tree anew on a later frame, walks it
 * segment by segment and copies the node it reaches into a DataSnapshot. References hold only path
 * segments and a validity mark, so building one touches no data, and a bad path shows up only when
 * the value is read.
 */
#include "platform/cloud/RealtimeDatabase.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/cloud/Cloud.h"
#include "platform/cloud/CloudRuntime.h"
#include "platform/core/log/Log.h"
#include "platform/core/tasks/TaskCompletionSource.h"
#include "platform/core/text/JsonDepth.h"

namespace engine::cloud {
namespace {

nlohmann::json ReadTree() {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(detail::Store(), "SELECT tree FROM realtime WHERE k = 1", -1, &stmt, nullptr);
  // Without a stored row the tree is an empty object, so child paths read as missing.
  nlohmann::json tree = nlohmann::json::object();
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    std::string text(reinterpret_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
    tree = engine::ParseJson<nlohmann::json>(text, false);
  }
  sqlite3_finalize(stmt);
  return tree;
}

bool IsIntegerLike(const std::string& key) {
  // Eighteen characters hold at most 999999999999999999, which fits in a long long, so stoll in
  // ChildOrder cannot overflow.
  if (key.empty() || key.size() > 18) return false;
  size_t start = key[0] == '-' ? 1 : 0;
  // Refuses a lone "-" and leading zeros: "0" and "-5" are integers here, "007" is an ordinary
  // key.
  if (start == key.size() || (key[start] == '0' && key.size() > start + 1)) return false;
  return std::all_of(key.begin() + start, key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The keys "b", "10", "07", "9", "a" sort as "9", "10", "07", "a", "b".
bool ChildOrder(const std::string& a, const std::string& b) {
  bool ia = IsIntegerLike(a), ib = IsIntegerLike(b);
  if (ia != ib) return ia;
  if (ia) return std::stoll(a) < std::stoll(b);
  return a < b;
}

std::string LeafText(const nlohmann::json& j) {
  // A string is given without the quotes that dump would add; a number 5 reads "5" and true reads
  // "true".
  if (j.is_string()) return j.get<std::string>();
  return j.dump();
}

DataSnapshot Snapshot(const std::string& key, const nlohmann::json* node) {
  DataSnapshot s;
  s.Key = key;
  // A JSON null and a missing node look the same: the key is set and Exists stays false.
  if (!node || node->is_null()) return s;
  s.Exists = true;
  s.Value = LeafText(*node);
  // Only objects get children; an array is available as its JSON text alone. The recursion copies
  // the whole subtree, and each branch also carries the text of everything below it.
  if (node->is_object()) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : node->items()) keys.push_back(k);
    std::sort(keys.begin(), keys.end(), ChildOrder);
    for (const auto& k : keys) s.Children.push_back(Snapshot(k, &(*node)[k]));
  }
  return s;
}

}  // namespace

DataSnapshot DataSnapshot::Child(const std::string& key) const {
  // Compares whole keys without splitting at "/", unlike DatabaseReference::Child. A miss still
  // returns a snapshot, so lookups can be chained without checks.
  for (const auto& c : Children)
    if (c.Key == key) return c;
  DataSnapshot none;
  none.Key = key;
  return none;
}

DatabaseReference DatabaseReference::Child(const std::string& name) const {
  // Copying keeps the validity mark, so a child of an invalid reference stays invalid.
  DatabaseReference child = *this;
  size_t start = 0;
  for (;;) {
    size_t slash = name.find('/', start);
    std::string segment = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // "a//b" yields "a", "" and "b" and marks the reference invalid; an empty name does the same
    // with its single empty segment.
    if (segment.empty()) child.invalid_ = true;
    child.path_.push_back(segment);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return child;
}

Task<DataSnapshot> DatabaseReference::GetValueAsync() const {
  TaskCompletionSource<DataSnapshot> tcs;
  std::string joined;
  // The joined text serves the injection match and the error message; the lookup itself uses the
  // separate segments.
  for (const auto& s : path_) joined += (joined.empty() ? "" : "/") + s;
  std::optional<CloudError> error;
  if (invalid_) error = CloudError(CloudErrorCode::INVALID_ARGUMENT, "Invalid path \"" + joined + "\": empty segment");
  detail::Schedule(
      CloudOperation::REALTIME_GET, joined,
      [tcs, path = path_](const detail::Outcome& outcome) {
        detail::Settle(tcs, outcome, [&] {
          nlohmann::json tree = ReadTree();
          const nlohmann::json* node = &tree;
          for (const auto& segment : path) {
            // Meeting a scalar or array before the path ends makes the node missing rather than an
            // error.
            node = node->is_object() && node->contains(segment) ? &(*node)[segment] : nullptr;
            if (!node) break;
          }
          return Snapshot(path.empty() ? "" : path.back(), node);
        });
      },
      error);
  return tcs.Task();
}

RealtimeDatabase* RealtimeDatabase::DefaultInstance() {
  static RealtimeDatabase instance;
  return Cloud::IsReady() ? &instance : nullptr;
}

bool RealtimeDatabase::LoadFixture(const std::string& jsonText) {
  nlohmann::json tree = engine::ParseJson<nlohmann::json>(jsonText, false);
  // Checked before the store is touched, so rejected text leaves the previous tree in place.
  if (tree.is_discarded() || !tree.is_object()) {
    Log::Error("Realtime database fixture is not a JSON object");
    return false;
  }
  try {
    // Uses k = 1, the row ReadTree selects, so each fixture takes the place of the last.
    detail::InTransaction([&] { detail::Exec("INSERT OR REPLACE INTO realtime(k, tree) VALUES(1, ?1)", {tree.dump()}); });
  } catch (const std::exception& e) {
    Log::Error(std::string("Realtime database fixture not stored: ") + e.what());
    return false;
  }
  return true;
}

}  // namespace engine::cloud
