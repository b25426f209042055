// The host's program run: the start sequence, the stop, a restart while a run waits, failures and idling.
#include <gtest/gtest.h>

#include "blocks/nodes/testing/ProgramFixture.h"
#include "blocks/program/BlockProgram.h"

namespace KIVO::testing {
namespace {

using namespace xml;

// Drives BlockProgram with block documents on the fixture's environment and reader, frame by
// frame. Each test starts a program, lets frames pass where the run has to wait, and compares the
// outcome, the operating flag, the log or the declared variables. Variable gives an empty text for
// a variable declared without a value and a special mark for an undeclared one, which tells the
// blocks that ran from those that did not.
class BlockProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    board = host->AddComponent<Arduino>();
    program = std::make_unique<BlockProgram>(*environment, reader);
  }
  void TearDown() override {
    // Destroyed before the fixture is torn down, because it borrows the environment and the
    // reader.
    program.reset();
    ProgramTest::TearDown();
  }
  void Until(const std::function<bool()>& done, int budgetMs = 1000) {
    for (int i = 0; i < budgetMs && !done(); ++i) Frame();
    // A failed ASSERT_TRUE leaves only Until, so the calling test still goes on to its own checks.
    ASSERT_TRUE(done()) << "not within " << budgetMs << " ms";
  }

  Arduino* board = nullptr;
  std::unique_ptr<BlockProgram> program;
};

TEST_F(BlockProgramTest, StartRaisesTheFlagInitializesSetsPlayReadsAndRunsOnTheBoard) {
  environment->InitializeVariable("stale", "int");
  std::vector<std::string> seen;
  CourseState::ExecutionStatusChanged.AddListener([&](CourseState*, const ExecutionStatusChangedEventArgs& e) {
    // Each entry records the state at the moment of the event: "1 up" means status 1 with the flag
    // raised and the stale variable already gone.
    seen.push_back(std::to_string(int(e.ExecutionStatus)) + (environment->IsOperating() ? " up" : " down") +
                   (environment->IsInitializedVarible("stale") ? " stale" : ""));
  });
  auto started = program->Start(Program(Declare("int", "n")), board);
  EXPECT_TRUE(started.IsCompleted());
  EXPECT_EQ(seen, std::vector<std::string>{"1 up"}) << "Play comes after the flag and Initialize";
  EXPECT_EQ(environment->arduino(), board);
  EXPECT_EQ(Variable("n"), "");
  EXPECT_TRUE(program->IsRunning());
  EXPECT_EQ(program->outcome(), BlockProgram::Outcome::RUNNING);

  program->Stop();
  EXPECT_EQ(seen.back(), "0 down") << "the flag falls before the status turns to Stop";
  Until([&] { return !program->IsRunning(); });
  EXPECT_EQ(program->outcome(), BlockProgram::Outcome::ENDED);
  EXPECT_FALSE(environment->IsOperating());
}

TEST_F(BlockProgramTest, ARestartWhileTheFirstRunWaitsRunsNoBlockOfTheFirstRunAfterwards) {
  (void)program->Start(Program(Chain({Wait("0.05"), Declare("int", "late")}), Declare("int", "firstLoop")), board);
  Frame();
  EXPECT_EQ(Variable("firstLoop"), "<undeclared>");
  // The first run is still inside its wait, so this start lowers the flag and suspends. The flag
  // rises again only after that run has ended; raised earlier, it would let the first run carry on
  // to late.
  auto second = program->Start(Program(Declare("int", "second")), board);
  EXPECT_FALSE(second.IsCompleted()) << "the second run waits for the first to end";
  EXPECT_EQ(Variable("second"), "<undeclared>");
  Until([&] { return second.IsCompleted(); });
  EXPECT_EQ(Variable("second"), "");
  EXPECT_EQ(Variable("late"), "<undeclared>");
  EXPECT_EQ(Variable("firstLoop"), "<undeclared>");
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(Variable("late"), "<undeclared>");
  EXPECT_TRUE(program->IsRunning());
  EXPECT_TRUE(environment->IsOperating());
}

TEST_F(BlockProgramTest, OnlyTheLastOfSeveralStartsRuns) {
  (void)program->Start(Program(Wait("0.05")), board);
  auto second = program->Start(Program(Declare("int", "second")), board);
  auto third = program->Start(Program(Declare("int", "third")), board);
  Until([&] { return second.IsCompleted() && third.IsCompleted(); });
  // Start 2 finds starts_ at 3 after its wait and returns, so its task completes although its
  // program is never read.
  EXPECT_EQ(Variable("second"), "<undeclared>");
  EXPECT_EQ(Variable("third"), "");
}

TEST_F(BlockProgramTest, AFailingNodeFailsTheRunAndIsLogged) {
  std::string reported;
  program->failed.AddListener([&](const std::string& what) { reported = what; });
  (void)program->Start(Program(Chain({Wait("0.01"), Block("control_wait")})), board);
  // The wait of 0.01 comes first, so the failure arrives in a later frame and not inside Start.
  Until([&] { return !program->IsRunning(); });
  EXPECT_EQ(program->outcome(), BlockProgram::Outcome::FAILED);
  EXPECT_NE(reported.find("control_wait"), std::string::npos) << reported;
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 1u);
  EXPECT_TRUE(environment->IsOperating()) << "the flag keeps its state";
}

TEST_F(BlockProgramTest, AnUnreadableDocumentRunsNothingAndIsLogged) {
  (void)program->Start("<xml><block type=\"variables_init\">", board);
  // The read fails before the first suspension, so the run is already over when Start returns.
  EXPECT_FALSE(program->IsRunning());
  EXPECT_EQ(program->outcome(), BlockProgram::Outcome::READ_FAILED);
  EXPECT_TRUE(log.Contains("not well-formed"));
  EXPECT_EQ(environment->Root(), nullptr);
}

TEST_F(BlockProgramTest, ADocumentWithoutEventBlocksIdlesWithoutFailureUntilStopped) {
  // The first document has a block outside any event block, the second no block at all; in both
  // cases the root waits until the flag falls.
  for (const std::string& document : {Document(Declare("int", "loose")), std::string("<other:xml xmlns:other=\"urn:o\"/>")}) {
    SCOPED_TRACE(document);
    (void)program->Start(document, board);
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_TRUE(program->IsRunning());
    program->Stop();
    Until([&] { return !program->IsRunning(); });
    EXPECT_EQ(program->outcome(), BlockProgram::Outcome::ENDED);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u);
  }
}

}  // namespace
}  // namespace KIVO::testing
