// The serial module and its terminal on a board, with the shipped serial panel: the echo and the
// character queue, the Print / Println / Write line rules, submitting by button, by Enter and from the
// tutorial fields, the reset by the board's Stop, the 500-line cap and the guard for a panel without a
// terminal.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/core/Arduino.h"
#include "board/core/BoardFailure.h"
#include "board/core/BoardModelBuilder.h"
#include "board/inputs/modules/tests/PanelFixture.h"
#include "board/inputs/serial/Bluetooth.h"
#include "platform/cloud/Analytics.h"
#include "platform/ui/events/Input.h"
#include "platform/device/i18n/Localization.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/text/Unicode.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTargets.h"

namespace Simulation::testing {
namespace {

class Serial : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    engine::Localization::ImportCsv("Key,English\ntext_enter_the_command,Enter a command\n");
    BoardModelBuilder model("Board");
    tx = model.AddModule<DigitalPin>("Serial_TX");
    rx = model.AddModule<DigitalPin>("Serial_RX");
    bluetooth = model.AddModule<Bluetooth>("Serial");
    bluetooth->tx = tx;
    bluetooth->rx = rx;
    model.WireDigital(-1, tx->gameObject());
    board = model.Build()->GetComponent<Arduino>();
    panel = Panel("Serial");
    ASSERT_NE(panel, nullptr);
  }
  // The screens' order: the module's Initialize with its panel, then the board's.
  void Start() {
    bluetooth->Initialize(panel);
    board->Initialize();
    terminal = bluetooth->source();
    ASSERT_NE(terminal, nullptr);
    engine::Loop::Tick(0);  // the terminal starts, so that it sees Enter
  }
  void Submit(const std::string& text) {
    terminal->inputField_input->SetText(text);
    terminal->btn_submit->onClick.Invoke();
  }
  std::string ReadAll() {
    std::u16string read;
    while (bluetooth->IsAvailable()) read += bluetooth->GetChar();
    return engine::text::ToUtf8(read);
  }
  int ContentChildren() const { return terminal->tr_content->childCount(); }

  // The view's scroll position after each frame (as bits) while a sketch prints: two prints in some
  // frames, none in others, the content growing with every line. killAndNew replaces the terminal's
  // scroll the way it once did, by killing it and making a new tween after each line.
  std::vector<uint32_t> ScrollTrace(bool killAndNew) {
    Start();
    engine::ScrollRect* view = terminal->scrollRect_content.Get();
    auto* content = static_cast<engine::RectTransform*>(terminal->tr_content.Get());
    content->sizeDelta = {0, 2000};
    view->SetVerticalNormalizedPosition(1);
    auto line = [&](int frame) {
      content->sizeDelta.y += 37;
      bluetooth->Println("pass " + std::to_string(frame));
      if (!killAndNew) return;
      engine::Tweens::Kill(view);
      engine::tween::VerticalNormalizedPos(view, 0, BluetoothSource::SCROLL_SECONDS);
    };
    // Lines before frame 40 come between frames, later ones inside the frame, as a sketch's pass does.
    int frame = 0;
    auto lines = [&] {
      if (frame % 9 != 4 && frame < 70) line(frame);
      if (frame % 13 == 0 && frame < 110) line(frame);
    };
    const auto inFrame = engine::Loop::AddPhaseHandler(engine::FramePhase::DEFERRED, 0, [&] {
      if (frame >= 40) lines();
    });
    std::vector<uint32_t> trace;
    for (; frame < 140; ++frame) {
      if (frame < 40) lines();
      engine::Loop::Tick(1.0 / 60);
      trace.push_back(std::bit_cast<uint32_t>(view->verticalNormalizedPosition()));
    }
    engine::Loop::RemovePhaseHandler(inFrame);
    return trace;
  }

