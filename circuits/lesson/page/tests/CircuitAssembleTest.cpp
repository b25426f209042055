/*
 * Runs the guided lesson with its page and controller inside a ScreenWorld, pressing buttons and
 * reading the widgets back. Helpers build a five-step practice and a small model in memory; Open
 * then loads the scene, opens the page and fills the page and controller pointers, which hold only
 * until that lesson closes. A lobby probe lies beneath the lesson, and its journal shows when the
 * lesson has returned to it. Tests that need a particular step jump there with CheckSteps, while
 * the walking tests go through the buttons so that the locks count. Tests that open a second
 * lesson call Leave in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/framework/UIManager.h"
#include "app/popups/twobutton/TwoButtonPopups.h"
#include "app/resources/ResourceManager.h"
#include "app/screens/testing/ScreenFixture.h"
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
#include "platform/cloud/Analytics.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Scene.h"
#include "platform/templates/Template.h"
#include "platform/ui/canvas/Layout.h"

namespace KIVO {
namespace {

using Json = nlohmann::ordered_json;
using LearningCourse::Common::CircuitAssemble;
using LearningCourse::Common::CircuitStep;
using LearningCourse::Common::Parts;
using LearningCourse::Common::WiringInfo;
using LearningCourse::CircuitAssemble::PracticeAnimationPlayer;
using Radii = WiringInfoRow::Radii;

// A picture of the lesson's shipped content, by its sprite name.
engine::AssetReference Picture(const std::string& name) { return {"circuits/lesson/Images/" + name, name}; }

// The flags are positional, in the order guided, group, wiring, so a wiring step has to spell out
// the first two as false. With none given the step is plain.
CircuitStep Step(const std::string& text, bool guided = false, bool group = false, bool wiring = false) {
  CircuitStep step;
  step.text = text;
  step.isGuided = guided;
  step.guideGroup = group;
  step.isWiring = wiring;
  return step;
}

// The path runs from the model's root, even for a component further down: the player on "Wires"
// refers to its own child as "Wires/Wire0".
Json Ref(const std::string& path) { return Json{{"ref", path}}; }

// A model whose root plays, per step, the given pairs of child name and action; its children are
// "Led" (a module part), "Resistor" (a module part with two waypoints) and "Wires" (five wires).
std::shared_ptr<engine::Template> Model(const std::vector<std::vector<std::pair<std::string, std::string>>>& steps,
                                        bool withPlayer = true) {
  Json infos = Json::array();
  for (const auto& pairs : steps) {
    Json players = Json::array(), names = Json::array();
    for (const auto& [child, name] : pairs) {
      players.push_back(Ref(child));
      names.push_back(name);
    }
    // The two arrays are parallel: the name at position n is the action of the player at position
    // n. A step without pairs still adds an entry with two empty arrays, so it counts as a step
    // that has nothing to play.
    infos.push_back({{"AnimationPlayers", players}, {"Name", names}});
  }
  Json wires = Json::array(), wireRefs = Json::array();
  // The references are listed in the order of the wire numbers, so position 2 in JumperWires is
  // Wire2.
  for (int k = 0; k < 5; ++k) {
    wires.push_back({{"name", "Wire" + std::to_string(k)}});
    wireRefs.push_back(Ref("Wires/Wire" + std::to_string(k)));
  }
  Json root = {{"name", "Model"}, {"components", Json::array()}};
  // Without the player the root keeps an empty component list, while its children stay the same.
  // That gives a model which can be placed but cannot play any step.
  if (withPlayer) root["components"].push_back({{"type", "Modules.AnimationPlayer"}, {"fields", {{"AnimationInfos", infos}}}});
  root["children"] = Json::array(
      {{{"name", "Led"},
        {"components", {{{"type", "LearningCourse.CircuitAssemble.ModuleAnimationPlayer"},
                         {"fields", {{"handleRotationEnum", 1}, {"direction", 1}, {"moveValue", 2}}}}}}},
       {{"name", "Resistor"},
        {"components", {{{"type", "LearningCourse.CircuitAssemble.ModuleAnimationPlayer"},
                         {"fields", {{"arrivePointValues", {{{"position", {0, 3, 0}}, {"rotation", {0, 0, 0}}},
                                                            {{"position", {1, 0, 0}}, {"rotation", {0, 90, 0}}}}}}}}}}},
       {{"name", "Wires"},
        {"components", {{{"type", "LearningCourse.CircuitAssemble.PracticeAnimationPlayer"},
                         {"fields", {{"JumperWires", wireRefs}}}}}},
        {"children", wires}}});
  return engine::Template::Parse(root.dump());
}

WiringInfo Row(std::string wire, std::string port, bool wireWhite, bool portWhite, std::string wireColor,
               std::string portColor) {
  // The aggregate is filled by position, so the arguments must keep WiringInfo's order: both
  // texts, both white flags, both colours.
  return {std::move(wire), std::move(port), wireWhite, portWhite, std::move(wireColor), std::move(portColor)};
}

// The five steps: 0 plain, 1 guided chaining into 2, 2 guided, 3 guided, 4 wiring with three rows.
std::shared_ptr<CircuitAssemble> FiveSteps() {
  auto practice = std::make_shared<CircuitAssemble>();
  practice->parts = {{"LED", 1, Picture("part_led")}, {"Jumper wire", 3, Picture("part_wire")}};
  practice->circuitStep = {Step("text_circuitLesson_board"), Step("text_circuitLesson_led", true, true),
                           Step("text_circuitLesson_resistor", true), Step("text_circuitLesson_wire", true),
                           Step("text_circuitLesson_wiring", false, false, true)};
  // Steps 1 and 2 get pictures and step 3, though guided, gets none, so the walk covers both
  // showing and hiding the guide picture.
  practice->circuitStep[1].guideImage = Picture("guide_led");
  practice->circuitStep[2].guideImage = Picture("guide_resistor");
  // The rows mix white and grey texts. "button_ok" is there to show that a port text is displayed
  // as stored, and "not a colour" cannot be parsed and so leads to the white fallback.
  practice->circuitStep[4].wiringInfo = {Row("Red", "button_ok", true, false, "#DB2D1F", "#F9F9F9"),
                                         Row("Black", "GND", false, true, "#232527", "not a colour"),
                                         Row("Yellow", "5V", true, true, "#FFEB04", "#3D3D3D")};
  // Entry n belongs to step n. Step 0 switches all three children off, so a part seen later must
  // have been shown by a later step.
  practice->model = Model({{{"Led", "off"}, {"Resistor", "off"}, {"Wires", "off"}},
                           {{"Led", "insert"}},
                           {{"Resistor", "arrive"}},
                           {{"Wires", "wire2"}},
                           {{"Wires", "wire4"}}});
  return practice;
}

// Places an opened lobby under each test, so that closing the lesson has a page to return to.
class CircuitLesson : public testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // The probe names prefix the journal entries, as in "lobby.OnRefresh", which LobbyRefreshed
    // looks for.
    templates->Add(FRAME_KEY::PAGE_LOBBY_START, {"lobby"});
    // The parts list under 96 is a maker-space screen, not registered in this program.
    templates->Add(FRAME_KEY::POPUP_CIRCUIT_ASSEMBLE_PARTS, {"parts"});
    Start();
    // The page the lesson leaves back to.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    ASSERT_TRUE(Until([] { return testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
    // Whatever the opening of the lobby journalled is dropped here, so LobbyRefreshed can only see
    // what happens afterwards.
    testing::Journal().clear();
  }
  // Back to the lobby probe, as a test between two openings.
  static void Leave() {
    Manager().CloseAllPopups();
    Manager().CloseFrame(false);
    // Ends the frame, so that destruction deferred to the frame's end is done before the next
    // lesson opens.
    engine::Loop::Tick(1.0 / 60);
  }
  static bool InLobby() {
    // Both conditions are needed: the scene's name alone does not show that the lobby page is the
    // one that is open.
    return engine::SceneManager::GetActiveScene()->name() == "Lobby" &&
           testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr;
  }
  static bool LobbyRefreshed() {
    // The whole journal is searched, so the answer stays true until the journal is cleared.
    return std::find(testing::Journal().begin(), testing::Journal().end(), "lobby.OnRefresh") != testing::Journal().end();
  }

  // Loads the lesson's scene, as the openers do, then opens the page and waits for its opening task.
  void Open(engine::Args args) {
    engine::Task<> scene = ResourceManager::Instance()->LoadSceneAsync("Scenes/CircuitAssembleScene", nullptr);
    ASSERT_TRUE(Until([&] { return scene.IsCompleted(); }));
    // Counted before the page opens. The opening sends an analytics event, so a larger count tells
    // the wait below that the opening has got that far; an opening that sends none would run into
    // the wait's limit.
    const size_t sent = engine::cloud::Analytics::events().size();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_CIRCUIT_ASSEMBLE, std::move(args)).Forget();
    ASSERT_TRUE(Until([&] { return engine::cloud::Analytics::events().size() > sent; }));
    page = dynamic_cast<Page_CircuitAssemble*>(Manager().CurrentPage());
    ASSERT_TRUE(page);
    // The controller is a component on the page's own object, so it can be read only once the page
    // is known.
    controller = page->GetComponent<Controller_CircuitAssemble>();
    ASSERT_TRUE(controller);
  }
  void OpenFiveSteps() { Open(engine::Args{FiveSteps(), 12, true}); }

  // The tick gives the press one frame to take effect. Pressing a locked button is allowed and
  // does nothing, which the guided walk relies on.
  static void Press(const engine::Ref<DesignSystem::CustomButton>& button) {
    ASSERT_TRUE(button);
    button->Press();
    engine::Loop::Tick(1.0 / 60);
  }
  // A button absent from the template gives false just like a locked one, so a false result alone
  // does not prove that the button is there.
  static bool On(const engine::Ref<DesignSystem::CustomButton>& button) { return button && button->interactable(); }
  bool GuideShown() const { return page->tr_guide->gameObject()->activeSelf(); }
  // Any material on the mascot's image counts as grey, because the coloured look has none. While
  // the grey material is still loading this is false too.
  bool TekGrey() const { return page->tekGrayScale->GetComponent<engine::Image>()->material != nullptr; }
  engine::GameObject* ModelPart(const std::string& path) const {
    // The copy is found by its name, so call this only while a lesson whose model is called
    // "Model" is open. A path that does not exist below it gives null.
    engine::Transform* found = engine::GameObject::Find("Model(Clone)")->transform()->Find(path);
    return found ? found->gameObject() : nullptr;
  }
  template <class P>
  P* OpenPopup() {
    // A popup can take some frames to open, so this waits for the stack to fill and then takes its
    // last entry. The result is null when the stack stays empty or the last popup is of another
    // type; a stack that already holds a popup is not waited for.
    Until([] { return !Manager().PopupStack().empty(); });
    std::vector<Frame*> popups = Manager().PopupStack();
    return popups.empty() ? nullptr : dynamic_cast<P*>(popups.back());
  }
  // Events of earlier openings in the same test are included, so callers that open more than once
  // compare the count before and after.
  static std::vector<engine::cloud::AnalyticsEvent> Events(const std::string& name) {
    std::vector<engine::cloud::AnalyticsEvent> found;
    for (const auto& e : engine::cloud::Analytics::events())
      if (e.name == name) found.push_back(e);
    return found;
  }
  // Counts log lines, not occurrences: a line holding the fragment twice adds one. The level of
  // the line is not looked at.
  size_t Warnings(const std::string& fragment) const {
    size_t n = 0;
    for (const std::string& line : log.Texts()) n += line.find(fragment) != std::string::npos;
    return n;
  }

  Page_CircuitAssemble* page = nullptr;
  Controller_CircuitAssemble* controller = nullptr;
};

// Checks the state that opening alone produces, before any button is pressed.
TEST_F(CircuitLesson, OpensOnStepZeroWithTheModelPlacedAndPreviousAndReplayLocked) {
  OpenFiveSteps();
  EXPECT_EQ(controller->index, 0);
  // stepCount is the last index, not the number of steps, so five steps give 4.
  EXPECT_EQ(controller->stepCount, 4);
  EXPECT_EQ(controller->maxAnimLength, 4);
  // Step 0 is plain, so no guided step has been reached yet.
  EXPECT_EQ(controller->bestIndex, -1);
  ASSERT_EQ(controller->guideSprites.size(), 5u);
  EXPECT_FALSE(controller->guideSprites[0]);
  ASSERT_TRUE(controller->guideSprites[1]);
  EXPECT_EQ(controller->guideSprites[1]->name, "guide_led");
  EXPECT_EQ(controller->guideSprites[2]->name, "guide_resistor");
  EXPECT_TRUE(controller->animationPlayer);
  EXPECT_EQ(engine::GameObject::Find("Main Camera") != nullptr, true);  // the lesson's scene
  EXPECT_FALSE(ModelPart("Led")->activeSelf());                        // step 0 hid the parts
  EXPECT_FALSE(On(page->btn_prev));
  EXPECT_FALSE(On(page->btn_replay));
  EXPECT_TRUE(On(page->btn_next));
  EXPECT_FALSE(GuideShown());
  EXPECT_FALSE(page->IsWiringShown());
  EXPECT_FALSE(On(page->btn_tek));
  // The grey look is in place because loading the guide pictures gave the material time to arrive.
  // The one-step lesson, which has no pictures to load, shows the other case.
  EXPECT_TRUE(TekGrey());
  EXPECT_TRUE(page->btn_allParts->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(page->slider_steps->value(), 0);
}

// Follows one pupil forward through all five steps and back again, so the same steps are seen on a
// first and on a later visit.
TEST_F(CircuitLesson, GuidedStepsLockOnTheFirstVisitOnlyAndTheGuideButtonWalksTheChain) {
  OpenFiveSteps();
  Press(page->btn_next);  // step 1: guided, chains into step 2
  EXPECT_EQ(controller->index, 1);
  EXPECT_TRUE(GuideShown());
  EXPECT_FALSE(On(page->btn_next));
  EXPECT_FALSE(On(page->btn_prev));
  EXPECT_FALSE(On(page->btn_replay));
  EXPECT_EQ(page->txt_ok->text, "Next");
  EXPECT_EQ(page->text_guide->text, "Put the LED's long leg in row 13.");
  EXPECT_TRUE(page->tr_guideImage->gameObject()->activeSelf());
  EXPECT_EQ(page->image_guide->sprite->name, "guide_led");
  auto* layout = page->tr_guideImage->GetComponent<engine::LayoutElement>();
  // 480 by 270 is the size of the guide_led picture, which SetGuide copies into the layout's
  // minimum.
  EXPECT_FLOAT_EQ(layout->minWidth, 480);
  EXPECT_FLOAT_EQ(layout->minHeight, 270);
  EXPECT_TRUE(On(page->btn_tek) == false && !TekGrey());  // guided without wiring: coloured, not pressable
  EXPECT_TRUE(ModelPart("Led")->activeSelf());             // the insert shows the part
  Press(page->btn_next);                                   // locked: nothing
  EXPECT_EQ(controller->index, 1);

  Press(page->btn_guide);  // "next" in the guide box: step 2, guided, first visit
  EXPECT_EQ(controller->index, 2);
  // bestIndex has risen to the guided step just entered. Steps at or below it no longer lock when
  // they are entered again, as the way back shows.
  EXPECT_EQ(controller->bestIndex, 2);
  EXPECT_FALSE(On(page->btn_next));
  // Step 2 has no guideGroup and so ends the chain. Its button reads "OK" and unlocks the
  // navigation in place, where step 1's "Next" moved on to the following step.
  EXPECT_EQ(page->txt_ok->text, "OK");
  Press(page->btn_guide);  // OnClickCheck
  EXPECT_FALSE(GuideShown());
  EXPECT_TRUE(On(page->btn_next) && On(page->btn_prev) && On(page->btn_replay));
  EXPECT_TRUE(TekGrey());
  EXPECT_FALSE(On(page->btn_tek));

  Press(page->btn_next);  // step 3: guided, no picture
  EXPECT_EQ(controller->index, 3);
  EXPECT_FALSE(On(page->btn_next));
  // The picture object must be off here, or step 2's resistor picture would still be showing.
  EXPECT_FALSE(page->tr_guideImage->gameObject()->activeSelf());
  Press(page->btn_guide);
  Press(page->btn_next);  // step 4: wiring
  EXPECT_EQ(controller->index, 4);
  EXPECT_FALSE(GuideShown());
  EXPECT_TRUE(page->IsWiringShown());
  // A wiring step makes the mascot pressable as well as coloured, in contrast to step 1, where it
  // was only coloured.
  EXPECT_TRUE(On(page->btn_tek));
  EXPECT_FALSE(TekGrey());
  // Two presses on the mascot hide the panel and bring it back; btn_wiringPopup, pressed while the
  // panel is shown, hides it.
  Press(page->btn_tek);
  EXPECT_FALSE(page->IsWiringShown());
  Press(page->btn_tek);
  EXPECT_TRUE(page->IsWiringShown());
  Press(page->btn_wiringPopup);
  EXPECT_FALSE(page->IsWiringShown());

  Press(page->btn_prev);  // later visits lock nothing
  EXPECT_EQ(controller->index, 3);
  EXPECT_TRUE(GuideShown());
  EXPECT_TRUE(On(page->btn_next) && On(page->btn_prev));
  // Previous from step 3 stops at step 2, because step 2 has no guideGroup and GetGroupStart(2) is
  // 2 itself.
  Press(page->btn_prev);
  EXPECT_EQ(controller->index, 2);
  EXPECT_TRUE(On(page->btn_prev));
  Press(page->btn_prev);
  EXPECT_EQ(controller->index, 1);
  EXPECT_EQ(page->txt_ok->text, "Next");
  EXPECT_TRUE(On(page->btn_next));
  // On a later visit next lands on GetGroupEnd(1), which is 2. This chain is so short that its end
  // is also the very next step.
  Press(page->btn_next);  // the chain's end
  EXPECT_EQ(controller->index, 2);
  Press(page->btn_prev);  // back into the chain: its start; and from there previous skips the chain
  EXPECT_EQ(controller->index, 1);
  Press(page->btn_prev);
  EXPECT_EQ(controller->index, 0);
  // Back on step 0 previous and replay are locked again, as they were right after opening.
  EXPECT_FALSE(On(page->btn_prev));
  EXPECT_FALSE(On(page->btn_replay));
}

TEST_F(CircuitLesson, GroupEndAndStartFindTheChainsEdges) {
  OpenFiveSteps();
  struct Case {
    int s, end, start;
  };
  // Step 1 is the only one with guideGroup. From 1 the search upwards stops at 2 and the search
  // downwards at 0; each other step stops at once and is its own start and end.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 2, 0}, Case{2, 2, 2}, Case{3, 3, 3}, Case{4, 4, 4}}) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(controller->GetGroupEnd(c.s), c.end);
    EXPECT_EQ(controller->GetGroupStart(c.s), c.start);
  }
}

TEST_F(CircuitLesson, AGuidedChainEndingOnTheLastStepLeadsToTheFinishPopup) {
  auto practice = std::make_shared<CircuitAssemble>();
  practice->circuitStep = {Step("text_circuitLesson_board"), Step("text_circuitLesson_led", true, true),
                           Step("text_circuitLesson_resistor", true, true)};
  // Each of the three steps has an entry without pairs, so nothing plays and the animation content
  // is complete.
  practice->model = Model({{}, {}, {}});
  Open(engine::Args{practice, 5, true});
  // Steps 1 and 2 both chain, so the search runs off the end. stepCount is 2, and the result is 2
  // + 1 = 3, a step that does not exist and therefore means the finish.
  EXPECT_EQ(controller->GetGroupEnd(1), 3);
  // Going down from 2 passes step 1, which also chains, and stops at step 0.
  EXPECT_EQ(controller->GetGroupStart(2), 0);
  Press(page->btn_next);
  Press(page->btn_guide);  // into step 2, the chain's last
  EXPECT_EQ(controller->index, 2);
  // The label stays "Next" on the last step, since it follows guideGroup and not the position in
  // the lesson.
  EXPECT_EQ(page->txt_ok->text, "Next");
  Press(page->btn_guide);  // past the last step
  EXPECT_TRUE(controller->isEnd);
  ASSERT_TRUE(OpenPopup<Popup_TwoBtnFinish>());
  Press(OpenPopup<Popup_TwoBtnFinish>()->button_firstBtn);  // stay
  EXPECT_TRUE(Manager().PopupStack().empty());

  controller->CheckSteps(1);  // a later visit: next skips the chain, which runs to the end
  EXPECT_TRUE(On(page->btn_next));
  Press(page->btn_next);
  // Entering step 1 again cleared isEnd, so a true value here comes from this second finish.
  EXPECT_TRUE(controller->isEnd);
  // The skip left from step 1, yet index now reads 2: finishing puts it on the last step and never
  // on 3.
  EXPECT_EQ(controller->index, 2);
  EXPECT_EQ(TopPopupKey(), "POPUP_TWO_BTN_FINISH");
}

TEST_F(CircuitLesson, TheProgressBarFollowsTheSteps) {
  struct Case {
    int i, max, value;
  };
  // The share of 99 is cut down to a whole number: step 1 of 4 is 24.75 and gives 24, step 7 of
  // 100 is 6.93 and gives 6. A step past the last one stays at 99, and a last step of 0 gives 0
  // where a plain division would divide by zero.
  for (const Case& c : {Case{0, 4, 0}, Case{1, 4, 24}, Case{2, 4, 49}, Case{3, 4, 74}, Case{4, 4, 99}, Case{0, 0, 0},
                        Case{5, 4, 99}, Case{1, 3, 33}, Case{7, 100, 6}}) {
    SCOPED_TRACE(std::to_string(c.i) + "/" + std::to_string(c.max));
    EXPECT_EQ(Controller_CircuitAssemble::ProgressOf(c.i, c.max), c.value);
  }
  OpenFiveSteps();
  const float values[] = {0, 24, 49, 74, 99};
  for (int i = 0; i < 5; ++i) {
    // Calling CheckSteps directly passes over the guide locks, so each value can be read without
    // pressing the guide button.
    controller->CheckSteps(i);
    EXPECT_FLOAT_EQ(page->slider_steps->value(), values[i]) << "step " << i;
  }
}

TEST_F(CircuitLesson, AOneStepLessonStaysAtZeroAndNextOpensTheFinishPopup) {
  auto practice = std::make_shared<CircuitAssemble>();
  practice->circuitStep = {Step("text_circuitLesson_board")};
  practice->model = Model({{}});
  // Only the practice is passed, which also covers the defaults for the step id and the learning
  // flag.
  Open(engine::Args{practice});
  EXPECT_FLOAT_EQ(page->slider_steps->value(), 0);
  // Nothing was awaited before step 0, so the grey material had not loaded: the mascot keeps its look.
  EXPECT_FALSE(page->mat_gray);
  EXPECT_FALSE(TekGrey());
  EXPECT_FALSE(On(page->btn_tek));
  // stepCount is 0 here, so a single press already leads past the last step.
  Press(page->btn_next);
  EXPECT_EQ(TopPopupKey(), "POPUP_TWO_BTN_FINISH");
  // Finishing does not move the bar: it keeps the value of step 0 even though the lesson is
  // complete.
  EXPECT_FLOAT_EQ(page->slider_steps->value(), 0);
}

TEST_F(CircuitLesson, WiringRowsShowTheStoredTextsColoursAndRoundedOuterCorners) {
  OpenFiveSteps();
  controller->CheckSteps(4);
  Seconds(0.1);
  std::vector<WiringInfoRow*> rows = page->Rows();
  ASSERT_EQ(rows.size(), 3u);
  const engine::Color grey = WiringInfoRow::TEXT_GREY;
  struct Expect {
    std::string wire, port;
    engine::Color wireText, portText, wireSwatch, portSwatch;
    Radii wireRadii, portRadii;
  };
  // The second row is the one between the outer rows, so all its corners are square, and its port
  // swatch is white because its colour code does not parse. In the first row the port text is
  // grey, as its white flag is off.
  const Expect expected[] = {
      {"Red", "button_ok", engine::Color::white, grey, engine::Color::FromBytes(0xDB, 0x2D, 0x1F),
       engine::Color::FromBytes(0xF9, 0xF9, 0xF9), {30, 0, 0, 0}, {0, 30, 0, 0}},
      {"Black", "GND", grey, engine::Color::white, engine::Color::FromBytes(0x23, 0x25, 0x27), engine::Color::white,
       {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"Yellow", "5V", engine::Color::white, engine::Color::white, engine::Color::FromBytes(0xFF, 0xEB, 0x04),
       engine::Color::FromBytes(0x3D, 0x3D, 0x3D), {0, 0, 0, 30}, {0, 0, 30, 0}},
  };
  // Rows come back in the order of wiringInfo, so index k of both lists is the same row.
  for (size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(k);
    const Expect& e = expected[k];
    EXPECT_EQ(rows[k]->wiringInfoText->text, e.wire);
    EXPECT_EQ(rows[k]->portInfoText->text, e.port);  // shown as stored, never localised
    EXPECT_EQ(rows[k]->wiringInfoText->color, e.wireText);
    EXPECT_EQ(rows[k]->portInfoText->color, e.portText);
    EXPECT_EQ(rows[k]->img_wire->color, e.wireSwatch);
    EXPECT_EQ(rows[k]->img_port->color, e.portSwatch);
    EXPECT_EQ(rows[k]->wiringInfo->cornerRadii, e.wireRadii);
    EXPECT_EQ(rows[k]->portInfo->cornerRadii, e.portRadii);
    EXPECT_EQ(rows[k]->portBg->cornerRadii, e.portRadii);
  }
  // 89 / 255 is about 0.349, which pins the grey itself and not only its use in the rows.
  EXPECT_FLOAT_EQ(grey.r, 0.34901962f);

  // Entering the step again rebuilds the table; a single row rounds both ends.
  controller->data->circuitStep[4].wiringInfo.resize(1);
  controller->CheckSteps(4);
  // No frame passes between the rebuild and this read. The three old copies may still exist at
  // this point, but they are inactive, so the count is 1 and not 4.
  rows = page->Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->wiringInfo->cornerRadii, (Radii{30, 0, 0, 30}));
  EXPECT_EQ(rows[0]->portInfo->cornerRadii, (Radii{0, 30, 30, 0}));
  controller->CheckSteps(3);  // not shown: the panel hides, its rows stay
  EXPECT_FALSE(page->IsWiringShown());
  // The row that stays is dropped the next time the panel is shown with new rows.
  EXPECT_EQ(page->Rows().size(), 1u);
}

TEST_F(CircuitLesson, WireActionsShowTheNumberedWiresAndNamesWithoutANumberPlayNothing) {
  OpenFiveSteps();
  controller->CheckSteps(3);  // "wire2"
  engine::GameObject* wires = ModelPart("Wires");
  // Reads the wires' own active flags, one for each number from 0 to 4, so a whole action can be
  // compared at once.
  auto shown = [&] {
    std::vector<bool> s;
    for (int k = 0; k < 5; ++k) s.push_back(ModelPart("Wires/Wire" + std::to_string(k))->activeSelf());
    return s;
  };
  EXPECT_TRUE(wires->activeSelf());
  // "wire2" shows the wires up to and including number 2, not that wire alone.
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false}));
  // The number may follow directly or after a space, and "rewire" counts because it holds "wire".
  // Without a number the result is nullopt, which is not the same as 0, a valid wire.
  EXPECT_EQ(Controller_CircuitAssemble::WireNumberOf("wire2"), 2);
  EXPECT_EQ(Controller_CircuitAssemble::WireNumberOf("rewire 3"), 3);
  EXPECT_EQ(Controller_CircuitAssemble::WireNumberOf("wire"), std::nullopt);
  EXPECT_EQ(Controller_CircuitAssemble::WireNumberOf("rewire"), std::nullopt);
  EXPECT_EQ(Controller_CircuitAssemble::WireNumberOf("wirex"), std::nullopt);

  Press(page->btn_guide);  // unlocks replay
  // The entry is edited in place through a reference, so the next replay plays the new name
  // without opening the lesson again.
  Modules::AnimationInfo& step3 = controller->animationPlayer->AnimationInfos[3];
  // Both names hold "wire" but no number, so a replay must leave the wires exactly as "wire2" set
  // them.
  for (const char* name : {"wire", "rewire"}) {
    SCOPED_TRACE(name);
    step3.Name = {name};
    Press(page->btn_replay);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(Warnings(std::string("\"") + name + "\" on Wires names no wire number"), 1u);
    // The second replay meets the same fault, and the count has to stay at 1.
    Press(page->btn_replay);  // logged once
    EXPECT_EQ(Warnings(std::string("\"") + name + "\" on Wires names no wire number"), 1u);
  }
  // Zero is a real wire number: wire 0 stays shown while wires 1 and 2, shown before, are hidden.
  step3.Name = {"rewire0"};
  Press(page->btn_replay);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(CircuitLesson, TheFinishPopupKeepsThePupilOnTheLastStepAndExitLeavesForTheLobby) {
  OpenFiveSteps();
  controller->CheckSteps(4);
  Press(page->btn_next);
  auto* finish = OpenPopup<Popup_TwoBtnFinish>();
  ASSERT_TRUE(finish);
  EXPECT_EQ(finish->text_message->text, "You have built the whole circuit!");
  EXPECT_EQ(finish->text_firstBtnTxt->text, "Stay");
  EXPECT_EQ(finish->text_secondBtnTxt->text, "Exit");
  EXPECT_TRUE(finish->gameObj_tek->activeSelf());
  EXPECT_FALSE(finish->gameObj_nilo->activeSelf());
  // The finish lies past the last step, but index stays on 4, so staying needs no step to be
  // entered again.
  EXPECT_EQ(controller->index, 4);
  EXPECT_TRUE(controller->isEnd);
  Press(finish->button_firstBtn);
  EXPECT_TRUE(Manager().PopupStack().empty());
  EXPECT_EQ(controller->index, 4);
  Press(page->btn_next);  // again
  // The first popup was closed, so the pointer has to be fetched again before its buttons are
  // used.
  finish = OpenPopup<Popup_TwoBtnFinish>();
  ASSERT_TRUE(finish);
  Seconds(0.6);  // its opening slide
  Press(finish->button_secondBtn);
  // Leaving loads another scene, which takes a number of frames, so the test waits until the lobby
  // is back.
  ASSERT_TRUE(Until(InLobby));
  EXPECT_TRUE(Manager().PopupStack().empty());
  EXPECT_TRUE(LobbyRefreshed());
  EXPECT_EQ(engine::GameObject::Find("Model(Clone)"), nullptr);  // the model went with the lesson's scene
}

// The same button behaves in two ways, depending on whether the finish popup has been shown since
// the last step was entered.
TEST_F(CircuitLesson, BackAsksBeforeTheEndAndLeavesAtOnceAfterTheFinishPopup) {
  OpenFiveSteps();
  Press(page->btn_back);
  auto* ask = OpenPopup<Popup_TwoBtnDefault>();
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->txt_title->text, "Quit the lesson");
  EXPECT_EQ(ask->txt_message->text, "Leave the lesson now?");
  EXPECT_EQ(ask->txt_firstBtnTxt->text, "Cancel");
  EXPECT_EQ(ask->txt_secondBtnTxt->text, "Exit");
  EXPECT_TRUE(ask->gmo_surprisedTek->activeSelf());
  Press(ask->btn_firstBtn);
  EXPECT_TRUE(Manager().PopupStack().empty());
  // Cancel must leave the same page object open, not a newly opened lesson.
  EXPECT_EQ(Manager().CurrentPage(), page);

  // The last step is 4, so 5 goes straight to the finish popup and sets isEnd.
  controller->CheckSteps(5);  // finished
  Press(OpenPopup<Popup_TwoBtnFinish>()->button_firstBtn);
  // Staying enters no step, so isEnd is still set and back leaves without asking.
  Press(page->btn_back);
  EXPECT_TRUE(Manager().PopupStack().empty());
  ASSERT_TRUE(Until(InLobby));
  EXPECT_TRUE(LobbyRefreshed());
}

TEST_F(CircuitLesson, BackThroughTheQuitPopupLeavesForTheLobby) {
  OpenFiveSteps();
  Press(page->btn_back);
  auto* ask = OpenPopup<Popup_TwoBtnDefault>();
  ASSERT_TRUE(ask);
  // The second button is Exit, the one the test before left unpressed.
  Press(ask->btn_secondBtn);
  ASSERT_TRUE(Until(InLobby));
  EXPECT_TRUE(LobbyRefreshed());
}

TEST_F(CircuitLesson, BothEventsCarryTheOpenersCourseAndStep) {
  struct Case {
    engine::Args tail;
    int64_t courseId;
    std::string pageName;
    int64_t stepId;
  };
  // With learning on, the event carries course 1 and the page name is "learning"; with it off they
  // are 3 and "exploring". The last case passes neither value and so expects the defaults, step id
  // 0 and learning on.
  for (Case& c : std::vector<Case>{{engine::Args{12, true}, 1, "learning", 12},
                                   {engine::Args{7, false}, 3, "exploring", 7},
                                   {engine::Args{}, 1, "learning", 0}}) {
    SCOPED_TRACE(c.pageName + std::to_string(c.stepId));
    // page is still null in the first round, where there is no lesson to leave.
    if (page) Leave();
    engine::Args args{FiveSteps()};
    // The practice comes first and the rest of the arguments follow it, in the order in which the
    // opener passes them.
    args.insert(args.end(), c.tail.begin(), c.tail.end());
    // Both counts are taken before opening, so each round can show that it added exactly one event
    // of each kind.
    const size_t viewed = Events("viewed_learningCircuit").size(), done = Events("viewed_circuitComplete").size();
    Open(args);
    ASSERT_EQ(Events("viewed_learningCircuit").size(), viewed + 1);
    EXPECT_EQ(Events("viewed_learningCircuit").back().parameters,
              (std::vector<engine::cloud::Parameter>{{"learningCourseId", c.courseId}, {"stepId", c.stepId}}));
    // Past the last step the finish popup opens, which is where the completion event is sent.
    controller->CheckSteps(5);
    ASSERT_EQ(Events("viewed_circuitComplete").size(), done + 1);
    EXPECT_EQ(Events("viewed_circuitComplete").back().parameters,
              (std::vector<engine::cloud::Parameter>{{"pageName", c.pageName}, {"stepId", c.stepId}}));
  }
}

// The parts list under 96 is the maker space's popup (its own tests show the cards); the lesson hands
// it its parts.
TEST_F(CircuitLesson, ThePartsButtonOpensThePartsListWithTheLessonsPartsAndHidesWithoutParts) {
  OpenFiveSteps();
  Press(page->btn_allParts);
  ASSERT_TRUE(Until([] { return testing::OpenedProbe(FRAME_KEY::POPUP_CIRCUIT_ASSEMBLE_PARTS) != nullptr; }));
  const engine::Args* args = testing::ProbeArgs(FRAME_KEY::POPUP_CIRCUIT_ASSEMBLE_PARTS);
  ASSERT_TRUE(args);
  // An argument of another type gives an empty list here, and the size check on the next line then
  // fails cleanly.
  std::vector<Parts> parts = args->Get<std::vector<Parts>>(0).value_or(std::vector<Parts>{});
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].name, "LED");
  EXPECT_EQ(parts[1].count, 3);
  EXPECT_EQ(parts[1].partImage.subObjectName, "part_wire");
  Manager().CloseFrame(false);

  auto bare = FiveSteps();
  // A lesson without parts hides the button, so there is no way to open an empty list.
  bare->parts.clear();
  Leave();
  Open(engine::Args{bare, 1, true});
  EXPECT_FALSE(page->btn_allParts->gameObject()->activeSelf());
}

TEST_F(CircuitLesson, OpeningWithoutAPracticeLogsAndClosesThePage) {
  // The three cases are no arguments, a first argument of the wrong type, and a null practice
  // followed by a step id.
  for (engine::Args args : {engine::Args{}, engine::Args{std::string("practice")}, engine::Args{nullptr, 3}}) {
    // The page is opened directly because Open waits for an analytics event, and these openings
    // send none.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_CIRCUIT_ASSEMBLE, args).Forget();
    Seconds(0.5);
    EXPECT_NE(testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START), nullptr);
    EXPECT_TRUE(LobbyRefreshed());
    // Cleared for the next round, where an old entry would make LobbyRefreshed true before
    // anything had happened.
    testing::Journal().clear();
    EXPECT_EQ(Events("viewed_learningCircuit").size(), 0u);
  }
  // Each opening logs the fault once, which makes three over the three rounds.
  EXPECT_EQ(Warnings("opened without a circuit practice"), 3u);
}

TEST_F(CircuitLesson, ContentFaultsPlayNothingAndAreLoggedOnce) {
  auto practice = FiveSteps();
  practice->circuitStep[2].guideImage = {"circuits/lesson/NoSuchAtlas", "guide"};
  // Two entries for five steps; the second pairs two players with one name, one of them missing.
  practice->model = Model({{{"Led", "on"}}, {{"Led", "insert"}, {"Nowhere", "on"}, {"Wires", "wire1"}}});
  Open(engine::Args{practice});
  // The slot stays empty, so the step can be walked like one without a picture and the other
  // indexes keep matching their steps.
  EXPECT_FALSE(controller->guideSprites[2]);
  EXPECT_EQ(Warnings("guide picture missing: circuits/lesson/NoSuchAtlas/guide"), 1u);
  // Each step is entered twice, so a fault logged on each visit would be counted twice below.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 5; ++i) controller->CheckSteps(i);
  Seconds(1.5);
  EXPECT_EQ(Warnings("AnimationInfos has 2 entries for 5 steps: step 2 plays nothing"), 1u);
  // The 1 at the end is the place within the entry: "Led" is 0, "Nowhere" is 1 and "Wires" is 2.
  EXPECT_EQ(Warnings("step 1 has a missing player at 1"), 1u);
  // A player that cannot be found does not stop the ones after it: "Wires" at position 2 still
  // played "wire1".
  EXPECT_TRUE(ModelPart("Wires/Wire1")->activeSelf());
  // Names and players of different lengths: only the pairs play.
  controller->animationPlayer->AnimationInfos[1].Name = {"off"};
  controller->CheckSteps(1);
  controller->CheckSteps(1);
  // Three players now share a single name, so only "Led" has an action, and it is "off".
  EXPECT_FALSE(ModelPart("Led")->activeSelf());
  EXPECT_EQ(Warnings("step 1 pairs 3 players with 1 names"), 1u);

  Leave();
  auto plain = FiveSteps();
  // This model has its parts but no player on the root, so entering a step finds nothing to play
  // with.
  plain->model = Model({}, false);
  Open(engine::Args{plain});
  EXPECT_FALSE(controller->animationPlayer);
  controller->CheckSteps(1);
  EXPECT_EQ(Warnings("has no AnimationPlayer"), 1u);

  Leave();
  auto modelless = FiveSteps();
  // A practice without a model still opens, and its steps can be entered.
  modelless->model = nullptr;
  Open(engine::Args{modelless});
  controller->CheckSteps(3);
  EXPECT_EQ(controller->index, 3);
}

// The shipped practice, as the learning course hands it over: loaded from the store and walked to the end.
TEST_F(CircuitLesson, TheShippedPracticeWalksToTheFinishPopup) {
  engine::Task<std::shared_ptr<CircuitAssemble>> load =
      ResourceManager::Instance()->LoadAssetAsync<CircuitAssemble>("circuits/lesson/Practice_LedCircuit");
  ASSERT_TRUE(Until([&] { return load.IsCompleted(); }));
  std::shared_ptr<CircuitAssemble> practice = load.Result();
  ASSERT_TRUE(practice && practice->model);
  Open(engine::Args{practice, 3, true});
  EXPECT_EQ(controller->stepCount, 4);
  EXPECT_EQ(controller->guideSprites[1]->name, "guide_led");
  EXPECT_EQ(controller->guideSprites[2]->name, "guide_resistor");
  // The guard ends the loop after 20 rounds if some step never lets the walk go on; the isEnd
  // check after the loop then fails and the test does not hang.
  for (int guard = 0; guard < 20 && !controller->isEnd; ++guard) {
    // While the guide box is shown its button is the way forward: on a chained step it moves on,
    // on another it hides the box and unlocks. In the second case the next round finds no box and
    // presses next.
    if (GuideShown())
      Press(page->btn_guide);
    else
      Press(page->btn_next);
    Seconds(2);  // the step's animations end
  }
  EXPECT_TRUE(controller->isEnd);
  EXPECT_EQ(TopPopupKey(), "POPUP_TWO_BTN_FINISH");
  // The wiring table still holds its rows behind the finish popup.
  EXPECT_EQ(page->Rows().size(), 3u);
  for (const char* part : {"Board/Led", "Board/Resistor", "Board/Wires/Wire0", "Board/Wires/Wire2"})
    EXPECT_TRUE(engine::GameObject::Find("Model_LedCircuit(Clone)")->transform()->Find(part)->gameObject()->activeSelf())
        << part;
  // The insert has come to rest by now, so the LED's final position can be compared as exact
  // numbers.
  EXPECT_EQ(engine::GameObject::Find("Model_LedCircuit(Clone)")->transform()->Find("Board/Led")->localPosition(),
            (engine::Vector3{0.5f, 0, 0}));
  EXPECT_EQ(Warnings("Controller_CircuitAssemble"), 0u);  // no content fault
  EXPECT_EQ(Warnings("AnimationPlayer"), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u);
}

}  // namespace
}  // namespace KIVO
