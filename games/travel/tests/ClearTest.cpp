// Clears of a one-row round, played through the world: the progress record, its cloud copy, the
// stars on the clear popup and the popup's next and replay actions.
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

// Runs programs on small rounds to their clear and checks what is stored and what the clear popup
// is given. BeginAs sets the user, waits for the cloud collection and starts the first round.
// Clear then plays a program and returns the popup's arguments, whose callbacks the tests call
// directly in place of taps. The best result is kept in the model, in the preference as JSON text
// and, for a signed-in user, in a cloud document with the same text. Tests that clear twice close
// the popup in between.
class TravelClear : public TravelWorld {
 protected:
  void SetUp() override {
    TravelWorld::SetUp();
    // The first round takes six steps from x 0 to the item at x 6 and one interaction, which is
    // its minimum of 7. The second takes two steps and an interaction, 3 blocks. With two rounds,
    // index 1 is already the last.
    UseRounds({Round({"11111111"}, At(0, 0), "Right", {At(6, 0)}, 7), Round({"111"}, At(0, 0), "Right", {At(2, 0)})});
  }
  void BeginAs(const std::string& uid) {
    if (uid == "anonymous") {
      UserManager::Instance()->SetUserAnonymous();
    } else {
      Data::User::User user;
      user.uid = uid;
      UserManager::Instance()->SetCurrentUser(user);
    }
    Start();
    FirebaseManager::Instance().Initialize();
    // CloudData uses the collection without checking that it is there, so no test may go on before
    // it has appeared.
    ASSERT_TRUE(Until([] { return FirebaseManager::Instance().AlgorithmTravelUserCollection.has_value(); }));
    Begin();
    StartRound(0);
  }
  // Plays the program from the round's start to its clear; the popup's arguments.
  const engine::Args* Clear(const std::vector<CODE>& main, const std::vector<CODE>& function = {}) {
    // After an earlier clear in the same test the model can still be in the CLEAR state, and the
    // new program has to begin from READY.
    if (model.CurrentState() != STATE::READY) ui.ControllGameState();  // back to the start
    Program(main, function);
    EXPECT_TRUE(RunToEnd());
    EXPECT_EQ(model.CurrentState(), STATE::CLEAR);
    EXPECT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::POPUP_ALGORITHM_TRAVEL_CLEAR) != nullptr; }));
    // By position the arguments are the stars, whether this is the last round, the one-based round
    // number, the next action and the replay action. The result is null if the popup never came.
    return ProbeArgs(FRAME_KEY::POPUP_ALGORITHM_TRAVEL_CLEAR);
  }
  static std::optional<std::string> CloudData(const std::string& uid) {
    auto read = FirebaseManager::Instance().AlgorithmTravelUserCollection->Document(uid).GetSnapshotAsync();
    // A failed read ends the wait too, and is then reported like a missing document.
    EXPECT_TRUE(Until([&] { return read.IsCompleted() || read.IsFaulted(); }));
    if (!read.IsCompleted() || !read.Result().Exists()) return std::nullopt;
    return read.Result().GetValue<std::string>("data");
  }
  static std::string Stored() { return engine::Prefs::GetString(AlgorithmTravelUserData::PREFERENCE_KEY); }
  static std::vector<CODE> Forwards(int n) { return std::vector<CODE>(static_cast<size_t>(n), CODE::FORWARD); }
  // The first list is taken by value and extended, so the caller's lists stay as they are and
  // calls can be nested.
  static std::vector<CODE> Then(std::vector<CODE> a, const std::vector<CODE>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

TEST_F(TravelClear, AFirstClearIsRecordedAndAFewerBlockClearBeatsIt) {
  BeginAs("u1");
  const engine::Args* args = Clear(Then(Forwards(6), {CODE::INTERACTION}));
  ASSERT_NE(args, nullptr);
  const std::string first = R"({"userId":"u1","ClearRound":0,"TotalBlocks":7,"RoundItems":[1],"RoundBlocks":[7]})";
  EXPECT_EQ(Stored(), first);
  ASSERT_TRUE(Until([&] { return CloudData("u1") == first; })) << CloudData("u1").value_or("<none>");
  EXPECT_EQ(args->Get<int>(0), 3) << "7 blocks against a minimum of 7";
  EXPECT_EQ(args->Get<bool>(1), false) << "not the last round";
  EXPECT_EQ(args->Get<int>(2), 1);
  Manager().CloseFrame(false);

  // The right and left turns cancel out, so the same path is walked with 2 + 6 + 1 = 9 blocks.
  args = Clear(Then({CODE::RIGHT, CODE::LEFT}, Then(Forwards(6), {CODE::INTERACTION})));
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(Stored(), first) << "9 blocks change nothing";
  EXPECT_EQ(args->Get<int>(0), 3) << "the stars come from the recorded best";
  Manager().CloseFrame(false);

  // Each call of the function moves two cells, so three calls reach x 6. Blocks are counted as
  // placed, not as run: 4 in the main area and 2 in the function make 6, which beats 7.
  args = Clear({CODE::FUNCTION, CODE::FUNCTION, CODE::FUNCTION, CODE::INTERACTION}, {CODE::FORWARD, CODE::FORWARD});
  ASSERT_NE(args, nullptr);
  const std::string best = R"({"userId":"u1","ClearRound":0,"TotalBlocks":6,"RoundItems":[1],"RoundBlocks":[6]})";
  EXPECT_EQ(Stored(), best);
  ASSERT_TRUE(Until([&] { return CloudData("u1") == best; }));
}

TEST_F(TravelClear, MoreBlocksThanTheMinimumEarnTwoStars) {
  BeginAs("u1");
  // Four turns, six steps and an interaction make 11 blocks, above the minimum of 7.
  const engine::Args* args = Clear(Then({CODE::RIGHT, CODE::LEFT, CODE::RIGHT, CODE::LEFT}, Then(Forwards(6), {CODE::INTERACTION})));
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->Get<int>(0), 2);
}

