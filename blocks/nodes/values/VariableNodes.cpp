// The variable nodes.
#include "blocks/nodes/values/VariableNodes.h"

#include <cmath>
#include <limits>

#include "blocks/board/BlockText.h"
#include "blocks/nodes/OperatingEnvironment.h"
#include "platform/core/math/Mathf.h"

namespace KIVO {

namespace {

// Declares, assigns, reads and changes variables that the environment holds as texts. A node tests
// the go flag once on entry, before its inputs run, and looks the variable up after they have
// finished, so their effects are already in place. Text turns a missing value into "". An
// undeclared name or an unsuitable type skips the write without failing the run.
std::string Text(const BlockValue& value) { return value.value_or(""); }

// A stored value: our own non-finite texts read back as themselves, anything else not a number as 0.
float StoredNumber(const std::string& text) {
  // Lets a result be used again: 1 / 0 stores "Infinity", and adding 1 to it later still gives
  // "Infinity".
  if (text == "Infinity") return std::numeric_limits<float>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
  if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
  return BlockText::ToFloat(text);
}

// An unknown operation leaves the number as it is: "modulo" on 4 and 3 gives 4. Dividing by 0
// follows float rules and yields an infinity or NaN.
float Apply(const std::string& operation, float number, float operand) {
  if (operation == "add") return number + operand;
  if (operation == "subtract") return number - operand;
  if (operation == "multiply") return number * operand;
  if (operation == "divide") return number / operand;
  return number;
}

}  // namespace

engine::Task<BlockValue> VariableInitializeNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const BlockValue typeText = co_await Child(0).GetValue();
  const std::string type = Text(typeText);
  const BlockValue nameText = co_await Child(1).GetValue();
  const std::string name = Text(nameText);
  OperatingEnvironment* environment = operatingEnvironment();
  if (environment && !environment->IsInitializedVarible(name)) environment->InitializeVariable(name, type);
  co_return std::nullopt;
}

engine::Task<BlockValue> VariableAssignNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const bool korean = operatingEnvironment()->IsKorean();
  // The language decides which input holds the name, but the name runs before the value in both
  // layouts.
  const BlockValue nameText = co_await Child(korean ? 0 : 1).GetValue();
  const std::string name = Text(nameText);
  const BlockValue valueText = co_await Child(korean ? 1 : 0).GetValue();
  const std::string value = Text(valueText);
  OperatingEnvironment* environment = operatingEnvironment();
  // The type names must match exactly, so a "float" assignment to an "int" variable is dropped.
  // The value is passed on as text, with no conversion here.
  if (environment && environment->IsInitializedVarible(name) && environment->GetVariableType(name) == variableType)
    environment->SetVariableValue(name, value);
  co_return std::nullopt;
}

engine::Task<BlockValue> VariableValueNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const BlockValue nameText = co_await Child(0).GetValue();
  const std::string name = Text(nameText);
  OperatingEnvironment* environment = operatingEnvironment();
  if (!environment || !environment->IsInitializedVarible(name)) co_return "null";
  co_return environment->GetVariableValue(name);
}

engine::Task<BlockValue> VariableArithmeticNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  // The operand runs before the name and the operation, so a block that lacks input 2 fails before
  // the variable is looked at.
  const BlockValue operandText = co_await Child(2).GetValue();
  const float operand = BlockText::ToFloat(operandText);
  const BlockValue nameText = co_await Child(1).GetValue();
  const std::string name = Text(nameText);
  const BlockValue operationText = co_await Child(0).GetValue();
  const std::string operation = Text(operationText);
  OperatingEnvironment* environment = operatingEnvironment();
  if (!environment || !environment->IsInitializedVarible(name)) co_return std::nullopt;
  const std::string type = environment->GetVariableType(name);
  if (type != "float" && type != "int") co_return std::nullopt;
  const float result = Apply(operation, StoredNumber(environment->GetVariableValue(name)), operand);
  // An int is cut toward 0 and saturated: 3 + 2.5 is stored as 5, 5 / 0 as 2147483647 and 0 / 0 as
  // 0. The next operation starts from that stored text.
  environment->SetVariableValue(
      name, type == "int" ? BlockText::FromInt(engine::Mathf::SaturatingToInt(result)) : BlockText::FromFloat(result));
  co_return std::nullopt;
}

}  // namespace KIVO
