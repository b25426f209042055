// Taps on the 3D board (push button presses, input panels and their analytics event) and the mission
// widgets: joystick tabs, mood lamp, mission card, mission scroll view and the one-button sub-page.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/ui/palette/KIVOColor.h"
#include "board/inputs/modules/SensorModules.h"
#include "board/inputs/sources/ButtonSource.h"
#include "course/mission/BlockCodingMissionTutorial.h"
#include "course/mission/taps/MissionWidgets.h"
#include "course/mission/taps/TouchedInputModule.h"
#include "platform/camera/Camera.h"
#include "platform/cloud/Analytics.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/values/Args.h"
#include "platform/device/i18n/Localization.h"
#include "platform/world/driver/WorldDriver.h"
#include "platform/world/physics/Collider.h"

namespace LearningCourse::testing {
namespace {

using D = KIVO::Enum::INPUT_DEVICE;
using Common::TouchedInputModule;

// The engine keeps global state, so the loop is reset both before and after a test; no test then
// sees objects left by another one.
class Taps : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    engine::Log::SetConsoleEnabled(false);
  }
  void TearDown() override { engine::Loop::Reset(); }
};

// A board in front of the main camera: a push button straight ahead (screen centre), a photoresistor
// and a sound sensor to its right and left, a plain collider above, an object with both a button
// source and a module below; the panels of the light (two), the sound sensor and the button.
class TestBoard : public Taps {
 protected:
  void SetUp() override {
    // The base reset has to come first, since the objects created below must live in the freshly
    // reset loop.
    Taps::SetUp();
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<engine::Camera>();
    board = engine::GameObject::Create("Board");
    touch = board->AddComponent<TouchedInputModule>();

    button = AddButton("Switch", {0, 0, 5});
    light = Place<Simulation::PhotoresistorSensor>("Light", {2, 0, 5}, D::PHOTORESISTOR_SENSOR);
    sound = Place<Simulation::SoundSensor>("Sound", {-2, 0, 5}, D::SOUND_SENSOR);
    // Transform is not an input module, so Place adds just the collider and ignores the device
    // given here. A tap can hit this object but finds nothing on it to act on.
    Place<engine::Transform>("Plain", {0, 2, 5}, D::SERIAL_MONITOR);
    both = AddButton("Both", {0, -2, 5});
    // The module gets the tact switch device, for which a panel exists. If the module were chosen
    // over the button, SwitchPanel would open and give it away.
    both->gameObject()->AddComponent<Simulation::TactSwitch>()->CurrentInputDevice = D::TACT_SWITCH;

    lightPanels = {Panel("LightPanelA", D::PHOTORESISTOR_SENSOR), Panel("LightPanelB", D::PHOTORESISTOR_SENSOR)};
    soundPanel = Panel("SoundPanel", D::SOUND_SENSOR);
    switchPanel = Panel("SwitchPanel", D::TACT_SWITCH);
    // The list order is also the order in which Shown() reports names. canTouch is left at its
    // default of false, so a test that taps has to enable it first.
    touch->SetInputSourceContainers({lightPanels[0], lightPanels[1], soundPanel, switchPanel});
  }

  Simulation::ButtonSource* AddButton(const std::string& name, engine::Vector3 at) {
    engine::GameObject* object = engine::GameObject::Create(name, board);
    object->transform()->SetLocalPosition(at);
    object->AddComponent<engine::BoxCollider>();
    auto* source = object->AddComponent<Simulation::ButtonSource>();
    source->CurrentInputDevice = D::TACT_SWITCH;
    // The cap is a child of its own, so pressing moves the cap and leaves the collider on the
    // parent where the finger can still hit it.
    source->tr_button = engine::GameObject::Create("Cap", object)->transform();
    source->downPosition = {0, -0.1f, 0};
    return source;
  }

  // Builds a board child with a collider, which the hit test needs. An input module type is added
  // and given its device; for another type the component is only looked up, which suits Transform
  // because an object has one from the start.
  template <class M>
  M* Place(const std::string& name, engine::Vector3 at, D device) {
    engine::GameObject* object = engine::GameObject::Create(name, board);
    object->transform()->SetLocalPosition(at);
    object->AddComponent<engine::BoxCollider>();
    if constexpr (std::is_base_of_v<Simulation::InputModule, M>) {
      M* module = object->AddComponent<M>();
      module->CurrentInputDevice = device;
      return module;
    } else {
      return object->GetComponent<M>();
    }
  }

