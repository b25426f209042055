/*
 * Runs the simulated cloud services: it keeps their SQLite store and delivers each operation's
 * outcome on a later frame. Schedule fixes an outcome, forced or taken from the injected ones, and
 * queues the completion; RunDue, called in the loop's deferred phase, runs those whose frame and
 * time have come. The database helpers share one connection, opened in memory on first use unless
 * OpenStore has set a file. All of it hangs on a single RuntimeState, which the loop's reset hook
 * clears.
 */
#include "platform/cloud/Cloud.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>

#include "platform/cloud/CloudRuntime.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/loop/Time.h"
#include "platform/core/tasks/TaskCompletionSource.h"

namespace engine::cloud {
namespace detail {
namespace {

struct Injection {
  CloudOperation op;
  std::string pattern;
  Outcome outcome;
};

// A completion waiting for its turn. Both limits must be reached: the frame number and the
// unscaled time.
struct Due {
  int frame;
  int64_t micros;
  std::function<void()> fn;
};

struct RuntimeState {
  sqlite3* db = nullptr;
  bool checked = false;
  bool unavailable = false;
  std::string databaseUrl;
  std::vector<Injection> injections;
  std::map<CloudOperation, int> delayFrames;
  std::map<CloudOperation, int> delayMs;
  std::deque<Due> due;
  bool handlerAdded = false;

  RuntimeState() {
    // The hook may keep this because the only instance is the static one in State(). Resetting
    // also closes the store, so whatever an in-memory one held is gone.
    Loop::AddResetHook([this] {
      due.clear();
      injections.clear();
      delayFrames.clear();
      delayMs.clear();
      checked = false;
      unavailable = false;
      databaseUrl.clear();
      Close();
    });
  }
  ~RuntimeState() { Close(); }

