/*
 * Exercises the document store end to end: each fixture test opens a new store file, starts reads
 * and writes that return tasks, and ticks the loop until they end, since a task makes no headway
 * without frames. Results are then checked through snapshots or against Cloud::documents(), which
 * shows what is really stored. Injected failures, delays and the unavailable switch are shared
 * static state in Cloud. The store-opening tests go below the task layer, to files, links and
 * separate processes.
 */
#include "platform/cloud/DocumentDatabase.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/cloud/CloudRuntime.h"
#include "platform/cloud/tests/CloudTestSupport.h"
#include "platform/core/values/Random.h"

namespace engine::cloud {
namespace {

// A sample record whose Timestamp member shows that a record written through JSON still ends up
// with a real timestamp in the store.
struct Note {
  std::string id;
  std::string unitKey;
  int64_t page = 0;
  Timestamp createdAt;
};
// Has to stand in Note's own namespace, where the JSON library looks its functions up. Reading
// requires each listed key, so a document without them can't become a Note.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Note, id, unitKey, page, createdAt)

using DocumentDatabaseTest = CloudTest;

// DefaultInstance() is null until the dependency check has ended and while the cloud is
// unavailable, so call this only between those states.
CollectionReference Collection(const std::string& name) { return DocumentDatabase::DefaultInstance()->Collection(name); }

TEST_F(DocumentDatabaseTest, MergeDeepMergesMapsAndReplacesArraysWhileOverwriteReplacesAll) {
  DocumentReference doc = Collection("unitProgressStatus").Document("uid1");
  ValueMap first{{"unitA", ValueMap{{"maxIndex", 3}, {"pages", ValueArray{true, false, false}}}}, {"keep", "x"}};
  Await(doc.SetAsync(first));
  // The new pages array is shorter than the stored one on purpose: merging element by element
  // would leave {true, false, false}, while replacing the array gives {true}. The nested maxIndex
  // and the top-level keep are not named here and must survive.
  ValueMap update{{"unitA", ValueMap{{"pages", ValueArray{true}}, {"done", true}}}, {"unitB", 1}};
  Task<> merge = Finish(doc.SetAsync(update, SetOptions::MERGE_ALL));
  ASSERT_FALSE(merge.IsFaulted());

  DocumentSnapshot snap = Finish(doc.GetSnapshotAsync()).Result();
  ASSERT_TRUE(snap.Exists());
  EXPECT_EQ(snap.GetValue<int64_t>("unitA.maxIndex"), 3);
  EXPECT_EQ(snap.GetValue<ValueArray>("unitA.pages"), (ValueArray{true}));
  EXPECT_TRUE(snap.GetValue<bool>("unitA.done"));
  EXPECT_EQ(snap.GetValue<std::string>("keep"), "x");
  EXPECT_EQ(snap.GetValue<int64_t>("unitB"), 1);

  // Without MERGE_ALL the write replaces the document. Comparing the whole map afterwards catches
  // a leftover key that single lookups would miss.
  Await(doc.SetAsync(ValueMap{{"only", 2.5}}));
  snap = Finish(doc.GetSnapshotAsync()).Result();
  EXPECT_EQ(snap.ToDictionary(), (ValueMap{{"only", 2.5}}));
}

TEST_F(DocumentDatabaseTest, ValuesKeepTheirKindsAndMismatchesFail) {
  DocumentReference doc = Collection("c").Document("d");
  Timestamp when{1700000000, 123};
  // One field for each stored kind. The integer is 2^40, too large for 32 bits, so a narrowing on
  // the way to the file or back would change it. The inner map reuses the key t with a string,
  // which must stay a plain map entry.
  ValueMap fields{{"n", nullptr},          {"b", false},         {"i", int64_t{1} << 40}, {"f", 0.5},
                  {"s", "text"},           {"t", when},          {"a", ValueArray{1, "x"}},
                  {"m", ValueMap{{"t", "not a timestamp"}}}};
  Await(doc.SetAsync(fields));
  DocumentSnapshot snap = Finish(doc.GetSnapshotAsync()).Result();
  EXPECT_EQ(snap.ToDictionary(), fields);
  EXPECT_EQ(snap.GetValue<Timestamp>("t"), when);
  // Value equality lets 1 equal 1.0, so the comparison of the maps alone doesn't prove the numeric
  // kind.
  EXPECT_EQ(snap.ToDictionary().at("f").type(), Value::Type::DOUBLE);
  EXPECT_THROW(snap.GetValue<std::string>("i"), CloudError);
  EXPECT_THROW(snap.GetValue<int64_t>("missing"), CloudError);
  std::string s;
  // The throwing and the trying getter differ only in how they report a mismatch: b holds a bool,
  // so asking for a string returns false here instead of raising CloudError.
  EXPECT_FALSE(snap.TryGetValue("b", s));
  EXPECT_TRUE(snap.TryGetValue("s", s));
  EXPECT_EQ(s, "text");
  // The document has none of Note's keys, and the failed conversion must surface as CloudError
  // rather than as the JSON library's own exception.
  EXPECT_THROW(snap.ConvertTo<Note>(), CloudError);
}

TEST_F(DocumentDatabaseTest, GeneratedIdIsTwentyAlphanumericsAndRecordsRoundTrip) {
  Random::InitState(7);
  DocumentReference ref = Collection("learningNote").Document();
  ASSERT_EQ(ref.Id().size(), 20u);
  // The cast matters because isalnum is undefined for a negative char.
  for (char c : ref.Id()) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
  // Seeding again rewinds the random source, so the next generated id repeats the first one.
  // Drawing an id writes nothing, which is why only one document is stored further down.
  Random::InitState(7);
  EXPECT_EQ(Collection("learningNote").Document().Id(), ref.Id()) << "ids are drawn from the seeded source";
  Note note{ref.Id(), "unit-1", 4, {10, 20}};
  ASSERT_FALSE(Finish(ref.SetAsync(note)).IsFaulted());
  auto stored = Cloud::documents();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].id, ref.Id());
  Note back = Finish(ref.GetSnapshotAsync()).Result().ConvertTo<Note>();
  EXPECT_EQ(back.id, ref.Id());
  EXPECT_EQ(back.page, 4);
  EXPECT_EQ(back.createdAt, (Timestamp{10, 20}));
  // On its way in the record was JSON, with createdAt as an object of seconds and nanoseconds; the
  // store must hold the timestamp kind, not a map.
  EXPECT_EQ(stored[0].fields.at("createdAt").type(), Value::Type::TIMESTAMP);
}

