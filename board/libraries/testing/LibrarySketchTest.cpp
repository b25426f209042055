/*
 * Assembles a board from parts and runs sketch text on it for the library tests. The Add helpers
 * create modules and wire them to pins, and the first call to board builds and initialises the
 * whole model once, so parts belong before it. Run parses and evaluates its text in one lasting
 * SketchRun, which lets a later Run in the same test use earlier declarations, and Global reads
 * the variables left behind. SetUp and TearDown drop that run and reset the loop that drives it.
 */
#include "board/libraries/testing/LibrarySketchTest.h"

#include <cstdlib>
#include <exception>

#include "board/modules/matrix/testing/MatrixModel.h"
#include "interpreter/lexer/Lexer.h"
#include "interpreter/lexer/Utf16.h"
#include "interpreter/parser/Parser.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"

namespace Simulation::testing {

SIMULATION_COMPONENT(SetValueSource);

using namespace CppInterpreter;

void LibrarySketchTest::SetUp() {
  engine::Loop::Reset();
  engine::Log::SetConsoleEnabled(false);
  // Released before the model is replaced below, since the run was made from the old model's
  // Arduino.
  run_.reset();
  panels_.clear();
  built_ = false;
  model_ = std::make_unique<BoardModelBuilder>("Board");
}

// Some tests call TearDown and SetUp themselves inside a loop to get a fresh board, so the pair
// has to work repeatedly within one test.
void LibrarySketchTest::TearDown() {
  run_.reset();
  engine::Loop::Reset();
}

Lcd* LibrarySketchTest::AddLcd(const std::string& name, int analogIndex4, int analogIndex5) {
  engine::GameObject* object = model_->AddObject(name);
  auto* panel = object->AddComponent<engine::MeshRenderer>();
  auto* lcd = object->AddComponent<Lcd>();
  lcd->backLight = panel;
  lcd->mat_backLightOn = on;
  lcd->mat_backLightOff = off;
  lcd->txt_sample = engine::GameObject::Create(name + "_Text", object)->AddComponent<engine::TextMesh3D>();
  // A negative index leaves that line unwired, which lets a test build a display with only one
  // connection or none.
  if (analogIndex4 >= 0) model_->WireAnalog(analogIndex4, object);
  if (analogIndex5 >= 0) model_->WireAnalog(analogIndex5, object);
  return lcd;
}

NeoPixel* LibrarySketchTest::AddStrip(const std::string& name, int pin, int pixelCount) {
  engine::GameObject* object = model_->AddObject(name);
  auto* strip = object->AddComponent<NeoPixel>();
  for (int i = 0; i < pixelCount; ++i) {
    auto* pixel = engine::GameObject::Create(name + "_" + std::to_string(i), object)->AddComponent<NeoPixelLed>();
    // One material for each pixel: a shared one would show the same colour on all of them.
    pixel->mat_ledLight = std::make_shared<engine::Material>();
    strip->pixels.emplace_back(pixel);
  }
  if (pin >= 0) model_->WireDigital(pin, object);
  return strip;
}

DotMatrix* LibrarySketchTest::AddMatrix(const std::string& name, int pin) {
  return AddDotMatrix(*model_, name, on, off, pin);
}

std::vector<DotMatrix*> LibrarySketchTest::AddChain(int count, int pin) { return AddDotMatrixChain(*model_, count, pin, on, off); }

ServoMotor* LibrarySketchTest::AddServo(const std::string& name, int pin) {
  auto* servo = model_->AddModule<ServoMotor>(name);
  if (pin >= 0) model_->WireDigital(pin, servo->gameObject());
  return servo;
}

Led* LibrarySketchTest::AddLed(const std::string& name, int pin) {
  Led* led = model_->AddLed(name);
  if (pin >= 0) model_->WireDigital(pin, led->gameObject());
  return led;
}

DhtSensor* LibrarySketchTest::AddDht(const std::string& name, int pin, float temperature, float humidity) {
  auto* sensor = model_->AddModule<DhtSensor>(name);
  auto* panel = sensor->gameObject()->AddComponent<InputSourceContainer>();
  // Humidity comes first, so sources holds it at 0 and temperature at 1, the reverse of the
  // parameter order.
  for (float value : {humidity, temperature}) {
    auto* source = engine::GameObject::Create(name + "_Source", sensor->gameObject())->AddComponent<SetValueSource>();
    source->value = value;
    panel->sources.emplace_back(source);
  }
  panels_.emplace_back(sensor, panel);
  if (pin >= 0) model_->WireDigital(pin, sensor->gameObject());
  return sensor;
}

SetValueSource* LibrarySketchTest::DhtSource(DhtSensor* sensor, int k) const {
  // The container is dereferenced unchecked, so the sensor must come from AddDht.
  return dynamic_cast<SetValueSource*>(sensor->gameObject()->GetComponent<InputSourceContainer>()->Source(k));
}

Bluetooth* LibrarySketchTest::AddSerial(int txPin, int rxPin, int serialPin) {
  auto* tx = model_->AddModule<DigitalPin>("Serial_TX");
  auto* rx = model_->AddModule<DigitalPin>("Serial_RX");
  auto* serial = model_->AddModule<Bluetooth>("Serial");
  serial->tx = tx;
  serial->rx = rx;
  // Only -2 skips this wiring; -1 is still passed on, unlike the two pins below, where any
  // negative number means unwired.
  if (serialPin != -2) model_->WireDigital(serialPin, tx->gameObject());
  if (txPin >= 0) model_->WireDigital(txPin, tx->gameObject());
  if (rxPin >= 0) model_->WireDigital(rxPin, rx->gameObject());
  const char* source = std::getenv("KIVO_SOURCE_DIR");
  // Without the environment variable, assets are looked for under the current directory.
  engine::Assets::SetRoot(std::string(source ? source : ".") + "/assets");
  auto panel = engine::Assets::LoadSync("Prefabs/Simulation/InputPanels/Panel_Serial", "", typeid(engine::Template));
  EXPECT_NE(panel, nullptr);
  // EXPECT_NE records a failure but goes on, so null has to be tested again. Without the prefab
  // the module is missing from panels_, and board never hands it a panel.
  if (panel) {
    auto* container = engine::Instantiate(*std::static_pointer_cast<engine::Template>(panel))->GetComponent<InputSourceContainer>();
    panels_.emplace_back(serial, container);
  }
  return serial;
}

Arduino* LibrarySketchTest::board() {
  // Later calls return the same Arduino without building again, so a module added after the first
  // call is not built or given its panel here.
  if (!built_) {
    built_ = true;
    model_->Build();
    // The screens' order: every input module gets its panel, then the board initialises.
    for (auto& [module, panel] : panels_) module->Initialize(panel);
    model_->arduino()->Initialize();
    engine::Loop::Tick(0);
  }
  return model_->arduino();
}

// Enters text as a user would, by filling the field and pressing submit. Call it after the first
// Run, which builds the board and hands the module its panel. A failing ASSERT_NE leaves only this
// helper, not the test.
void LibrarySketchTest::Type(Bluetooth* serial, const std::string& text) {
  BluetoothSource* terminal = serial->source();
  ASSERT_NE(terminal, nullptr);
  terminal->inputField_input->SetText(text);
  terminal->btn_submit->onClick.Invoke();
}

// Returns an empty string on success. Otherwise the prefix tells where it stopped: in parsing,
// with an error value from the sketch, with a C++ exception, or with the frame budget used up.
std::string LibrarySketchTest::Run(const std::string& text, int frameBudget) {
  if (!run_) run_ = std::make_unique<SketchRun>(board());
  SketchRun& run = *run_;
  // The tokenizer and linker belong to the run, not to this call, so their state carries over from
  // one text to the next.
  Parser parser(Lexer(ToUtf16(text), run.tokenizer), &run.linker);
  std::vector<StatementPtr> statements;
  try {
    statements = parser.ParseProgram();
  } catch (const std::exception& e) {
    return std::string("parse failure: ") + e.what();
  }
  if (!parser.Errors().empty()) return "parse error: " + parser.Errors().front();
  auto program = std::make_shared<Program>(std::move(statements));
  // Evaluate receives a raw pointer, so the run keeps the program alive, even past this call when
  // the sketch is still running.
  run.programs.push_back(program);
  try {
    engine::Task<Object> task = run.evaluator.Evaluate(program.get(), run.global);
    // Each tick advances the loop by 0.02, so a budget of 50 frames covers 1.0 of loop time. A
    // sketch that finishes at once uses no tick.
    for (int frame = 0; frame < frameBudget && !task.IsCompleted(); ++frame) engine::Loop::Tick(0.02);
    if (!task.IsCompleted()) return "still running";
    Object result = task.Result();
    if (result.IsError()) return "error: " + ToUtf8(result.AsError().message);
  } catch (const std::exception& e) {
    return std::string("failure: ") + e.what();
  }
  return "";
}

// The answer joins type and value, such as "INT_OBJ 4", so one comparison checks both.
std::string LibrarySketchTest::Global(const std::u16string& name) {
  if (!run_) return "no run";
  Object value = run_->global->Get(name);
  if (value.IsEmpty()) return "empty";
  return ToUtf8(ToString(value.GetType())) + " " + ToUtf8(value.Inspect());
}

}  // namespace Simulation::testing