  void Close() {
    if (db) sqlite3_close(db);
    // Null marks the store as closed, which makes Close repeatable and lets Store() open a new
    // one.
    db = nullptr;
  }
};

RuntimeState& State() {
  static RuntimeState state;
  return state;
}

// "*" matches any run of characters, everything else itself.
bool GlobMatch(std::string_view pattern, std::string_view text) {
  // star is the last * seen and mark the text position it has swallowed up to. On a mismatch the
  // star takes one more character and matching resumes after it. For a*c against abcc, the first c
  // matches too early, so the star grows to take bc and the last c then matches.
  size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

void RunDue() {
  RuntimeState& state = State();
  // Completions scheduled while these run are due on a later frame at the earliest.
  std::deque<Due> waiting;
  std::vector<std::function<void()>> ready;
  for (auto& d : state.due) {
    if (Time::frameCount() >= d.frame && Time::unscaledTimeMicros() >= d.micros) {
      ready.push_back(std::move(d.fn));
    } else {
      waiting.push_back(std::move(d));
    }
  }
  // The queue is replaced before any completion runs, so one that schedules more work adds to the
  // live queue and not to one being walked.
  state.due.swap(waiting);
  for (auto& fn : ready) Guard(fn, "cloud completion");
}

// Run at every open, hence IF NOT EXISTS. The check on k limits realtime to a single row that
// holds the whole tree.
const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS documents(collection TEXT NOT NULL, id TEXT NOT NULL, body TEXT NOT NULL,"
    " PRIMARY KEY(collection, id)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS realtime(k INTEGER PRIMARY KEY CHECK(k = 1), tree TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS analytics(seq INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
    " params TEXT NOT NULL);";

// Another run on the same data folder may hold the store for a moment: a statement waits up to this
// long for it, and a transaction that still finds it busy is tried again.
constexpr int BUSY_TIMEOUT_MS = 10000;
constexpr int BUSY_ATTEMPTS = 3;

// The low byte is the primary result code, so extended codes count as well: SQLITE_BUSY_SNAPSHOT
// is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

bool OpenDatabase(const std::string& name) {
  RuntimeState& state = State();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
      SQLITE_OK) {
    Log::Error("Cannot open the cloud store " + name + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
    // SQLite can hand back a connection even when opening fails, and it must still be closed;
    // closing null does nothing.
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
  char* error = nullptr;
  std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") + SCHEMA;
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < BUSY_ATTEMPTS; ++attempt) {
    // Frees the message of the previous attempt; on the first pass it is null, which sqlite3_free
    // accepts.
    sqlite3_free(error);
    error = nullptr;
    rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &error);
    if (!IsBusy(rc)) break;
  }
  if (rc != SQLITE_OK) {
    Log::Error("Cannot prepare the cloud store " + name + ": " + (error ? error : ""));
    sqlite3_free(error);
    sqlite3_close(db);
    return false;
  }
  // The current store is given up only once the new one is fully set up, so a failed open leaves
  // the old one in use.
  state.Close();
  state.db = db;
  return true;
}

}  // namespace

bool IsUnavailable() { return State().unavailable; }

sqlite3* Store() {
  if (!State().db) OpenDatabase(":memory:");
  return State().db;
}

// Runs one statement with its parameters bound as text, params[0] to ?1 and so on. Rows it may
// return are ignored, and failures are thrown as CloudError UNAVAILABLE.
void Exec(const std::string& sql, const std::vector<std::string>& params) {
  sqlite3* db = Store();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    throw CloudError(CloudErrorCode::UNAVAILABLE, std::string("Cloud store: ") + sqlite3_errmsg(db));
  for (size_t i = 0; i < params.size(); ++i)
    sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].data(), static_cast<int>(params[i].size()),
                      SQLITE_TRANSIENT);
  int rc = sqlite3_step(stmt);
  // A transaction's first statement may still find the store busy after the time-out: once more.
  for (int attempt = 1; IsBusy(rc) && attempt < BUSY_ATTEMPTS && sqlite3_get_autocommit(db); ++attempt) {
    // A statement must be reset before it is stepped again; its bound values stay.
    sqlite3_reset(stmt);
    rc = sqlite3_step(stmt);
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw CloudError(CloudErrorCode::UNAVAILABLE, std::string("Cloud store: ") + sqlite3_errmsg(db));
}

void InTransaction(const std::function<void()>& fn) {
  // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here, where
  // Exec can retry, and not halfway through fn. It stands outside the try because a failed BEGIN
  // leaves nothing to roll back.
  Exec("BEGIN IMMEDIATE");
  try {
    fn();
    Exec("COMMIT");
  } catch (...) {
    // Nothing of a failed transaction stays, and the store is ready for the next one.
    if (!sqlite3_get_autocommit(Store())) sqlite3_exec(Store(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// The loop does not stop at a match, so the injection added last wins; with no match the default
// outcome stands.
Outcome Decide(CloudOperation op, const std::string& path) {
  Outcome outcome;
  for (const auto& injection : State().injections)
    if (injection.op == op && GlobMatch(injection.pattern, path)) outcome = injection.outcome;
  return outcome;
}

int DelayFrames(CloudOperation op) {
  auto& frames = State().delayFrames;
  return frames.contains(op) ? frames[op] : 0;
}

int DelayMs(CloudOperation op) {
  auto& ms = State().delayMs;
  return ms.contains(op) ? ms[op] : 0;
}

void Schedule(CloudOperation op, const std::string& path, std::function<void(const Outcome&)> complete,
              std::optional<CloudError> forced) {
  RuntimeState& state = State();
  if (!state.handlerAdded) {
    Loop::AddPhaseHandler(FramePhase::DEFERRED, phase_order::SCHEDULED_CALLS, RunDue);
    state.handlerAdded = true;
  }
  // Decided now, not on completion: later changes to the injections do not touch an operation
  // already scheduled. A forced error bypasses them altogether.
  Outcome outcome = forced ? Outcome{Outcome::Kind::FAILED, *forced} : Decide(op, path);
  int frames = state.delayFrames.contains(op) ? state.delayFrames[op] : 0;
  int ms = state.delayMs.contains(op) ? state.delayMs[op] : 0;
  // The extra 1 keeps completions off the current frame. Scheduled on frame 10 with a delay of 2
  // frames and 50 ms, it is due from frame 13, once 50000 microseconds have passed as well.
  state.due.push_back({Time::frameCount() + 1 + frames, Time::unscaledTimeMicros() + ms * int64_t{1000},
                       [complete = std::move(complete), outcome] { complete(outcome); }});
}

}  // namespace detail

Task<DependencyStatus> Cloud::CheckAndFixDependenciesAsync() {
  TaskCompletionSource<DependencyStatus> source;
  detail::Schedule(CloudOperation::CHECK_DEPENDENCIES, "", [source](const detail::Outcome& outcome) {
    detail::Settle(source, outcome, [] {
      // Read when the check completes, so a change to the flag made while it is pending still
      // counts.
      if (detail::IsUnavailable()) return DependencyStatus::UNAVAILABLE;
      detail::State().checked = true;
      return DependencyStatus::AVAILABLE;
    });
  });
  return source.Task();
}

// checked survives an outage: once the services are available again, no new check is needed.
bool Cloud::IsReady() { return detail::State().checked && !detail::State().unavailable; }

void Cloud::SetDatabaseUrl(std::string url) { detail::State().databaseUrl = std::move(url); }
const std::string& Cloud::databaseUrl() { return detail::State().databaseUrl; }

bool Cloud::OpenStore(const std::filesystem::path& file) {
  // A failure to create the folders is not reported here; it shows when the file itself cannot be
  // opened.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // The store holds the learner's data: readable by this user only.
  // A link in its place is refused, not followed out of the data folder.
  int fd = ::open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    Log::Error("Cannot open the cloud store " + file.string());
    return false;
  }
  ::fchmod(fd, 0600);
  ::close(fd);
  // The descriptor above served only to create the file and set its mode; SQLite opens it again by
  // name.
  return detail::OpenDatabase(file.string());
}

// The next use of the store opens an empty in-memory one unless OpenStore is called first.
void Cloud::CloseStore() { detail::State().Close(); }

void Cloud::InjectFailure(CloudOperation op, std::string pathPattern, CloudError error) {
  detail::State().injections.push_back({op, std::move(pathPattern), {detail::Outcome::Kind::FAILED, error}});
}

// One delay is kept per operation, whatever the path: a new call replaces the old value, and a
// negative one becomes 0.
void Cloud::InjectDelayFrames(CloudOperation op, int frames) { detail::State().delayFrames[op] = std::max(0, frames); }
void Cloud::InjectDelayMs(CloudOperation op, int ms) { detail::State().delayMs[op] = std::max(0, ms); }

void Cloud::InjectCancel(CloudOperation op, std::string pathPattern) {
  detail::State().injections.push_back(
      {op, std::move(pathPattern), {detail::Outcome::Kind::CANCELED, CloudError(CloudErrorCode::CANCELLED, "Cancelled")}});
}

void Cloud::SetUnavailable(bool unavailable) { detail::State().unavailable = unavailable; }

// Leaves the unavailable flag as it is, and operations already queued keep their outcome and
// delay.
void Cloud::ClearInjections() {
  auto& state = detail::State();
  state.injections.clear();
  state.delayFrames.clear();
  state.delayMs.clear();
}

std::vector<StoredDocument> Cloud::documents() {
  std::vector<StoredDocument> out;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(detail::Store(), "SELECT collection, id, body FROM documents ORDER BY collection, id", -1, &stmt,
                     nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    // Copies the text at once, since SQLite's buffer lasts only until the next step.
    auto text = [&](int col) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col))); };
    out.push_back({text(0), text(1), DecodeStored(text(2))});
  }
  sqlite3_finalize(stmt);
  return out;
}

}  // namespace engine::cloud
