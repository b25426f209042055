// The document database stand-in: collections of documents kept in the local store. Reads come back
// ordered by document id (byte order); a set without options replaces the document, MERGE_ALL
// deep-merges nested maps and replaces arrays whole. Records (structs with nlohmann to_json /
// from_json) are written and read through SetAsync(record) and ConvertTo<T>.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/cloud/CloudError.h"
#include "platform/cloud/Value.h"
#include "platform/core/tasks/Task.h"

namespace engine::cloud {

// DEFAULT and CACHE read the local store; SERVER fails while the services are unavailable.
enum class Source { DEFAULT, SERVER, CACHE };
enum class SetOptions { OVERWRITE, MERGE_ALL };

class DocumentSnapshot {
 public:
  DocumentSnapshot() = default;
  DocumentSnapshot(std::string id, bool exists, ValueMap fields)
      : id_(std::move(id)), exists_(exists), fields_(std::move(fields)) {}

  bool Exists() const { return exists_; }
  const std::string& Id() const { return id_; }
  // field may be a dotted path into nested maps ("progress.unit1").
  bool ContainsField(const std::string& field) const;
  // Throws CloudError when the field is missing or of another kind.
  template <class T>
  T GetValue(const std::string& field) const {
    return Field(field).As<T>();
  }
  template <class T>
  bool TryGetValue(const std::string& field, T& out) const {
    if (!ContainsField(field)) return false;
    try {
      out = Field(field).As<T>();
      return true;
    } catch (const CloudError&) {
      return false;
    }
  }
  const ValueMap& ToDictionary() const { return fields_; }
  // Throws CloudError when the document does not fit T.
  template <class T>
  T ConvertTo() const {
    try {
      return ToJson(Value(fields_)).get<T>();
    } catch (const nlohmann::json::exception& e) {
      throw CloudError(CloudErrorCode::INVALID_ARGUMENT, std::string("Cannot convert document ") + id_ + ": " + e.what());
    }
  }

 private:
  const Value& Field(const std::string& field) const;

  std::string id_;
  bool exists_ = false;
  ValueMap fields_;
};

struct QuerySnapshot {
  std::vector<DocumentSnapshot> documents;
};

class DocumentReference {
 public:
  DocumentReference(std::string collection, std::string id) : collection_(std::move(collection)), id_(std::move(id)) {}

  const std::string& Id() const { return id_; }
  std::string Path() const { return collection_ + "/" + id_; }

  Task<DocumentSnapshot> GetSnapshotAsync(Source source = Source::DEFAULT) const;
  Task<> SetAsync(ValueMap fields, SetOptions options = SetOptions::OVERWRITE) const;
  template <class Record>
    requires(!std::is_convertible_v<Record, ValueMap>)
  Task<> SetAsync(const Record& record, SetOptions options = SetOptions::OVERWRITE) const {
    Value v = FromJson(nlohmann::json(record));
    if (v.type() != Value::Type::MAP) return SetAsync(ValueMap{}, options, "A record must convert to a map");
    return SetAsync(std::get<ValueMap>(v.data), options);
  }

 private:
  Task<> SetAsync(ValueMap fields, SetOptions options, const char* invalid) const;

  std::string collection_;
  std::string id_;
};

class Query {
 public:
  explicit Query(std::string collection) : collection_(std::move(collection)) {}
  // Adds an equality filter; filters combine with "and".
  Query WhereEqualTo(std::string field, Value value) const;
  Task<QuerySnapshot> GetSnapshotAsync(Source source = Source::DEFAULT) const;

 protected:
  std::string collection_;
  std::vector<std::pair<std::string, Value>> filters_;
};

class CollectionReference : public Query {
 public:
  explicit CollectionReference(std::string name) : Query(std::move(name)) {}
  const std::string& Id() const { return collection_; }
  DocumentReference Document(std::string id) const { return DocumentReference(collection_, std::move(id)); }
  // A new reference with a generated id: 20 characters of [A-Za-z0-9] from engine::Random.
  DocumentReference Document() const;
};

class DocumentDatabase {
 public:
  // None before a successful dependency check, and while the services are unavailable.
  static DocumentDatabase* DefaultInstance();
  CollectionReference Collection(std::string name) const { return CollectionReference(std::move(name)); }
};

// The deep merge of MERGE_ALL: nested maps merge key by key, anything else (arrays too) replaces.
void MergeInto(ValueMap& target, const ValueMap& update);

}  // namespace engine::cloud
