// The free 3D assembly page on a copy of the shipped assets: opened behind the Nilo overlay as the
// lobby opens it, parts created through its parts list, and the input-state machine of its buttons.
#include <gtest/gtest.h>

#include <string>

#include "app/popups/twobutton/TwoButtonPopups.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/util/UtilMethod.h"
#include "circuits/assembly3d/fingers/MoveCircuitFingers.h"
#include "circuits/editor2d/commands/CircuitView.h"
#include "circuits/editor2d/input/DraggingCircuitComponent.h"
#include "circuits/editor2d/model/Boards.h"
#include "circuits/editor2d/model/JumperWire.h"
#include "circuits/editor2d/model/JumperWireLine.h"
#include "circuits/editor2d/model/JumperWirePoint.h"
#include "circuits/editor2d/model/Parts.h"
#include "circuits/editor2d/model/Pin.h"
#include "circuits/assembly3d/input/AssemblingController.h"
#include "circuits/assembly3d/input/CameraHandler.h"
#include "circuits/assembly3d/input/InputController.h"
#include "circuits/assembly3d/input/MoveHandlers.h"
#include "circuits/assembly3d/page/Controller_3DSimulation.h"
#include "circuits/assembly3d/page/FreeCircuitAssembleData.h"
#include "circuits/assembly3d/page/Page_3DSimulation.h"
#include "circuits/assembly3d/page/SimulationPartsList.h"
#include "circuits/assembly3d/parts/CircuitComponent.h"
#include "circuits/assembly3d/parts/ColorSetter.h"
#include "circuits/assembly3d/parts/ScreenMarkers.h"
#include "circuits/assembly3d/parts/StaticCircuitComponent.h"
#include "circuits/assembly3d/settings/ColorSetting.h"
#include "circuits/assembly3d/settings/PotentiometerSetting.h"
#include "circuits/assembly3d/settings/ResistorSetting.h"
#include "circuits/lesson/page/Controller_CircuitAssemble.h"
#include "circuits/lesson/page/Model_CircuitAssemble.h"
#include "circuits/lesson/page/Page_CircuitAssemble.h"
#include "circuits/lesson/page/WiringInfoRow.h"
#include "circuits/lesson/players/AnimationPlayer.h"
#include "circuits/lesson/players/CircuitAnimationPlayer.h"
#include "circuits/lesson/players/CircuitAssemble.h"
#include "circuits/editor2d/page/Page_Simulator.h"
#include "circuits/editor2d/page/SceneHelpers.h"
#include "circuits/editor2d/page/SimulatorView.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/render/Renderer.h"
#include "platform/ui/driver/UiDriver.h"

namespace Circuit {
namespace {

using Assembling::CircuitComponent;
using Core::CIRCUIT_STATE;
using KIVO::FRAME_KEY;
using KIVO::testing::Journal;

// Card order of the shipped parts data.
enum Card { BREADBOARD = 0, ARDUINO = 1, TACT_SWITCH = 2, POTENTIOMETER = 5, RESISTOR = 6, WIRE_TEN = 7 };

// Fixture whose SetUp leaves the assembly page open over the lobby, with nothing selected and an
// empty journal, so a test can go straight to choosing a part. The tests act through Choose and
// ui, then read the outcome from page and controller.
class AssemblyPage : public KIVO::testing::ScreenWorld {
 protected:
  // The steps depend on each other. The templates must be registered before their keys are opened,
  // and the lobby must be the current page before the assembly page is opened over it, since the
  // back button returns there.
  void SetUp() override {
    ScreenWorld::SetUp();
    // The names given here prefix the journal entries, as in "Lobby.OnRefresh", which the back
    // test counts.
    templates->Add(FRAME_KEY::PAGE_LOBBY_START, {.name = "Lobby"});
    templates->Add(FRAME_KEY::POPUP_SURVEY, {.name = "Survey"});
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    ASSERT_TRUE(Until([] { return Manager().CurrentPage() != nullptr; }));
    Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_FREE_CIRCUIT_ASSEMBLE, {}).Forget();
    // Page and controller are looked up again on each poll, because both stay null until the page
    // is current. An empty popup stack is also required, so that no overlay is left open over the
    // buttons when the tests start clicking.
    ASSERT_TRUE(Until([this] {
      page = dynamic_cast<Page_3DSimulation*>(Manager().CurrentPage());
      controller = page ? page->GetComponent<Controller_3DSimulation>() : nullptr;
      return controller && controller->inputController && Manager().PopupStack().empty();
    }, 20)) << ::testing::PrintToString(log.Texts());
    // Drops what opening the pages recorded, so a test sees only the entries its own steps cause.
    Journal().clear();
  }

