// Stored preferences over one SQLite file.
#include "platform/device/prefs/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "platform/core/device/Application.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/ResetOnLoop.h"

namespace engine {

struct PrefsStore::Row {
  PrefType type;
  std::string text;
  sqlite3_int64 integer = 0;
  double real = 0;
};

namespace {

// Keys are stored as blobs: any byte sequence is a key, and it is only ever a bound value.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }
  void BindKey(std::string_view key) {
    sqlite3_bind_blob(stmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Another run on the same data folder may hold the file for a moment: a statement waits up to this
// long for it, and a write that still finds it busy is tried again.
constexpr int BUSY_TIMEOUT_MS = 10000;
constexpr int BUSY_ATTEMPTS = 3;

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Runs one bound write in its own transaction, committed before this returns. The transaction takes
// the write lock at its start, so it never has to upgrade a read lock (which a busy store refuses at
// once); on failure, problem holds the store's reason and nothing was written.
bool CommitStep(sqlite3* db, sqlite3_stmt* stmt, std::string& problem) {
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < BUSY_ATTEMPTS; ++attempt) {
    rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      sqlite3_reset(stmt);
      if (rc == SQLITE_DONE) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) return true;
      problem = sqlite3_errmsg(db);
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
      problem = sqlite3_errmsg(db);
    }
    if (!IsBusy(rc)) return false;
  }
  return false;
}

// Creates the file owner-only before SQLite opens it; the WAL and shared-memory files SQLite makes
// beside it take the same mode. An existing file with a looser mode is tightened.
bool CreateOwnerOnly(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return ok;
}

// The file's journal mode and table; a result code of the store.
int ConfigureOnce(sqlite3* db, bool onDisk) {
  if (onDisk) {
    Statement wal(db, "PRAGMA journal_mode=WAL");
    if (!wal) return sqlite3_errcode(db);
    int rc = sqlite3_step(wal.get());
    if (rc != SQLITE_ROW) return rc;
    if (std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(wal.get(), 0))) != "wal") return SQLITE_ERROR;
    // FULL syncs each commit, so a committed write also survives a power cut, not only a killed process.
    if (int sync = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); sync != SQLITE_OK) return sync;
  }
  return sqlite3_exec(db, SCHEMA, nullptr, nullptr, nullptr);
}

// Two runs opening a fresh file at once race to switch it to WAL and to create the table; the store
// refuses the loser at once where waiting could deadlock, so a busy refusal is tried again.
bool Configure(sqlite3* db, bool onDisk) {
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
  constexpr int OPEN_ATTEMPTS = 100;
  for (int attempt = 1;; ++attempt) {
    const int rc = ConfigureOnce(db, onDisk);
    if (rc == SQLITE_OK) return true;
    if (!IsBusy(rc) || attempt == OPEN_ATTEMPTS) return false;
    sqlite3_sleep(10);
  }
}