TEST_F(DocumentDatabaseTest, EqualityQueryMatchesEveryFilterAndOrdersById) {
  auto notes = Collection("learningNote");
  // Rows a, b and C match all three filters; d fails on user and e on page. They are written out
  // of order, so a sorted result can't come from insertion order.
  struct Row {
    const char* id;
    const char* user;
    const char* unit;
    int64_t page;
  } rows[] = {{"b", "u1", "k", 1}, {"a", "u1", "k", 1}, {"C", "u1", "k", 1}, {"d", "u2", "k", 1}, {"e", "u1", "k", 2}};
  for (const Row& r : rows) Await(notes.Document(r.id).SetAsync(ValueMap{{"user", r.user}, {"unit", r.unit}, {"page", r.page}}));
  // The pages are stored as int64 and the filter passes the double 1.0, so the match relies on
  // numbers comparing by value.
  QuerySnapshot result =
      Finish(notes.WhereEqualTo("user", "u1").WhereEqualTo("unit", "k").WhereEqualTo("page", 1.0).GetSnapshotAsync()).Result();
  std::vector<std::string> ids;
  for (const auto& d : result.documents) ids.push_back(d.Id());
  EXPECT_EQ(ids, (std::vector<std::string>{"C", "a", "b"}));  // byte order: upper case first
  EXPECT_EQ(Finish(notes.GetSnapshotAsync()).Result().documents.size(), 5u);
}

