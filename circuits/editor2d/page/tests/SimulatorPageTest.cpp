// The simulator page as a pupil meets it: its scene's initializer opens it, its buttons reach the
// editor's controller, the part list slides in and out, Exit returns to the lobby, and the feedback
// mail is written with every blank as "%20".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/network/AppConfig.h"
#include "app/resources/ResourceManager.h"
#include "app/screens/testing/ScreenFixture.h"
#include "circuits/assembly3d/fingers/MoveCircuitFingers.h"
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
#include "circuits/editor2d/commands/CircuitController.h"
#include "circuits/editor2d/commands/CircuitView.h"
#include "circuits/editor2d/input/CircuitCameraController.h"
#include "circuits/editor2d/model/CircuitGraphController.h"
#include "circuits/editor2d/page/SimulatorController.h"
#include "platform/camera/Camera.h"
#include "platform/core/device/Application.h"
#include "platform/core/objects/Scene.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/world/gestures/TouchService.h"

namespace Simulation_2D {
namespace {

// Brings up the lobby page first and then the simulator scene, so that each test starts with the
// simulator as the current page and a lobby beneath it to return to.
class SimulatorPage : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // Registers a lobby screen, which SetUp opens and the exit test expects to find again.
    templates->Add(KIVO::FRAME_KEY::PAGE_LOBBY_START, {"Lobby"});
    Start();
    // The feedback mail takes its address from the current config, so one with a known address is
    // installed.
    auto config = std::make_shared<KIVO::AppConfig>();
    config->supportMailAddress = "support@kivo.test";
    KIVO::AppConfig::SetCurrent(config);
    Manager().OpenPageAsync(KIVO::FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    ASSERT_TRUE(Until([] { return KIVO::testing::OpenedProbe(KIVO::FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
    // Only the scene is loaded here. The test does not ask for the simulator page itself, so its
    // appearance shows that the scene's Initializer opened it.
    KIVO::ResourceManager::Instance()->LoadSceneAsync("Scenes/Simulator", nullptr).Forget();
    // Opening runs over several frames, so the current page is polled until it has the right type.
    // On a timeout the logged texts are printed to show why.
    ASSERT_TRUE(Until([] { return dynamic_cast<Page_Simulator*>(Manager().CurrentPage()) != nullptr; }))
        << ::testing::PrintToString(log.Texts());
    page = dynamic_cast<Page_Simulator*>(Manager().CurrentPage());
    simulator = page->GetComponent<SimulatorView>();
    ASSERT_NE(simulator, nullptr);
    // The tutorial cover is dismissed here, so every test starts with it hidden.
    Click("Button_HideTutorial");
  }
  // Takes a path relative to the page and puts the page object's name in front. A failed ASSERT in
  // this helper marks the test as failed but returns only from the helper, so the calling test
  // runs on.
  void Click(const std::string& path) const {
    engine::ui::Result clicked = engine::ui::Click(page->gameObject()->name + "/" + path);
    ASSERT_TRUE(clicked) << clicked.message;
  }
  // Looks at activeInHierarchy, so a button under an inactive parent counts as inactive, and so
  // does one that was not linked.
  static bool IsActive(const engine::Ref<engine::Button>& button) {
    return button && button->gameObject()->activeInHierarchy();
  }
  // Dereferences the controller, which exists once the screen's Awake has run.
  CircuitController& Controller() const { return *simulator->circuitController(); }

  Page_Simulator* page = nullptr;
  SimulatorView* simulator = nullptr;
};

// Checks the whole set-up in one pass: linked children, cross-linked controllers, prepared boards,
// part buttons paired with templates, and a log without errors.
TEST_F(SimulatorPage, ItsSceneOpensItAndEveryChildOfTheTableIsBound) {
  const SimulatorView& s = *simulator;
  const std::vector<std::pair<const char*, bool>> bound = {
      {"CircuitGround", s._Button_CircuitGround.Get() != nullptr},
      {"TopBar/Btn_ic_circle_Exit", s._Button_Exit.Get() != nullptr},
      {"TopBar/Btn_text_none_hypertext_FeedBack", s._Button_SendFeedback.Get() != nullptr},
      {"Btn_ic_circle_Undo", s._Button_Undo.Get() != nullptr},
      {"Btn_ic_circle_Redo", s._Button_Redo.Get() != nullptr},
      {"Btn_ic_circle_Rotate", s._Button_Rotate.Get() != nullptr},
      {"Button_Delete", s._Button_Delete.Get() != nullptr},
      {"CircuitComponentList/Button_ShowList", s._Button_ShowList.Get() != nullptr},
      {"CircuitComponentList/Button_HideList", s._Button_HideList.Get() != nullptr},
      {"Button_HideTutorial", s._Button_HideTutorial.Get() != nullptr},
      {"CircuitComponentList", s._Transform_CircuitComponentList && s._RectTransform_CircuitComponentList},
      {"CircuitComponentList/ScrollRect_List", s._ScrollRect_CircuitComponentList.Get() != nullptr},
      {"CircuitComponentList/ScrollRect_List/Contents", s._Transform_CircuitComponents.Get() != nullptr},
      {"Magnifier", s._RectTransform_Magnifier.Get() != nullptr},
  };
  // EXPECT is used so that one run names every path that failed to bind, not just the first.
  for (const auto& [path, isBound] : bound) EXPECT_TRUE(isBound) << path;
  EXPECT_FALSE(IsActive(s._Button_HideTutorial));  // the cover is gone

  // The canvas is looked up again independently of the screen. The checks after it cover both
  // directions: the screen holds this view, and the view holds the screen's controllers.
  CircuitView* view = engine::GameObject::Find("CircuitView")->GetComponent<CircuitView>();
  ASSERT_EQ(s.circuitView(), view);
  EXPECT_EQ(view->circuitController(), s.circuitController());
  EXPECT_EQ(view->circuitCameraController(), s.circuitCameraController());
  EXPECT_EQ(view->circuitGraphController(), s.circuitGraphController());
  EXPECT_NE(s.simulatorController()->blockReader(), nullptr);
  EXPECT_EQ(s.circuitCameraController()->MainCamera(), engine::Camera::main());
  EXPECT_NE(s.circuitCameraController()->_zoomedCamera.Get(), nullptr);
  // The touch service is on while the simulator is open; the exit test checks that it goes off
  // again.
  EXPECT_TRUE(engine::TouchService::isActive());
  // The boards on the canvas got the editor's services and their pins.
  for (const char* board : {"CircuitView/DeSelectedComponents/Arduino", "CircuitView/DeSelectedComponents/Breadboard"}) {
    auto* part = engine::GameObject::Find(board)->GetComponent<CircuitComponent>();
    // These boards were in the scene from the start and not made by a create command, so their
    // services and pins can only be expected from the screen's set-up.
    EXPECT_EQ(part->_circuitController, s.circuitController()) << board;
    EXPECT_FALSE(part->pins.empty()) << board;
  }
  // One button per template, in order, creating above the list's 300 pixels.
  ASSERT_EQ(s.circuitComponentButtons.size(), 16u);
  ASSERT_EQ(s.circuitComponentTemplates().size(), 16u);
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(s.circuitComponentButtons[i]->_circuitComponent, s.circuitComponentTemplates()[i]);
    // The distance is the panel height scaled by screen height over canvas height. Here the two
    // heights are equal, so the 300 units come out as 300 pixels.
    EXPECT_FLOAT_EQ(s.circuitComponentButtons[i]->_distanceToCreateComponent, 300);
  }
  // The "(Clone)" ending marks an instantiated copy. Index 8 is also the part that the undo test
  // creates.
  EXPECT_EQ(s.circuitComponentTemplates()[8]->gameObject()->name, "LED(Clone)");
  // The controller keeps only a simulator page as its frame.
  auto* controller = page->GetComponent<Controller_Simulator>();
  EXPECT_EQ(controller->GetFrame(), page);
  // The lobby frame is not a Page_Simulator, so the cast yields null and the page kept before is
  // dropped.
  controller->SetFrame(KIVO::testing::OpenedProbe(KIVO::FRAME_KEY::PAGE_LOBBY_START));
  EXPECT_EQ(controller->GetFrame(), nullptr);
  // Among other things this rules out the error logged when the scene has no "CircuitView".
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

// Follows one part through the command history. Creating and rotating make two previous commands,
// undo moves one over to the next commands, redo brings it back, and deleting adds a third.
TEST_F(SimulatorPage, UndoRedoRotateAndDeleteReachTheController) {
  // Calls the method behind the part buttons' callback directly, so no drag has to be played.
  CircuitComponent* part = simulator->OnComponentButtonDown(simulator->circuitComponentTemplates()[8]);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(simulator->circuitView()->SelectedComponent(), part);
  Click("Btn_ic_circle_Rotate");
  EXPECT_EQ(Controller().previousCommands().size(), 2u);
  EXPECT_NEAR(part->transform()->eulerAngles().z, 270, 1e-3);  // a quarter turn clockwise
  Click("Btn_ic_circle_Undo");
  EXPECT_EQ(Controller().previousCommands().size(), 1u);
  // The undone rotation is kept as a next command, which is what redo needs.
  EXPECT_EQ(Controller().nextCommands().size(), 1u);
  EXPECT_NEAR(part->transform()->eulerAngles().z, 0, 1e-3);
  Click("Btn_ic_circle_Redo");
  EXPECT_EQ(Controller().previousCommands().size(), 2u);
  EXPECT_NEAR(part->transform()->eulerAngles().z, 270, 1e-3);  // a quarter turn clockwise
  Click("Button_Delete");
  EXPECT_EQ(Controller().previousCommands().size(), 3u);
  // A deleted part is flagged and deactivated but its object still exists, so it can be read here
  // after the delete.
  EXPECT_TRUE(part->isDeleted);
  EXPECT_FALSE(part->gameObject()->activeInHierarchy());
}

// Takes the list through a full cycle twice, closing it once with its own button and once with the
// backdrop, and compares both ends with the state found at the start.
TEST_F(SimulatorPage, ShowingAndHidingThePartListReturnsPanelAndButtonsToTheirFirstState) {
  const SimulatorView& s = *simulator;
  engine::RectTransform* panel = s._RectTransform_CircuitComponentList.Get();
  const float hiddenY = panel->localPosition().y;
  // Half the 1080-unit canvas plus the 300-unit panel, less the 50 units left showing. Awake
  // starts no slide itself, so this also checks that the screen's stored layout agrees with the
  // position the hide slide goes to.
  EXPECT_FLOAT_EQ(hiddenY, -(540 + 300 - 50));
  // The order is show button, hide button, backdrop, so {true, false, false} is the hidden list
  // and {false, true, true} the shown one.
  const auto state = [&] {
    return std::vector<bool>{IsActive(s._Button_ShowList), IsActive(s._Button_HideList), IsActive(s._Button_CircuitGround)};
  };
  const std::vector<bool> first = state();
  EXPECT_EQ(first, (std::vector<bool>{true, false, false}));
  Click("CircuitComponentList/Button_ShowList");
  // The slide lasts 0.5 seconds; 0.6 lets it finish before the position is read.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(panel->localPosition().y, -540);
  EXPECT_EQ(state(), (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(s.circuitView()->isScrollBlocked);
  Click("CircuitComponentList/Button_HideList");
  Seconds(0.6);
  EXPECT_FLOAT_EQ(panel->localPosition().y, hiddenY);
  EXPECT_EQ(state(), first);
  EXPECT_FALSE(s.circuitView()->isScrollBlocked);
  // The backdrop hides the list too.
  Click("CircuitComponentList/Button_ShowList");
  Seconds(0.6);
  // The backdrop can be clicked only while the list is shown, so the list is opened again first.
  Click("CircuitGround");
  Seconds(0.6);
  EXPECT_FLOAT_EQ(panel->localPosition().y, hiddenY);
  EXPECT_EQ(state(), first);
}

TEST_F(SimulatorPage, ExitLoadsTheLobbySceneAndClosesWithoutRefresh) {
  // Takes out the calls recorded during set-up, so that the check below sees only what the exit
  // caused.
  engine::testing::TakeJournal();
  Click("TopBar/Btn_ic_circle_Exit");
  // The click only starts the scene load, so the test waits until the lobby is the active scene.
  ASSERT_TRUE(Until([] { return engine::SceneManager::GetActiveScene()->name() == "Lobby"; }));
  EXPECT_NE(KIVO::testing::OpenedProbe(KIVO::FRAME_KEY::PAGE_LOBBY_START), nullptr);
  // The exit closes the page with false, so the lobby comes back without an OnRefresh call.
  for (const std::string& call : engine::testing::TakeJournal()) EXPECT_NE(call, "Lobby.OnRefresh");
  // The canvas belongs to the simulator scene and must be gone with it.
  EXPECT_EQ(engine::GameObject::Find("CircuitView"), nullptr);
  EXPECT_FALSE(engine::TouchService::isActive());  // the camera gave the touch service back
  // Runs on a little longer, so that errors from calls arriving after the screen is gone would
  // still be counted.
  Seconds(0.2);
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(SimulatorPage, TheFeedbackMailHasNoPlusAndEndsWithTheDeviceLines) {
  // Fixed device values make the end of the mail the same on every machine.
  engine::SystemInfo::SetDeviceModel("Pixel 7");
  engine::SystemInfo::SetOperatingSystem("Android OS 14 / API-34");
  // The count is taken before the click, so addresses opened earlier do not matter.
  const size_t opened = engine::Application::openedUrls().size();
  Click("TopBar/Btn_text_none_hypertext_FeedBack");
  ASSERT_EQ(engine::Application::openedUrls().size(), opened + 1);
  const std::string url = engine::Application::openedUrls().back();
  // rfind with position 0 can match only at the very start, so this is a prefix test. The text
  // stops inside the body, whose remaining parts are checked below.
  EXPECT_EQ(url.rfind("mailto:support@kivo.test?subject=Send%20us%20a%20question&body=Tell%20us%20what%20you%20think", 0), 0u)
      << url;
  EXPECT_EQ(url.find('+'), std::string::npos) << url;
  // Each "\n\r" of the body becomes %0A%0D, a blank %20 and a colon %3A, while the underscores
  // stay as they are.
  EXPECT_NE(url.find("%0A%0D%0A%0D%0A%0D%0A%0D________%0A%0DDevice%20Model%20%3A%20Pixel%207"), std::string::npos) << url;
  const std::string end = "%0A%0DDevice%20OS%20%3A%20Android%20OS%2014%20%2F%20API-34%0A%0D________";
  // Guards the subtraction below: the sizes are unsigned, so a shorter address would wrap round to
  // a huge position.
  ASSERT_GE(url.size(), end.size());
  EXPECT_EQ(url.substr(url.size() - end.size()), end);
}

}  // namespace
}  // namespace Simulation_2D
