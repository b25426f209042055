/*
 * Checks that an Args array hands back each entry only under a type that fits it. Entries are read
 * by index: Get gives a value or nullopt, Find gives a pointer or null, and kind tells how a value
 * was classified when it was stored. Reads are strict, with two allowances tested here: a long
 * reader takes an int, and GetEnum takes plain integers. The last fixture also runs the Loop,
 * because handles and tasks inside an array must go on following their object or their progress.
 */
#include "platform/core/values/Args.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Object.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/core/tasks/Waits.h"

namespace engine {
namespace {

// Shaped like the learning-course enumeration that the lobby passes as a plain 0.
enum class CourseEnum : int32_t { NONE_SELECTED = 0, BLOCK_CODING = 1, C_LANGUAGE = 2 };
// Shares the value 1 with CourseEnum::BLOCK_CODING, so a match on the number alone would show up
// as a wrong course.
enum class OtherEnum { A = 1 };

struct MatchRecord {
  int matchId = 0;
  std::string type;
};

// A move-only value, as an awaitable task may be.
struct MoveOnlyTask {
  // The unique_ptr makes the struct impossible to copy, so storing it works only if Args can take
  // a value by move.
  explicit MoveOnlyTask(int id_) : id(std::make_unique<int>(id_)) {}
  std::unique_ptr<int> id;
};

TEST(Args, GetEnumAcceptsThePlainIntOfTheMember) {
  EXPECT_EQ(Args{0}.GetEnum<CourseEnum>(0), CourseEnum::NONE_SELECTED);
  // An integer stored as 64 bits is accepted as well as an int.
  EXPECT_EQ(Args{int64_t{2}}.GetEnum<CourseEnum>(0), CourseEnum::C_LANGUAGE);
  EXPECT_EQ(Args{CourseEnum::BLOCK_CODING}.GetEnum<CourseEnum>(0), CourseEnum::BLOCK_CODING);
  // Another enum's member, a text or a missing entry is no course.
  EXPECT_EQ(Args{OtherEnum::A}.GetEnum<CourseEnum>(0), std::nullopt);
  EXPECT_EQ(Args{"1"}.GetEnum<CourseEnum>(0), std::nullopt);
  EXPECT_EQ(Args{}.GetEnum<CourseEnum>(0), std::nullopt);
  // Get is exact: a plain int is not an enum member.
  EXPECT_EQ(Args{1}.Get<CourseEnum>(0), std::nullopt);
}

TEST(Args, GetGivesNulloptForNullMissingAndWrongKind) {
  Args args{nullptr, 7, "title", true, 2.5f};
  EXPECT_EQ(args.Size(), 5);
  EXPECT_TRUE(args.IsNull(0));
  EXPECT_EQ(args.Get<int>(0), std::nullopt);
  EXPECT_EQ(args.Get<int>(1), 7);
  EXPECT_EQ(args.Get<std::string>(1), std::nullopt);
  EXPECT_EQ(args.Get<std::string>(2), "title");
  EXPECT_EQ(args.Get<bool>(2), std::nullopt);
  EXPECT_EQ(args.Get<bool>(3), true);
  EXPECT_EQ(args.Get<float>(4), 2.5f);
  EXPECT_EQ(args.Get<int>(4), std::nullopt);
  // The indices below the first entry, exactly at Size(), and far past it all read like a null
  // entry.
  for (int outside : {-1, 5, 1000}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(args.Get<int>(outside), std::nullopt);
    EXPECT_TRUE(args.IsNull(outside));
  }
}

TEST(Args, ScalarsKeepTheirKind) {
  // A null pointer that still has a text type must be stored as null, not as an empty text.
  const char* absentText = nullptr;
  // 12345678901 does not fit in 32 bits, so the int reader must give nullopt instead of a
  // truncated number. 4000000000 is above INT_MAX (2147483647) and is therefore read back as
  // int64_t.
  Args args{int64_t{12345678901}, 3.0, 'x', uint32_t{4000000000u}, absentText, std::string("s")};
  EXPECT_EQ(args[0].kind(), Box::Kind::LONG);
  EXPECT_EQ(args.Get<int64_t>(0), 12345678901);
  EXPECT_EQ(args.Get<int>(0), std::nullopt);
  EXPECT_EQ(args[1].kind(), Box::Kind::FLOAT);
  EXPECT_EQ(args[2].kind(), Box::Kind::INT);
  EXPECT_EQ(args.Get<int64_t>(3), 4000000000);
  EXPECT_TRUE(args.IsNull(4));
  EXPECT_EQ(args.Get<std::string>(5), "s");
  // A long reader takes an int: a byte count written as a small literal.
  EXPECT_EQ(Args{10000}.Get<int64_t>(0), 10000);
}

TEST(Args, CallbacksAreStoredByTheirParameters) {
  std::string seen;
  Args args{[&] { seen += "action;"; }, [&](const std::string& s) { seen += "text " + s + ";"; },
            [&](bool b) { seen += b ? "on;" : "off;"; }, std::function<void(int)>([&](int i) { seen += std::to_string(i); })};
  EXPECT_EQ(args[0].kind(), Box::Kind::ACTION);
  EXPECT_EQ(args[1].kind(), Box::Kind::STRING_ACTION);
  EXPECT_EQ(args[2].kind(), Box::Kind::BOOL_ACTION);
  // A callback taking an int has no kind of its own; it lands in OTHER and is read back by its
  // exact std::function type.
  EXPECT_EQ(args[3].kind(), Box::Kind::OTHER);
  (*args.Get<Box::Action>(0))();
  (*args.Get<Box::StringAction>(1))("a");
  (*args.Get<Box::BoolAction>(2))(true);
  (*args.Get<std::function<void(int)>>(3))(9);
  // The text is built up in call order, so it shows that each callback ran once and got its own
  // argument.
  EXPECT_EQ(seen, "action;text a;on;9");
  EXPECT_EQ(args.Get<Box::Action>(2), std::nullopt);
  EXPECT_EQ(args.Get<Box::BoolAction>(0), std::nullopt);
}

TEST(Args, RecordsAndMoveOnlyValuesComeBackByType) {
  Args args{MatchRecord{7, "school"}, MoveOnlyTask(3)};
  auto record = args.Get<MatchRecord>(0);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->matchId, 7);
  EXPECT_EQ(record->type, "school");
  EXPECT_EQ(args.Get<int>(0), std::nullopt);
  // Find gives a pointer to the stored value, which suits a type that Get could not return by
  // copy.
  const MoveOnlyTask* task = args.Find<MoveOnlyTask>(1);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(*task->id, 3);
  EXPECT_EQ(args.Find<MatchRecord>(1), nullptr);
  // Copies of the array share the move-only value.
  Args copy = args;
  // The same address from both arrays shows that copying the array did not duplicate the task.
  EXPECT_EQ(copy.Find<MoveOnlyTask>(1), task);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

class ArgsWithEngineValues : public ::testing::Test {
 protected:
  void SetUp() override { Loop::Reset(); }
  void TearDown() override { Loop::Reset(); }
};

TEST_F(ArgsWithEngineValues, RefAndTaskEntriesComeBackLive) {
  GameObject* canvas = GameObject::Create("Canvas");
  Task<> loading = Delay(40);
  Args args{Ref<GameObject>(canvas), loading};
  ASSERT_TRUE(args.Get<Ref<GameObject>>(0));
  EXPECT_EQ(args.Get<Ref<GameObject>>(0)->Get(), canvas);
  auto task = args.Get<Task<>>(1);
  ASSERT_TRUE(task);
  // No frame has run yet, so the delay cannot have finished.
  EXPECT_FALSE(task->IsCompleted());
  // Three frames of 0.02 s advance the loop by 0.06 s, enough for the delay to finish. The task
  // read out earlier sees this too, so it shares its state with the stored one.
  Loop::RunFrames(3, 0.02);
  EXPECT_TRUE(task->IsCompleted());
  // A destroyed canvas reads none through the stored handle.
  Object::Destroy(canvas);
  Loop::RunFrames(1);
  EXPECT_EQ(args.Get<Ref<GameObject>>(0)->Get(), nullptr);
}

}  // namespace
}  // namespace engine