  DigitalPin* tx = nullptr;
  DigitalPin* rx = nullptr;
  Bluetooth* bluetooth = nullptr;
  Arduino* board = nullptr;
  InputSourceContainer* panel = nullptr;
  BluetoothSource* terminal = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(Serial, SubmittedCommandIsEchoedAndQueuedForTheSketchToReadOnce) {
  Start();
  Submit("abc");
  EXPECT_EQ(terminal->ShownLines(), Lines{"=>abc"});
  EXPECT_EQ(terminal->inputField_input->text(), "");
  for (char expected : std::string("abc")) {
    ASSERT_TRUE(bluetooth->IsAvailable());
    EXPECT_EQ(bluetooth->GetChar(), expected);
  }
  EXPECT_FALSE(bluetooth->IsAvailable());
  EXPECT_THROW(bluetooth->GetChar(), BoardFailure);

  const auto events = engine::cloud::Analytics::events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "clicked_inputDevice");
  EXPECT_EQ(events.back().parameters, (std::vector<engine::cloud::Parameter>{{"inputType", "serialMonitor"}}));
}

// The queue holds the sketch language's characters, UTF-16 code units: a typed 'é' or '가' is one
// character, a character outside the BMP a surrogate pair, and a stray byte reads as U+FFFD.
TEST_F(Serial, TypedTextQueuesAsSixteenBitCharacters) {
  Start();
  Submit("\xC3\xA9\xEA\xB0\x80\xF0\x9F\x98\x80" "a\xFF");  // é가😀a and a stray byte
  EXPECT_EQ(terminal->ShownLines(), Lines{"=>\xC3\xA9\xEA\xB0\x80\xF0\x9F\x98\x80" "a\xFF"});
  const std::u16string expected{u'\u00E9', u'\uAC00', char16_t{0xD83D}, char16_t{0xDE00}, u'a', u'\uFFFD'};
  for (char16_t c : expected) {
    ASSERT_TRUE(bluetooth->IsAvailable());
    EXPECT_EQ(static_cast<int>(bluetooth->GetChar()), static_cast<int>(c));
  }
  EXPECT_FALSE(bluetooth->IsAvailable());
}

TEST_F(Serial, EmptySubmitEchoesThePrefixAloneAndQueuesNothing) {
  Start();
  Submit("");
  EXPECT_EQ(terminal->ShownLines(), Lines{"=>"});
  EXPECT_FALSE(bluetooth->IsAvailable());
}

TEST_F(Serial, PrintsJoinTheCurrentLineUntilPrintlnAndWriteAlwaysStartsItsOwn) {
  Start();
  struct Step {
    const char* call;
    const char* text;
    Lines shown;
  };
  const std::vector<Step> steps = {
      {"print", "A", {"A"}},
      {"print", "B", {"AB"}},
      {"println", "C", {"ABC\n"}},
      {"print", "D", {"ABC\n", "D"}},
      {"write", "X", {"ABC\n", "D", "X"}},  // in the middle of a print line
      {"print", "E", {"ABC\n", "DE", "X"}},
      {"println", "", {"ABC\n", "DE\n", "X"}},
      {"write", "", {"ABC\n", "DE\n", "X", ""}},
      {"println", "F", {"ABC\n", "DE\n", "X", "", "F\n"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.call) + " " + s.text);
    const std::string call = s.call;
    call == "print" ? bluetooth->Print(s.text) : call == "println" ? bluetooth->Println(s.text) : bluetooth->Write(s.text);
    EXPECT_EQ(terminal->ShownLines(), s.shown);
  }
}

TEST_F(Serial, LinesOnShowFollowTheirOrderAmongTheContentsChildren) {
  Start();
  bluetooth->Print("first");
  bluetooth->Write("second");
  bluetooth->Println(" line");
  bluetooth->Write("third");
  Lines active;
  for (int i = 0; i < ContentChildren(); ++i) {
    engine::GameObject* child = terminal->tr_content->GetChild(i)->gameObject();
    if (child->activeSelf()) active.push_back(child->GetComponent<engine::Text>()->text);
  }
  EXPECT_EQ(active, terminal->ShownLines());
  EXPECT_EQ(active, (Lines{"first line\n", "second", "third"}));
}