  // A hidden panel with one source of device.
  InputSourceContainer* Panel(const std::string& name, D device) {
    engine::GameObject* object = engine::GameObject::Create(name);
    auto* panel = object->AddComponent<InputSourceContainer>();
    auto* source = engine::GameObject::Create(name + ".Source", object)->AddComponent<Simulation::ButtonSource>();
    source->CurrentInputDevice = device;
    panel->sources.emplace_back(source);
    // Hidden last, once the source is in place, so that a panel seen active later must have been
    // opened by the code under test.
    object->SetActive(false);
    return panel;
  }

  // Reads each panel's own active flag and lists names in a fixed order, not in the order of
  // opening. It dereferences all four panels, so it must not be called after one of them was
  // destroyed.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (InputSourceContainer* panel : {lightPanels[0], lightPanels[1], soundPanel, switchPanel})
      if (panel->gameObject()->activeSelf()) names.push_back(panel->gameObject()->name);
    return names;
  }

  // Collects the inputType of the logged events in sending order and checks each event's name on
  // the way. An event without that parameter adds no entry, so comparing the whole list also
  // catches a missing parameter. A value that is not a string makes std::get throw and fails the
  // test.
  static std::vector<std::string> InputTypes() {
    std::vector<std::string> types;
    for (const auto& event : engine::cloud::Analytics::events()) {
      EXPECT_EQ(event.name, "viewed_inputDeviceTab");
      for (const auto& parameter : event.parameters)
        if (parameter.name == "inputType") types.push_back(std::get<std::string>(parameter.value));
    }
    return types;
  }

  // These are plain pointers to objects the engine owns; they do not turn null when a test
  // destroys their object.
  engine::GameObject* board = nullptr;
  TouchedInputModule* touch = nullptr;
  Simulation::ButtonSource* button = nullptr;
  Simulation::ButtonSource* both = nullptr;
  Simulation::PhotoresistorSensor* light = nullptr;
  Simulation::SoundSensor* sound = nullptr;
  std::vector<InputSourceContainer*> lightPanels;
  InputSourceContainer* soundPanel = nullptr;
  InputSourceContainer* switchPanel = nullptr;
};

// Covers both kinds of target with touch still off: a module tap that would open panels and log an
// event, and a finger on the button that would press it and vibrate.
TEST_F(TestBoard, TapsAreIgnoredUntilCanTouch) {
  // Vibrations are compared with a count taken here, so the test does not depend on the request
  // list starting empty.
  const size_t buzzes = engine::Vibration::requests().size();
  ASSERT_TRUE(engine::ui::TapWorld("Board/Light"));
  ASSERT_TRUE(engine::ui::Fingers("down 0 960 540\nframe"));
  EXPECT_FALSE(button->isBtnDown);
  EXPECT_EQ(engine::Vibration::requests().size(), buzzes);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(engine::cloud::Analytics::events().empty());
}

// The press and the lift are sent in separate steps, each with a frame, so the held state can be
// checked between them. The cap goes from zero to y = -0.1 and back to zero.
TEST_F(TestBoard, FingerDownOnThePushButtonPressesItAndFingerUpReleasesIt) {
  touch->SetCanTouch(true);
  const size_t buzzes = engine::Vibration::requests().size();
  ASSERT_TRUE(engine::ui::Fingers("down 0 960 540\nframe"));
  EXPECT_TRUE(button->isBtnDown);
  ASSERT_EQ(engine::Vibration::requests().size(), buzzes + 1);
  EXPECT_EQ(engine::Vibration::requests().back(), 40);
  EXPECT_EQ(button->tr_button->localPosition(), (engine::Vector3{0, -0.1f, 0}));
  ASSERT_TRUE(engine::ui::Fingers("up 0\nframe"));
  EXPECT_FALSE(button->isBtnDown);
  EXPECT_EQ(button->tr_button->localPosition(), engine::Vector3::zero);
  // SwitchPanel feeds the button's device, yet it stays hidden: pressing a button opens no panel
  // and logs no event.
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(engine::cloud::Analytics::events().empty());
}

