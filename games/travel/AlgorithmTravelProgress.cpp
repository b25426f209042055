// The model's data loading and the learner's progress record: the local preference, the cloud copy
// and the merge of the two.
#include <algorithm>

#include <fmt/format.h>

#include "app/cloud/FirebaseManager.h"
#include "app/user/UserManager.h"
#include "games/travel/AlgorithmTravelJsonLoader.h"
#include "games/travel/AlgorithmTravelModel.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/log/Log.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {
namespace {

constexpr const char* DATABASE_ERROR = "database error : {0}";

const Data::User::User& CurrentUser() { return UserManager::Instance()->CurrentUser(); }

// One document per user, keyed by uid. An empty result means the collection is not set up yet;
// callers report that as a failure instead of waiting.
std::optional<engine::cloud::DocumentReference> OwnDocument() {
  const auto& collection = FirebaseManager::Instance().AlgorithmTravelUserCollection;
  if (!collection) return std::nullopt;
  return collection->Document(CurrentUser().uid);
}

// Turns the outcome of a write into one callback: an exception becomes a warning and false. The
// task runs detached, so its parameters are taken by value and live in the coroutine after the
// caller has returned.
engine::Task<> AwaitWrite(engine::Task<> write, std::function<void(bool)> callback) {
  bool succeeded = true;
  try {
    co_await write;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("The algorithm travel record was not written to the cloud: ") + e.what());
    succeeded = false;
  }
  if (callback) callback(succeeded);
}

// Ends in at most one of the three callbacks. The flag is shared with the model and tested before
// each of them, because the callbacks LoadDatas passes capture the bare model pointer; once the
// model is gone, none is called.
engine::Task<> AwaitRead(engine::Task<engine::cloud::DocumentSnapshot> read, std::shared_ptr<bool> alive,
                         std::function<void(std::string)> onComplete, std::function<void()> onNoData,
                         std::function<void(std::string)> onFailed) {
  engine::cloud::DocumentSnapshot snapshot;
  try {
    snapshot = co_await read;
  } catch (const std::exception& e) {
    if (*alive && onFailed) onFailed(fmt::format(DATABASE_ERROR, e.what()));
    co_return;
  }
  if (!*alive) co_return;
  // A missing document counts as "no data", but a document without a "data" field, or with one
  // that is not text, completes with an empty string.
  if (!snapshot.Exists()) {
    if (onNoData) onNoData();
    co_return;
  }
  std::string data;
  if (snapshot.ContainsField("data") && !snapshot.TryGetValue("data", data))
    engine::Log::Warning("The algorithm travel cloud record's \"data\" is not a text; it reads as empty");
  if (onComplete) onComplete(data);
}

// A stored or cloud text that is no record reads as absent.
std::optional<AlgorithmTravelUserData> ParseRecord(const std::string& text, const char* where) {
  std::string error;
  std::optional<AlgorithmTravelUserData> record = AlgorithmTravelUserData::FromJson(text, &error);
  if (!record) engine::Log::Warning(fmt::format("The {} algorithm travel record is not valid ({}); it reads as absent", where, error));
  return record;
}

}  // namespace

// Loads rounds, then tutorial steps, then the learner's record. The first two are awaited in turn;
// for a signed-in user the task itself ends before the record is decided, and onComplete tells
// when it is.
engine::Task<> AlgorithmTravelModel::LoadDatas(std::function<void()> onComplete) {
  // A copy held by the coroutine: after a wait the model may be destroyed, and reading alive_
  // through it would touch freed memory.
  std::shared_ptr<bool> alive = alive_;
  AlgorithmTravelJsonLoader loader;
  engine::Task<std::vector<AlgorithmTravelMapData>> rounds = loader.LoadAlgorithmTravelGameMapData();
  // The result goes into a local first, so the member is written only after the flag has been
  // checked.
  std::vector<AlgorithmTravelMapData> mapDatas = co_await rounds;
  if (!*alive) co_return;
  AlgorithmTravelMapDatas = std::move(mapDatas);
  engine::Task<std::map<int32_t, std::vector<AlgorithmTravelTutorial>>> steps = loader.LoadAlgorithmTravelGameTutorialData();
  std::map<int32_t, std::vector<AlgorithmTravelTutorial>> tutorials = co_await steps;
  if (!*alive) co_return;
  AlgorithmTravelTutorialDatas = std::move(tutorials);

  // Read before the cloud is asked and copied into all three completions, so each outcome has a
  // local record to use or merge.
  const AlgorithmTravelUserData local = LoadAlgorithmTravelUserData();
  if (CurrentUser().IsAnonymous()) {
    UserData = local;
    FinishLoad(onComplete);
    co_return;
  }
  // The cloud read is not awaited: the wiring waits for its end through the completion.
  LoadUserData(
      [this, local, onComplete](std::string data) {
        // Empty or unreadable cloud text leaves this default record, and the merge still runs with
        // it.
        AlgorithmTravelUserData server;
        if (!data.empty())
          if (std::optional<AlgorithmTravelUserData> read = ParseRecord(data, "cloud")) server = *read;
        UserData = GetLatestData(server, local);
        FinishLoad(onComplete);
      },
      [this, local, onComplete] {
        UserData = local;
        FinishLoad(onComplete);
      },
      [this, local, onComplete](std::string error) {
        engine::Log::Error(error);
        // A failed cloud read still finishes the load with the local record, so the scene gets
        // wired without a connection.
        UserData = local;
        FinishLoad(onComplete);
      });
}

