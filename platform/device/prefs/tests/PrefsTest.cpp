/*
 * Exercises Prefs and PrefsStore against a real SQLite file in a fresh temporary folder, and
 * against the in-memory store that serves until Prefs::Open succeeds. The durability and locking
 * tests fork children that write through their own PrefsStore, and the parent opens the file only
 * after they have ended, so no SQLite connection crosses a fork. Calling Prefs::Open again
 * replaces the connection, so later reads come from the file. The store behind Prefs is shared by
 * the whole process, so the fixture resets the loop around each test.
 */
#include "platform/device/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Loop::Reset();
    // mkdtemp replaces the X characters in place, so it needs a writable string; dir copies the
    // resulting name before pattern goes away.
    std::string pattern = (fs::temp_directory_path() / "kivo-prefs-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    file = dir / "prefs.db";
  }
  void TearDown() override {
    // Drops the store first, so the database is closed before its folder is deleted.
    Loop::Reset();
    fs::remove_all(dir);
  }
  // Runs body in a child process that ends with _exit, and waits for it.
  template <class Body>
  int RunChild(Body body) {
    pid_t pid = fork();
    // _exit keeps the child from running the parent's exit handlers or flushing its copied stdio
    // buffers. Locals of body are destroyed when it returns, so a store opened there is already
    // closed.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which no exit status (0 to 255) can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Permission bits only; a file that cannot be examined gives 0, so a comparison with 0600 fails
  // for it.
  static unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
  }
  fs::path dir, file;
};

TEST_F(PrefsTest, SecondProcessReadsWhatFirstWroteAndFilesAreOwnerOnly) {
  int rc = RunChild([&] {
    auto store = PrefsStore::Open(file);
    if (!store) return 10;
    bool ok = store->WriteString("UserToken", "bearer-abc") && store->WriteInt("SelectedCourseId", 42) &&
              store->WriteFloat("volume", 0.25f);
    return ok ? 0 : 11;
  });
  ASSERT_EQ(rc, 0);
  ASSERT_TRUE(Prefs::Open(file));
  EXPECT_EQ(Prefs::GetString("UserToken"), "bearer-abc");
  EXPECT_EQ(Prefs::GetInt("SelectedCourseId"), 42);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(ModeOf(file), 0600u);
  // SQLite removes the -wal file when the last connection closes, so the child's is gone. Writing
  // while this store is open ensures there is one to examine.
  Prefs::SetString("more", "x");
  ASSERT_TRUE(fs::exists(file.string() + "-wal"));
  EXPECT_EQ(ModeOf(file.string() + "-wal"), 0600u);
}

// The mode given to open applies only to a file it creates, so an existing 0777 file reaches 0600
// through the fchmod in CreateOwnerOnly.
TEST_F(PrefsTest, ExistingLooseFileIsTightenedToOwnerOnly) {
  { std::ofstream(file).flush(); }
  fs::permissions(file, fs::perms::all);
  ASSERT_TRUE(Prefs::Open(file));
  EXPECT_EQ(ModeOf(file), 0600u);
}

TEST_F(PrefsTest, WritesCommittedBeforeSigkillSurvive) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    auto store = PrefsStore::Open(file);
    // Writes without end; each index is reported only after its write committed.
    for (int i = 0; store; ++i) {
      if (!store->WriteInt("key_" + std::to_string(i), i)) _exit(3);
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(5);
  }
  // With the parent's write end closed, read returns 0 if the child exits early, instead of
  // blocking forever.
  close(pipeFds[1]);
  int last = -1;
  // Indexes arrive in order from 0, so the loop ends with last at 40, after 41 reported writes.
  // The child may have committed more by the time it is killed; those are not checked.
  while (last < 40 && read(pipeFds[0], &last, sizeof last) == sizeof last) {
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(pipeFds[0]);
  // Confirms that the child was killed while still running, not ended through one of its _exit
  // codes.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(last, 40);

  ASSERT_TRUE(Prefs::Open(file));
  for (int i = 0; i <= last; ++i) {
    SCOPED_TRACE(i);
    // The default -1 matches no index, so a lost key cannot pass as a stored value.
    EXPECT_EQ(Prefs::GetInt("key_" + std::to_string(i), -1), i);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);
}

TEST_F(PrefsTest, TwoProcessesWritingAtOnceLoseNoWrite) {
  // Both open the fresh file at the same moment and write without pause; each write must be done or
  // reported as not done, and every one reported done is in the file afterwards.
  constexpr int WRITES = 500;
  // The pipe is a starting gate: both children block in read until the parent writes two bytes,
  // and each takes one.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  auto writer = [&](const std::string& prefix) {
    char go = 0;
    if (read(ready[0], &go, 1) != 1) return 2;
    auto store = PrefsStore::Open(file);
    if (!store) return 3;
    for (int i = 0; i < WRITES; ++i)
      if (!store->WriteInt(prefix + std::to_string(i), i)) return 4;
    return 0;
  };
  pid_t first = fork();
  if (first == 0) _exit(writer("a"));
  pid_t second = fork();
  if (second == 0) _exit(writer("b"));
  ASSERT_EQ(write(ready[1], "gg", 2), 2);
  for (pid_t child : {first, second}) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  close(ready[0]);
  close(ready[1]);
  ASSERT_TRUE(Prefs::Open(file));
  int missing = 0;
  // Each comparison adds 1 for a lost or wrong value, over 2 x 500 = 1000 keys.
  for (int i = 0; i < WRITES; ++i)
    for (const char* prefix : {"a", "b"}) missing += Prefs::GetInt(prefix + std::to_string(i), -1) != i;
  EXPECT_EQ(missing, 0);
}

