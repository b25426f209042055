// The run state that every node of a block program shares: the go flag, the board, the modules chosen
// by set-up blocks, the variables with their types, the block timer and the language flag. A scene
// component kept by the page that runs programs; each run calls Initialize. The timer counts frame
// time in Update while it runs.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "blocks/board/Arduino.h"
#include "blocks/board/modules/DotMatrix.h"
#include "blocks/board/modules/LCD.h"
#include "blocks/board/modules/MP3.h"
#include "blocks/board/modules/NeoPixel.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class ArduinoRootNode;

class OperatingEnvironment : public engine::Behaviour {
 public:
  bool IsOperating() const { return isOperating; }
  // True also empties the LCD and NeoPixel caches (index -1, brightness 0); false only lowers the flag.
  void SetIsOperating(bool value);

  // A fresh run: LCD and MP3 caches emptied, NeoPixel index and brightness 0, the language flag read,
  // new variable tables, the timer stopped at 0. The NeoPixel and dot-matrix caches stay.
  void Initialize();
  // The resets of raising the flag, without raising it.
  void ResetEnvironment();

  bool IsInitializedVarible(const std::string& variableName) const { return variables.count(variableName) > 0; }
  void InitializeVariable(const std::string& variableName, const std::string& type);
  // "" for a name that is not declared.
  std::string GetVariableType(const std::string& variableName) const;
  std::string GetVariableValue(const std::string& variableName) const;
  void SetVariableValue(const std::string& variableName, const std::string& value);
  const std::map<std::string, std::string>& Variables() const { return variables; }

  void TimerStart();
  void TimerStop();
  void TimerReset();
  // Seconds counted while the timer runs; 0 while it is stopped.
  float GetTimerTime() const { return isTimerStart ? elapsedTime : 0; }

  // When the wait a node is in ends, in scaled microseconds; none while no wait is pending. A host that
  // runs frames as fast as they go may leap over the frames of a stopped run's last wait.
  std::optional<int64_t> PendingWaitEnd() const { return pendingWaitEnd_; }
  void SetPendingWaitEnd(std::optional<int64_t> endMicros) { pendingWaitEnd_ = endMicros; }

  // No root, or no top-level block of it had anything read into it.
  bool IsEmptyCode() const;

  Arduino* arduino() const { return arduino_.Get(); }
  void SetArduino(Arduino* board) { arduino_ = board; }
  LCD* CachedLCD() const { return cachedLCD_.Get(); }
  void SetCachedLCD(LCD* lcd) { cachedLCD_ = lcd; }
  NeoPixel* CachedNeoPixel() const { return cachedNeoPixel_.Get(); }
  void SetCachedNeoPixel(NeoPixel* strip) { cachedNeoPixel_ = strip; }
  int NeopixelIndex() const { return neopixelIndex_; }
  void SetNeopixelIndex(int pin) { neopixelIndex_ = pin; }
  float NeopixelBrightness() const { return neopixelBrightness_; }
  void SetNeopixelBrightness(float alpha) { neopixelBrightness_ = alpha; }
  const std::shared_ptr<ArduinoRootNode>& Root() const { return root_; }
  void SetRoot(std::shared_ptr<ArduinoRootNode> root) { root_ = std::move(root); }
  MP3* CachedMP3() const { return cachedMP3_.Get(); }
  void SetCachedMP3(MP3* mp3) { cachedMP3_ = mp3; }
  DotMatrix* CachedDotMatrix() const { return cachedDotMatrix_.Get(); }
  void SetCachedDotMatrix(DotMatrix* matrix) { cachedDotMatrix_ = matrix; }
  bool IsKorean() const { return isKorean_; }
  void SetIsKorean(bool value) { isKorean_ = value; }

  // Raised after each declaration and each change of a variable's value (name, new value).
  engine::Event<const std::string&, const std::string&> variableChanged;
  // Raised after TimerStart, TimerStop and TimerReset with "start", "stop" or "reset".
  engine::Event<const std::string&> timerChanged;

  void Update() override;

 private:
  bool isOperating = false;
  engine::Ref<Arduino> arduino_;
  engine::Ref<LCD> cachedLCD_;
  engine::Ref<NeoPixel> cachedNeoPixel_;
  int neopixelIndex_ = 0;
  float neopixelBrightness_ = 0;
  std::shared_ptr<ArduinoRootNode> root_;
  engine::Ref<MP3> cachedMP3_;
  engine::Ref<DotMatrix> cachedDotMatrix_;
  bool isKorean_ = false;
  std::map<std::string, std::string> variables;
  std::map<std::string, std::string> variableTypes;
  bool isTimerStart = false;
  float elapsedTime = 0;
  std::optional<int64_t> pendingWaitEnd_;
};

}  // namespace KIVO