// The light device has two panels but logs a single event, which shows that the event belongs to
// the tap and not to the panels. After the second tap three panels are open and two events are
// logged.
TEST_F(TestBoard, TapOnAnInputModuleShowsEveryPanelOfItsDeviceAndSendsTheEvent) {
  touch->SetCanTouch(true);
  ASSERT_TRUE(engine::ui::TapWorld("Board/Light"));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"LightPanelA", "LightPanelB"}));
  EXPECT_EQ(InputTypes(), std::vector<std::string>{"photoResistor"});
  ASSERT_TRUE(engine::ui::TapWorld("Board/Sound"));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"LightPanelA", "LightPanelB", "SoundPanel"}));  // nothing hides
  EXPECT_EQ(InputTypes(), (std::vector<std::string>{"photoResistor", "soundSensor"}));
}

TEST_F(TestBoard, ButtonSourceWinsOverAModuleOnTheSameObject) {
  touch->SetCanTouch(true);
  // A full tap at the screen centre goes to the other button first; being a button too, it leaves
  // no panel or event behind that could disturb the checks below.
  ASSERT_TRUE(engine::ui::Fingers("down 0 960 540\nup 0\nframe"));
  // The object's world position is projected to screen pixels, so the finger lands on it without
  // fixed coordinates that depend on the camera's settings.
  engine::Vector3 below = engine::Camera::main()->WorldToScreenPoint(both->transform()->position());
  ASSERT_TRUE(engine::ui::Fingers("down 0 " + std::to_string(below.x) + " " + std::to_string(below.y) + "\nframe"));
  EXPECT_TRUE(both->isBtnDown);
  // Had the module branch run, SwitchPanel would be listed here and an event with an empty
  // inputType would have been logged.
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(engine::cloud::Analytics::events().empty());
  ASSERT_TRUE(engine::ui::Fingers("up 0\nframe"));
  EXPECT_FALSE(both->isBtnDown);
}

// The two early ends of the finger handler: a hit object with neither a button source nor a
// module, and no hit at all.
TEST_F(TestBoard, AMissOrAPlainColliderDoesNothing) {
  touch->SetCanTouch(true);
  ASSERT_TRUE(engine::ui::TapWorld("Board/Plain"));
  ASSERT_TRUE(engine::ui::Fingers("down 0 10 10\nframe\nup 0\nframe"));  // empty sky
  EXPECT_FALSE(button->isBtnDown);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(engine::cloud::Analytics::events().empty());
}

// The second module sits on an object outside the board and has no panels. It still hears the tap,
// finds the same sensor and logs its own event, so one tap gives two equal entries.
TEST_F(TestBoard, EveryTouchedModuleReactsOnItsOwn) {
  auto* second = engine::GameObject::Create("Second")->AddComponent<TouchedInputModule>();
  second->SetCanTouch(true);
  touch->SetCanTouch(true);
  ASSERT_TRUE(engine::ui::TapWorld("Board/Sound"));
  EXPECT_EQ(InputTypes(), (std::vector<std::string>{"soundSensor", "soundSensor"}));
}

TEST_F(TestBoard, ADestroyedModuleHearsNoMoreFingers) {
  touch->SetCanTouch(true);
  // Only the component is destroyed. The board and its colliders stay, so the tap below still has
  // a target and the silence comes from the removed listeners.
  engine::Object::Destroy(touch);
  // One frame is run so that the destruction is carried out before the finger arrives.
  engine::Loop::RunFrames(1);
  ASSERT_TRUE(engine::ui::TapWorld("Board/Light"));
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(engine::cloud::Analytics::events().empty());
}

// The module still holds a reference to the first light panel after its object is gone. The search
// has to step over that entry and reach the second panel, and the event is sent as usual.
TEST_F(TestBoard, PanelsTheirPageDestroyedArePassedOver) {
  engine::Object::Destroy(lightPanels[0]->gameObject());
  engine::Loop::RunFrames(1);
  // Called directly, without canTouch: only the finger handlers check that flag.
  touch->ShowInputSourceModal(D::PHOTORESISTOR_SENSOR);
  // The remaining panel is checked by itself, because Shown() would dereference the destroyed one.
  EXPECT_TRUE(lightPanels[1]->gameObject()->activeSelf());
  EXPECT_EQ(InputTypes(), std::vector<std::string>{"photoResistor"});
}

