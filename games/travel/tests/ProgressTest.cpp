// The learner's progress record: the stored preference, the cloud copy, the merge of the two, and the
// roads of LoadDatas for guests and signed-in learners.
#include <gtest/gtest.h>

#include "app/cloud/FirebaseManager.h"
#include "app/user/UserManager.h"
#include "games/travel/tests/TravelWorld.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO::testing {
namespace {

namespace cloud = engine::cloud;
using Record = AlgorithmTravelUserData;

// The last argument defaults to 0, so a record built from four arguments carries TotalBlocks 0
// whatever its RoundBlocks add up to. Pass the total whenever a test compares a whole record.
Record Make(std::string user, int32_t clearRound, std::vector<int32_t> items, std::vector<int32_t> blocks, int32_t total = 0) {
  Record r;
  r.userId = std::move(user);
  r.ClearRound = clearRound;
  r.RoundItems = std::move(items);
  r.RoundBlocks = std::move(blocks);
  r.TotalBlocks = total;
  return r;
}

// Counts the scene wirings the model asks for.
class WiringProbe : public engine::Behaviour, public IAlgorithmTravelInitializer {
 public:
  // The count runs on through a test. LoadToCompletion expects exactly 1, so a test that loads
  // more than once has to set it back to 0 before each load.
  int wirings = 0;
  void Initialize() override { ++wirings; }
};

class TravelProgress : public ScreenWorld {
 protected:
  // The order matters. The collection handle arrives some time after Initialize and Doc
  // dereferences it, so set-up waits for it. The user is signed in before any load because the
  // stored record is checked against the current user.
  void SetUp() override {
    ScreenWorld::SetUp();
    Start();
    FirebaseManager::Instance().Initialize();
    ASSERT_TRUE(Until([] { return FirebaseManager::Instance().AlgorithmTravelUserCollection.has_value(); }));
    SignIn("u1");
    model.Initialize();
    wiring = engine::GameObject::Create("AlgorithmTravelStart")->AddComponent<WiringProbe>();
    model.initializer = engine::Ref<engine::Behaviour>(wiring);
  }
  static void SignIn(const std::string& uid) {
    Data::User::User user;
    user.uid = uid;
    user.name = "Learner " + uid;
    UserManager::Instance()->SetCurrentUser(user);
  }
  // Dereferences the optional collection without a check, so neither this nor WriteCloud and
  // CloudData may be called once a test has reset the handle.
  static cloud::DocumentReference Doc(const std::string& uid) {
    return FirebaseManager::Instance().AlgorithmTravelUserCollection->Document(uid);
  }
  // Waits until the write is done, so that a load started afterwards finds the document. The
  // assertion leaves only this helper, not the test that called it.
  static void WriteCloud(const std::string& uid, const std::string& data) {
    engine::Task<> write = Doc(uid).SetAsync(cloud::ValueMap{{"data", cloud::Value(data)}});
    ASSERT_TRUE(Until([&] { return write.IsCompleted(); }));
  }
  // Gives nullopt both for a failed read and for a document that does not exist. The result is
  // touched only after the read has completed.
  static std::optional<std::string> CloudData(const std::string& uid) {
    engine::Task<cloud::DocumentSnapshot> read = Doc(uid).GetSnapshotAsync();
    EXPECT_TRUE(Until([&] { return read.IsCompleted() || read.IsFaulted(); }));
    if (!read.IsCompleted() || !read.Result().Exists()) return std::nullopt;
    return read.Result().GetValue<std::string>("data");
  }
  // LoadDatas to its completion callback; the wirings that followed it.
  void LoadToCompletion() {
    // The callback, not the task, marks the end of a load: for a signed-in learner the task can
    // complete while the cloud read is still under way. A faulted task also ends the wait, so a
    // broken load fails at once with the log printed instead of running into the time limit.
    bool completed = false;
    engine::Task<> loading = model.LoadDatas([&] { completed = true; });
    ASSERT_TRUE(Until([&] { return completed || loading.IsFaulted(); })) << ::testing::PrintToString(log.Texts());
    ASSERT_TRUE(completed);
    EXPECT_EQ(wiring->wirings, 1) << "the wiring runs once, after the completion";
  }

