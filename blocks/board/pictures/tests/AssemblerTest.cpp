// The assembler on the four-part circuit (Arduino, Breadboard, LED, Resistor): steps, completion with
// the highlight copies and their opacity rules, the description box, the background tap, the part
// buttons' looks, and a part list that does not match its circuit.
#include "blocks/board/pictures/CircuitModuleItemContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/popups/testing/PopupTestSupport.h"
#include "blocks/board/Arduino.h"
#include "blocks/board/modules/ArduinoLed.h"
#include "blocks/board/modules/ArduinoLight.h"
#include "blocks/board/modules/Buttons.h"
#include "blocks/board/modules/Buzzer.h"
#include "blocks/board/modules/DotMatrix.h"
#include "blocks/board/modules/LCD.h"
#include "blocks/board/modules/LED.h"
#include "blocks/board/modules/MP3.h"
#include "blocks/board/modules/Motors.h"
#include "blocks/board/modules/NeoPixel.h"
#include "blocks/board/modules/RGBLED.h"
#include "blocks/board/modules/Sensors.h"
#include "blocks/board/modules/ServoMotor.h"
#include "blocks/board/pictures/CircuitItem.h"
#include "blocks/runner/CourseState.h"
#include "blocks/runner/Execution.h"
#include "blocks/runner/pads/ColorPads.h"
#include "blocks/runner/pads/InputPads.h"
#include "blocks/runner/pads/ScreenWidgets.h"
#include "blocks/runner/widgets/Block.h"
#include "blocks/runner/widgets/CurriculumBlocks.h"
#include "blocks/runner/widgets/DragAndDrop.h"
#include "blocks/runner/widgets/Zones.h"
#include "blocks/board/dino/GoogleDinoGameController.h"
#include "blocks/board/panels/ColorSensorView.h"
#include "blocks/board/panels/ModuleChapterSensorMonitorContainer.h"
#include "blocks/board/panels/SensorValueSlider.h"
#include "blocks/board/panels/TimerIf.h"
#include "blocks/nodes/display/SimulationNeopixel.h"
#include "blocks/board/display/DisplayHelpers.h"
#include "blocks/board/instrument/BopliController.h"
#include "blocks/board/instrument/BopliTypePopup.h"
#include "blocks/board/kit/Kit.h"
#include "blocks/board/pictures/ModuleItem.h"
#include "blocks/board/pictures/PartInformationPopupOpener.h"
#include "blocks/board/pictures/ToolTips.h"
#include "platform/assets/Assets.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace KIVO::testing {
namespace {

using State = Enum::CIRCUIT_STATE;

// Drives the circuit assembler through a real page made from the circuit template, with four parts
// in a fixed order. Load creates the page and records its events in finished and delegates; the
// tests then step, tap or raise part events and compare states, visibility and opacity. Helper
// methods read one value per part, so an expected list can be checked in a single line. Index 0 is
// the Arduino, 1 the Breadboard, 2 the LED and 3 the Resistor.
class AssemblerTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    engine::Assets::SetRoot(std::string(KIVO_SOURCE_DIR) + "/assets");
    // Of the four parts, just the LED gets an "explain_module_" text, which the description test
    // relies on.
    engine::Localization::ImportCsv(
        "Key,English\nexplain_module_LED,An LED lights when current flows\ntitle_module_LED,LED\n"
        "title_module_Arduino,Arduino board\n");
    engine::Localization::SetCurrentLanguage("English");
  }

  // Pass false to change the page before its parts are paired; the test must then call
  // InitializeItemList itself.
  CircuitModuleItemContainer* Load(bool initialize = true) {
    auto original = std::static_pointer_cast<engine::Template>(
        engine::Assets::LoadSync("blocks/pictures/CircuitTemplate", "", typeid(engine::Template)));
    if (!original) return nullptr;
    engine::GameObject* page = engine::Instantiate(*original, engine::GameObject::Find("MainCanvas")->transform());
    container = page->GetComponent<CircuitModuleItemContainer>();
    // The listeners are added before InitializeItemList, so events raised during pairing would be
    // recorded too.
    container->OnFinishAssemblingCircuit.AddListener([this] { ++finished; });
    container->SetActiveButtonDelegate.AddListener([this](bool on) { delegates.push_back(on); });
    if (initialize) container->InitializeItemList();
    return container;
  }

  std::vector<State> States() const {
    std::vector<State> out;
    for (const auto& picture : container->circuitItemList) out.push_back(picture->currentCircuitState);
    return out;
  }
  std::vector<bool> DrawingsShown() const {
    std::vector<bool> out;
    for (const auto& picture : container->circuitItemList) out.push_back(picture->image_circuit->activeSelf());
    return out;
  }
  // Read from the highlight copies, so the list is empty until completion or a tap on a part has
  // built them.
  std::vector<float> CopyAlphas() const {
    std::vector<float> out;
    for (const auto& copy : container->highlightCircuitItems)
      out.push_back(copy->GetComponent<engine::CanvasGroup>()->alpha);
    return out;
  }
  // Four steps, one for each part of this circuit; a circuit of another size would need another
  // count.
  void Complete() {
    for (int i = 0; i < 4; ++i) container->SetFowardOneStep();
  }
  // Presses the button component directly, so the result does not depend on where the button lies
  // on screen.
  void TapPart(int i) { container->moduleItemList[static_cast<size_t>(i)]->button_module->Press(); }
  bool BackgroundShown() const { return container->button_background->gameObject()->activeSelf(); }

  CircuitModuleItemContainer* container = nullptr;
  int finished = 0;
  std::vector<bool> delegates;
};

