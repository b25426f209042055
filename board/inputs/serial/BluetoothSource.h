// Simulation.BluetoothSource: the serial terminal, the one input source of the serial module. What the
// sketch prints shows as lines in its scroll view; what the learner submits (the submit buttons, Enter
// released, the course tutorials' fields) is echoed after "=>" and queued character by character for
// the sketch to read. The terminal keeps at most MAX_LINES lines on show; showing one more hides and
// recycles the oldest. A reset empties what shows and keeps the queue for the next run.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "board/inputs/sources/InputSource.h"
#include "platform/core/objects/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace Simulation {

class BluetoothSource : public InputSource {
 public:
  static constexpr const char* PREFIX = "=>";
  static constexpr size_t MAX_LINES = 500;
  static constexpr float SCROLL_SECONDS = 0.5f;

  engine::Ref<engine::InputField> inputField_input;
  engine::Ref<engine::InputField> inputField_tutorialMaster, inputField_tutorialBluetooth,
      inputField_tutorialOffMaster, inputField_tutorialOffBluetooth;  // each optional
  engine::Ref<engine::Transform> tr_content;
  engine::Ref<engine::Text> txt_inputPrefab;
  engine::Ref<engine::Text> txt_placeHolder;
  engine::Ref<engine::ScrollRect> scrollRect_content;
  engine::Ref<engine::Button> btn_submit;
  engine::Ref<engine::Button> btn_tutorialMasterSubmit, btn_tutorialBluetoothSubmit, btn_tutorialOffMasterSubmit,
      btn_tutorialOffBluetoothSubmit;  // each optional

  // Raised whenever the terminal shows text: the text added, and whether it starts a line of its own
  // (Write) or continues the current output line (Print, Println, which ends with "\n").
  engine::Event<const std::string&, bool> onTextShown;

  // Fails: the terminal has no value to read.
  float GetValue() override;
  // Empties the main field and what shows; the queue stays.
  void Reset() override;
  // Binds the submit buttons, shows the placeholder and makes the first, hidden output line.
  void StartWithDefaultValue() override;

  bool IsAvailable() const { return !inputQueue_.empty(); }
  // The oldest queued character; fails when none is queued. Characters are the sketch language's UTF-16
  // code units, so typed text outside the BMP queues as a surrogate pair.
  char16_t GetChar();
  // A new line of its own with exactly the text.
  void Write(const std::string& output);
  // Appended to the current output line.
  void Print(const std::string& output);
  // Appended with "\n"; a new, empty line becomes the current output line.
  void Println(const std::string& output);
  // Echoes the field's text as "=>" + text, queues its characters (no line break) and empties it.
  void OnSubmit(engine::InputField* field);
  void SendEventLog();

  // Read-back: the texts of the lines on show, oldest first.
  std::vector<std::string> ShownLines() const;
  const std::deque<char16_t>& inputQueue() const { return inputQueue_; }

  // Enter released in this frame submits the main field.
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Text* NewLine();
  void Show(engine::Text* line);
  void Hide(engine::Text* line);
  void ScrollToBottom();

  std::deque<char16_t> inputQueue_;
  std::vector<engine::Ref<engine::Text>> terminalTxtPool_;
  std::deque<engine::Ref<engine::Text>> terminalTxtUsing_;  // oldest first
  engine::Ref<engine::Text> printTxt_;
  engine::Tween scroll_;  // the running scroll to the bottom
};

}  // namespace Simulation