  AlgorithmTravelModel model;
  WiringProbe* wiring = nullptr;
};

// Each round keeps the larger item count and the smaller block count. Blocks {5,6,7,8} against
// {4,7,7,9,3,3} give {4,6,7,8,3,3}; rounds 4 and 5 exist on one side only and are taken over. The
// total is added up anew, 4+6+7+8+3+3 = 31, and is neither the 26 nor the 33 of the inputs.
TEST_F(TravelProgress, TheMergeTakesTheBestOfBothAndSumsItsBlocks) {
  Record local = Make("u1", 3, {1, 2, 1, 1}, {5, 6, 7, 8}, 26);
  Record server = Make("u1", 5, {2, 1, 1, 1, 1, 1}, {4, 7, 7, 9, 3, 3}, 33);
  // Both argument orders must give the same record, so no field may simply be copied from the
  // first or the second argument.
  for (bool swapped : {false, true}) {
    Record merged = swapped ? model.GetLatestData(local, server) : model.GetLatestData(server, local);
    EXPECT_EQ(merged.ClearRound, 5);
    EXPECT_EQ(merged.RoundItems, (std::vector<int32_t>{2, 2, 1, 1, 1, 1}));
    EXPECT_EQ(merged.RoundBlocks, (std::vector<int32_t>{4, 6, 7, 8, 3, 3}));
    EXPECT_EQ(merged.TotalBlocks, 31);
    EXPECT_EQ(merged.userId, "u1");
  }
}

// A block count of 0 means that nothing is recorded, so a plain minimum would be wrong: 7 against
// 0 must give 7, in either order.
TEST_F(TravelProgress, AMergeNeverTakesNothingRecordedForABest) {
  struct Case {
    Record server, local;
    std::vector<int32_t> blocks;
    std::vector<int32_t> items;
  };
  // The merged lists have ClearRound + 1 entries. A ClearRound of 2 with empty lists therefore
  // gives three entries, with 0 where neither side has a value, and a ClearRound of -1 gives empty
  // lists. In the third row the missing second entry counts as 0, so the other side's 4 is taken.
  const Case cases[] = {
      {Make("u1", 0, {1}, {7}), Make("u1", 0, {1}, {0}), {7}, {1}},
      {Make("u1", 0, {1}, {0}), Make("u1", 0, {1}, {7}), {7}, {1}},
      {Make("u1", 1, {1}, {7}), Make("u1", 1, {1, 1}, {0, 4}), {7, 4}, {1, 1}},  // a short list reads 0
      {Make("u1", 2, {}, {}), Make("u1", 0, {1}, {5}), {5, 0, 0}, {1, 0, 0}},     // both padded to ClearRound + 1
      {Make("", -1, {}, {}), Make("u1", -1, {}, {}), {}, {}},
  };
  for (const Case& c : cases) {
    Record merged = model.GetLatestData(c.server, c.local);
    EXPECT_EQ(merged.RoundBlocks, c.blocks) << c.server.ToJson() << " / " << c.local.ToJson();
    EXPECT_EQ(merged.RoundItems, c.items) << c.server.ToJson() << " / " << c.local.ToJson();
  }
}

// Whatever cannot be used gives the same fresh record: the current user's id, ClearRound -1 and
// empty lists. The last case is the counterpart, a valid record of the same user that comes back
// whole.
TEST_F(TravelProgress, TheLocalRecordBelongsToTheCurrentUser) {
  EXPECT_EQ(model.LoadAlgorithmTravelUserData(), Make("u1", -1, {}, {})) << "no stored key";
  engine::Prefs::SetString(Record::PREFERENCE_KEY, "");
  EXPECT_EQ(model.LoadAlgorithmTravelUserData(), Make("u1", -1, {}, {})) << "an empty key";
  // The stored id u2 differs from the signed-in u1, so none of its progress may leak into u1's
  // record.
  engine::Prefs::SetString(Record::PREFERENCE_KEY, Make("u2", 3, {1}, {2}, 2).ToJson());
  EXPECT_EQ(model.LoadAlgorithmTravelUserData(), Make("u1", -1, {}, {})) << "another user's record is dropped";
  // This text is well-formed JSON with a wrong type in one field. It is refused as a whole, and
  // the log names the field.
  engine::Prefs::SetString(Record::PREFERENCE_KEY, "{\"userId\":\"u1\",\"ClearRound\":\"x\"}");
  EXPECT_EQ(model.LoadAlgorithmTravelUserData(), Make("u1", -1, {}, {}));
  EXPECT_TRUE(log.Contains("The stored algorithm travel record is not valid (\"ClearRound\" is not an integer)"));
  engine::Prefs::SetString(Record::PREFERENCE_KEY, Make("u1", 1, {1, 1}, {3, 4}, 7).ToJson());
  EXPECT_EQ(model.LoadAlgorithmTravelUserData(), Make("u1", 1, {1, 1}, {3, 4}, 7));
}

TEST_F(TravelProgress, ASaveWritesThePreferenceAndTheCloudTheSameText) {
  const Record record = Make("u1", 0, {1}, {7}, 7);
  std::optional<bool> reported;
  model.SaveAlgorithmTravelUserData(record, [&](bool ok) { reported = ok; });
  // The comparison is on exact text, so the order of the fields and the absence of spaces are part
  // of what is checked.
  const std::string text = R"({"userId":"u1","ClearRound":0,"TotalBlocks":7,"RoundItems":[1],"RoundBlocks":[7]})";
  // Checked before any frame is run: the preference is written inside the save call, ahead of the
  // cloud's answer.
  EXPECT_EQ(engine::Prefs::GetString(Record::PREFERENCE_KEY), text);
  ASSERT_TRUE(Until([&] { return reported.has_value(); }));
  EXPECT_TRUE(*reported);
  EXPECT_EQ(CloudData("u1"), text);

  cloud::Cloud::InjectFailure(cloud::CloudOperation::DOCUMENT_SET, "*", cloud::CloudError(14, "unavailable"));
  // Without this the wait below would end at once on the first save's answer.
  reported.reset();
  model.SaveAlgorithmTravelUserData(Make("u1", 1, {1, 1}, {7, 2}, 9), [&](bool ok) { reported = ok; });
  ASSERT_TRUE(Until([&] { return reported.has_value(); }));
  EXPECT_FALSE(*reported) << "a failed write is reported";
  EXPECT_EQ(engine::Prefs::GetString(Record::PREFERENCE_KEY), Make("u1", 1, {1, 1}, {7, 2}, 9).ToJson())
      << "the local copy is written anyway";

  // With no handle there is nothing to wait for, so the callback runs inside the save call and the
  // assertion below needs no Until. The cloud text cannot be read back from here on, since
  // CloudData needs the handle too.
  FirebaseManager::Instance().AlgorithmTravelUserCollection.reset();  // as after a failed set-up
  reported.reset();
  model.SaveAlgorithmTravelUserData(Make("u1", 2, {1, 1, 1}, {7, 2, 2}, 11), [&](bool ok) { reported = ok; });
  ASSERT_TRUE(reported.has_value()) << "without a cloud handle the write reports at once";
  EXPECT_FALSE(*reported);
  EXPECT_EQ(engine::Prefs::GetString(Record::PREFERENCE_KEY), Make("u1", 2, {1, 1, 1}, {7, 2, 2}, 11).ToJson());
}

// For a guest the save callback is not called at all, not even with false, so code that waits for
// it would wait forever.
TEST_F(TravelProgress, AGuestNeverTouchesTheCloud) {
  UserManager::Instance()->SetUserAnonymous();
  int callbacks = 0;
  model.SaveAlgorithmTravelUserData(Make("anonymous", 0, {1}, {3}, 3), [&](bool) { ++callbacks; });
  // Gives a write that was wrongly started time to show up before the two checks for nothing.
  Seconds(0.5);
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(cloud::Cloud::documents().empty());
  EXPECT_EQ(engine::Prefs::GetString(Record::PREFERENCE_KEY), Make("anonymous", 0, {1}, {3}, 3).ToJson());

  // Differs from the record saved above, so the load must really read the preference to pass.
  engine::Prefs::SetString(Record::PREFERENCE_KEY, Make("anonymous", 2, {1, 1, 1}, {3, 3, 3}, 9).ToJson());
  LoadToCompletion();
  EXPECT_EQ(model.UserData, Make("anonymous", 2, {1, 1, 1}, {3, 3, 3}, 9));
  EXPECT_TRUE(cloud::Cloud::documents().empty());
  EXPECT_GE(model.AlgorithmTravelMapDatas.size(), 5u);
}

TEST_F(TravelProgress, ASignedInLoadMergesTheCloudRecordAfterTheTaskEnds) {
  // This record also has TotalBlocks 0 while the cloud has 7; the merged total follows the merged
  // blocks.
  engine::Prefs::SetString(Record::PREFERENCE_KEY, Make("u1", 0, {1}, {0}).ToJson());
  WriteCloud("u1", Make("u1", 0, {1}, {7}, 7).ToJson());
  LoadToCompletion();
  EXPECT_EQ(model.UserData, Make("u1", 0, {1}, {7}, 7)) << "a local 0 against 7 gives 7";
}

// The load must still complete, wire the scene once and end with the local record, whichever way
// the cloud read goes wrong.
TEST_F(TravelProgress, AnyCloudTroubleLeavesAPlayableLocalRecordAndALogLine) {
  const Record local = Make("u1", 1, {1, 1}, {4, 5}, 9);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* logLine;
  };
  // The order counts: the last case drops the collection handle, and the cases that write to the
  // cloud need it. The short record lacks entries for its ClearRound of 1; they read as 0, so the
  // local blocks {4,5} and their sum 9 survive the merge.
  const Case cases[] = {
      {"malformed", [] { WriteCloud("u1", "{not json"); }, "The cloud algorithm travel record is not valid"},
      {"short", [] { WriteCloud("u1", R"({"userId":"u1","ClearRound":1,"RoundItems":[1],"RoundBlocks":[]})"); }, ""},
      {"failed",
       [] { cloud::Cloud::InjectFailure(cloud::CloudOperation::DOCUMENT_GET, "*", cloud::CloudError(14, "unavailable")); },
       "database error : "},
      {"no handle", [] { FirebaseManager::Instance().AlgorithmTravelUserCollection.reset(); },
       "database error : the cloud database is not ready"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::SetString(Record::PREFERENCE_KEY, local.ToJson());
    c.arrange();
    // All cases share one fixture, and LoadToCompletion expects exactly one wiring per load.
    wiring->wirings = 0;
    LoadToCompletion();
    EXPECT_EQ(model.UserData, local);
    if (*c.logLine) {
      EXPECT_TRUE(log.Contains(c.logLine)) << ::testing::PrintToString(log.Texts());
    }
  }
}

TEST_F(TravelProgress, NoCloudDocumentTakesTheLocalRecord) {
  engine::Prefs::SetString(Record::PREFERENCE_KEY, Make("u1", 0, {1}, {6}, 6).ToJson());
  bool completed = false;
  engine::Task<> loading = model.LoadDatas([&] { completed = true; });
  // Waits for the task alone to show the gap between its end and the callback. UserData is still
  // empty in that gap, so code that needs the record must hang on the callback.
  ASSERT_TRUE(Until([&] { return loading.IsCompleted(); }));
  EXPECT_FALSE(model.UserData.has_value()) << "the task ends before the cloud read";
  ASSERT_TRUE(Until([&] { return completed; }));
  EXPECT_EQ(model.UserData, Make("u1", 0, {1}, {6}, 6));
}

}  // namespace
}  // namespace KIVO::testing