  // Chooses a card of the parts list as the learner does; the part made, or none.
  CircuitComponent* Choose(int card) {
    // The list opens only if the page allows it. With an unconfirmable new part selected it stays
    // shut, no card appears, and the result is null once the wait runs out.
    ui("btn_partsList");
    // Finding one card does not mean the wanted one can be clicked yet, so the click is part of
    // the polled condition and is retried until it succeeds.
    if (!Until([card] { return engine::GameObject::Find("PartCard(Clone)") &&
                               engine::ui::Click("stepContents/PartCard(Clone)[" + std::to_string(card) + "]").ok; }))
      return nullptr;
    // Gives the page time to close the list and create the part before the selection is read.
    Seconds(0.1);
    return Selected();
  }
  // Presses a button by its path below the page. A failed click is reported but does not stop the
  // test, and the short wait lets the handler take effect before the caller checks anything.
  void ui(const std::string& button) {
    engine::ui::Result clicked = engine::ui::Click("Page_3DSimulation/" + button);
    EXPECT_TRUE(clicked.ok) << button << ": " << clicked.message;
    Seconds(0.05);
  }
  CircuitComponent* Selected() const { return controller->Selected(); }
  CIRCUIT_STATE State() const { return controller->State(); }
  // Tests the whole hierarchy, so a button under a hidden parent counts as not shown, as does an
  // unset reference.
  static bool Shown(const engine::Ref<DesignSystem::CustomButton>& button) {
    return button && button->gameObject()->activeInHierarchy();
  }