TEST_F(Serial, TerminalReportsEveryTextItShows) {
  Start();
  std::vector<std::pair<std::string, bool>> shown;
  terminal->onTextShown.AddListener([&shown](const std::string& text, bool newLine) { shown.emplace_back(text, newLine); });
  Submit("go");
  bluetooth->Print("A");
  bluetooth->Println("B");
  bluetooth->Write("C");
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{{"=>go", true}, {"A", false}, {"B\n", false}, {"C", true}}));
}

TEST_F(Serial, EnterReleasedSubmitsTheMainFieldAndThePlaceholderAsksForACommand) {
  Start();
  EXPECT_EQ(terminal->txt_placeHolder->text, "Enter a command");
  terminal->inputField_input->SetText("led on");
  engine::Input::InjectKeyUp(engine::KeyCode::RETURN);
  engine::Loop::Tick(1.0 / 60);
  EXPECT_EQ(terminal->ShownLines(), Lines{"=>led on"});
  EXPECT_EQ(ReadAll(), "led on");
  engine::Loop::Tick(1.0 / 60);  // the release holds for one frame only
  EXPECT_EQ(terminal->ShownLines(), Lines{"=>led on"});
}

TEST_F(Serial, TutorialFieldsSubmitThroughTheirOwnButtons) {
  auto* source = SourceOf<BluetoothSource>(panel);
  engine::GameObject* root = panel->gameObject();
  source->inputField_tutorialMaster = engine::GameObject::Create("Tutorial_Field", root)->AddComponent<engine::InputField>();
  source->btn_tutorialMasterSubmit = engine::GameObject::Create("Tutorial_Submit", root)->AddComponent<engine::Button>();
  Start();
  source->inputField_tutorialMaster->SetText("AT");
  source->btn_tutorialMasterSubmit->onClick.Invoke();
  EXPECT_EQ(terminal->ShownLines(), Lines{"=>AT"});
  EXPECT_EQ(source->inputField_tutorialMaster->text(), "");
  EXPECT_EQ(ReadAll(), "AT");
}

TEST_F(Serial, BoardsStopEmptiesTheTerminalAndTheFieldButKeepsTheQueue) {
  Start();
  EXPECT_EQ(tx->module(), bluetooth);
  EXPECT_EQ(rx->module(), bluetooth);
  Submit("hi");
  bluetooth->Print("x");
  terminal->inputField_input->SetText("half typed");
  board->Stop(false);
  EXPECT_EQ(terminal->ShownLines(), Lines{});
  EXPECT_EQ(terminal->inputField_input->text(), "");
  EXPECT_EQ(ReadAll(), "hi");  // typed in one run, read in the next

  bluetooth->Print("y");  // a new, empty current line
  EXPECT_EQ(terminal->ShownLines(), Lines{"y"});
  board->Stop(false);
  bluetooth->Println("z");
  EXPECT_EQ(terminal->ShownLines(), Lines{"z\n"});
}

TEST_F(Serial, TerminalKeepsTheLast500LinesInOrderAndRecyclesTheOldest) {
  Start();
  for (int i = 0; i <= 500; ++i) bluetooth->Write("L" + std::to_string(i));
  Lines shown = terminal->ShownLines();
  ASSERT_EQ(shown.size(), 500u);
  EXPECT_EQ(shown.front(), "L1");
  EXPECT_EQ(shown.back(), "L500");
  const int children = ContentChildren();
  EXPECT_LE(children, 502);  // 500 on show, the recycled one and the current output line

  board->Stop(false);
  for (int i = 0; i < 600; ++i) bluetooth->Println("P" + std::to_string(i));
  shown = terminal->ShownLines();
  ASSERT_EQ(shown.size(), 500u);
  EXPECT_EQ(shown.front(), "P100\n");
  EXPECT_EQ(shown.back(), "P599\n");
  bluetooth->Print("tail");
  EXPECT_EQ(terminal->ShownLines().back(), "tail");
  EXPECT_EQ(terminal->ShownLines().front(), "P101\n");
  EXPECT_LE(ContentChildren(), children + 2);  // hidden lines are reused, not piled up
}