// Panels and event are independent in both directions: the joystick has no panel here but logs its
// name, while the tact switch opens its panel and logs an empty inputType.
TEST_F(TestBoard, ADeviceWithoutAPanelStillSendsItsEvent) {
  touch->ShowInputSourceModal(D::JOYSTICK);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(InputTypes(), std::vector<std::string>{"joystick"});
  touch->ShowInputSourceModal(D::TACT_SWITCH);
  EXPECT_EQ(Shown(), std::vector<std::string>{"SwitchPanel"});
  EXPECT_EQ(InputTypes(), (std::vector<std::string>{"joystick", ""}));
}

// The devices are written as plain numbers, so the test pins the enum's numeric values together
// with the names: reordering the enumerators would fail it. The entries 7, 12, 13 and 99 take the
// default branch and give an empty string; 99 stands for a value outside the table's run.
TEST_F(Taps, InputTypeFollowsTheDeviceTable) {
  const std::vector<std::pair<int, std::string>> table = {
      {0, "serialMonitor"}, {1, "irSensor"},   {2, "joystick"},   {3, "photoResistor"},    {4, "potentiometer"},
      {5, "soilMoisture"},  {6, "soundSensor"}, {7, ""},          {8, "dht11"},            {9, "tiltSensor"},
      {10, "ultrasonicSensor"}, {11, "waterLevel"}, {12, ""},     {13, ""},                {99, ""}};
  for (const auto& [device, type] : table) EXPECT_EQ(TouchedInputModule::InputTypeOf(static_cast<D>(device)), type) << device;
}

// ---- widgets ----

struct Tabs {
  // Builds both tabs with the same loop. The tuples hold the addresses of the controller's
  // references, so assigning through them fills the controller itself, although the tuples are
  // copied.
  Tabs() {
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    // The panel is inactive while it is being wired. OnEnable adds a handler only to a toggle that
    // is already set, so activating it at the end is what connects both toggles.
    panel->SetActive(false);
    controller = panel->AddComponent<ToggleTabJoystickController>();
    for (auto [text, toggle, image, contents, name] :
         {std::tuple{&controller->txt_joystick, &controller->toggle_joystick, &controller->img_joystickBackground,
                     &controller->gmo_joystick, "Joystick"},
          std::tuple{&controller->txt_tactSwitch, &controller->toggle_tactSwitch, &controller->img_tactSwitchBackground,
                     &controller->gmo_tactswitch, "TactSwitch"}}) {
      engine::GameObject* tab = engine::GameObject::Create(std::string("Tab_") + name, panel);
      *toggle = tab->AddComponent<engine::Toggle>();
      *image = tab->AddComponent<engine::Image>();
      *text = engine::GameObject::Create("Label", tab)->AddComponent<KIVO::Typography>();
      *contents = engine::GameObject::Create(std::string("Contents_") + name, panel);
    }
    panel->SetActive(true);
  }
  ToggleTabJoystickController* controller = nullptr;
};

// Checks the three things a tab's state governs together: label colour, background colour and
// whether the contents are active.
void ExpectOn(KIVO::Typography* text, engine::Image* image, engine::GameObject* contents, bool on) {
  EXPECT_EQ(text->color, on ? KIVO::KIVOColor::primary_500() : KIVO::KIVOColor::gray_300());
  EXPECT_EQ(image->color, on ? KIVO::KIVOColor::primary_100() : KIVO::KIVOColor::gray_50());
  EXPECT_EQ(contents->activeSelf(), on);
}

