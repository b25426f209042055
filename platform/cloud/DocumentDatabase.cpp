/*
 * Keeps documents as rows of an SQLite table, one per collection and id, and offers them through
 * calls that return tasks. A call checks its names at once and hands an error, if there is one, to
 * detail::Schedule as the forced outcome. The SQL runs later, in a lambda under detail::Settle, so
 * an exception thrown while reading or storing faults the task instead of escaping into the frame
 * loop. The lambdas capture copies of names, fields and filters, so a reference or query may be
 * destroyed while its task is pending. Queries load the whole collection and filter it in memory.
 */
#include "platform/cloud/DocumentDatabase.h"

#include "platform/cloud/Cloud.h"
#include "platform/cloud/CloudRuntime.h"
#include "platform/core/tasks/TaskCompletionSource.h"
#include "platform/core/values/Random.h"

namespace engine::cloud {
namespace {

// Finds a dotted field path; null when any step is missing or not a map.
const Value* FindField(const ValueMap& fields, const std::string& path) {
  // For "progress.unit1" the first round looks up "progress", which must hold a map, and the
  // second finds no further dot and returns the value at "unit1". A key that itself contains a dot
  // cannot be reached this way. The pointer leads into fields, so it lives no longer than they do.
  const ValueMap* map = &fields;
  size_t start = 0;
  for (;;) {
    size_t dot = path.find('.', start);
    std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    auto it = map->find(key);
    if (it == map->end()) return nullptr;
    // The last step accepts a value of whatever type, so a field holding null counts as present.
    if (dot == std::string::npos) return &it->second;
    map = std::get_if<ValueMap>(&it->second.data);
    if (!map) return nullptr;
    start = dot + 1;
  }
}

// An id or name names one path segment: not empty, no "/", no NUL.
std::optional<CloudError> CheckSegment(const std::string& segment, const char* what) {
  // Path() joins collection and id with "/", so a slash inside either would let two documents
  // share one path: "a/b" with "c" and "a" with "b/c" would both read "a/b/c".
  if (segment.empty() || segment.find('/') != std::string::npos || segment.find('\0') != std::string::npos)
    return CloudError(CloudErrorCode::INVALID_ARGUMENT,
                      std::string("Invalid ") + what + " \"" + segment + "\": a path segment must be non-empty and contain no \"/\"");
  return std::nullopt;
}

// A null id means that only a collection is named, as in a query.
std::optional<CloudError> CheckPath(const std::string& collection, const std::string* id) {
  if (auto e = CheckSegment(collection, "collection name")) return e;
  if (id) return CheckSegment(*id, "document id");
  return std::nullopt;
}

std::optional<CloudError> CheckServer(Source source) {
  // Asked when the call is made, so a change of availability before the completion does not alter
  // this error.
  if (source == Source::SERVER && detail::IsUnavailable())
    return CloudError(CloudErrorCode::UNAVAILABLE, "The service is currently unavailable");
  return std::nullopt;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  // The explicit byte count keeps text whole even with a NUL inside, and the copy is needed
  // because SQLite's buffer does not outlive the next step or the finalize.
  return std::string(reinterpret_cast<const char*>(sqlite3_column_blob(stmt, col)), sqlite3_column_bytes(stmt, col));
}

// None means there is no row; a stored document without fields comes back as an empty map.
// GetSnapshotAsync turns that difference into Exists().
std::optional<ValueMap> ReadDocument(const std::string& collection, const std::string& id) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(detail::Store(), "SELECT body FROM documents WHERE collection = ?1 AND id = ?2", -1, &stmt, nullptr);
  sqlite3_bind_text(stmt, 1, collection.data(), static_cast<int>(collection.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(stmt, 2, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
  std::optional<ValueMap> out;
  if (sqlite3_step(stmt) == SQLITE_ROW) out = DecodeStored(ColumnText(stmt, 0));
  sqlite3_finalize(stmt);
  return out;
}

std::vector<DocumentSnapshot> ReadCollection(const std::string& collection) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(detail::Store(), "SELECT id, body FROM documents WHERE collection = ?1 ORDER BY id", -1, &stmt,
                     nullptr);
  sqlite3_bind_text(stmt, 1, collection.data(), static_cast<int>(collection.size()), SQLITE_TRANSIENT);
  std::vector<DocumentSnapshot> out;
  while (sqlite3_step(stmt) == SQLITE_ROW) out.emplace_back(ColumnText(stmt, 0), true, DecodeStored(ColumnText(stmt, 1)));
  sqlite3_finalize(stmt);
  return out;
}

// The order of the list is the priority: a SERVER read with a bad id reports the invalid argument
// even while the service is unavailable.
std::optional<CloudError> FirstError(std::initializer_list<std::optional<CloudError>> errors) {
  for (const auto& e : errors)
    if (e) return e;
  return std::nullopt;
}

}  // namespace

// Merging {a: {y: 3}, b: [9]} into {a: {x: 1, y: 2}, b: [1, 2]} gives {a: {x: 1, y: 3}, b: [9]}.
// Keys missing from update stay as they are, and a null in update is stored as null rather than
// removing the key.
void MergeInto(ValueMap& target, const ValueMap& update) {
  for (const auto& [key, value] : update) {
    auto* incoming = std::get_if<ValueMap>(&value.data);
    auto it = target.find(key);
    ValueMap* existing = it == target.end() ? nullptr : std::get_if<ValueMap>(&it->second.data);
    // Recursion needs a map on both sides; a map arriving over a scalar, or a scalar over a map,
    // replaces it.
    if (incoming && existing) {
      MergeInto(*existing, *incoming);
    } else {
      target[key] = value;
    }
  }
}

bool DocumentSnapshot::ContainsField(const std::string& field) const { return FindField(fields_, field) != nullptr; }

const Value& DocumentSnapshot::Field(const std::string& field) const {
  // The result refers into this snapshot's own fields and must not outlive it.
  const Value* v = FindField(fields_, field);
  if (!v) throw CloudError(CloudErrorCode::NOT_FOUND, "Field \"" + field + "\" not found in document " + id_);
  return *v;
}

Task<DocumentSnapshot> DocumentReference::GetSnapshotAsync(Source source) const {
  TaskCompletionSource<DocumentSnapshot> tcs;
  auto error = FirstError({CheckPath(collection_, &id_), CheckServer(source)});
  detail::Schedule(
      CloudOperation::DOCUMENT_GET, Path(),
      [tcs, collection = collection_, id = id_](const detail::Outcome& outcome) {
        detail::Settle(tcs, outcome, [&] {
          // Read at completion, so a set that completes before this one is visible here.
          std::optional<ValueMap> fields = ReadDocument(collection, id);
          // A missing document is a successful result with Exists() false and no fields, not a
          // failure.
          return DocumentSnapshot(id, fields.has_value(), fields.value_or(ValueMap{}));
        });
      },
      error);
  return tcs.Task();
}

Task<> DocumentReference::SetAsync(ValueMap fields, SetOptions options) const {
  return SetAsync(std::move(fields), options, nullptr);
}

Task<> DocumentReference::SetAsync(ValueMap fields, SetOptions options, const char* invalid) const {
  TaskCompletionSource<> tcs;
  std::optional<CloudError> error = CheckPath(collection_, &id_);
  // The record overload passes a message here when its record did not convert to a map; a path
  // error takes precedence over it.
  if (!error && invalid) error = CloudError(CloudErrorCode::INVALID_ARGUMENT, invalid);
  detail::Schedule(
      CloudOperation::DOCUMENT_SET, Path(),
      [tcs, collection = collection_, id = id_, fields = std::move(fields), options](const detail::Outcome& outcome) {
        detail::Settle(tcs, outcome, [&] {
          // Committed before the completion runs, so a crash after it loses nothing.
          detail::InTransaction([&] {
            ValueMap stored = fields;
            if (options == SetOptions::MERGE_ALL) {
              // Reading inside the transaction that writes makes the merge build on the very row
              // it replaces. With no row yet it starts from an empty map, so the result is the
              // same as merging into a new document.
              stored = ReadDocument(collection, id).value_or(ValueMap{});
              MergeInto(stored, fields);
            }
            detail::Exec("INSERT OR REPLACE INTO documents(collection, id, body) VALUES(?1, ?2, ?3)",
                         {collection, id, EncodeStored(stored)});
          });
        });
      },
      error);
  return tcs.Task();
}

Query Query::WhereEqualTo(std::string field, Value value) const {
  // Filters go onto a copy, so a base query can be reused for several narrower ones.
  Query q = *this;
  q.filters_.emplace_back(std::move(field), std::move(value));
  return q;
}

Task<QuerySnapshot> Query::GetSnapshotAsync(Source source) const {
  TaskCompletionSource<QuerySnapshot> tcs;
  auto error = FirstError({CheckPath(collection_, nullptr), CheckServer(source)});
  detail::Schedule(
      CloudOperation::QUERY_GET, collection_,
      [tcs, collection = collection_, filters = filters_](const detail::Outcome& outcome) {
        detail::Settle(tcs, outcome, [&] {
          QuerySnapshot result;
          for (auto& doc : ReadCollection(collection)) {
            // With no filters all_of is true and the whole collection is returned.
            bool matches = std::all_of(filters.begin(), filters.end(), [&](const auto& f) {
              const Value* v = FindField(doc.ToDictionary(), f.first);
              // A document lacking the field never matches, not even a filter for null. Value's
              // own equality applies, so a filter for 3 also finds a stored 3.0.
              return v && *v == f.second;
            });
            if (matches) result.documents.push_back(std::move(doc));
          }
          return result;
        });
      },
      error);
  return tcs.Task();
}

DocumentReference CollectionReference::Document() const {
  static const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string id;
  // The letters and digits fill indexes 0 to 61 and index 62 holds the terminating NUL, so the
  // draw has to stay below 62. The id is not compared with existing ones, and nothing is stored
  // until SetAsync.
  for (int i = 0; i < 20; ++i) id += ALPHABET[Random::Range(0, 62)];
  return DocumentReference(collection_, std::move(id));
}

DocumentDatabase* DocumentDatabase::DefaultInstance() {
  static DocumentDatabase instance;
  // Readiness is asked on each call, so callers must test for null each time they fetch the
  // instance.
  return Cloud::IsReady() ? &instance : nullptr;
}

}  // namespace engine::cloud