TEST_F(TravelClear, AClearWithMoreItemsRecordsItsBlocksEvenWhenTheyAreMore) {
  BeginAs("u1");
  // The rounds of this fixture have one item each, so the better item count is set up by hand: one
  // item with 5 blocks on record, then a result of two items with 9.
  model.UserData = AlgorithmTravelUserData{"u1", 0, 5, {1}, {5}};
  runner->UpdateItemAndBlockCount(2, 9);
  EXPECT_EQ(model.UserData->RoundItems, (std::vector<int32_t>{2}));
  EXPECT_EQ(model.UserData->RoundBlocks, (std::vector<int32_t>{9}));
  // The round's old count leaves the total and the new one enters it: 5 - 5 + 9 = 9.
  EXPECT_EQ(model.UserData->TotalBlocks, 9);
  runner->UpdateItemAndBlockCount(2, 12);
  EXPECT_EQ(model.UserData->RoundBlocks, (std::vector<int32_t>{9})) << "as many items and more blocks change nothing";
}

TEST_F(TravelClear, AGuestWritesThePreferenceOnly) {
  BeginAs("anonymous");
  ASSERT_NE(Clear(Then(Forwards(6), {CODE::INTERACTION})), nullptr);
  EXPECT_EQ(Stored(), R"({"userId":"anonymous","ClearRound":0,"TotalBlocks":7,"RoundItems":[1],"RoundBlocks":[7]})");
  // Gives a cloud write time to arrive, since a check made at once could miss a late one.
  Seconds(0.5);
  EXPECT_TRUE(cloud::Cloud::documents().empty());
}

TEST_F(TravelClear, NextGoesToTheNextRoundAndOnTheLastRoundBackToTheCards) {
  BeginAs("u1");
  const engine::Args* args = Clear(Then(Forwards(6), {CODE::INTERACTION}));
  ASSERT_NE(args, nullptr);
  std::optional<std::function<void()>> next = args->Get<std::function<void()>>(3);
  ASSERT_TRUE(next && *next);
  (*next)();
  EXPECT_EQ(model.CurrentRoundIndex(), 1);
  EXPECT_EQ(model.CurrentState(), STATE::READY);
  EXPECT_EQ(model.GetCurrentBlockCount(), 0) << "a strong reset empties the program";
  Seconds(0.2);
  EXPECT_EQ(Character()->transform()->position(), model.WorldPositionOf(Position2D(0, 0)));
  Manager().CloseFrame(false);

  args = Clear({CODE::FORWARD, CODE::FORWARD, CODE::INTERACTION});
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->Get<bool>(1), true) << "the last round";
  EXPECT_EQ(args->Get<int>(2), 2);
  EXPECT_EQ(Stored(), R"({"userId":"u1","ClearRound":1,"TotalBlocks":10,"RoundItems":[1,1],"RoundBlocks":[7,3]})");
  next = args->Get<std::function<void()>>(3);
  (*next)();
  EXPECT_EQ(model.CurrentState(), STATE::LEVEL_SELECT) << "the round cards return";
}

TEST_F(TravelClear, ReplayStartsTheRoundAgainWithAnEmptyProgram) {
  BeginAs("u1");
  const engine::Args* args = Clear(Then(Forwards(6), {CODE::INTERACTION}));
  ASSERT_NE(args, nullptr);
  std::optional<std::function<void()>> replay = args->Get<std::function<void()>>(4);
  ASSERT_TRUE(replay && *replay);
  (*replay)();
  EXPECT_EQ(model.CurrentState(), STATE::READY);
  // Replay keeps the round index, unlike the next action, but empties the program in the same way.
  EXPECT_EQ(model.CurrentRoundIndex(), 0);
  EXPECT_EQ(model.GetCurrentBlockCount(), 0);
  EXPECT_EQ(model.CurrentItemCount, 0);
  EXPECT_GT(page->refreshes, 0);
}

}  // namespace
}  // namespace KIVO::testing