TEST_F(DocumentDatabaseTest, DataSurvivesReopeningTheStoreAndTheFileIsPrivate) {
  Await(Collection("hamburgerRecords").Document("uid").SetAsync(ValueMap{{"score", 42}}));
  // Closing first means the read below has to come from the file and not from a store that is
  // still open.
  Cloud::CloseStore();
  ASSERT_TRUE(Cloud::OpenStore(dir / "cloud.db"));
  DocumentSnapshot snap = Finish(Collection("hamburgerRecords").Document("uid").GetSnapshotAsync()).Result();
  EXPECT_EQ(snap.GetValue<int64_t>("score"), 42);
  struct stat info {};
  ASSERT_EQ(::stat((dir / "cloud.db").c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(DocumentDatabaseTest, TwoProcessesOpeningAndWritingAtOnceLoseNoWrite) {
  // Two runs on one fresh data folder: both open the store at the same moment and write without pause.
  constexpr int WRITES = 300;
  // The folder shared does not exist yet, so both processes also compete to create it and the
  // tables.
  const std::filesystem::path shared = dir / "shared" / "cloud.db";
  // Closed before the fork so that no child inherits the parent's open store; each opens its own.
  Cloud::CloseStore();
  // A starting gate: both children block reading this pipe until the parent has forked them both.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // Runs in a child, where a failed gtest check would not reach the parent, so each kind of
  // failure gets its own exit code: 2 for the gate, 3 for opening, 4 for a write.
  auto writer = [&](const std::string& prefix) {
    char go = 0;
    if (::read(ready[0], &go, 1) != 1) return 2;
    if (!Cloud::OpenStore(shared)) return 3;
    try {
      for (int i = 0; i < WRITES; ++i)
        detail::InTransaction([&] {
          // One transaction per row makes the processes contend for the store on each write. The
          // prefixes keep the ids apart (a0 to a299, b0 to b299), so a row that is absent was lost
          // and not overwritten.
          detail::Exec("INSERT INTO documents(collection, id, body) VALUES(?1, ?2, ?3)",
                       {"notes", prefix + std::to_string(i), EncodeStored(ValueMap{})});
        });
    } catch (const CloudError&) {
      return 4;
    }
    Cloud::CloseStore();
    return 0;
  };
  std::vector<pid_t> children;
  for (const char* prefix : {"a", "b"}) {
    pid_t child = ::fork();
    // _exit skips exit handlers and static destructors, and the child never gets back to TearDown,
    // which would delete the folder under the other process.
    if (child == 0) ::_exit(writer(prefix));
    children.push_back(child);
  }
  // Each child reads exactly one byte, so two bytes release both.
  ASSERT_EQ(::write(ready[1], "gg", 2), 2);
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code means something only if the child ended normally, hence WIFEXITED first; a
    // child killed by a signal fails too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_TRUE(Cloud::OpenStore(shared));
  EXPECT_EQ(Cloud::documents().size(), 2u * WRITES);
}

TEST_F(DocumentDatabaseTest, ALinkInThePlaceOfTheStoreIsRefusedAndNotFollowed) {
  Cloud::CloseStore();
  const std::filesystem::path target = dir / "elsewhere.db", link = dir / "linked" / "cloud.db";
  std::filesystem::create_directories(link.parent_path());
  { std::ofstream(target).flush(); }
  // Mode 0640 differs from the 0600 a store file gets, so a permission change made through the
  // link would show.
  std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
  std::filesystem::create_symlink(target, link);
  EXPECT_FALSE(Cloud::OpenStore(link));
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640) << "the target's mode is left as it was";
  // A dangling link makes no store where it points.
  const std::filesystem::path dangling = dir / "dangling" / "cloud.db";
  std::filesystem::create_directories(dangling.parent_path());
  std::filesystem::create_symlink(dir / "nowhere.db", dangling);
  EXPECT_FALSE(Cloud::OpenStore(dangling));
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere.db"));
}

TEST_F(DocumentDatabaseTest, CompletionIsNeverSynchronousAndInvalidPathsFail) {
  DocumentReference doc = Collection("c").Document("d");
  Task<> set = doc.SetAsync(ValueMap{{"v", 1}});
  // Callers can rely on attaching to the task before it ends: the write itself happens during the
  // next tick.
  EXPECT_FALSE(set.IsCompleted());
  EXPECT_TRUE(Cloud::documents().empty()) << "nothing is written before the call completes";
  Loop::Tick(0.02);
  EXPECT_TRUE(set.IsCompleted());
  EXPECT_EQ(Cloud::documents().size(), 1u);

  // An empty id, an id with a slash and an empty collection name. The error arrives through the
  // task on a later frame, for writes and reads alike, and is not thrown from the call.
  for (DocumentReference bad : {Collection("c").Document(""), Collection("c").Document("a/b"), Collection("").Document("x")}) {
    SCOPED_TRACE(bad.Path());
    Task<> t = bad.SetAsync(ValueMap{{"v", 1}});
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_TRUE(Finish(t).IsFaulted());
    EXPECT_TRUE(Finish(bad.GetSnapshotAsync()).IsFaulted());
  }
  EXPECT_EQ(Cloud::documents().size(), 1u);
}

TEST_F(DocumentDatabaseTest, InjectedFailureDelayAndCancelBehaveAsSet) {
  DocumentReference doc = Collection("curriculumQuiz").Document("uid");
  // The pattern is matched against the document's path, so curriculumQuiz/uid fails while the
  // write to other/uid below goes through.
  Cloud::InjectFailure(CloudOperation::DOCUMENT_SET, "curriculumQuiz/*", CloudError(14, "offline"));
  Task<> failed = Finish(doc.SetAsync(ValueMap{{"v", 1}}));
  ASSERT_TRUE(failed.IsFaulted());
  try {
    failed.Result();
    FAIL() << "a faulted write has no result";
  } catch (const CloudError& e) {
    EXPECT_EQ(e.code, 14);
    EXPECT_EQ(e.message, "offline");
  }
  EXPECT_TRUE(Cloud::documents().empty()) << "a failed write stores nothing";
  EXPECT_FALSE(Finish(Collection("other").Document("uid").SetAsync(ValueMap{{"v", 1}})).IsFaulted());

  Cloud::ClearInjections();
  Cloud::InjectDelayFrames(CloudOperation::DOCUMENT_GET, 5);
  Task<DocumentSnapshot> slow = doc.GetSnapshotAsync();
  // A delay of five frames means five full frames still pending and completion on the sixth.
  Loop::RunFrames(5);
  EXPECT_FALSE(slow.IsCompleted());
  Loop::Tick(0.02);
  EXPECT_TRUE(slow.IsCompleted());

  Cloud::InjectDelayMs(CloudOperation::DOCUMENT_GET, 1000);
  Task<DocumentSnapshot> timed = doc.GetSnapshotAsync();
  // 49 frames of 20 ms make 980 ms, just short of the 1000 ms delay; six more bring it to 1100 ms.
  Loop::RunFrames(49, 0.02);
  EXPECT_FALSE(timed.IsCompleted());
  Loop::RunFrames(6, 0.02);
  EXPECT_TRUE(timed.IsCompleted());

  Cloud::InjectCancel(CloudOperation::DOCUMENT_SET);
  EXPECT_TRUE(Finish(doc.SetAsync(ValueMap{{"v", 2}})).IsCanceled());
}

TEST_F(DocumentDatabaseTest, ServerSourceFailsWhileUnavailableAndHandlesAreNone) {
  // Taken while the cloud is available, because Collection() would dereference null later. A
  // reference already held still reads from the cache, and only the server source fails.
  DocumentReference doc = Collection("c").Document("d");
  Await(doc.SetAsync(ValueMap{{"v", 1}}));
  Cloud::SetUnavailable(true);
  EXPECT_EQ(DocumentDatabase::DefaultInstance(), nullptr);
  EXPECT_TRUE(Finish(doc.GetSnapshotAsync(Source::SERVER)).IsFaulted());
  EXPECT_TRUE(Finish(doc.GetSnapshotAsync(Source::CACHE)).Result().Exists());
  EXPECT_EQ(Finish(Cloud::CheckAndFixDependenciesAsync()).Result(), DependencyStatus::UNAVAILABLE);
  Cloud::SetUnavailable(false);
  EXPECT_NE(DocumentDatabase::DefaultInstance(), nullptr);
}

// A plain TEST, since the CloudTest fixture has already finished the check by the time a body
// runs. The reset at the start clears what an earlier test in the process left, and the one at the
// end does the same for later tests.
TEST(DocumentDatabaseHandles, AreNoneBeforeTheDependencyCheck) {
  Loop::Reset();
  EXPECT_EQ(DocumentDatabase::DefaultInstance(), nullptr);
  Task<DependencyStatus> check = Cloud::CheckAndFixDependenciesAsync();
  // Starting the check is not enough; the handles appear only once a tick has completed it.
  EXPECT_EQ(DocumentDatabase::DefaultInstance(), nullptr);
  Loop::Tick(0.02);
  EXPECT_NE(DocumentDatabase::DefaultInstance(), nullptr);
  Loop::Reset();
}

}  // namespace
}  // namespace engine::cloud
