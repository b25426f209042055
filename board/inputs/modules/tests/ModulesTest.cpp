// The input modules on a board: each pin read truncates its source, the writes a module ignores or
// refuses, the DHT, joystick and ultrasonic specifics, the set-up order and the guards for panels that
// lack a source. Panels come from the shipped templates.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "board/core/Arduino.h"
#include "board/core/BoardFailure.h"
#include "board/core/BoardModelBuilder.h"
#include "board/inputs/modules/DhtSensor.h"
#include "board/inputs/modules/JoystickModule.h"
#include "board/inputs/modules/SensorModules.h"
#include "board/inputs/modules/UltrasonicSensor.h"
#include "board/inputs/modules/tests/PanelFixture.h"
#include "board/inputs/sources/ButtonSource.h"
#include "board/inputs/sources/DragTargetSources.h"
#include "board/inputs/sources/Joystick.h"
#include "board/inputs/sources/RotarySources.h"
#include "board/inputs/sources/SliderSources.h"
#include "board/inputs/sources/SoilMoistureSource.h"

namespace Simulation::testing {
namespace {

using PIN_MODE = KIVO::Enum::PIN_MODE;

// Each case checks one rule of the conversion from a source's float to the int a pin returns.
TEST(Truncation, DropsTheFractionAndSaturates) {
  struct Case {
    float value;
    int read;
  };
  // The fraction is dropped towards zero, so -2.7 gives -2 where rounding down would give -3. 1e20
  // and NaN have no int value, and a bare cast of either would be undefined, so they need results
  // of their own.
  for (const Case& c : {Case{1023.9f, 1023}, Case{0.9f, 0}, Case{511.99f, 511}, Case{-0.5f, 0}, Case{-2.7f, -2},
                        Case{1e20f, INT_MAX}, Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Truncate(c.value), c.read);
  }
}

// One module of each single-source kind, its panel, how the learner moves it, and what its pin reads.
struct SensorCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* name;
  // The kind passed to Panel, which loads the template "Panel_" + kind.
  const char* panel;
  // True wires the module to digital pin 2, false to analog input 0, which the board reads as pin
  // 14.
  bool digital;
  // True when a write must throw BoardFailure, false when it must pass without an exception.
  bool writeFails;
  // Adds the module to the builder it is given, so each test makes its module in its own model.
  std::function<InputModule*(BoardModelBuilder&)> add;
  std::function<void(InputSourceContainer*)> move;
  // The pin's reading after move has run.
  int read;
};

template <class M>
std::function<InputModule*(BoardModelBuilder&)> Adds() {
  // The kind comes from a temporary M, which is separate from the module the builder adds and
  // returns.
  return [](BoardModelBuilder& model) { return model.AddModule<M>(ModuleKind(M())); };
}

// Takes the fresh loop and the empty journal from InputTest, and one SensorCase for each run.
class SensorModules : public InputTest, public ::testing::WithParamInterface<SensorCase> {};

// Takes one module through the whole path: wired in the builder, given its shipped panel,
// initialised with the board, moved by the learner, then read and written.
TEST_P(SensorModules, PinReadsTheMovedSourceTruncatedAndWritesAreIgnoredOrRefused) {
  const SensorCase& c = GetParam();
  BoardModelBuilder model("Board");
  InputModule* module = c.add(model);
  c.digital ? model.WireDigital(2, module->gameObject()) : model.WireAnalog(0, module->gameObject());
  model.AddInputModuleObject(module->gameObject());
  Arduino* board = model.Build()->GetComponent<Arduino>();
  InputSourceContainer* panel = Panel(c.panel);
  ASSERT_NE(panel, nullptr);
  // The panel comes before the board's Initialize, so that the module already holds its source
  // when the board resets it.
  module->Initialize(panel);
  board->Initialize();

  // The move follows both set-ups, because the board's Initialize resets the source and the
  // reading would then not show the move.
  c.move(panel);
  EXPECT_EQ(c.digital ? board->DigitalRead(2) : board->AnalogRead(14), c.read);

  // A digital write goes through the board with the pin set to OUTPUT. An analog write is called
  // on the module itself, which needs the cast because the case hands it over as a plain
  // InputModule.
  auto write = [&] {
    if (c.digital) {
      board->PinMode(2, PIN_MODE::OUTPUT);
      board->DigitalWrite(2, 1);
    } else {
      dynamic_cast<IAnalogModule*>(module)->AnalogWrite(100);
    }
  };
  if (c.writeFails) {
    EXPECT_THROW(write(), BoardFailure);
  } else {
    EXPECT_NO_THROW(write());
  }
}

// Presses without a release, so the switch still reads 1 when the pin is read.
void PressButton(InputSourceContainer* panel) { SourceOf<ButtonSource>(panel)->OnClickDownButton(); }
// Raises the rotater's own event with a half turn, standing in for a drag.
void Tilt(InputSourceContainer* panel) {
  SourceOf<TiltSource>(panel)->rotater->onAngleChanged.Invoke(engine::Quaternion::Euler(0, 0, 180));
}
// Puts the target at the origin of its anchor, where it blocks the sensor and the pin reads 0.
void ObstacleInView(InputSourceContainer* panel) { SourceOf<IrSource>(panel)->rtr_target->anchoredPosition = {0, 0}; }
// Leaves the panel as the reset left it; the released tact switch uses it too.
void NoObstacle(InputSourceContainer*) {}
// A value just under 512 tells truncation from rounding: the pin must read 511.
void LightTo(InputSourceContainer* panel) { SourceOf<CdsSource>(panel)->slider->SetValue(511.99f); }
// Waters through the can's click event, so the source's own listener does the counting; three
// clicks must read 161.
void ThreeWaterings(InputSourceContainer* panel) {
  for (int i = 0; i < 3; ++i) SourceOf<SoilMoistureSource>(panel)->btn_wateringCan->onClick.Invoke();
}
void HalfLoud(InputSourceContainer* panel) { SourceOf<SoundSource>(panel)->slider->SetValue(0.5f); }
void LevelAt100(InputSourceContainer* panel) { SourceOf<WaterLevelSource>(panel)->rtr_target->anchoredPosition = {0, 100}; }
// Half a turn through the rotater's event, which must read 511.
void KnobTo180(InputSourceContainer* panel) {
  SourceOf<KnobSource>(panel)->rotater->onAngleChanged.Invoke(engine::Quaternion::Euler(0, 0, 180));
}

// The tact switch and the IR sensor appear twice, once for each state of the pin; the IR sensor
// reads 1 when clear and 0 when blocked. It is the one digital module here that refuses writes,
// and the photoresistor is the one analog module that ignores them.
INSTANTIATE_TEST_SUITE_P(
    EachKind, SensorModules,
    ::testing::Values(SensorCase{"TactSwitchUp", "TactSwitch", true, false, Adds<TactSwitch>(), NoObstacle, 0},
                      SensorCase{"TactSwitchHeld", "TactSwitch", true, false, Adds<TactSwitch>(), PressButton, 1},
                      SensorCase{"TiltSensor", "TiltSensor", true, false, Adds<TiltSensor>(), Tilt, 1},
                      SensorCase{"IrSensorClear", "IrSensor", true, true, Adds<IrSensor>(), NoObstacle, 1},
                      SensorCase{"IrSensorBlocked", "IrSensor", true, true, Adds<IrSensor>(), ObstacleInView, 0},
                      SensorCase{"Photoresistor", "Photoresistor", false, false, Adds<PhotoresistorSensor>(), LightTo, 511},
                      SensorCase{"SoilMoisture", "SoilMoisture", false, true, Adds<SoilMoistureSensor>(), ThreeWaterings, 161},
                      SensorCase{"Sound", "Sound", false, true, Adds<SoundSensor>(), HalfLoud, 511},
                      SensorCase{"WaterLevel", "WaterLevel", false, true, Adds<WaterLevelSensor>(), LevelAt100, 680},
                      SensorCase{"Potentiometer", "Potentiometer", false, true, Adds<Potentiometer>(), KnobTo180, 511}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the panel templates themselves: a panel must load without errors and hold as many sources
// as its module keeps, each marked with that module's device.
TEST_F(InputTest, EveryShippedPanelBuildsCleanlyWithTheSourcesItsModuleNames) {
  using D = KIVO::Enum::INPUT_DEVICE;
  struct Case {
    const char* kind;
    size_t sources;
    D device;
  };
  for (const Case& c : {Case{"TactSwitch", 1, D::TACT_SWITCH}, Case{"TiltSensor", 1, D::TILT_SENSOR},
                        Case{"IrSensor", 1, D::IR_SENSOR}, Case{"Photoresistor", 1, D::PHOTORESISTOR_SENSOR},
                        Case{"SoilMoisture", 1, D::SOILMOISTURE_SENSOR}, Case{"Sound", 1, D::SOUND_SENSOR},
                        Case{"WaterLevel", 1, D::WATERLEVEL_SENSOR}, Case{"Potentiometer", 1, D::POTENTIOMETER},
                        Case{"Dht", 2, D::TEMPERATURE_HUMIDITY_SENSOR}, Case{"Joystick", 2, D::JOYSTICK},
                        Case{"Ultrasonic", 1, D::ULTRASONIC_SENSOR}}) {
    SCOPED_TRACE(c.kind);
    // Starts before the panel is built, so that errors logged while it is instantiated are
    // counted, and anew for each kind, so that one panel's errors do not fail the next.
    engine::LogCapture log;
    InputSourceContainer* panel = Panel(c.kind);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0u) << ::testing::PrintToString(log.Texts());
    // Stops the test on a wrong count, since the loop below asks for each source by its index.
    ASSERT_EQ(panel->sources.size(), c.sources);
    for (size_t k = 0; k < c.sources; ++k) {
      ASSERT_NE(panel->Source(k), nullptr);
      // Both sources of a two-source panel carry the same device, here for the DHT and the
      // joystick.
      EXPECT_EQ(panel->Source(k)->CurrentInputDevice, c.device);
    }
  }
}

// The pin and the library are separate ways into the module: the pin gives 0 whatever the sliders
// say, while the getters give the source values with their fractions.
TEST_F(InputTest, DhtPinReadsZeroAndTheLibraryReadsHumidityAndTemperatureFromTheirSliders) {
  BoardModelBuilder model("Board");
  auto* dht = model.AddModule<DhtSensor>("Dht");
  model.WireDigital(4, dht->gameObject()).AddInputModuleObject(dht->gameObject());
  Arduino* board = model.Build()->GetComponent<Arduino>();
  InputSourceContainer* panel = Panel("Dht");
  dht->Initialize(panel);
  board->Initialize();  // both sliders to the middle of their ranges
  EXPECT_FLOAT_EQ(dht->GetHumidity(), 55);
  EXPECT_FLOAT_EQ(dht->GetTemperature(), 25);
  // Source 1 is the temperature; 31.5 must come back whole, not cut to 31 as a pin read would be.
  SourceOf<Dht11Source>(panel, 1)->slider->SetValue(31.5f);
  EXPECT_FLOAT_EQ(dht->GetTemperature(), 31.5f);
  EXPECT_EQ(board->DigitalRead(4), 0);
  board->PinMode(4, PIN_MODE::OUTPUT);
  EXPECT_NO_THROW(board->DigitalWrite(4, 1));
  // Back to INPUT to show that the 1 just written left no trace in what the pin reads.
  board->PinMode(4, PIN_MODE::INPUT);
  EXPECT_EQ(board->DigitalRead(4), 0);
}

// Three modules share one stick: the joystick sits on the digital pin and holds the sources, and
// the two axes on the analog inputs ask it for their values.
TEST_F(InputTest, JoystickAxesReadThroughTheirAnalogPinsAndItsDigitalPinRefusesBoth) {
  BoardModelBuilder model("Board");
  auto* stick = model.AddModule<Simulation::Joystick>("Joystick");
  auto* x = model.AddModule<JoystickAxis>("Joystick_X");
  auto* y = model.AddModule<JoystickAxis>("Joystick_Y");
  // The axes have no panel of their own; without this link each would read 0.
  x->joystick = y->joystick = stick;
  y->isAxisY = true;
  // Only the stick is listed as an input module object, as it alone has sources to reset; an
  // axis's Reset does nothing.
  model.WireDigital(7, stick->gameObject())
      .WireAnalog(0, x->gameObject())
      .WireAnalog(1, y->gameObject())
      .AddInputModuleObject(stick->gameObject());
  Arduino* board = model.Build()->GetComponent<Arduino>();
  InputSourceContainer* panel = Panel("Joystick");
  stick->Initialize(panel);
  board->Initialize();

  // A centred stick reads 511 on both axes.
  EXPECT_EQ(board->AnalogRead(14), 511);
  EXPECT_EQ(board->AnalogRead(15), 511);
  // The global Joystick is the on-screen control, not the module. An x of 0.5 raises the X reading
  // to 767, while a y of 1 takes Y down to 0, so the Y reading falls as the control's y rises.
  panel->GetComponentInChildren<::Joystick>()->normalizedDirection = {0.5f, 1};
  EXPECT_EQ(board->AnalogRead(14), 767);
  EXPECT_EQ(board->AnalogRead(15), 0);
  EXPECT_EQ(stick->GetValue(false), 767);
  // An axis ignores an analog write, unlike the joystick's digital pin, which throws below.
  EXPECT_NO_THROW(x->AnalogWrite(3));
  EXPECT_THROW(board->DigitalRead(7), BoardFailure);
  board->PinMode(7, PIN_MODE::OUTPUT);
  EXPECT_THROW(board->DigitalWrite(7, 1), BoardFailure);
}

// Follows the echo through its three parts: the trigger sets the flag, the sensor turns distance
// into time, and the echo pin hands that time to PulseIn.
TEST_F(InputTest, UltrasonicEchoIsZeroBeforeAnyTriggerAndTheDistanceTimes58AfterOneForEver) {
  BoardModelBuilder model("Board");
  auto* sensor = model.AddModule<UltrasonicSensor>("Ultrasonic");
  auto* trig = model.AddModule<UltrasonicSensorTrig>("Trig");
  auto* echo = model.AddModule<UltrasonicSensorEcho>("Echo");
  // Both links are needed for a reading: the sensor looks at the trigger's flag, and the echo asks
  // the sensor.
  sensor->trig = trig;
  echo->sensor = sensor;
  model.WireDigital(9, trig->gameObject()).WireDigital(10, echo->gameObject()).AddInputModuleObject(sensor->gameObject());
  Arduino* board = model.Build()->GetComponent<Arduino>();
  InputSourceContainer* panel = Panel("Ultrasonic");
  sensor->Initialize(panel);
  board->Initialize();

  // The panel already has a distance here, so the 0 comes from the missing trigger alone.
  EXPECT_EQ(board->PulseIn(10, 1), 0);
  board->PinMode(9, PIN_MODE::OUTPUT);
  board->DigitalWrite(9, 0);  // any write counts as a trigger
  EXPECT_FLOAT_EQ(board->PulseIn(10, 1), 5800);  // the target starts 100 cm away
  // The target moves with no new trigger, and the next echo must still follow it.
  SourceOf<UltrasonicSource>(panel)->rtr_target->anchoredPosition = {0, 0};
  EXPECT_NEAR(board->PulseIn(10, 1), 3027.94f, 0.01);
  // Dividing by 58 turns the time back into a distance: 3027.94 / 58 is about 52.2.
  EXPECT_NEAR(board->PulseIn(10, 1) / 58, 52.2f, 0.01);

  board->Stop(false);  // the trigger flag is never cleared
  EXPECT_NEAR(board->PulseIn(10, 1), 3027.94f, 0.01);

  // Neither pin can be read digitally, but a write to the echo pin is ignored, as the last check
  // shows.
  EXPECT_THROW(board->DigitalRead(9), BoardFailure);
  EXPECT_THROW(board->DigitalRead(10), BoardFailure);
  board->PinMode(10, PIN_MODE::OUTPUT);
  EXPECT_NO_THROW(board->DigitalWrite(10, 1));
}

// Probe panels journal each call, which fixes the order: defaults start as each module gets its
// panel, and resets wait for the board.
TEST_F(InputTest, EverySourceStartsFromInitializeThenResetsFromTheBoardsInitialize) {
  BoardModelBuilder model("Board");
  auto* button = model.AddModule<TactSwitch>("Switch");
  auto* dht = model.AddModule<DhtSensor>("Dht");
  auto* sonar = model.AddModule<UltrasonicSensor>("Sonar");  // on no pin: reached through InputModuleObjects
  model.WireDigital(2, button->gameObject())
      .WireDigital(4, dht->gameObject())
      .AddInputModuleObject(button->gameObject())
      .AddInputModuleObject(dht->gameObject())
      .AddInputModuleObject(sonar->gameObject());
  Arduino* board = model.Build()->GetComponent<Arduino>();
  button->Initialize(ProbePanel(1, "Switch"));
  dht->Initialize(ProbePanel(2, "Dht"));
  sonar->Initialize(ProbePanel(1, "Sonar"));
  // Sources start in the order of the Initialize calls, and within a panel in list order; no reset
  // has happened yet.
  EXPECT_EQ(SourceJournal(), (std::vector<std::string>{"Switch.Probe0.StartWithDefaultValue",
                                                       "Dht.Probe0.StartWithDefaultValue",
                                                       "Dht.Probe1.StartWithDefaultValue",
                                                       "Sonar.Probe0.StartWithDefaultValue"}));
  // Emptied between the phases, so that each check sees the calls of its own phase only.
  SourceJournal().clear();
  board->Initialize();
  // The switch and the DHT can be reached both by pin and as input module objects, yet each source
  // must be reset just once.
  EXPECT_EQ(SourceJournal(),
            (std::vector<std::string>{"Switch.Probe0.Reset", "Dht.Probe0.Reset", "Dht.Probe1.Reset", "Sonar.Probe0.Reset"}));
  SourceJournal().clear();
  board->Stop(false);
  // Stop must again make four calls, one for each probe source.
  EXPECT_EQ(SourceJournal().size(), 4u);
}

// Covers three kinds of gap: a panel with no sources, a panel with one source for a module that
// needs two, and no panel at all.
TEST_F(InputTest, ModuleWhosePanelLacksItsSourceLogsItReadsZeroAndResetsNothing) {
  engine::LogCapture log;
  BoardModelBuilder model("Board");
  auto* button = model.AddModule<TactSwitch>("Switch");
  auto* dht = model.AddModule<DhtSensor>("Dht");
  auto* stick = model.AddModule<Simulation::Joystick>("Stick");
  auto* lone = model.AddModule<SoundSensor>("Lone");
  model.WireDigital(2, button->gameObject()).WireDigital(4, dht->gameObject()).WireAnalog(0, lone->gameObject());
  // The stick is on no pin, so this entry is how the board's Initialize reaches it.
  model.AddInputModuleObject(stick->gameObject());
  Arduino* board = model.Build()->GetComponent<Arduino>();

  button->Initialize(ProbePanel(0, "Empty"));
  InputSourceContainer* half = ProbePanel(1, "Half");
  // Has a fraction, so the checks below can tell a raw reading (42.5) from a truncated one (42).
  SourceOf<ProbeSource>(half)->value = 42.5f;
  dht->Initialize(half);
  stick->Initialize(half);
  // A null panel is reported in the same way as a panel without source 0.
  lone->Initialize(nullptr);
  EXPECT_TRUE(log.Contains("Simulation.TactSwitch \"Switch\": its panel has no source 0"));
  EXPECT_TRUE(log.Contains("Simulation.DhtSensor \"Dht\": its panel has no source 1"));
  EXPECT_TRUE(log.Contains("Simulation.Joystick \"Stick\": its panel has no source 1"));
  EXPECT_TRUE(log.Contains("Simulation.SoundSensor \"Lone\": its panel has no source 0"));

  // Drops the StartWithDefaultValue entries that the half panel's probe has journalled, leaving
  // the journal to show resets alone.
  SourceJournal().clear();
  ASSERT_NO_THROW(board->Initialize());
  EXPECT_EQ(SourceJournal(), std::vector<std::string>{});  // neither half-fed module resets its one source
  EXPECT_EQ(board->DigitalRead(2), 0);
  EXPECT_EQ(board->AnalogRead(14), 0);
  // The source that is there still works: the DHT gives it raw and the joystick truncates it,
  // while the missing second source gives 0 in both.
  EXPECT_FLOAT_EQ(dht->GetHumidity(), 42.5f);
  EXPECT_EQ(dht->GetTemperature(), 0);
  EXPECT_EQ(stick->GetValue(false), 42);
  EXPECT_EQ(stick->GetValue(true), 0);
}

// Checks that a module built from a template gets its device and its panel template from fields,
// with no setter called.
TEST_F(InputTest, ModuleTakesItsPanelTemplateFromItsTemplateField) {
  auto switchTemplate = engine::Template::Parse(R"({"name": "Switch",
    "components": [{"type": "Simulation.TactSwitch", "fields": {"CurrentInputDevice": 7,
      "inputSourceContainerPrefab": {"asset": "Prefabs/Simulation/InputPanels/Panel_TactSwitch"}}}]})");
  // This test does not go through PanelTemplate, which sets the root for the others, so it sets
  // the root itself to let the asset path resolve.
  engine::Assets::SetRoot(std::string(KIVO_SOURCE_DIR) + "/assets");
  engine::GameObject* go = engine::Instantiate(*switchTemplate);
  auto* module = go->GetComponent<TactSwitch>();
  ASSERT_NE(module, nullptr);
  // The template gives the device as the number 7, which must arrive as TACT_SWITCH.
  EXPECT_EQ(module->CurrentInputDevice, KIVO::Enum::INPUT_DEVICE::TACT_SWITCH);
  ASSERT_NE(module->GetInputSourceContainerPrefab(), nullptr);
  // The name shows that the right panel was loaded, not merely that there is one.
  EXPECT_EQ(module->GetInputSourceContainerPrefab()->name(), "Panel_TactSwitch");
}

}  // namespace
}  // namespace Simulation::testing