// The other tests address parts by index, so this one fixes the order: the same index must give
// the same part in the button list and in the circuit.
TEST_F(AssemblerTest, PairingTakesButtonIOfTheListWithCircuitChildIAndMovesThePlacardLast) {
  ASSERT_NE(Load(), nullptr);
  ASSERT_EQ(container->MaxAssemblyCount(), 4);
  const std::vector<std::string> names = {"Arduino", "Breadboard", "LED", "Resistor"};
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(container->moduleItemList[i]->gameObject()->name, names[i]);
    EXPECT_EQ(container->circuitItemList[i]->gameObject()->name, names[i]);
  }
  // The placard shares the scroll content with the part buttons, so it must come after them for
  // child indexes to match part indexes.
  engine::Transform* content = container->scrollRect_circuitModule->content.Get();
  EXPECT_EQ(content->GetChild(content->childCount() - 1)->gameObject()->name, "PlacardModuleItem");
  EXPECT_FALSE(container->circuitDescription->activeSelf()) << "hidden at creation";
  EXPECT_EQ(container->AssemblyCount(), 0);
}

// Checks both sides of the limit: nothing finishes at three of four, and a step at four raises the
// event again without raising the count.
TEST_F(AssemblerTest, ThreeStepsShowThreePartsTheFourthCompletesAndAFifthCompletesAgain) {
  Load();
  for (int i = 0; i < 3; ++i) container->SetFowardOneStep();
  EXPECT_EQ(States(), (std::vector<State>{State::ASSEMBLED, State::ASSEMBLED, State::ASSEMBLED, State::NOT_ASSEMBLED}));
  EXPECT_EQ(DrawingsShown(), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(container->IsAssembleComplete());

  container->SetFowardOneStep();
  EXPECT_EQ(container->GetAssembleCount(), 4);
  EXPECT_TRUE(container->IsAssembleComplete());
  EXPECT_EQ(finished, 1);
  // Completion builds one copy per part. The pictures themselves are hidden and the copies drawn
  // in their place.
  ASSERT_EQ(container->highlightCircuitItems.size(), 4u);
  EXPECT_TRUE(BackgroundShown());
  // Completion moves the background under the circuit, where the later click path expects it.
  EXPECT_EQ(container->button_background->transform()->parent(), container->circuitObject.Get());
  for (const auto& picture : container->circuitItemList) EXPECT_FALSE(picture->gameObject()->activeSelf());
  for (const auto& copy : container->highlightCircuitItems) EXPECT_TRUE(copy->image_circuit->activeSelf());

  container->SetFowardOneStep();
  EXPECT_EQ(container->GetAssembleCount(), 4);
  EXPECT_EQ(finished, 2) << "kept: the maximum completes again";
  EXPECT_EQ(container->highlightCircuitItems.size(), 4u) << "the copies are built once";
}

// After one step back the count is 3, and index 3 is again the next part to place.
TEST_F(AssemblerTest, AStepBackHidesTheLastPartAndTheBackgroundAndClearsCompletion) {
  Load();
  Complete();
  container->SetBackOneStep();
  EXPECT_EQ(container->AssemblyCount(), 3);
  EXPECT_EQ(States()[3], State::NOT_ASSEMBLED);
  EXPECT_FALSE(container->circuitItemList[3]->image_circuit->activeSelf());
  EXPECT_FALSE(BackgroundShown());
  EXPECT_FALSE(container->IsAssembleComplete());
  // Five steps back from 3 must stop at 0. The part at the count's index is then NOT_ASSEMBLED and
  // those after it are INACTIVE.
  for (int i = 0; i < 5; ++i) container->SetBackOneStep();
  EXPECT_EQ(container->AssemblyCount(), 0);
  EXPECT_EQ(States(), (std::vector<State>{State::NOT_ASSEMBLED, State::INACTIVE, State::INACTIVE, State::INACTIVE}));
}

// Checks that a highlight treats the parts by role: the tapped LED is full, the Arduino and
// Breadboard stay visible as its base, and the Resistor fades to 0.2.
TEST_F(AssemblerTest, HighlightingPartTwoKeepsTheBoardAndFadesTheBreadboardsOption) {
  Load();
  Complete();
  TapPart(2);
  EXPECT_EQ(CopyAlphas(), (std::vector<float>{1, 1, 1, 0.2f}));
  CircuitItem* led = container->highlightCircuitItems[2].Get();
  for (const auto& pin : led->pinInfoObjects) EXPECT_TRUE(pin->activeSelf());
  // The highlighted part keeps the wire colours stored for it, while the wires checked on other
  // parts turn grey.
  for (size_t i = 0; i < led->jumperWires.size(); ++i) EXPECT_EQ(led->jumperWires[i]->startColor, led->jumperWireColor[i]);
  CircuitItem* breadboard = container->highlightCircuitItems[1].Get();
  // The breadboard's own group stays at 1, so its fading has to be checked on the option object
  // inside it.
  EXPECT_FLOAT_EQ(breadboard->option->GetComponent<engine::CanvasGroup>()->alpha, 0.2f);
  EXPECT_EQ(breadboard->jumperWires[0]->startColor, CircuitItem::GreyedWireColor());
  for (const auto& pin : breadboard->pinInfoObjects) EXPECT_FALSE(pin->activeSelf());
  CircuitItem* resistor = container->highlightCircuitItems[3].Get();
  EXPECT_EQ(resistor->jumperWires[0]->startColor, CircuitItem::GreyedWireColor());
  // One tap reports false once; the matching true comes with the background tap.
  EXPECT_EQ(delegates, std::vector<bool>{false});

  // The buttons: the tapped one active, the others dimmed.
  const auto& items = container->moduleItemList;
  // The part buttons follow the tap as well: the chosen one has alpha 1 and the others 0.4, each
  // with its own text colour.
  EXPECT_EQ(items[2]->currentModuleState, Enum::MODULE_STATE::ACTIVE);
  EXPECT_FLOAT_EQ(items[2]->image_module->color.a, 1);
  EXPECT_EQ(items[2]->text_moduleName->color, ModuleItem::ACTIVE_TEXT_COLOR);
  EXPECT_EQ(items[0]->currentModuleState, Enum::MODULE_STATE::INACTIVE);
  EXPECT_FLOAT_EQ(items[0]->image_module->color.a, 0.4f);
  EXPECT_EQ(items[0]->text_moduleName->color, ModuleItem::DEACTIVE_TEXT_COLOR);

  // A second tap replaces the first highlight rather than adding to it: the LED, full a moment
  // ago, is now at 0.2.
  TapPart(0);
  EXPECT_EQ(CopyAlphas(), (std::vector<float>{1, 0.2f, 0.2f, 0.2f})) << "the first part fades the board too";
  // Makes the buttons active again, including those the tap had dimmed.
  container->SetAllModuleActive();
  for (const auto& item : items) EXPECT_EQ(item->currentModuleState, Enum::MODULE_STATE::ACTIVE);
}

// The LED goes first so that the box is open when the Breadboard is tapped; otherwise hiding it
// would prove nothing.
TEST_F(AssemblerTest, TheDescriptionBoxShowsTheLocalisedKeyAndHidesForAnEmptyOne) {
  Load();
  Complete();
  TapPart(2);
  EXPECT_TRUE(container->circuitDescription->activeSelf());
  EXPECT_EQ(container->text_circuitDescription->text, "An LED lights when current flows");
  TapPart(1);  // the breadboard has no description
  EXPECT_FALSE(container->circuitDescription->activeSelf());
}

// Covers the way out of a highlight: copies gone, pictures and button delegate back, and a later
// tap able to start again.
TEST_F(AssemblerTest, TappingTheBackgroundDestroysTheCopiesAndBringsThePicturesBack) {
  Load();
  Complete();
  TapPart(2);
  engine::Transform* circuit = container->circuitObject.Get();
  // Four pictures, the background and four copies make nine children.
  ASSERT_EQ(circuit->childCount(), 4 + 1 + 4);
  // This click goes through the UI by object path, so it also proves that the background can be
  // reached in front of the circuit.
  const engine::ui::Result click = engine::ui::Click("CircuitTemplate(Clone)/CircuitArea/Circuit/Circuit_LED/Image_Background");
  ASSERT_TRUE(click) << click.message;
  // Destroyed copies leave the child list by the next frame, so the count is taken after one.
  Frames(1);
  EXPECT_EQ(circuit->childCount(), 5) << "the pictures and the background";
  EXPECT_TRUE(container->highlightCircuitItems.empty());
  EXPECT_FALSE(BackgroundShown());
  EXPECT_FALSE(container->circuitDescription->activeSelf());
  EXPECT_TRUE(container->shouldInitializeCircuit);
  for (const auto& picture : container->circuitItemList) EXPECT_TRUE(picture->gameObject()->activeSelf());
  // False came from the tap on the LED and true from the tap on the background.
  EXPECT_EQ(delegates, (std::vector<bool>{false, true}));

  TapPart(3);  // highlighting again builds fresh copies
  EXPECT_EQ(container->highlightCircuitItems.size(), 4u);
}

// Highlighting does not need a finished circuit: a tap after one step already builds four copies,
// and these must be cleared as well.
TEST_F(AssemblerTest, CopiesMadeByAButtonTappedBeforeCompletionGoWithTheBackgroundTap) {
  Load();
  container->SetFowardOneStep();
  TapPart(1);  // the background has not moved under the circuit yet
  ASSERT_EQ(container->highlightCircuitItems.size(), 4u);
  engine::Transform* circuit = container->circuitObject.Get();
  // Four pictures and four copies; the background would make nine, but it moves here only on
  // completion.
  EXPECT_EQ(circuit->childCount(), 8);
  // The handler is called directly because the background is not under the circuit yet.
  container->OnClickButtonBackground();
  Frames(1);
  EXPECT_EQ(circuit->childCount(), 4) << "mended: no copy is left behind";
  for (const auto& picture : container->circuitItemList) EXPECT_TRUE(picture->gameObject()->activeSelf());
}

// Raises the part buttons' events by hand, in place of real drags, and checks what the assembler
// passes on.
TEST_F(AssemblerTest, ThePartButtonsEventsReachTheAssembler) {
  Load();
  std::vector<std::string> assembled;
  std::vector<bool> drags;
  container->OnAssembleParts.AddListener([&](std::string part) { assembled.push_back(part); });
  container->OnModuleDrag.AddListener([&](bool on) { drags.push_back(on); });
  const auto& items = container->moduleItemList;
  items[0]->OnAssemblingSucceeded.Invoke();
  items[1]->OnAssemblingFailed.Invoke();
  items[2]->OnModuleCreated.Invoke();
  EXPECT_EQ(assembled, std::vector<std::string>{"Arduino"});
  // The three events together report a drag change just once, with the value false.
  EXPECT_EQ(drags, std::vector<bool>{false});
  EXPECT_EQ(States()[0], State::ASSEMBLED);
  // The same button raises success each time, yet the names move on: the assembler goes by its
  // count, not by the sender. The first three calls place the Breadboard, LED and Resistor, and
  // the fourth finds the circuit full and adds nothing.
  for (int i = 0; i < 4; ++i) items[0]->OnAssemblingSucceeded.Invoke();
  EXPECT_EQ(assembled, (std::vector<std::string>{"Arduino", "Breadboard", "LED", "Resistor"}));
  EXPECT_EQ(finished, 1) << "raised when the count reaches the maximum, and not past it";
  // Resetting the dragged module must leave the placed parts drawn.
  container->ResetDraggingModule();
  EXPECT_EQ(DrawingsShown(), (std::vector<bool>{true, true, true, true}));
}

// Takes one picture out of the circuit before pairing, which leaves four buttons for three
// pictures.
TEST_F(AssemblerTest, APartListLongerThanItsCircuitIsPairedUpToTheShorterAndLoggedOnce) {
  Load(false);
  engine::Transform* circuit = container->circuitContent->GetChild(0);
  engine::Object::Destroy(circuit->GetChild(3)->gameObject());
  // The removed picture must be gone from the child list before InitializeItemList counts it.
  Frames(1);
  container->InitializeItemList();
  EXPECT_EQ(container->MaxAssemblyCount(), 3);
  EXPECT_EQ(container->moduleItemList.size(), 3u);
  EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 1u);
  // Six steps against a maximum of three show that the limit follows the paired count, not the
  // number of buttons.
  for (int i = 0; i < 6; ++i) container->SetFowardOneStep();
  EXPECT_EQ(container->AssemblyCount(), 3);
  EXPECT_TRUE(container->IsAssembleComplete());
  // The fourth button has no paired picture, but pressing it must still work and build copies for
  // the three pairs alone.
  container->scrollRect_circuitModule->content->GetChild(3)->GetComponent<DesignSystem::CustomButton>()->Press();
  EXPECT_EQ(container->highlightCircuitItems.size(), 3u);
}

TEST_F(AssemblerTest, TheLabelDropsTheCloneSuffixAndTheCircuitTurnsAQuarter) {
  Load();
  ModuleItem* led = container->moduleItemList[2].Get();
  // Instantiated objects carry this suffix, which must not show in the part's label.
  led->gameObject()->name = "LED(Clone)";
  led->SetCircuitModuleName();
  EXPECT_EQ(led->text_moduleName->text, "LED");
  container->RotateCircuit();
  // A quarter turn from 0 reads as 270, the same angle as -90.
  EXPECT_NEAR(container->circuitContent->localEulerAngles().z, 270, 1e-3);
  container->LoadItemListData();
  // No step was taken in this test, so the single finish comes from LoadItemListData.
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace KIVO::testing
