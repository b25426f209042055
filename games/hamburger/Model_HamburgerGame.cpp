/*
 * Computes the combo colours and keeps the learner's best score in step with the cloud. A load
 * sets userScore and marks the best as known, also when no record exists. A failed load leaves it
 * unknown, and a later save then reads the record itself before it compares and writes. The
 * coroutines hold a Ref to the model and test it after a wait, because the model can be destroyed
 * meanwhile.
 */
#include "games/hamburger/Model_HamburgerGame.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/cloud/FirebaseManager.h"
#include "app/user/UserManager.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {
namespace {

std::optional<engine::cloud::DocumentReference> OwnRecord(const std::string& uid) {
  engine::cloud::DocumentDatabase* db = FirebaseManager::Instance().FirestoreDatabase;
  if (!db) return std::nullopt;
  return db->Collection(HamburgerRecordData::COLLECTION).Document(uid);
}

}  // namespace

engine::Color Model_HamburgerGame::GetLerpedColor(engine::Color minColor, engine::Color maxColor, float ratio) {
  const float t = std::clamp(ratio, 0.0f, 1.0f);
  auto channel = [t](float min, float max) { return (min + (max - min) * t) / 255.0f; };
  return engine::Color(channel(minColor.r, maxColor.r), channel(minColor.g, maxColor.g), channel(minColor.b, maxColor.b),
                       channel(minColor.a, maxColor.a));
}

// Five colours span four bands of 0.25, and the factor 4 stretches a band to 0 to 1. A combo of 3
// gives ratio 0.3, which is 0.05 into the second band, so t is 0.2 and the outer red is (139 + 8 *
// 0.2) / 255, about 0.55. A ratio on a boundary yields the colour both bands share, and one above
// 1 stays at the last colour through the clamp.
engine::Color Model_HamburgerGame::ColorOf(const std::array<engine::Color, 5>& colors, float ratio) {
  if (ratio > 0.75f) return GetLerpedColor(colors[3], colors[4], (ratio - 0.75f) * 4);
  if (ratio > 0.5f) return GetLerpedColor(colors[2], colors[3], (ratio - 0.5f) * 4);
  if (ratio > 0.25f) return GetLerpedColor(colors[1], colors[2], (ratio - 0.25f) * 4);
  return GetLerpedColor(colors[0], colors[1], ratio * 4);
}

void Model_HamburgerGame::LoadScore() {
  scoreLoad = LoadScoreAsync();
  scoreLoad.Forget();
}

engine::Task<> Model_HamburgerGame::LoadScoreAsync() {
  engine::Ref<Model_HamburgerGame> self(this);
  const std::string uid = UserManager::Instance()->CurrentUser().uid;
  std::optional<engine::cloud::DocumentReference> doc = OwnRecord(uid);
  if (!doc) {
    engine::Log::Warning("The hamburger record was not read: the cloud database is not ready");
    co_return;
  }
  engine::cloud::DocumentSnapshot snapshot;
  try {
    engine::Task<engine::cloud::DocumentSnapshot> read = doc->GetSnapshotAsync();
    snapshot = co_await read;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("The hamburger record was not read: ") + e.what());
    co_return;
  }
  if (!self) co_return;
  if (!snapshot.Exists()) {
    self->isScoreLoaded_ = true;  // no record yet: any score is a new best
    co_return;
  }
  try {
    HamburgerRecordData record = snapshot.ConvertTo<HamburgerRecordData>();
    engine::Log::Info("HamburgerRecordData " + nlohmann::json(record).dump());
    // Set only after the conversion has succeeded, so an unreadable record leaves the best
    // unknown.
    self->userScore = record.score;
    self->isScoreLoaded_ = true;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("The hamburger record cannot be read: ") + e.what());
  }
}

engine::Task<> Model_HamburgerGame::SaveScoreToServer(int score) {
  engine::Ref<Model_HamburgerGame> self(this);
  // Copied before the waits, so the record read and the record written belong to the same user.
  const Data::User::User user = UserManager::Instance()->CurrentUser();
  std::optional<engine::cloud::DocumentReference> doc = OwnRecord(user.uid);
  if (!doc) {
    engine::Log::Warning("The hamburger score was not saved: the cloud database is not ready");
    co_return;
  }
  if (!isScoreLoaded_) {
    // A lower score must never replace the stored best that the failed load could not see.
    engine::Log::Info("The stored hamburger best is not known; reading it before the save");
    // Stays 0 when no record exists, so a first score of 0 or more is written.
    float stored = 0;
    try {
      engine::Task<engine::cloud::DocumentSnapshot> read = doc->GetSnapshotAsync();
      engine::cloud::DocumentSnapshot snapshot = co_await read;
      if (snapshot.Exists()) stored = snapshot.ConvertTo<HamburgerRecordData>().score;
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("The hamburger score was not saved: the stored best cannot be read: ") + e.what());
      co_return;
    }
    if (!self) co_return;
    engine::Log::Info("The stored hamburger best was read before the save");
    self->userScore = stored;
    self->isScoreLoaded_ = true;
  }
  // An equal score passes: with a best of 1200, 1199 is dropped and 1200 is written again with a
  // new time.
  if (self->userScore > static_cast<float>(score)) co_return;

  HamburgerRecordData record(user.name, static_cast<float>(score), user.uid);
  const engine::cloud::Timestamp now = engine::cloud::Timestamp::Now();
  record.createDate = {now.seconds, now.nanoseconds};
  engine::Task<> write = doc->SetAsync(record);
  co_await write;
  // Reached only when the write succeeded; a failed one throws to the awaiter and userScore keeps
  // the old best.
  if (self) self->userScore = static_cast<float>(score);
}

}  // namespace KIVO