TEST_F(Taps, JoystickTabsMirrorEachOtherAndStyleTheTabThatIsOn) {
  Tabs tabs;
  ToggleTabJoystickController* c = tabs.controller;
  c->toggle_tactSwitch->SetIsOn(true);
  // Only the tact switch tab is checked at this point; the joystick tab is checked after its own
  // toggle has been switched on.
  ExpectOn(c->txt_tactSwitch.Get(), c->img_tactSwitchBackground.Get(), c->gmo_tactswitch.Get(), true);
  // Switching the joystick on calls SetToggleJoystick(true), which turns the tact switch off. That
  // runs SetToggleTactSwitch(false), which styles its tab as off, and then control returns and the
  // joystick tab is styled as on.
  c->toggle_joystick->SetIsOn(true);
  EXPECT_FALSE(c->toggle_tactSwitch->isOn());
  ExpectOn(c->txt_joystick.Get(), c->img_joystickBackground.Get(), c->gmo_joystick.Get(), true);
  ExpectOn(c->txt_tactSwitch.Get(), c->img_tactSwitchBackground.Get(), c->gmo_tactswitch.Get(), false);

  // The same switch in the other direction, since each toggle has a handler of its own.
  c->toggle_tactSwitch->SetIsOn(true);
  EXPECT_FALSE(c->toggle_joystick->isOn());
  ExpectOn(c->txt_joystick.Get(), c->img_joystickBackground.Get(), c->gmo_joystick.Get(), false);
  ExpectOn(c->txt_tactSwitch.Get(), c->img_tactSwitchBackground.Get(), c->gmo_tactswitch.Get(), true);

  // Enabled again: the handlers are added once more, with the same result.
  c->SetEnabled(false);
  c->SetEnabled(true);
  // The joystick was off before this, so the change really raises the event and runs the doubled
  // handlers.
  c->toggle_joystick->SetIsOn(true);
  EXPECT_FALSE(c->toggle_tactSwitch->isOn());
  ExpectOn(c->txt_joystick.Get(), c->img_joystickBackground.Get(), c->gmo_joystick.Get(), true);
  ExpectOn(c->txt_tactSwitch.Get(), c->img_tactSwitchBackground.Get(), c->gmo_tactswitch.Get(), false);
}

TEST_F(Taps, MoodLampShowsItsExteriorExactlyWithTheState) {
  engine::GameObject* lamp = engine::GameObject::Create("MoodLamp");
  auto* moodLamp = lamp->AddComponent<MoodLamp>();
  moodLamp->gmo_acrylStand = engine::GameObject::Create("Stand", lamp);
  moodLamp->gmo_acrylPanel = engine::GameObject::Create("AcrylPanel", lamp);
  // The parts are active when created, so hiding them first is a real change, and showing them
  // next is one as well.
  moodLamp->OnClickToggleExterior(false);
  EXPECT_FALSE(moodLamp->gmo_acrylStand->activeSelf());
  EXPECT_FALSE(moodLamp->gmo_acrylPanel->activeSelf());
  moodLamp->OnClickToggleExterior(true);
  EXPECT_TRUE(moodLamp->gmo_acrylStand->activeSelf());
  EXPECT_TRUE(moodLamp->gmo_acrylPanel->activeSelf());
  // Reset is called while the parts are visible; otherwise a Reset that did nothing would pass
  // too.
  moodLamp->Reset();
  EXPECT_FALSE(moodLamp->gmo_acrylStand->activeSelf());
  EXPECT_FALSE(moodLamp->gmo_acrylPanel->activeSelf());
}

