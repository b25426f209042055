// NodeFactory: the block type table.
#include "blocks/nodes/NodeFactory.h"

#include <array>
#include <functional>
#include <utility>

#include "blocks/nodes/OperatingEnvironment.h"
#include "blocks/nodes/control/ControlNodes.h"
#include "blocks/nodes/display/DisplayNodes.h"
#include "blocks/nodes/outputs/OutputNodes.h"
#include "blocks/nodes/sensors/SensorNodes.h"
#include "blocks/nodes/values/OperatorNodes.h"
#include "blocks/nodes/values/VariableNodes.h"
#include "platform/core/log/Log.h"

namespace KIVO {

namespace {

using Make = std::shared_ptr<Node> (*)();

// Gives every node class a maker with the same plain signature, so that classes with different
// types can stand side by side in one constant table of function pointers.
template <class T>
std::shared_ptr<Node> New() {
  return std::make_shared<T>();
}

// The variable type is fixed as a template argument, so one node class serves five table rows
// while each maker still takes no parameters and fits Make.
template <const char* TYPE>
std::shared_ptr<Node> Assign() {
  return std::make_shared<VariableAssignNode>(TYPE);
}

// These are named arrays at namespace scope because a string literal cannot be a template
// argument; Assign needs an object with static storage to point at.
constexpr char FLOAT[] = "float", INT[] = "int", CHAR[] = "char", STRING[] = "String", BOOLEAN[] = "boolean";

struct Entry {
  std::string_view name;
  Make make;  // none: the type is read by its parent (the two event types)
};

// "root" and the two event types are handled before the table is asked.
constexpr std::array<Entry, 61> TABLE{{
    {"root", New<ArduinoRootNode>},
    {"substack", New<RunNode>},
    {"value", New<Node>},
    {"event_whenarduinoturnedon", nullptr},
    {"event_arduinoloop", nullptr},
    {"control_if", New<IfNode>},
    {"control_if_else", New<IfElseNode>},
    {"control_repeat", New<LoopNode>},
    {"control_forever", New<InfiniteLoopNode>},
    {"control_wait", New<DelayNode>},
    {"control_timer", New<TimerControllerNode>},
    {"control_get_timer", New<TimerGetValueNode>},
    {"operator_lt", New<OperatorLTNode>},
    {"operator_gt", New<OperatorGTNode>},
    {"operator_equals", New<OperatorEqualsNode>},
    {"operator_and", New<OperatorAndNode>},
    {"operator_or", New<OperatorOrNode>},
    {"operator_true", New<OperatorTrueNode>},
    {"operator_false", New<OperatorFalseNode>},
    {"operator_map", New<OperatorMapNode>},
    {"operator_random", New<OperatorRandomNode>},
    {"variables_init", New<VariableInitializeNode>},
    {"variables_assign", Assign<FLOAT>},
    {"variables_assign_int", Assign<INT>},
    {"variables_assign_char", Assign<CHAR>},
    {"variables_assign_string", Assign<STRING>},
    {"variables_assign_boolean", Assign<BOOLEAN>},
    {"variables_value", New<VariableValueNode>},
    {"variables_arithmetic", New<VariableArithmeticNode>},
    {"led_control", New<LEDControlNode>},
    {"piezo_turn_on", New<LEDControlNode>},
    {"led_analog_control", New<LEDAnalogControlNode>},
    {"pin_digital_write", New<DigitalWriteNode>},
    {"pin_analog_write", New<AnalogWriteNode>},
    {"piezo_turn_on_volumn", New<PiezoTurnOnVolumeNode>},
    {"piezo_melody", New<PiezoMelodyNode>},
    {"servo_motor_control", New<ServoMotorNode>},
    {"lcd_init", New<LCDInitializeNode>},
    {"lcd_print", New<LCDWriteNode>},
    {"lcd_clear", New<LCDClearNode>},
    {"neopixel_init", New<NeoPixelInitializeNode>},
    {"neopixel_set_brightness", New<NeoPixelSetBrightnessNode>},
    {"neopixel_set_color", New<NeoPixelSetColorNode>},
    {"neopixel_set_all_color", New<NeoPixelSetAllColorNode>},
    {"neopixel_clear", New<NeoPixelClearNode>},
    {"mp3_init", New<MP3InitializeNode>},
    {"mp3_play", New<MP3PlayNode>},
    {"mp3_play_duration", New<MP3PlayDurationNode>},
    {"mp3_set_volume", New<MP3SetVolumeNode>},
    {"dotmatrix_init", New<DotMatrixInitializeNode>},
    {"dotmatrix_set_brightness", New<DotMatrixBrightNode>},
    {"dotmatrix_print", New<DotMatrixPrintNode>},
    {"pin_digital_read", New<DigitalReadNode>},
    {"pullupbutton", New<GetButtonSwitchInputNode>},
    {"ultrasonic", New<EchoSensorNode>},
    {"photoresistor", New<BrightSensorNode>},
    {"soil", New<SoilSensorNode>},
    {"ir", New<IRSensorNode>},
    {"dht11", New<DHTSensorNode>},
    {"dust_density", New<DustSensorNode>},
    {"mlx90614", New<NonContactThermometerNode>},
}};

// Scans the table in order and compares names exactly, including case. The result points into the
// constant table, so it stays valid for the whole program; null means the name has no row.
const Entry* Find(std::string_view value) {
  for (const Entry& entry : TABLE)
    if (entry.name == value) return &entry;
  return nullptr;
}

}  // namespace

// True for the two event types as well, although their rows have no maker. A listed name is
// therefore not a promise that the table itself can build a node.
bool NodeFactory::IsListed(std::string_view value) { return Find(value) != nullptr; }

bool NodeFactory::IsEvent(std::string_view value) {
  return value == "event_whenarduinoturnedon" || value == "event_arduinoloop";
}

// Event names yield a section of the current root, other names a new node from the table. The root
// must therefore be created before the event blocks are, and a second event block of the same type
// gets the same section object as the first.
std::shared_ptr<Node> NodeFactory::CreateNode(const std::string& value) {
  OperatingEnvironment* environment = operatingEnvironment.Get();
  if (IsEvent(value)) {
    // Empty both without an environment and before a root was set; either way the event block has
    // nowhere to go.
    std::shared_ptr<ArduinoRootNode> root = environment ? environment->Root() : nullptr;
    if (!root) {
      engine::Log::Warning("Block \"" + value + "\" has no root to belong to");
      return nullptr;
    }
    // The two sections have different classes, so each branch is converted to the base pointer to
    // give the conditional a single type.
    std::shared_ptr<Node> section = value == "event_arduinoloop" ? std::shared_ptr<Node>(root->arduinoLoop)
                                                                 : std::shared_ptr<Node>(root->ardunioTurnOn);
    section->SetOperatingEnvironment(environment);
    return section;
  }
  const Entry* entry = Find(value);
  // The second test keeps a row without a maker from being called through a null pointer.
  if (!entry || !entry->make) {
    engine::Log::Info("No node for block type \"" + value + "\"");
    return nullptr;
  }
  std::shared_ptr<Node> node = entry->make();
  node->SetOperatingEnvironment(environment);
  if (value == "root") {
    // This cast is unchecked and relies on the "root" row making an ArduinoRootNode; change both
    // together.
    auto root = std::static_pointer_cast<ArduinoRootNode>(node);
    // Both sections are bound now, so a document without one of the event blocks has an empty section.
    root->ardunioTurnOn->SetOperatingEnvironment(environment);
    root->arduinoLoop->SetOperatingEnvironment(environment);
    // Replaces any earlier root, so event blocks created from here on attach to this one's
    // sections.
    if (environment) environment->SetRoot(root);
  }
  return node;
}

}  // namespace KIVO