  // Plain pointers that SetUp fills in while polling. They do not turn null when the page closes,
  // so after leaving the page they are fit only for comparison.
  Page_3DSimulation* page = nullptr;
  Controller_3DSimulation* controller = nullptr;
};

TEST_F(AssemblyPage, OpensInAssembleWithTheScenesControllers) {
  EXPECT_EQ(State(), CIRCUIT_STATE::ASSEMBLE);
  EXPECT_NE(controller->assemblingController.Get(), nullptr);
  EXPECT_NE(engine::GameObject::Find("ComponentLocation"), nullptr);
  // The check button belongs to a selected part, and nothing is selected yet.
  EXPECT_FALSE(Shown(page->btn_check));
}

TEST_F(AssemblyPage, ANewPartShowsCheckAndCancelButNotDeleteAndCancelDeletesIt) {
  CircuitComponent* part = Choose(TACT_SWITCH);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(Manager().CurrentPage(), page) << "the card closed the list";
  EXPECT_EQ(State(), CIRCUIT_STATE::CREATE_DYNAMIC);
  EXPECT_TRUE(Shown(page->btn_check));
  EXPECT_TRUE(Shown(page->btn_cancel));
  EXPECT_FALSE(Shown(page->btn_delete)) << "no delete while a new part is placed";
  // Taken before the cancel, because a Ref reads as false once its object is destroyed, while the
  // plain pointer would still look valid.
  engine::Ref<CircuitComponent> made(part);
  ui("btn_cancel");
  EXPECT_FALSE(made) << "cancel on a new part deletes it";
  EXPECT_EQ(Selected(), nullptr);
  EXPECT_EQ(State(), CIRCUIT_STATE::ASSEMBLE);
  EXPECT_FALSE(Shown(page->btn_cancel));
}

TEST_F(AssemblyPage, CancelOnAnExistingPartMovesItBackAndKeepsItSelected) {
  CircuitComponent* board = Choose(BREADBOARD);
  ASSERT_NE(board, nullptr);
  // Only a confirmable part reacts to the check button, so the steps below depend on this.
  ASSERT_TRUE(board->IsConfirmable());
  ui("btn_check");
  EXPECT_EQ(Selected(), nullptr);
  // Confirming clears the selection and adds the board to savedComponents. From here on it is an
  // existing part, for which cancel means moving back, not deletion.
  ASSERT_EQ(controller->savedComponents.size(), 1u);
  // Takes the place of a tap on the board and runs the same selection callbacks that update the
  // buttons.
  board->Select();
  EXPECT_TRUE(Shown(page->btn_delete)) << "an existing part can be deleted";
  auto* movable = dynamic_cast<Assembling::SuperiorComponent*>(board);
  // The board component sits on a child of the board's root, and moves act on the root, so
  // positions are compared there.
  const engine::Vector3 before = movable->Root()->position();
  // The direction (1, 1, 1) is the free handle, which masks neither floor axis: the root moves by
  // 3 along x and 2 along z, and cancel has to undo both.
  movable->OnMove({3, 0, 2}, engine::Vector3::one);
  ui("btn_cancel");
  EXPECT_EQ(movable->Root()->position(), before);
  EXPECT_EQ(Selected(), board);
  EXPECT_TRUE(Shown(page->btn_check));
  EXPECT_TRUE(Shown(page->btn_delete));
  // Deleting an existing part must also take it out of savedComponents, not just destroy its
  // object.
  ui("btn_delete");
  EXPECT_TRUE(controller->savedComponents.empty());
  EXPECT_EQ(Selected(), nullptr);
}

TEST_F(AssemblyPage, ANewChoiceDeletesAConfirmableNewPartAndAnUnconfirmableOneBlocksTheList) {
  CircuitComponent* first = Choose(BREADBOARD);
  ASSERT_NE(first, nullptr);
  engine::Ref<CircuitComponent> firstRef(first);
  // The first board was never confirmed. As it could have been, the list opens and the new choice
  // replaces it.
  CircuitComponent* second = Choose(BREADBOARD);
  EXPECT_FALSE(firstRef) << "the confirmable new board was deleted";
  ASSERT_NE(second, nullptr);
  // Confirms the second board so that it stays in the scene as the obstacle for the next part.
  ui("btn_check");
  CircuitComponent* third = Choose(ARDUINO);  // on top of the board: it may not be confirmed
  ASSERT_NE(third, nullptr);
  EXPECT_FALSE(third->IsConfirmable());
  // Pressed directly and not through Choose, which would wait for cards that are not going to
  // appear.
  ui("btn_partsList");
  EXPECT_EQ(Manager().CurrentPage(), page) << "the list does not open over an unconfirmable part";
  ui("btn_check");
  EXPECT_EQ(Selected(), third) << "it cannot be confirmed either";
}

TEST_F(AssemblyPage, ResetRemovesABoardWithThePartPluggedIntoItAndReturnsToAssemble) {
  CircuitComponent* board = Choose(BREADBOARD);
  ASSERT_NE(board, nullptr);
  ui("btn_check");
  CircuitComponent* plugIn = Choose(TACT_SWITCH);
  ASSERT_NE(plugIn, nullptr);
  // A plug-in part needs both enough overlapping colliders and a board among them, so this also
  // shows that the new switch is created over the confirmed board.
  ASSERT_TRUE(plugIn->IsConfirmable()) << "nine pins and the board under it";
  ui("btn_check");
  EXPECT_EQ(controller->savedComponents.size(), 1u) << "a part plugged into a board is not saved";
  // The board's root becomes the parent of the switch. That is why the switch needs no saved entry
  // of its own and is destroyed together with the board.
  EXPECT_EQ(plugIn->transform()->parent(), dynamic_cast<Assembling::SuperiorComponent*>(board)->Root());
  // Left unconfirmed on purpose, so that the reset meets three kinds of part: a saved board, a
  // part plugged into it and one still being placed.
  CircuitComponent* pending = Choose(TACT_SWITCH);
  ASSERT_NE(pending, nullptr);
  engine::Ref<CircuitComponent> boardRef(board), plugRef(plugIn), pendingRef(pending);
  ui("btn_refresh");
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_DEFAULT"; }));
  // The second button carries out the reset; the first one, pressed in the next test, leaves
  // everything in place.
  ASSERT_TRUE(engine::ui::Click("Popup_TwoBtnDefault/Window/btn_secondBtn").ok);
  Seconds(0.2);
  EXPECT_FALSE(boardRef);
  EXPECT_FALSE(plugRef) << "it went with its board";
  EXPECT_FALSE(pendingRef) << "the part being placed goes too";
  EXPECT_TRUE(controller->savedComponents.empty());
  EXPECT_EQ(State(), CIRCUIT_STATE::ASSEMBLE);
  EXPECT_TRUE(PopupKeys().empty());
}

TEST_F(AssemblyPage, TheRefreshPopupsFirstButtonKeepsEverything) {
  CircuitComponent* board = Choose(BREADBOARD);
  ui("btn_check");
  // The Ref shows that the board object itself survives, and the count below shows that it is
  // still saved.
  engine::Ref<CircuitComponent> boardRef(board);
  ui("btn_refresh");
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_DEFAULT"; }));
  ASSERT_TRUE(engine::ui::Click("Popup_TwoBtnDefault/Window/btn_firstBtn").ok);
  Seconds(0.2);
  EXPECT_TRUE(boardRef);
  EXPECT_EQ(controller->savedComponents.size(), 1u);
}

TEST_F(AssemblyPage, ReturningFromTheListWithoutAPartSwitchesTheInputOnAgain) {
  ui("btn_partsList");
  ASSERT_TRUE(Until([] { return engine::GameObject::Find("PartCard(Clone)") != nullptr; }));
  // The 3D input is switched off while the list is open, so coming back without a choice has to
  // switch it on again.
  EXPECT_FALSE(controller->inputController->gameObject()->activeSelf());
  ASSERT_TRUE(engine::ui::Click("Page_SimulationPartsList/btn_back").ok);
  Seconds(0.1);
  EXPECT_EQ(Manager().CurrentPage(), page);
  EXPECT_TRUE(controller->inputController->gameObject()->activeSelf());
}

TEST_F(AssemblyPage, TheButtonsThatActOnAPartDoNothingWithoutOne) {
  // A confirmed but unselected board is kept in the scene, so a handler that wrongly acted on some
  // part would have one to change or delete.
  Choose(BREADBOARD);
  ui("btn_check");
  ASSERT_EQ(Selected(), nullptr);
  // The handlers are called directly, so that their own test for a missing selection is exercised
  // whether or not their buttons are shown.
  controller->OnClickCheck();
  controller->OnClickCancel();
  controller->OnClickDelete();
  controller->OnClickColor();
  controller->OnClickMenu();
  controller->OnResistanceInput({});
  controller->OnPotentiometerInput("1KΩ");
  controller->OnColorInput(nullptr, engine::Color::red);
  Seconds(0.1);
  EXPECT_EQ(controller->savedComponents.size(), 1u);
  EXPECT_TRUE(controller->savedComponents.front());
  EXPECT_EQ(State(), CIRCUIT_STATE::ASSEMBLE);
  EXPECT_TRUE(PopupKeys().empty());
}

TEST_F(AssemblyPage, TheSettingPanelsChangeTheSelectedPart) {
  CircuitComponent* resistor = Choose(RESISTOR);
  ASSERT_NE(resistor, nullptr);
  // A resistor is laid between two pins, so creating it leads to the state in which taps choose
  // pins, unlike the switch and its CREATE_DYNAMIC.
  EXPECT_EQ(State(), CIRCUIT_STATE::CREATE_STATIC);
  EXPECT_TRUE(Shown(page->btn_menu));
  ui("btn_menu");
  EXPECT_TRUE(page->resistorSetting->gameObject()->activeInHierarchy());
  ASSERT_TRUE(engine::ui::Type("resistorSetting/inputField_resistance", "4700", true).ok);
  auto* laid = dynamic_cast<Assembling::StaticCircuitComponent*>(resistor);
  const auto body = laid->BodyMaterials();
  ASSERT_EQ(body.size(), 4u);
  const auto& bands = page->resistorSetting->materials;
  // 4700 is 47 × 10², giving the digits 4 and 7 and the factor 2. The body's slots hold the first
  // digit, the factor and the second digit in that order, hence the bands 4, 2 and 7.
  EXPECT_EQ(body[1], bands[4]) << "yellow";
  EXPECT_EQ(body[2], bands[2]) << "the factor, red";
  EXPECT_EQ(body[3], bands[7]) << "purple";
  // Cancel deletes the new resistor, so the wire is chosen with nothing pending. The same is done
  // before the potentiometer.
  ui("btn_cancel");

  CircuitComponent* wire = Choose(WIRE_TEN);
  ASSERT_NE(wire, nullptr);
  ui("btn_color");
  ASSERT_TRUE(page->tenColorSetting->gameObject()->activeInHierarchy());
  ASSERT_TRUE(engine::ui::Click("tenColorSetting/color5").ok);
  auto* setter = wire->GetComponent<Assembling::ColorSetter>();
  // The wire's material and the button's tint come from two parallel lists, so both are checked at
  // the same index, 5.
  EXPECT_EQ(setter->CurrentMaterial(), page->tenColorSetting->materials[5]);
  EXPECT_EQ(page->img_color->color, page->tenColorSetting->colors[5]);
  ui("btn_cancel");

  CircuitComponent* knob = Choose(POTENTIOMETER);
  ASSERT_NE(knob, nullptr);
  ui("btn_menu");
  ASSERT_TRUE(engine::ui::Type("potentiometerSetting/inputField_potentiometer", "4700", true).ok);
  // The label is shortened to thousands: 4700 / 1000 gives 4.7, followed by the unit.
  EXPECT_EQ(knob->GetComponentInChildren<engine::TextMesh3D>()->text, "4.7KΩ");
}

TEST_F(AssemblyPage, FeedbackOpensTheSurveyWithItsThreeArguments) {
  ui("btn_feedback");
  // The survey key is registered as a probe template in SetUp, which makes the arguments it was
  // opened with readable here.
  ASSERT_TRUE(Until([] { return KIVO::testing::ProbeArgs(FRAME_KEY::POPUP_SURVEY) != nullptr; }));
  const engine::Args& args = *KIVO::testing::ProbeArgs(FRAME_KEY::POPUP_SURVEY);
  ASSERT_EQ(args.Size(), 3);
  EXPECT_EQ(args.Get<int>(0), 1);
  EXPECT_EQ(args.Get<std::string>(1), KIVO::UtilMethod::GetLocalizedText("text_Free_Circuit_Assemble"));
  // The third entry is present but null, meaning that no completion action is passed; the size
  // check above still counts it.
  EXPECT_TRUE(args.IsNull(2));
}

TEST_F(AssemblyPage, SaveStoresNothing) {
  Choose(BREADBOARD);
  ui("btn_check");
  ui("btn_save");
  // The press leaves the saved list as it was, opens no popup and stays on the page.
  EXPECT_EQ(controller->savedComponents.size(), 1u);
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(Manager().CurrentPage(), page);
}

TEST_F(AssemblyPage, BackLoadsTheLobbySceneAndClosesWithoutRefresh) {
  ui("btn_back");
  // The old page pointer is only compared here, never followed, since the page is being closed.
  ASSERT_TRUE(Until([this] { return Manager().CurrentPage() != page; }));
  EXPECT_NE(engine::GameObject::Find("LobbyIsland"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("InputController"), nullptr) << "the assembly scene is gone";
  // The journal was emptied at the end of SetUp, so a refresh counted here could only come from
  // going back.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Lobby.OnRefresh"), 0) << ::testing::PrintToString(Journal());
}

}  // namespace
}  // namespace Circuit
