// The sensor panels, the sensor window and the timer panel from their templates: slider to hub, hub
// to label (the slider keeps its place), no following while disabled and one subscription per
// enable, the colour panel's three channels, the window's circuit filter and slide, and the timer's
// "N2" texts across Pause and Stop.
#include <gtest/gtest.h>

#include "blocks/board/panels/ColorSensorView.h"
#include "blocks/board/panels/ModuleChapterSensorMonitorContainer.h"
#include "blocks/board/panels/SensorValueSlider.h"
#include "blocks/board/panels/TimerIf.h"
#include "blocks/board/tests/BlocksFixture.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/text/Culture.h"
#include "platform/core/text/TextFormat.h"

namespace KIVO::testing {
namespace {

using Hub = GlobalStateManager;

// Loads each panel from its template and drives it from both ends: through its slider or buttons
// as a user would, and through the hub or the course state as a board or the runner would. The hub
// is one shared instance, so the tests read results from it as well as from the labels. Slides,
// counting and destruction advance only when a test ticks a frame, while slider and hub changes
// show within the same call. The two derived fixtures add the sensor window and the timer on top
// of the base setup.
class PanelsTest : public BlocksTest {
 protected:
  static Hub& hub() { return Hub::Instance(); }
  static void Frame(double seconds) { engine::Loop::Tick(seconds); }
};

// One row per single-reading panel: its template's name under blocks/panels/ and the hub members
// it must be coupled to. The pointers are written out here independently of the panels' own table,
// so a panel wired to the wrong reading fails its row.
struct PanelCase {
  const char* view;
  float (Hub::*read)() const;
  void (Hub::*write)(float);
  Hub::ChangedEvent Hub::*event;
};

const PanelCase PANELS[] = {
    {"LightSensorView", &Hub::LightSensorValue, &Hub::SetLightSensorValue, &Hub::LightSensorValueChanged},
    {"UltraSensorView", &Hub::UltraSensorValue, &Hub::SetUltraSensorValue, &Hub::UltraSensorValueChanged},
    {"DustSensorView", &Hub::DustSensorValue, &Hub::SetDustSensorValue, &Hub::DustSensorValueChanged},
    {"MoistureSensorView", &Hub::MoistureSensorValue, &Hub::SetMoistureSensorValue, &Hub::MoistureSensorValueChanged},
    {"HumiditySensorView", &Hub::HumiditySensorValue, &Hub::SetHumiditySensorValue, &Hub::HumiditySensorValueChanged},
    {"TemperatureSensorView", &Hub::TemperatureSensorValue, &Hub::SetTemperatureSensorValue,
     &Hub::TemperatureSensorValueChanged},
    {"IRSensorView", &Hub::IRSensorValue, &Hub::SetIRSensorValue, &Hub::IRSensorValueChanged},
};

TEST_F(PanelsTest, ASliderWritesItsReadingAndEveryChangeOfTheReadingShowsInTheLabel) {
  for (const PanelCase& c : PANELS) {
    SCOPED_TRACE(c.view);
    engine::GameObject* object = Load(std::string("blocks/panels/") + c.view);
    ASSERT_TRUE(object);
    // Asking for the base class finds whichever concrete view the template carries, so one loop
    // body serves every row.
    auto* panel = object->GetComponent<SensorValueSlider>();
    ASSERT_TRUE(panel && panel->slider_sensorValue && panel->text_sensorValue && panel->image_background &&
                panel->sliderContainer && panel->sensorValueSliderContainerRectTransform);
    EXPECT_EQ(panel->text_sensorValue->text, "0") << "the template's starting reading, not filled on enable";
    panel->slider_sensorValue->SetValue(12);
    // The getter comes from the row, so this fails if the slider wrote to some other reading.
    EXPECT_EQ((hub().*c.read)(), 12);
    EXPECT_EQ(panel->text_sensorValue->text, "12") << "in the same call";
    (hub().*c.write)(40.5f);  // a board message
    EXPECT_EQ(panel->text_sensorValue->text, "40.5");
    EXPECT_EQ(panel->slider_sensorValue->value(), 12) << "the slider keeps its place";
    engine::Object::Destroy(object);
    // Runs a frame after the destruction so that this panel is gone before the next row loads its
    // own.
    Frame(0.02);
  }
}

TEST_F(PanelsTest, TheLightPanelAt512ThenABoardMessageOf40) {
  auto* panel = Load("blocks/panels/LightSensorView")->GetComponent<LightSensorView>();
  panel->slider_sensorValue->SetValue(512);
  EXPECT_EQ(hub().LightSensorValue(), 512);
  EXPECT_EQ(panel->text_sensorValue->text, "512");
  hub().SetLightSensorValue(40);
  EXPECT_EQ(panel->text_sensorValue->text, "40");
  EXPECT_EQ(panel->slider_sensorValue->value(), 512);
  // The hub keeps its readings apart: after 512 and 40 on the light reading, the ultrasonic one is
  // still at its starting 0.
  EXPECT_EQ(hub().UltraSensorValue(), 0) << "no other reading moved";
}

TEST_F(PanelsTest, ADisabledPanelNeitherWritesNorFollowsAndReEnablingSubscribesOnce) {
  auto* panel = Load("blocks/panels/DustSensorView")->GetComponent<DustSensorView>();
  // The counts are taken as a baseline and compared later, so the test does not depend on how many
  // other listeners the events have.
  const int hubListeners = hub().DustSensorValueChanged.listenerCount();
  const int sliderListeners = panel->slider_sensorValue->onValueChanged.listenerCount();
  panel->SetEnabled(false);
  EXPECT_EQ(hub().DustSensorValueChanged.listenerCount(), hubListeners - 1);
  panel->slider_sensorValue->SetValue(30);
  EXPECT_EQ(hub().DustSensorValue(), 0) << "the slider has no listener while disabled";
  // The reading changes to 7 while nobody listens, so the label keeps the template's "0".
  hub().SetDustSensorValue(7);
  EXPECT_EQ(panel->text_sensorValue->text, "0");
  // Each round must take back exactly what it added. A listener left behind by a round would push
  // the counts checked below above the baseline.
  for (int i = 0; i < 3; ++i) {
    panel->SetEnabled(true);
    panel->SetEnabled(false);
  }
  panel->SetEnabled(true);
  EXPECT_EQ(hub().DustSensorValueChanged.listenerCount(), hubListeners);
  EXPECT_EQ(panel->slider_sensorValue->onValueChanged.listenerCount(), sliderListeners);
  // Enabling again does not fetch the 7 that was missed; the label moves only with this next
  // change, straight to 8.
  hub().SetDustSensorValue(8);
  EXPECT_EQ(panel->text_sensorValue->text, "8");
  panel->gameObject()->SetActive(false);
  hub().SetDustSensorValue(9);
  EXPECT_EQ(panel->text_sensorValue->text, "8") << "an inactive object is a disabled panel";
}

TEST_F(PanelsTest, TheWidthTheSliderContainerAndTheBackground) {
  auto* panel = Load("blocks/panels/IRSensorView")->GetComponent<IRSensorView>();
  // Read before the width changes, so the comparison shows that setting 333 keeps the template's
  // height.
  const float height = panel->sensorValueSliderContainerRectTransform->sizeDelta.y;
  panel->SetSensorSliderContainerWidth(333);
  EXPECT_EQ(panel->sensorValueSliderContainerRectTransform->sizeDelta, engine::Vector2(333, height));
  panel->SetActiveSliderContainerGameObject(true);
  EXPECT_FALSE(panel->sliderContainer->activeSelf()) << "a connected board supplies the readings";
  panel->SetActiveSliderContainerGameObject(false);
  EXPECT_TRUE(panel->sliderContainer->activeSelf());
  panel->SetBackgroundColor(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(panel->image_background->color, engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST_F(PanelsTest, TheColourPanelsSlidersWriteTheirChannelsAndEveryChangeShowsAllThree) {
  auto* panel = Load("blocks/panels/ColorSensorView")->GetComponent<ColorSensorView>();
  ASSERT_TRUE(panel->slider_R && panel->slider_G && panel->slider_B && panel->text_R && panel->text_G && panel->text_B);
  panel->slider_R->SetValue(10);
  panel->slider_G->SetValue(200);
  EXPECT_EQ(hub().ColorSensorValueR(), 10);
  EXPECT_EQ(hub().ColorSensorValueG(), 200);
  // Blue reads "0" from the hub, as its slider has not moved yet; each of the two changes rewrote
  // all three labels.
  EXPECT_EQ(panel->text_R->text + " " + panel->text_G->text + " " + panel->text_B->text, "10 200 0");
  panel->slider_B->SetValue(255);
  EXPECT_EQ(panel->text_B->text, "255");
  // Only green changes, from 200 to 5, and it comes from the hub; red and blue are written again
  // with their old values.
  hub().SetColorSensorValueG(5);
  EXPECT_EQ(panel->text_R->text + " " + panel->text_G->text + " " + panel->text_B->text, "10 5 255");
  EXPECT_EQ(hub().TemperatureSensorValue(), 0) << "no slider is routed to the temperature";
  // Called directly, because no slider leads to this method. It writes the temperature reading,
  // not a colour channel.
  panel->OnSliderValueChanged(36.5f);
  EXPECT_EQ(hub().TemperatureSensorValue(), 36.5f);
  panel->SetEnabled(false);
  // While the panel is disabled both directions are cut: the slider's 99 leaves the hub at 10, and
  // the hub's blue of 1 leaves the label at "255".
  panel->slider_R->SetValue(99);
  EXPECT_EQ(hub().ColorSensorValueR(), 10);
  hub().SetColorSensorValueB(1);
  EXPECT_EQ(panel->text_B->text, "255");
}

class SensorWindowTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    object = Load("blocks/panels/SensorMonitorWindow");
    ASSERT_TRUE(object);
    window = object->GetComponent<ModuleChapterSensorMonitorContainer>();
    slide = dynamic_cast<engine::RectTransform*>(object->transform()->GetChild(0));
    ASSERT_TRUE(window && slide);
  }
  // The names of the shown children of the panel container.
  std::string Shown() const {
    engine::Transform* panels = object->transform()->Find("Window/SensorValueSliderContainer");
    std::string names;
    // Each name is followed by a space, so expected texts end with one and no shown panel gives an
    // empty string. Names come in child order.
    for (int i = 0; i < panels->childCount(); ++i)
      if (panels->GetChild(i)->gameObject()->activeSelf()) names += panels->GetChild(i)->gameObject()->name + " ";
    return names;
  }
  // Builds a bare object with one direct child per name. That is enough, since the window looks
  // only at the names of direct children.
  engine::Transform* Circuit(const std::vector<std::string>& parts) {
    engine::GameObject* circuit = engine::GameObject::Create("Circuit");
    for (const std::string& part : parts) {
      engine::GameObject* child = engine::GameObject::Create(part);
      child->transform()->SetParent(circuit->transform());
    }
    return circuit->transform();
  }
  engine::GameObject* object = nullptr;
  ModuleChapterSensorMonitorContainer* window = nullptr;
  engine::RectTransform* slide = nullptr;
};

TEST_F(SensorWindowTest, GathersItsPanelsAndShowsExactlyThoseOfTheCircuitsParts) {
  EXPECT_EQ(window->sensorValueSliders.size(), 7u) << "the seven single readings; the colour panel is not one";
  ASSERT_TRUE(window->button_close);
  EXPECT_EQ(Shown(), "Slider_PhotoresistorSensor Slider_UltrasonicSensor Slider_DustSensor Slider_SoilMoistureSensor "
                     "Slider_THSensor Slider_IRSensor Slider_ColorSensor ");
  engine::Transform* circuit = Circuit({"PhotoresistorSensor", "LED", "THSensor"});
  window->SetChapterSensor(circuit);
  EXPECT_EQ(Shown(), "Slider_PhotoresistorSensor Slider_THSensor ");
  // Child 1 is the LED, so this DustSensor sits two levels below the circuit and must not bring
  // its panel up.
  engine::GameObject* deeper = engine::GameObject::Create("DustSensor");
  deeper->transform()->SetParent(circuit->GetChild(1));
  window->SetChapterSensor(circuit);
  EXPECT_EQ(Shown(), "Slider_PhotoresistorSensor Slider_THSensor ") << "direct children only";
  window->SetChapterSensor(Circuit({"LED", "Resistor"}));
  EXPECT_EQ(Shown(), "") << "a circuit without a sensor";
  // No circuit counts as one without parts, so every panel is hidden.
  window->SetChapterSensor(nullptr);
  EXPECT_EQ(Shown(), "");
  // A child without the prefix is looked up under its whole name.
  engine::Transform* panels = object->transform()->Find("Window/SensorValueSliderContainer");
  // With no prefix to strip, the name "LED" is compared as it is and matches the circuit's LED,
  // although that part is not a sensor.
  panels->GetChild(0)->gameObject()->name = "LED";
  window->SetChapterSensor(Circuit({"LED", "UltrasonicSensor"}));
  EXPECT_EQ(Shown(), "LED Slider_UltrasonicSensor ");
}

TEST_F(SensorWindowTest, SlidesInAndOutInAThirdOfASecond) {
  const float start = slide->anchoredPosition.x;
  EXPECT_EQ(start, -700) << "the template places it closed";
  window->OpenOrCloseMonitorWindow(true);
  // Half of the 0.3 seconds: the window must be strictly between its two ends, which tells a slide
  // from a jump.
  Frame(0.15);
  EXPECT_GT(slide->anchoredPosition.x, -700);
  EXPECT_LT(slide->anchoredPosition.x, -33);
  Frame(0.15);
  // The float 0.3f lies slightly above 0.3, so two frames of 0.15 can fall just short of the end;
  // this small extra frame takes the slide past it.
  Frame(0.01);
  EXPECT_FLOAT_EQ(slide->anchoredPosition.x, -33);
  // Opening again replaces the finished slide with one whose target is where the window already
  // stands.
  window->OpenOrCloseMonitorWindow(true);
  Frame(0.31);
  EXPECT_FLOAT_EQ(slide->anchoredPosition.x, -33) << "opened twice stays open";
  // Pressing the button goes through the listener bound in Awake, so this checks that wiring as
  // well as the slide out.
  window->button_close->Press();
  Frame(0.31);
  EXPECT_FLOAT_EQ(slide->anchoredPosition.x, -700);
}

// Adds a CourseState on a host object, so a test can change the runner's status as the runner
// does, and loads the timer panel, whose label must be bound before a test reads it.
class TimerPanelTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    host = engine::GameObject::Create("Host");
    courseState = host->AddComponent<CourseState>();
    timer = Load("blocks/panels/TimerPanel")->GetComponent<TimerIf>();
    ASSERT_TRUE(timer && timer->secondLabel);
  }
  std::string Label() const { return timer->secondLabel->text; }
  // The template's controls call the panel through persistent listeners.
  void Press(const std::string& button) {
    // Goes through the template's own button, so a missing or wrongly wired control fails the test
    // too.
    timer->transform()->Find(button)->gameObject()->GetComponent<DesignSystem::CustomButton>()->Press();
  }
  engine::GameObject* host = nullptr;
  CourseState* courseState = nullptr;
  TimerIf* timer = nullptr;
};

TEST_F(TimerPanelTest, CountsWhileStartedAcrossPauseAndStopClearsIt) {
  EXPECT_EQ(TimerIf::Instance(), timer);
  courseState->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Play);
  Frame(0.5);
  EXPECT_EQ(timer->ElapsedTime(), 0) << "Play does not start it";
  EXPECT_EQ(Label(), "0");
  Press("Button_Start");
  EXPECT_TRUE(timer->started);
  // Seven frames of 0.5 make 3.5 seconds, shown with two decimals. The half second ticked before
  // the start is not counted.
  for (int i = 0; i < 7; ++i) Frame(0.5);
  EXPECT_EQ(Label(), "3.50");
  courseState->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Pause);
  // Four more frames add 2 seconds to the 3.5; a timer that halted on Pause would still read
  // "3.50".
  for (int i = 0; i < 4; ++i) Frame(0.5);
  EXPECT_EQ(Label(), "5.50") << "counting on across Pause";
  courseState->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Stop);
  // Checked without a frame in between: Stop writes the label itself and does not wait for the
  // next update.
  EXPECT_EQ(Label(), "0");
  EXPECT_FALSE(timer->started);
  EXPECT_EQ(timer->ElapsedTime(), 0);
  Frame(1);
  EXPECT_EQ(Label(), "0") << "stopped until SetTimer(true)";
  courseState->SetCurrentExecutionStatus(CourseState::ExecutionStatus::Play);
  Frame(1);
  EXPECT_EQ(Label(), "0");
  timer->SetTimer(true);
  // A single long frame reaches the thousands. Stop had set the count back to 0, so the label
  // shows exactly this frame's time.
  Frame(1234.5);
  EXPECT_EQ(Label(), "1,234.50");
  Press("Button_Reset");
  // Reset clears the count but leaves the timer started, so this frame counts from 0 and gives
  // "0.25".
  Frame(0.25);
  EXPECT_EQ(Label(), "0.25");
  timer->SetTimer(false);
  Frame(1);
  EXPECT_EQ(Label(), "0.25") << "left alone while not started";
}

TEST_F(TimerPanelTest, TheTextIsInvariantAndTheFirstLiveInstanceIsTheOne) {
  // German formatting would swap the separators and give "1.234,50", so the expected text shows
  // that the current culture is not used.
  engine::Culture::SetCurrent("de-DE");
  timer->SetTimer(true);
  Frame(1234.5);
  EXPECT_EQ(Label(), "1,234.50");
  // This panel is created while the first is still alive, so it does not take over as the
  // instance.
  TimerIf* second = Load("blocks/panels/TimerPanel")->GetComponent<TimerIf>();
  EXPECT_EQ(TimerIf::Instance(), timer);
  engine::Object::Destroy(timer->gameObject());
  Frame(0.02);
  // The second panel is still alive but does not step in: a panel registers only in its Awake, and
  // the second's ran while the place was taken.
  EXPECT_EQ(TimerIf::Instance(), nullptr) << "a destroyed instance reads as none";
  TimerIf* third = Load("blocks/panels/TimerPanel")->GetComponent<TimerIf>();
  EXPECT_EQ(TimerIf::Instance(), third) << "the next one created registers";
  (void)second;
}

}  // namespace
}  // namespace KIVO::testing
