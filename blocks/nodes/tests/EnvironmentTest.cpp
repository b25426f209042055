// The operating environment's resets, variables and timer, the factory's table and special cases, and
// the base value rule.
#include <gtest/gtest.h>

#include "blocks/nodes/testing/ProgramFixture.h"
#include "blocks/nodes/values/VariableNodes.h"
#include "platform/device/i18n/Localization.h"

namespace KIVO::testing {
namespace {

using EnvironmentTest = ProgramTest;

// Drives the environment, the factory and the reader by direct calls and checks the state they
// leave behind, without running a whole block program. The environment is the shared state: the
// factory binds nodes to it and registers the root there, and the reader's documents decide
// whether it counts as holding code. Initialize, raising the flag and ResetEnvironment clear
// different parts of it, so the order of calls within a test decides what a check proves.
TEST_F(EnvironmentTest, RaisingTheFlagEmptiesTheLcdAndNeoPixelCachesButInitializeKeepsTheStripAndMatrix) {
  auto* lcd = host->AddComponent<LCD>();
  auto* strip = host->AddComponent<NeoPixel>();
  auto* matrix = host->AddComponent<DotMatrix>();
  auto* mp3 = host->AddComponent<MP3>();
  environment->SetCachedLCD(lcd);
  environment->SetCachedNeoPixel(strip);
  environment->SetCachedDotMatrix(matrix);
  environment->SetCachedMP3(mp3);
  // Index 6 and brightness 0.5 differ from what the resets leave, so a reset shows: Initialize
  // takes the index to 0, raising the flag takes it to -1.
  environment->SetNeopixelIndex(6);
  environment->SetNeopixelBrightness(0.5f);

  environment->Initialize();
  EXPECT_EQ(environment->CachedLCD(), nullptr);
  EXPECT_EQ(environment->CachedMP3(), nullptr);
  EXPECT_EQ(environment->CachedNeoPixel(), strip);
  EXPECT_EQ(environment->CachedDotMatrix(), matrix);
  EXPECT_EQ(environment->NeopixelIndex(), 0);

  // Initialize has just emptied the LCD cache, so it is filled again to show that raising the flag
  // empties it too. The strip is still cached from the start of the test.
  environment->SetCachedLCD(lcd);
  environment->SetIsOperating(true);
  EXPECT_TRUE(environment->IsOperating());
  EXPECT_EQ(environment->CachedLCD(), nullptr);
  EXPECT_EQ(environment->CachedNeoPixel(), nullptr);
  EXPECT_EQ(environment->NeopixelIndex(), -1);
  EXPECT_EQ(environment->NeopixelBrightness(), 0);
  EXPECT_EQ(environment->CachedDotMatrix(), matrix);

  // Filled once more while the flag is up; the same cached LCD then serves both the lowering,
  // which keeps it, and ResetEnvironment, which drops it.
  environment->SetCachedLCD(lcd);
  environment->SetIsOperating(false);
  EXPECT_EQ(environment->CachedLCD(), lcd) << "lowering the flag resets nothing";
  environment->ResetEnvironment();
  EXPECT_FALSE(environment->IsOperating());
  EXPECT_EQ(environment->CachedLCD(), nullptr);
}

TEST_F(EnvironmentTest, InitializeReadsTheLanguageAndEmptiesTheVariables) {
  engine::Localization::ImportCsv("Key,English,Korean\nhello,Hello,Annyeong\n");
  // Declared and given a value, so the check after Initialize shows that the declaration itself is
  // gone, not just the text "3".
  environment->InitializeVariable("x", "int");
  environment->SetVariableValue("x", "3");
  // The language is switched before Initialize, which is the call that takes it over into
  // IsKorean.
  engine::Localization::SetCurrentLanguage("Korean");
  environment->Initialize();
  EXPECT_TRUE(environment->IsKorean());
  EXPECT_FALSE(environment->IsInitializedVarible("x"));
  engine::Localization::SetCurrentLanguage("English");
  environment->Initialize();
  EXPECT_FALSE(environment->IsKorean());
}

TEST_F(EnvironmentTest, TheTimerCountsFrameTimeWhileStartedAndReadsZeroWhenStopped) {
  Frame();  // the environment starts
  environment->TimerStart();
  // 100 frames of 20 ms make 2.0 s; the tolerance leaves room for rounding when single frames are
  // summed.
  for (int i = 0; i < 100; ++i) Frame(20);
  EXPECT_NEAR(environment->GetTimerTime(), 2.0f, 1e-3);
  environment->TimerReset();
  EXPECT_EQ(environment->GetTimerTime(), 0);
  Frame(20);
  EXPECT_NEAR(environment->GetTimerTime(), 0.02f, 1e-4) << "reset keeps the timer running";
  environment->TimerStop();
  EXPECT_EQ(environment->GetTimerTime(), 0);
  // Resetting a stopped timer must not start it, so a frame has to pass before the reading means
  // anything.
  environment->TimerReset();
  Frame(20);
  EXPECT_EQ(environment->GetTimerTime(), 0) << "reset keeps a stopped timer stopped";
  // Started again so that Initialize has a running timer to stop.
  environment->TimerStart();
  environment->Initialize();
  Frame(20);
  EXPECT_EQ(environment->GetTimerTime(), 0) << "Initialize stops the timer";
}

TEST_F(EnvironmentTest, TheFactoryMapsItsTableAndLogsTheRest) {
  struct Case {
    const char* type;
    bool made;
  };
  // The names cover structural types, control, operators, variables and modules. "Control_repeat"
  // differs from a listed name by one capital, which shows that the lookup is case-sensitive.
  for (const Case& c : std::initializer_list<Case>{{"substack", true},
                                                   {"value", true},
                                                   {"control_repeat", true},
                                                   {"operator_random", true},
                                                   {"variables_arithmetic", true},
                                                   {"led_control", true},
                                                   {"mlx90614", true},
                                                   {"Control_repeat", false},
                                                   {"math_number", false}}) {
    SCOPED_TRACE(c.type);
    // Emptied for each type, so the line count below belongs to this one CreateNode call.
    log.Clear();
    std::shared_ptr<Node> node = factory.CreateNode(c.type);
    EXPECT_EQ(node != nullptr, c.made);
    if (node) {
      EXPECT_EQ(node->operatingEnvironment(), environment);
    }
    // A known type logs nothing; an unknown one gives a null node and exactly one line that names
    // the type.
    EXPECT_EQ(log.Lines().size(), c.made ? 0u : 1u);
    if (!c.made) {
      EXPECT_TRUE(log.Contains(c.type));
    }
  }
  EXPECT_TRUE(NodeFactory::IsListed("dht11"));
  EXPECT_FALSE(NodeFactory::IsListed("math_number"));
  // Both assignment types below make the same class and differ in the variableType given to it:
  // the suffix "_string" gives "String", the plain name gives "float".
  auto assign = std::dynamic_pointer_cast<VariableAssignNode>(factory.CreateNode("variables_assign_string"));
  ASSERT_TRUE(assign);
  EXPECT_EQ(assign->variableType, "String");
  EXPECT_EQ(std::dynamic_pointer_cast<VariableAssignNode>(factory.CreateNode("variables_assign"))->variableType, "float");
}

TEST_F(EnvironmentTest, TheRootBecomesRootAndTheEventTypesYieldItsBoundSections) {
  // The event types do not make nodes of their own but hand out sections of the current root, so
  // they yield null until a root has been created.
  EXPECT_EQ(factory.CreateNode("event_arduinoloop"), nullptr) << "no root yet";
  auto root = std::dynamic_pointer_cast<ArduinoRootNode>(factory.CreateNode("root"));
  ASSERT_TRUE(root);
  EXPECT_EQ(environment->Root(), root);
  EXPECT_EQ(root->ardunioTurnOn->operatingEnvironment(), environment) << "bound at creation";
  EXPECT_EQ(root->arduinoLoop->operatingEnvironment(), environment);
  // Comparing shared pointers tests identity: the factory must return the root's own section, not
  // a new node of the same type.
  EXPECT_EQ(factory.CreateNode("event_whenarduinoturnedon"), root->ardunioTurnOn);
  EXPECT_EQ(factory.CreateNode("event_arduinoloop"), root->arduinoLoop);
}

TEST_F(EnvironmentTest, TheBaseValueIsTheOwnTextOrTheLastChildsValue) {
  reader.XmlToStringArray(xml::Document(""));
  Node value;
  value.value = "value";
  // Without children a node yields its own text. The result is read at once, with no frame in
  // between, because nothing here waits.
  EXPECT_EQ(value.GetValue().Result(), "value") << "an empty value input";
  auto first = std::make_shared<Node>();
  first->value = "5";
  auto last = std::make_shared<Node>();
  last->value = "7";
  // With children the own text "value" no longer counts, and the last child's "7" wins over the
  // first child's "5".
  value.childs = {first, last};
  EXPECT_EQ(value.GetValue().Result(), "7");
}

TEST_F(EnvironmentTest, IsEmptyCodeWhenNoTopLevelBlockHoldsAnything) {
  EXPECT_TRUE(environment->IsEmptyCode());
  // A top-level block with nothing inside still counts as empty code, just like no document at
  // all.
  reader.XmlToStringArray(xml::Document(xml::Block("control_forever")));
  EXPECT_TRUE(environment->IsEmptyCode());
  // The loop section stays empty here; one block in the set-up section is enough to make the code
  // non-empty.
  reader.XmlToStringArray(xml::Program(xml::Wait("1")));
  EXPECT_FALSE(environment->IsEmptyCode()) << Dump(*reader.RootNode());
}

}  // namespace
}  // namespace KIVO::testing