std::unique_ptr<PrefsStore>& Current() {
  static ResetOnLoop<std::unique_ptr<PrefsStore>> store;
  return *store;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
  if (!CreateOwnerOnly(file)) {
    Log::Error("Preferences: cannot create " + file.string());
    return nullptr;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK || !Configure(db, true)) {
    Log::Error("Preferences: cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<PrefsStore>(new PrefsStore(db));
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  sqlite3* db = nullptr;
  sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Configure(db, false);
  return std::unique_ptr<PrefsStore>(new PrefsStore(db));
}

PrefsStore::~PrefsStore() { sqlite3_close(db_); }

std::optional<PrefsStore::Row> PrefsStore::Read(std::string_view key) const {
  Statement read(db_, "SELECT type, value FROM prefs WHERE key = ?1");
  if (!read) return std::nullopt;
  read.BindKey(key);
  if (sqlite3_step(read.get()) != SQLITE_ROW) return std::nullopt;
  Row row{static_cast<PrefType>(sqlite3_column_int(read.get(), 0)), {}};
  sqlite3_stmt* s = read.get();
  switch (row.type) {
    case PrefType::STRING: {
      const void* bytes = sqlite3_column_blob(s, 1);
      row.text.assign(static_cast<const char*>(bytes ? bytes : ""), sqlite3_column_bytes(s, 1));
      break;
    }
    case PrefType::INT: row.integer = sqlite3_column_int64(s, 1); break;
    case PrefType::FLOAT: row.real = sqlite3_column_double(s, 1); break;
    default: return std::nullopt;
  }
  return row;
}

bool PrefsStore::HasKey(std::string_view key) const { return Read(key).has_value(); }

std::optional<PrefType> PrefsStore::TypeOf(std::string_view key) const {
  auto row = Read(key);
  return row ? std::optional(row->type) : std::nullopt;
}

std::optional<std::string> PrefsStore::ReadString(std::string_view key) const {
  auto row = Read(key);
  if (!row || row->type != PrefType::STRING) return std::nullopt;
  return std::move(row->text);
}

std::optional<int> PrefsStore::ReadInt(std::string_view key) const {
  auto row = Read(key);
  if (!row || row->type != PrefType::INT) return std::nullopt;
  return static_cast<int>(row->integer);
}

std::optional<float> PrefsStore::ReadFloat(std::string_view key) const {
  auto row = Read(key);
  if (!row || row->type != PrefType::FLOAT) return std::nullopt;
  return static_cast<float>(row->real);
}

// One statement in its own transaction (CommitStep), committed before this returns.
template <class Bind>
bool PrefsStore::Write(std::string_view key, PrefType type, Bind bindValue) {
  Statement write(db_, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  if (write) {
    write.BindKey(key);
    sqlite3_bind_int(write.get(), 2, static_cast<int>(type));
    bindValue(write.get());
  }
  std::string problem = sqlite3_errmsg(db_);
  if (write && CommitStep(db_, write.get(), problem)) return true;
  // The value may be a secret: only the key goes to the log.
  Log::Error("Preferences: cannot store \"" + std::string(key) + "\": " + problem);
  return false;
}

bool PrefsStore::WriteString(std::string_view key, std::string_view value) {
  return Write(key, PrefType::STRING, [value](sqlite3_stmt* s) {
    // A blob keeps every byte of the text, an embedded NUL included.
    sqlite3_bind_blob(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

bool PrefsStore::WriteInt(std::string_view key, int value) {
  return Write(key, PrefType::INT, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

bool PrefsStore::WriteFloat(std::string_view key, float value) {
  return Write(key, PrefType::FLOAT, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

bool PrefsStore::Delete(std::string_view key) {
  Statement erase(db_, "DELETE FROM prefs WHERE key = ?1");
  if (erase) erase.BindKey(key);
  std::string problem = sqlite3_errmsg(db_);
  if (erase && CommitStep(db_, erase.get(), problem)) return true;
  Log::Error("Preferences: cannot delete \"" + std::string(key) + "\": " + problem);
  return false;
}

PrefsStore& Prefs::Store() {
  if (!Current()) Current() = PrefsStore::InMemory();
  return *Current();
}

bool Prefs::Open(const std::filesystem::path& file) {
  auto store = PrefsStore::Open(file);
  if (!store) return false;
  Store();  // registers the reset hook
  Current() = std::move(store);
  return true;
}

bool Prefs::OpenInUserData() { return Open(std::filesystem::path(Application::persistentDataPath()) / "prefs.db"); }

void Prefs::UseInMemory() {
  Store();
  Current() = PrefsStore::InMemory();
}

bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().ReadString(key).value_or(std::string(defaultValue));
}

int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().ReadInt(key).value_or(defaultValue); }

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().ReadFloat(key).value_or(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) { Store().WriteString(key, value); }
void Prefs::SetInt(std::string_view key, int value) { Store().WriteInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Store().WriteFloat(key, value); }
void Prefs::DeleteKey(std::string_view key) { Store().Delete(key); }
void Prefs::Save() {}

}  // namespace engine