TEST_F(Serial, OldestLineRecycledWhileItIsTheCurrentPrintLineLeavesANewCurrentLine) {
  Start();
  bluetooth->Print("open");
  for (int i = 0; i < 500; ++i) bluetooth->Write("W" + std::to_string(i));
  EXPECT_EQ(terminal->ShownLines().front(), "W0");
  bluetooth->Print("next");
  EXPECT_EQ(terminal->ShownLines().size(), 500u);
  EXPECT_EQ(terminal->ShownLines().back(), "next");
}

TEST_F(Serial, ShowingTextScrollsTheTerminalToItsBottom) {
  Start();
  // Content taller than the view, as forty lines would make it under the panel's canvas.
  static_cast<engine::RectTransform*>(terminal->tr_content.Get())->sizeDelta = {0, 2000};
  terminal->scrollRect_content->SetVerticalNormalizedPosition(1);
  ASSERT_GT(terminal->scrollRect_content->verticalNormalizedPosition(), 0.5f);
  bluetooth->Println("more");
  for (int i = 0; i < 40; ++i) engine::Loop::Tick(1.0 / 60);
  EXPECT_NEAR(terminal->scrollRect_content->verticalNormalizedPosition(), 0, 1e-3);
}

TEST_F(Serial, PrintingEveryFrameKeepsOneScrollRunningAndStillEndsAtTheBottom) {
  Start();
  static_cast<engine::RectTransform*>(terminal->tr_content.Get())->sizeDelta = {0, 2000};
  terminal->scrollRect_content->SetVerticalNormalizedPosition(1);
  const int before = engine::Tweens::ActiveCount();
  // A print each frame for longer than one scroll lasts: each replaces the one before.
  for (int i = 0; i < 60; ++i) {
    bluetooth->Println("pass " + std::to_string(i));
    engine::Loop::Tick(1.0 / 60);
    ASSERT_LE(engine::Tweens::ActiveCount(), before + 1) << "after print " << i;
  }
  // The last print's scroll eases from where the view is and rests at the bottom after 0.5 s.
  for (int i = 0; i < 35; ++i) engine::Loop::Tick(1.0 / 60);
  EXPECT_NEAR(terminal->scrollRect_content->verticalNormalizedPosition(), 0, 1e-3);
  EXPECT_EQ(engine::Tweens::ActiveCount(), before);
}

TEST_F(Serial, RenewedScrollShowsTheSamePositionsEveryFrameAsANewTweenPerLine) {
  const std::vector<uint32_t> renewed = ScrollTrace(false);
  TearDown();
  SetUp();
  const std::vector<uint32_t> made = ScrollTrace(true);
  ASSERT_EQ(renewed.size(), made.size());
  for (size_t f = 0; f < made.size(); ++f) ASSERT_EQ(renewed[f], made[f]) << "frame " << f + 1;
  EXPECT_EQ(std::bit_cast<float>(renewed.back()), 0.0f);  // rests at the bottom
}

TEST_F(Serial, SerialPinsRefuseDigitalReadAndWrite) {
  Start();
  EXPECT_THROW(bluetooth->DigitalRead(), BoardFailure);
  EXPECT_THROW(bluetooth->DigitalWrite(1), BoardFailure);
  EXPECT_THROW(terminal->GetValue(), BoardFailure);
}

TEST_F(Serial, PanelWithoutATerminalFirstIsLoggedAndTheModuleShowsAndQueuesNothing) {
  engine::LogCapture log;
  InputSourceContainer* wrong = Panel("Sound");
  bluetooth->Initialize(wrong);
  EXPECT_TRUE(log.Contains("Simulation.Bluetooth \"Serial\": its panel has no source 0 of the kind it reads"));
  ASSERT_NO_THROW(board->Initialize());
  EXPECT_EQ(bluetooth->source(), nullptr);
  EXPECT_FALSE(bluetooth->IsAvailable());
  EXPECT_THROW(bluetooth->GetChar(), BoardFailure);
  EXPECT_NO_THROW(bluetooth->Print("lost"));
  EXPECT_NO_THROW(bluetooth->Write("lost"));
  EXPECT_NO_THROW(board->Stop(false));
}

}  // namespace
}  // namespace Simulation::testing
