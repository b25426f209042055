// Stored preferences: text, int and float values by key, kept across runs.
// Prefs is the facade feature code calls; PrefsStore is the SQLite file behind it. Every Set and
// DeleteKey is its own committed transaction in a WAL database, so a write survives a crash; the file
// holds the bearer token and is created with mode 0600. Keys are bound as SQL values and never become
// paths, so any text (server hrefs, quotes, Hangul) is a key.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

// The type a key was last written with; a read under another type gives its default.
enum class PrefType { STRING = 0, INT = 1, FLOAT = 2 };

class PrefsStore {
 public:
  // Opens or creates the database file (mode 0600); nullptr, with the reason logged, if it cannot.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
  // A store that lives only as long as the object (tests, and the program before Open).
  static std::unique_ptr<PrefsStore> InMemory();
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  bool HasKey(std::string_view key) const;
  std::optional<PrefType> TypeOf(std::string_view key) const;
  std::optional<std::string> ReadString(std::string_view key) const;
  std::optional<int> ReadInt(std::string_view key) const;
  std::optional<float> ReadFloat(std::string_view key) const;

  // Each returns whether the write was committed; a failure is logged.
  bool WriteString(std::string_view key, std::string_view value);
  bool WriteInt(std::string_view key, int value);
  bool WriteFloat(std::string_view key, float value);
  bool Delete(std::string_view key);

 private:
  explicit PrefsStore(sqlite3* db) : db_(db) {}
  struct Row;
  std::optional<Row> Read(std::string_view key) const;
  template <class Bind>
  bool Write(std::string_view key, PrefType type, Bind bindValue);
  sqlite3* db_;
};

class Prefs {
 public:
  static bool HasKey(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static void DeleteKey(std::string_view key);
  // Every write is already committed; kept because feature code calls it after a batch of writes.
  static void Save();

  // Backs the facade with the file (the program opens "prefs.db" in the user data folder). Until then,
  // and after Loop::Reset, the values live in memory only. Returns false, keeping the old store, on failure.
  static bool Open(const std::filesystem::path& file);
  // Open of "prefs.db" in Application::persistentDataPath().
  static bool OpenInUserData();
  static void UseInMemory();
  static PrefsStore& Store();
};

}  // namespace engine
