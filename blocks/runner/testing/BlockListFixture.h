// The in-app block list's test world: the block-board fixture, a main canvas with an event system,
// the screen manager, the language pack's block keys, the block editor of assets/blocks/list and
// helpers that put blocks in the list or a loop.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/framework/UIManager.h"
#include "blocks/board/tests/BlocksFixture.h"
#include "blocks/runner/Execution.h"
#include "blocks/runner/widgets/Block.h"
#include "blocks/runner/widgets/Zones.h"
#include "platform/core/device/Screen.h"
#include "platform/core/loop/Time.h"
#include "platform/device/i18n/Localization.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO::testing {

// A block that notes when the runner reaches it.
class ProbeBlock : public Block {
 public:
  // Not owned. AddProbe points it at the fixture's journal; while it is null the block runs
  // without leaving a note.
  std::vector<std::string>* journal = nullptr;
  // Runs after the note is written and still inside the block's step, so a test can start a sound
  // here and see that same step grow longer.
  std::function<void()> action;
  void Execute() override {
    if (journal) journal->push_back(gameObject()->name + "@" + std::to_string(NowMs()));
    if (action) action();
  }
  // Rounds instead of cutting: summed frames of 0.05 s may land a hair under a whole second, and a
  // cut would then give 999 where the tests expect 1000.
  static long NowMs() { return std::lround(engine::Time::time() * 1000.0); }
};

// SetUp builds only the surroundings. A test or derived fixture calls LoadEditor before any Add
// helper that uses the default parent, because List() reads the zone found there.
class BlockListTest : public BlocksTest {
 protected:
  void SetUp() override {
    BlocksTest::SetUp();
    engine::Screen::SetResolution(1920, 1080);
    // The texts must be in place before a loop block is loaded: BlockLoop::Awake keeps its own
    // copy of text_infinite and compares count labels with it.
    engine::Localization::ImportCsv(
        "Key,English\ntext_infinite,Infinite\nmessage_popup_NoBlock,There are no blocks.\nbutton_ok,OK\n"
        "message_popup_DeleteAll,Delete every block?\nbutton_delete,Delete\nbutton_no,No\nbutton_cancel,Cancel\n"
        "title_block_Write,Pin write\ntitle_block_Delay,Wait\ntitle_block_Loop,Repeat\ntitle_block_Buzzer,Buzzer\n"
        "text_on,On\ntext_off,Off\n");
    engine::Localization::SetCurrentLanguage("English");
    mainCanvas = engine::GameObject::Create("MainCanvas");
    mainCanvas->AddComponent<engine::RectTransform>();
    mainCanvas->AddComponent<engine::Canvas>();
    mainCanvas->AddComponent<engine::CanvasScaler>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    UIManager::Instance();
  }

  // The block editor (palette, list, trash zone and runner) under the main canvas.
  void LoadEditor(float interval = 1) {
    editor = Load("blocks/list/BlockEditor", mainCanvas->transform());
    ASSERT_NE(editor, nullptr);
    runner = editor->GetComponent<Execution>();
    runner->interval = interval;
    zone = MainBlockZone::Instance();
    ASSERT_NE(zone, nullptr);
  }
  engine::Transform* List() const { return zone->Content(); }

  // A block of assets/blocks/list under parent (the list when none).
  engine::GameObject* Add(const std::string& kind, engine::Transform* parent = nullptr, const std::string& name = {}) {
    // Without a name the object keeps the one it was loaded with. Journal entries of watched
    // blocks use this name, so tests that watch a loop give it one.
    engine::GameObject* block = Load("blocks/list/" + kind, parent ? parent : List());
    if (block && !name.empty()) block->name = name;
    return block;
  }
  engine::GameObject* AddWrite(int pin, bool on, engine::Transform* parent = nullptr, const std::string& kind = "BlockWrite") {
    engine::GameObject* block = Add(kind, parent);
    auto* write = block->GetComponent<BlockWrite>();
    // Sets the label only and leaves the dropdown's selection alone. Execute and UploadData read
    // this label, while GetSaveData stores the dropdown's option. Pin 8 switched on uploads as
    // "6_12_".
    write->pinNum->text = std::to_string(pin);
    write->toggle->SetIsOn(on);
    return block;
  }
  engine::GameObject* AddDelay(const std::string& seconds, engine::Transform* parent = nullptr) {
    engine::GameObject* block = Add("BlockDelay", parent);
    block->GetComponent<BlockDelay>()->delayNum->text = seconds;
    return block;
  }
  // The count is a text so that a test can also pass "x" or "Infinite".
  engine::GameObject* AddLoop(const std::string& count, engine::Transform* parent = nullptr, const std::string& name = {}) {
    engine::GameObject* block = Add("BlockLoop", parent, name);
    block->GetComponent<BlockLoop>()->iterNum->text = count;
    return block;
  }
  static engine::Transform* ContentOf(engine::GameObject* loop) {
    return loop->GetComponent<Block>()->cachedTransform_content.Get();
  }
  // A probe block named name under parent, noting its runs in journal.
  engine::GameObject* AddProbe(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* block = engine::GameObject::Create(name, (parent ? parent : List())->gameObject());
    block->AddComponent<engine::RectTransform>();
    // Image and colour come before the ProbeBlock, since Block::Awake takes both as the block's
    // resting look.
    block->AddComponent<engine::Image>()->color = engine::Color::white;
    block->AddComponent<ProbeBlock>()->journal = &journal;
    return block;
  }

  // Compares with the constant, not with the block's own activeColor, so a block given another
  // running colour would read as unlit. The block needs an image.
  static bool Highlighted(engine::GameObject* block) {
    return block->GetComponent<Block>()->image->color == Block::ACTIVE_COLOR;
  }
  static void Seconds(double s, double frame = 0.05) {
    // The quotient is rounded so that 0.95 s at 0.05 s gives 19 frames even when the division
    // falls just short. The frame count is fixed before the first tick.
    for (int i = 0, n = static_cast<int>(std::lround(s / frame)); i < n; ++i) engine::Loop::Tick(frame);
  }

  engine::GameObject* mainCanvas = nullptr;
  engine::GameObject* editor = nullptr;
  Execution* runner = nullptr;
  MainBlockZone* zone = nullptr;
  // Shared by the probes and, in derived fixtures, other listeners, so its order is the order in
  // which things happened.
  std::vector<std::string> journal;
};

}  // namespace KIVO::testing