TEST_F(Taps, MissionCardFollowsTheLanguageButKeepsItsOrderText) {
  engine::Localization::ImportCsv("Key,English,Korean\nmission_blink,Blink the LED,LED 깜빡이기\n");
  ASSERT_TRUE(engine::Localization::SetCurrentLanguage("English"));
  engine::GameObject* object = engine::GameObject::Create("Card");
  // Kept inactive until the references are set, because Awake binds the buttons it finds at that
  // moment.
  object->SetActive(false);
  auto* card = object->AddComponent<CodingMissionCard>();
  card->txt_missionDetail = engine::GameObject::Create("Detail", object)->AddComponent<KIVO::Typography>();
  card->txt_order = engine::GameObject::Create("Order", object)->AddComponent<KIVO::Typography>();
  card->btn_play = engine::GameObject::Create("Play", object)->AddComponent<DesignSystem::CustomButton>();
  card->btn_stop = engine::GameObject::Create("Stop", object)->AddComponent<DesignSystem::CustomButton>();
  card->btn_coding = engine::GameObject::Create("Coding", object)->AddComponent<DesignSystem::CustomButton>();
  card->gmo_complete = engine::GameObject::Create("Complete", object);
  card->gmo_incomplete = engine::GameObject::Create("Incomplete", object);
  object->SetActive(true);

  card->SetMissionDetail("mission_blink");
  // The same key goes to both setters on purpose: the detail shows its translation, while the
  // order shows the key itself as plain text.
  card->SetMissionOrder("mission_blink");
  EXPECT_EQ(card->txt_missionDetail->text, "Blink the LED");
  // The detail is not set again here; the change must reach it through the listener added in
  // Awake.
  ASSERT_TRUE(engine::Localization::SetCurrentLanguage("Korean"));
  EXPECT_EQ(card->txt_missionDetail->text, "LED 깜빡이기");
  EXPECT_EQ(card->txt_order->text, "mission_blink");

  std::vector<std::string> clicks;
  // The actions are assigned after the buttons were bound in Awake, so this also proves that a
  // click looks up the current action.
  card->OnClickPlay = [&] { clicks.push_back("play"); };
  card->OnClickCoding = [&] { clicks.push_back("coding"); };
  card->btn_play->onClick.Invoke();
  card->btn_coding->onClick.Invoke();
  card->btn_stop->onClick.Invoke();  // no action set: nothing
  EXPECT_EQ(clicks, (std::vector<std::string>{"play", "coding"}));

  card->SetCardComplete();
  EXPECT_TRUE(card->gmo_complete->activeSelf());
  EXPECT_FALSE(card->gmo_incomplete->activeSelf());
  card->SetCardIncomplete();
  EXPECT_FALSE(card->gmo_complete->activeSelf());
  EXPECT_TRUE(card->gmo_incomplete->activeSelf());
  card->ShowStopButton();
  EXPECT_FALSE(card->btn_play->gameObject()->activeSelf());
  EXPECT_TRUE(card->btn_stop->gameObject()->activeSelf());
  card->ShowPlayButton();
  EXPECT_TRUE(card->btn_play->gameObject()->activeSelf());
  EXPECT_FALSE(card->btn_stop->gameObject()->activeSelf());

  // A destroyed card no longer listens.
  engine::Object::Destroy(object);
  // The frame lets the destruction finish, so OnDestroy has removed the listener before the
  // language changes again.
  engine::Loop::RunFrames(1);
  EXPECT_TRUE(engine::Localization::SetCurrentLanguage("English"));
}

TEST_F(Taps, MissionScrollViewDetachesAndHidesItsBarWithoutStatus) {
  engine::GameObject* object = engine::GameObject::Create("Missions");
  // Activated only after the scroll view and its bar are in place, since Awake looks up the
  // ScrollRect on this same object.
  object->SetActive(false);
  auto* view = object->AddComponent<engine::ScrollRect>();
  auto* bar = engine::GameObject::Create("Scrollbar", object)->AddComponent<engine::Scrollbar>();
  view->verticalScrollbar = bar;
  auto* missions = object->AddComponent<CodingMissionScrollRect>();
  missions->missionScrollbar = bar;
  object->SetActive(true);

  // The true case comes first because Initialize(false) clears the link and a later
  // Initialize(true) would not restore it.
  missions->Initialize(true);
  EXPECT_EQ(view->verticalScrollbar.Get(), bar);
  EXPECT_TRUE(bar->gameObject()->activeSelf());
  missions->Initialize(false);
  EXPECT_EQ(view->verticalScrollbar.Get(), nullptr);
  EXPECT_FALSE(bar->gameObject()->activeSelf());
}

TEST_F(Taps, SubPageNextRunsTheOpeningActionAndWithoutOneNothing) {
  engine::GameObject* object = engine::GameObject::Create("SubPage");
  object->SetActive(false);
  engine::GameObject::Create("Button_Next", object)->AddComponent<DesignSystem::CustomButton>();
  auto* page = object->AddComponent<SubPage_BlockCodingMissionTutorial>();
  auto* controller = object->AddComponent<Controller_BlockCodingMissionTutorial>();
  object->SetActive(true);
  // The controller is given its page before either is initialized, and the button can be used only
  // after that, which the assertion below checks.
  controller->SetFrame(page);
  page->Initialize();
  controller->Initialize();
  ASSERT_NE(page->button_next, nullptr);

  int completed = 0;
  // The opening action arrives boxed as the first argument and runs once for one click on the
  // button.
  controller->OnOpen(engine::Args{engine::Box::Action([&] { ++completed; })});
  page->button_next->onClick.Invoke();
  EXPECT_EQ(completed, 1);
  // Opening with a string, and then with no arguments, must also drop the earlier action. Were it
  // kept, the two later clicks would raise the count from 1 to 3.
  controller->OnOpen(engine::Args{std::string("not an action")});
  page->button_next->onClick.Invoke();
  controller->OnOpen(engine::Args{});
  page->button_next->onClick.Invoke();
  EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace LearningCourse::testing
