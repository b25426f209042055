// The realtime database stand-in: one read-only tree of values, loaded from a JSON fixture and kept
// in the local store. Children come back with integer-like keys first (numerically), then the other
// keys in byte order.
#pragma once

#include <string>
#include <vector>

#include "platform/core/tasks/Task.h"

namespace engine::cloud {

struct DataSnapshot {
  std::string Key;
  bool Exists = false;
  std::string Value;  // the text form of a leaf; a branch reads as its JSON text
  std::vector<DataSnapshot> Children;
  size_t ChildrenCount() const { return Children.size(); }
  // The child called key, or an empty snapshot.
  DataSnapshot Child(const std::string& key) const;
};

class DatabaseReference {
 public:
  explicit DatabaseReference(std::vector<std::string> path = {}) : path_(std::move(path)) {}
  // The last path segment; empty for the root.
  std::string Key() const { return path_.empty() ? std::string() : path_.back(); }
  // name may hold several segments ("app-state/notice-en").
  DatabaseReference Child(const std::string& name) const;
  // Fails with CloudError for a path with an empty segment.
  Task<DataSnapshot> GetValueAsync() const;

 private:
  std::vector<std::string> path_;
  bool invalid_ = false;
};

class RealtimeDatabase {
 public:
  // None before a successful dependency check, and while the services are unavailable.
  static RealtimeDatabase* DefaultInstance();
  DatabaseReference RootReference() const { return DatabaseReference(); }
  DatabaseReference GetReference(const std::string& path) const { return RootReference().Child(path); }

  // Replaces the whole tree (and stores it); false for text that is not a JSON object.
  static bool LoadFixture(const std::string& jsonText);
};

}  // namespace engine::cloud
