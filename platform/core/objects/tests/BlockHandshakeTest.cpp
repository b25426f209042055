// The completion handshake of the paint-by-code blocks, built on routines: a block raises its
// completion flag for exactly one frame, and whoever runs it tests the flag once per frame. The
// runner only sees the flag if routines resume in start order, once per frame.
#include <gtest/gtest.h>

#include "platform/core/loop/Time.h"
#include "platform/core/objects/tests/ObjectsTestSupport.h"

namespace engine::testing {
namespace {

struct Game {
  float gameSpeed = 0.1f;  // the step time, read afresh at every wait
  std::vector<int> painted;
};

class Block : public Behaviour {
 public:
  bool isExecuteComplete = false;
  virtual void Execute(Game& game) = 0;

 protected:
  // Raises the flag for exactly one frame.
  Routine Complete() {
    isExecuteComplete = true;
    co_yield Routine::NextFrame();
    isExecuteComplete = false;
  }
};

// Runs one block: Execute, then one frame.
Routine ExecuteBlock(Block* block, Game& game) {
  block->Execute(game);
  co_yield Routine::NextFrame();
}

// Runs blocks one after another through the handshake, pausing one step after each inside containers.
Routine ExecuteBlocks(Behaviour* runner, std::vector<Block*> blocks, Game& game, bool pauseAfterEach) {
  for (Block* block : blocks) {
    co_yield runner->StartCoroutine(ExecuteBlock(block, game));
    co_yield Routine::WaitUntil([block] { return block->isExecuteComplete; });
    if (pauseAfterEach) co_yield WaitForSeconds(game.gameSpeed);
  }
}

class ColorBlock : public Block {
 public:
  int colorIndex = 1;
  void Execute(Game& game) override { StartCoroutine(Run(game)); }

 private:
  Routine Run(Game& game) {
    game.painted.push_back(colorIndex);
    co_yield WaitForSeconds(game.gameSpeed);
    co_yield Complete();
  }
};

class LoopBlock : public Block {
 public:
  int loopNum = 1;
  bool isIterateComplete = false;
  void Execute(Game& game) override {
    std::vector<Block*> blocks;
    if (Transform* content = transform()->Find("Content"))
      for (int i = 0; i < content->childCount(); ++i)
        if (auto* b = content->GetChild(i)->gameObject()->GetComponent<Block>()) blocks.push_back(b);
    StartCoroutine(RunLoop(game, blocks, loopNum));
  }

 private:
  Routine RunPass(Game& game, std::vector<Block*> blocks) {
    co_yield ExecuteBlocks(this, blocks, game, true);
    isIterateComplete = true;
  }
  Routine RunLoop(Game& game, std::vector<Block*> blocks, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
      isIterateComplete = false;
      StartCoroutine(RunPass(game, blocks));
      co_yield Routine::WaitUntil([this] { return isIterateComplete; });
    }
    co_yield WaitForSeconds(game.gameSpeed);
    co_yield Complete();
  }
};

class GamePage : public Behaviour {
 public:
  bool done = false;
  Routine Play(std::vector<Block*> blocks, Game& game) {
    co_yield ExecuteBlocks(this, blocks, game, false);
    done = true;
  }
};

class BlockHandshake : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    page = GameObject::Create("GamePage")->AddComponent<GamePage>();
    palette = GameObject::Create("Palette");
  }
  ColorBlock* AddColor(GameObject* parent, int color) {
    auto* b = GameObject::Create("Color", parent)->AddComponent<ColorBlock>();
    b->colorIndex = color;
    return b;
  }
  GamePage* page = nullptr;
  GameObject* palette = nullptr;
  Game game;
};

TEST_F(BlockHandshake, FiftyBlocksRunInOrderAndEachReturnsToIdle) {
  std::vector<Block*> blocks;
  std::vector<int> expected;
  for (int i = 0; i < 50; ++i) {
    blocks.push_back(AddColor(palette, i % 12 + 1));
    expected.push_back(i % 12 + 1);
  }
  Loop::Tick(1.0 / 60);  // the blocks start
  page->StartCoroutine(page->Play(blocks, game));
  // 50 steps of 0.1 s, plus a few frames of handshake per block.
  ASSERT_TRUE(Loop::RunUntil([&] { return page->done; }, 50 * (6 + 4)));
  EXPECT_EQ(game.painted, expected);
  Loop::RunFrames(2);
  for (Block* b : blocks) EXPECT_FALSE(b->isExecuteComplete);
}

TEST_F(BlockHandshake, LoopOfThreeAroundTwoColoursPaintsSixCellsInAboutFivePointTwoSeconds) {
  game.gameSpeed = 0.4f;
  auto* loop = GameObject::Create("Loop", palette)->AddComponent<LoopBlock>();
  loop->loopNum = 3;
  GameObject* content = GameObject::Create("Content", loop->gameObject());
  AddColor(content, 3);
  AddColor(content, 5);
  Loop::Tick(1.0 / 60);
  const float start = Time::time();
  page->StartCoroutine(page->Play({loop}, game));
  ASSERT_TRUE(Loop::RunUntil([&] { return page->done; }, 60 * 7));
  EXPECT_EQ(game.painted, (std::vector<int>{3, 5, 3, 5, 3, 5}));
  const float took = Time::time() - start;
  EXPECT_GE(took, 5.2f);
  EXPECT_LT(took, 5.2f + 0.5f);  // the handshakes add a few frames each
}

TEST_F(BlockHandshake, EmptyLoopStillTakesOneStep) {
  auto* loop = GameObject::Create("Loop", palette)->AddComponent<LoopBlock>();
  loop->loopNum = 0;
  Loop::Tick(1.0 / 60);
  const float start = Time::time();
  page->StartCoroutine(page->Play({loop}, game));
  ASSERT_TRUE(Loop::RunUntil([&] { return page->done; }, 60));
  EXPECT_TRUE(game.painted.empty());
  EXPECT_GE(Time::time() - start, game.gameSpeed);
}

}  // namespace
}  // namespace engine::testing
