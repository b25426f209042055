// OperatingEnvironment: flag, resets, variables and the block timer.
#include "blocks/nodes/OperatingEnvironment.h"

#include "app/common/Constants.h"
#include "blocks/nodes/control/ControlNodes.h"
#include "platform/core/loop/Time.h"
#include "platform/device/i18n/Localization.h"

namespace KIVO {

// Holds what the nodes of a run share and reports variable and timer changes through events. The
// order of calls matters: Initialize leaves the NeoPixel index at 0, but raising the flag
// afterwards sets it to -1. Variables and timer survive raising the flag.
void OperatingEnvironment::SetIsOperating(bool value) {
  isOperating = value;
  if (value) ResetEnvironment();
}

void OperatingEnvironment::ResetEnvironment() {
  cachedLCD_.Reset();
  cachedNeoPixel_.Reset();
  neopixelIndex_ = -1;
  neopixelBrightness_ = 0;
}

void OperatingEnvironment::Initialize() {
  cachedLCD_.Reset();
  cachedMP3_.Reset();
  neopixelIndex_ = 0;
  neopixelBrightness_ = 0;
  isKorean_ = engine::Localization::currentLanguage() == LANGUAGE::KOREAN;
  variables = {};
  variableTypes = {};
  isTimerStart = false;
  elapsedTime = 0;
}

// Declaring a name again empties its value and replaces its type. Listeners are told after both
// tables are written.
void OperatingEnvironment::InitializeVariable(const std::string& variableName, const std::string& type) {
  variables[variableName] = "";
  variableTypes[variableName] = type;
  variableChanged.Invoke(variableName, "");
}

std::string OperatingEnvironment::GetVariableType(const std::string& variableName) const {
  auto found = variableTypes.find(variableName);
  return found == variableTypes.end() ? std::string() : found->second;
}

std::string OperatingEnvironment::GetVariableValue(const std::string& variableName) const {
  auto found = variables.find(variableName);
  return found == variables.end() ? std::string() : found->second;
}

// Also creates a name that was never declared; it then counts as initialized while its type reads
// "".
void OperatingEnvironment::SetVariableValue(const std::string& variableName, const std::string& value) {
  variables[variableName] = value;
  variableChanged.Invoke(variableName, value);
}

void OperatingEnvironment::TimerStart() {
  isTimerStart = true;
  elapsedTime = 0;
  timerChanged.Invoke("start");
}

void OperatingEnvironment::TimerStop() {
  isTimerStart = false;
  timerChanged.Invoke("stop");
}

// Leaves the running flag alone: a running timer at 7.5 seconds goes on counting from 0, a stopped
// one stays stopped.
void OperatingEnvironment::TimerReset() {
  elapsedTime = 0;
  timerChanged.Invoke("reset");
}

// Looks one level below the root only, so a root whose children are all childless counts as empty.
bool OperatingEnvironment::IsEmptyCode() const {
  if (!root_) return true;
  for (const auto& child : root_->childs)
    if (!child->childs.empty()) return false;
  return true;
}

void OperatingEnvironment::Update() {
  if (isTimerStart) elapsedTime += engine::Time::deltaTime();
}

}  // namespace KIVO