TEST_F(PrefsTest, ALinkInThePlaceOfTheFileIsRefusedAndItsTargetLeftAsItIs) {
  const fs::path target = dir / "elsewhere.db";
  { std::ofstream(target).flush(); }
  // Mode 0640 differs from the 0600 the store sets, so a chmod that went through the link would
  // show. O_NOFOLLOW makes open fail before fchmod is reached.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(target, file);
  LogCapture log;
  EXPECT_FALSE(Prefs::Open(file));
  EXPECT_EQ(log.Texts().size(), 1u);
  EXPECT_EQ(ModeOf(target), 0640u);
  EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(PrefsTest, AnyTextIsAKeyAndNeverAPath) {
  // The last key passes its length, 3 + 1 + 6 = 10, because construction from the bare literal
  // would stop at the NUL.
  const std::string keys[] = {"/",
                              "..",
                              "../../etc/passwd",
                              "a/b/../c",
                              "it's \"quoted\"",
                              "'); DROP TABLE prefs; --",
                              "언어 설정",
                              "localPracticeData_https://api.example/courses/3?step=1&x=%2F",
                              "",
                              std::string("nul\0inside", 10)};
  ASSERT_TRUE(Prefs::Open(file));
  int n = 0;
  for (const auto& key : keys) Prefs::SetString(key, "value " + std::to_string(n++));
  ASSERT_TRUE(Prefs::Open(file));  // read back through a fresh connection
  n = 0;
  for (const auto& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(Prefs::HasKey(key));
    EXPECT_EQ(Prefs::GetString(key), "value " + std::to_string(n++));
  }
  // rfind from position 0 is a prefix test: it admits the database and its -wal and -shm
  // companions, but no file named after a key.
  for (const auto& entry : fs::directory_iterator{dir}) {
    EXPECT_EQ(entry.path().filename().string().rfind("prefs.db", 0), 0u) << entry.path();
  }
}

TEST_F(PrefsTest, ValuesKeepTheirTypePerKey) {
  Prefs::SetInt("n", 5);
  EXPECT_EQ(Prefs::GetString("n", "none"), "none");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("n", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetInt("n", 0), 5);
  Prefs::SetString("n", "five");  // a write under another type replaces the value and its type
  EXPECT_EQ(Prefs::GetInt("n", -1), -1);
  EXPECT_EQ(Prefs::GetString("n"), "five");
  Prefs::SetFloat("f", -0.125f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("f"), -0.125f);
  EXPECT_EQ(Prefs::GetInt("f", 9), 9);
  // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  Prefs::SetInt("big", -2147483647 - 1);
  EXPECT_EQ(Prefs::GetInt("big"), -2147483647 - 1);
  EXPECT_EQ(Prefs::GetString("missing", "dflt"), "dflt");
}

TEST_F(PrefsTest, DeletedKeyReadsDefault) {
  ASSERT_TRUE(Prefs::Open(file));
  Prefs::SetInt("k", 3);
  Prefs::DeleteKey("k");
  // Deleting an absent key changes no rows but still commits, so it is not an error.
  Prefs::DeleteKey("never-set");
  Prefs::Save();
  EXPECT_FALSE(Prefs::HasKey("k"));
  EXPECT_EQ(Prefs::GetInt("k", 7), 7);
  ASSERT_TRUE(Prefs::Open(file));
  EXPECT_EQ(Prefs::GetInt("k", 7), 7);
}

TEST_F(PrefsTest, CorruptFileIsRefusedAndLeftUntouched) {
  const std::string garbage(4096, 'x');
  { std::ofstream(file, std::ios::binary) << garbage; }
  Prefs::SetString("kept", "in memory");
  LogCapture log;
  // SQLite rejects the content when Configure first runs a statement. That is not a busy result,
  // so Open fails without retrying, and Prefs keeps the store it had.
  EXPECT_FALSE(Prefs::Open(file));
  EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
  EXPECT_TRUE(log.Contains("Preferences: cannot open"));
  EXPECT_EQ(Prefs::GetString("kept"), "in memory");
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST_F(PrefsTest, ResetForgetsInMemoryValuesButNotTheFile) {
  Prefs::SetString("temp", "1");
  Loop::Reset();
  EXPECT_FALSE(Prefs::HasKey("temp"));
  ASSERT_TRUE(Prefs::Open(file));
  Prefs::SetString("durable", "1");
  Loop::Reset();
  EXPECT_FALSE(Prefs::HasKey("durable"));
  ASSERT_TRUE(Prefs::Open(file));
  EXPECT_TRUE(Prefs::HasKey("durable"));
}

}  // namespace
}  // namespace engine