// Callers set UserData first, so both the callback and the wiring find it filled; the callback
// runs before the wiring. The cast gives null for an empty reference or a component without the
// interface, and the wiring step is then skipped.
void AlgorithmTravelModel::FinishLoad(const std::function<void()>& onComplete) {
  if (onComplete) onComplete();
  if (auto* wiring = dynamic_cast<IAlgorithmTravelInitializer*>(initializer.Get())) wiring->Initialize();
}

// The returned record always carries the current user's uid, whether the preference was empty,
// unreadable or written by someone else.
AlgorithmTravelUserData AlgorithmTravelModel::LoadAlgorithmTravelUserData() const {
  const std::string uid = CurrentUser().uid;
  AlgorithmTravelUserData record;
  const std::string stored = engine::Prefs::GetString(AlgorithmTravelUserData::PREFERENCE_KEY);
  if (!stored.empty())
    if (std::optional<AlgorithmTravelUserData> read = ParseRecord(stored, "stored")) record = *read;
  // Another user's record is dropped, never merged.
  if (record.userId != uid) {
    record = AlgorithmTravelUserData{};
    record.userId = uid;
  }
  return record;
}

void AlgorithmTravelModel::SaveAlgorithmTravelUserData(const AlgorithmTravelUserData& record,
                                                      std::function<void(bool)> callback) {
  const std::string text = record.ToJson();
  // The local copy is written before any cloud step, so progress is kept on the device even when
  // the cloud write fails.
  engine::Prefs::SetString(AlgorithmTravelUserData::PREFERENCE_KEY, text);
  // An anonymous user has the local copy only; the callback reports the cloud write and is not
  // called here.
  if (CurrentUser().IsAnonymous()) return;
  std::optional<engine::cloud::DocumentReference> doc = OwnDocument();
  if (!doc) {
    engine::Log::Warning("The algorithm travel record was not written to the cloud: the cloud database is not ready");
    if (callback) callback(false);
    return;
  }
  // Detached, so the caller does not wait; the result arrives through the callback.
  AwaitWrite(doc->SetAsync(engine::cloud::ValueMap{{"data", engine::cloud::Value(text)}}), std::move(callback)).Forget();
}

void AlgorithmTravelModel::LoadUserData(std::function<void(std::string)> onComplete, std::function<void()> onNoData,
                                        std::function<void(std::string)> onFailed) {
  std::optional<engine::cloud::DocumentReference> doc = OwnDocument();
  if (!doc) {
    if (onFailed) onFailed(fmt::format(DATABASE_ERROR, "the cloud database is not ready"));
    return;
  }
  // Passes the shared flag, not the model, so the detached read can find out that the model is
  // gone.
  AwaitRead(doc->GetSnapshotAsync(), alive_, std::move(onComplete), std::move(onNoData), std::move(onFailed)).Forget();
}

// Most items and fewest recorded blocks per round; a missing entry reads as 0 and 0 means "nothing
// recorded", so a recorded best is never replaced by it. TotalBlocks is the sum of the merged blocks.
AlgorithmTravelUserData AlgorithmTravelModel::GetLatestData(const AlgorithmTravelUserData& server,
                                                            const AlgorithmTravelUserData& local) const {
  // The record with the higher ClearRound becomes a and sets the length of the result. On a tie
  // local is a, which changes nothing, as the merge of each round is symmetric.
  const bool serverAhead = server.ClearRound > local.ClearRound;
  const AlgorithmTravelUserData& a = serverAhead ? server : local;
  const AlgorithmTravelUserData& b = serverAhead ? local : server;
  AlgorithmTravelUserData merged;
  merged.userId = CurrentUser().uid;
  merged.ClearRound = a.ClearRound;
  // Runs up to and including ClearRound, so ClearRound 2 gives three entries, 0 to 2.
  for (int32_t i = 0; i <= a.ClearRound; ++i) {
    const int32_t aItems = AlgorithmTravelUserData::EntryOf(a.RoundItems, i);
    const int32_t aBlocks = AlgorithmTravelUserData::EntryOf(a.RoundBlocks, i);
    // Rounds beyond b's progress are taken from a alone: with a at 2 and b at 1, round 2 is copied
    // and rounds 0 and 1 are merged.
    if (i > b.ClearRound) {
      merged.RoundItems.push_back(aItems);
      merged.RoundBlocks.push_back(aBlocks);
      continue;
    }
    const int32_t bBlocks = AlgorithmTravelUserData::EntryOf(b.RoundBlocks, i);
    merged.RoundItems.push_back(std::max(aItems, AlgorithmTravelUserData::EntryOf(b.RoundItems, i)));
    // Blocks 5 and 7 give 5, while 0 and 7 give 7; a plain minimum would let the unrecorded 0 win.
    merged.RoundBlocks.push_back(aBlocks == 0 ? bBlocks : bBlocks == 0 ? aBlocks : std::min(aBlocks, bBlocks));
  }
  // Summed afresh from the merged rounds, since neither source's own total need match a mix of
  // both.
  for (int32_t blocks : merged.RoundBlocks) merged.TotalBlocks += blocks;
  return merged;
}

}  // namespace KIVO
