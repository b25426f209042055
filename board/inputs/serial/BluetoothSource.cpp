/*
 * Runs the serial terminal: text the learner submits is shown as a line and queued for the sketch,
 * and the sketch's output is shown as lines too. Text objects are reused: NewLine takes a hidden
 * one from the pool or makes one, Show puts it in the queue of shown lines, and Hide empties it
 * and returns it to the pool. Print adds to one current line, which Println then replaces, while
 * Write takes a new line for each call. StartWithDefaultValue attaches the buttons' listeners and
 * prepares the first current line.
 */
#include "board/inputs/serial/BluetoothSource.h"

#include <algorithm>

#include "board/core/BoardFailure.h"
#include "platform/ui/events/Input.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/text/Unicode.h"
#include "platform/device/i18n/Localization.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Methods.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenTargets.h"

namespace Simulation {

KIVO_METHOD(BluetoothSource, SendEventLog);

namespace {
constexpr const char* KIND = "Simulation.BluetoothSource";
}  // namespace

float BluetoothSource::GetValue() { throw BoardFailure("GetValue", std::nullopt, KIND, "the terminal has no value"); }

void BluetoothSource::StartWithDefaultValue() {
  engine::Ref<BluetoothSource> self(this);
  // Pairs a button with its own field. The listener copies self and field, since bind's reference
  // to self ends with this call, and it tests self at each click in case the source is gone.
  auto bind = [&self](const engine::Ref<engine::Button>& button, const engine::Ref<engine::InputField>& field) {
    if (!button) return;
    button->onClick.AddListener([self, field] {
      if (self) self->OnSubmit(field.Get());
    });
  };
  bind(btn_submit, inputField_input);
  bind(btn_tutorialMasterSubmit, inputField_tutorialMaster);
  bind(btn_tutorialBluetoothSubmit, inputField_tutorialBluetooth);
  bind(btn_tutorialOffMasterSubmit, inputField_tutorialOffMaster);
  bind(btn_tutorialOffBluetoothSubmit, inputField_tutorialOffBluetooth);
  if (txt_placeHolder) txt_placeHolder->text = engine::Localization::GetTranslation("text_enter_the_command");
  // Stays hidden until the first Print shows it.
  printTxt_ = NewLine();
}

void BluetoothSource::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::RETURN)) OnSubmit(inputField_input.Get());
}

// The prefix is shown but not queued. An empty field therefore still adds a line with the prefix
// alone and queues nothing.
void BluetoothSource::OnSubmit(engine::InputField* field) {
  if (!field) return;
  const std::string text = field->text();
  Write(PREFIX + text);
  // The queue holds UTF-16 units, so a character outside the basic plane takes two entries and two
  // GetChar calls.
  const std::u16string characters = engine::text::ToUtf16(text);
  inputQueue_.insert(inputQueue_.end(), characters.begin(), characters.end());
  field->SetText("");
}

char16_t BluetoothSource::GetChar() {
  // Taking the front of an empty deque would be undefined, so this fails first.
  if (inputQueue_.empty()) throw BoardFailure("GetChar", std::nullopt, KIND, "no character is queued");
  const char16_t c = inputQueue_.front();
  inputQueue_.pop_front();
  return c;
}

// Leaves the current print line alone: Print a, Write b, Print c gives the lines "ac" and "b".
void BluetoothSource::Write(const std::string& output) {
  engine::Text* line = NewLine();
  if (!line) return;
  line->text = output;
  Show(line);
  // True marks a whole line; Print passes false, with only the piece it added.
  onTextShown.Invoke(output, true);
  ScrollToBottom();
}

void BluetoothSource::Print(const std::string& output) {
  // The line can be missing if it was destroyed or could not be made earlier, so each print tries
  // again.
  if (!printTxt_) printTxt_ = NewLine();
  if (!printTxt_) return;
  printTxt_->text += output;
  Show(printTxt_.Get());
  onTextShown.Invoke(output, false);
  ScrollToBottom();
}

void BluetoothSource::Println(const std::string& output) {
  Print(output + "\n");
  printTxt_ = NewLine();
}

void BluetoothSource::Reset() {
  if (inputField_input) inputField_input->SetText("");
  // Must be read before the loop, which hides every shown line. A current line that was still
  // hidden is in neither list, so it is kept.
  const bool currentShown = printTxt_ && printTxt_->gameObject()->activeSelf();
  while (!terminalTxtUsing_.empty()) {
    engine::Text* line = terminalTxtUsing_.front().Get();
    terminalTxtUsing_.pop_front();
    if (line) Hide(line);
  }
  // A current line that showed went back to the pool with the others.
  if (currentShown || !printTxt_) printTxt_ = NewLine();
}

// A hidden, empty line: one from the pool, else a copy of the line template inside the content.
engine::Text* BluetoothSource::NewLine() {
  while (!terminalTxtPool_.empty()) {
    engine::Ref<engine::Text> line = terminalTxtPool_.back();
    terminalTxtPool_.pop_back();
    if (line) return line.Get();
  }
  if (!txt_inputPrefab || !tr_content) return nullptr;
  engine::GameObject* copy = engine::Instantiate(txt_inputPrefab->gameObject(), tr_content.Get());
  copy->SetActive(false);
  auto* line = copy->GetComponent<engine::Text>();
  // Clears the text copied from the template, so that Print starts from an empty line.
  line->text.clear();
  return line;
}

// A line shown for the first time takes the last place; past MAX_LINES the oldest is recycled.
void BluetoothSource::Show(engine::Text* line) {
  // A line already on view keeps its place, so repeated prints to it do not queue it twice.
  if (line->gameObject()->activeSelf()) return;
  line->transform()->SetAsLastSibling();
  line->gameObject()->SetActive(true);
  terminalTxtUsing_.emplace_back(line);
  if (terminalTxtUsing_.size() <= MAX_LINES) return;
  engine::Text* oldest = terminalTxtUsing_.front().Get();
  terminalTxtUsing_.pop_front();
  if (!oldest) return;
  Hide(oldest);
  // The current line can be the oldest after many calls to Write. It now lies in the pool, where
  // another call could take it, so a line is taken out again for printing.
  if (oldest == printTxt_.Get()) printTxt_ = NewLine();
}

void BluetoothSource::Hide(engine::Text* line) {
  line->gameObject()->SetActive(false);
  line->text.clear();
  terminalTxtPool_.emplace_back(line);
}

// One scroll at a time: a new print replaces the running one, which eases on from wherever the view
// is, so a sketch printing every pass keeps a single tween alive instead of one per print. The tween
// of the same view is renewed rather than made again.
void BluetoothSource::ScrollToBottom() {
  engine::ScrollRect* view = scrollRect_content.Get();
  // When the tween cannot be renewed, it is killed below and a new one made.
  if (view && scroll_.IsValid() && scroll_.core()->target == view && scroll_.Renew()) return;
  scroll_.Kill();
  if (view) scroll_ = engine::tween::VerticalNormalizedPos(view, 0, SCROLL_SECONDS);
}

// Oldest first; a current line that has not been printed to is left out.
std::vector<std::string> BluetoothSource::ShownLines() const {
  std::vector<std::string> lines;
  for (const auto& line : terminalTxtUsing_)
    if (line) lines.push_back(line->text);
  return lines;
}

void BluetoothSource::SendEventLog() { LogInputDevice("serialMonitor"); }

void BluetoothSource::Fields(engine::FieldVisitor& v) {
  InputSource::Fields(v);
  v.Field("inputField_input", inputField_input);
  v.Field("inputField_tutorialMaster", inputField_tutorialMaster);
  v.Field("inputField_tutorialBluetooth", inputField_tutorialBluetooth);
  v.Field("inputField_tutorialOffMaster", inputField_tutorialOffMaster);
  v.Field("inputField_tutorialOffBluetooth", inputField_tutorialOffBluetooth);
  v.Field("tr_content", tr_content);
  v.Field("txt_inputPrefab", txt_inputPrefab);
  v.Field("txt_placeHolder", txt_placeHolder);
  v.Field("scrollRect_content", scrollRect_content);
  v.Field("btn_submit", btn_submit);
  v.Field("btn_tutorialMasterSubmit", btn_tutorialMasterSubmit);
  v.Field("btn_tutorialBluetoothSubmit", btn_tutorialBluetoothSubmit);
  v.Field("btn_tutorialOffMasterSubmit", btn_tutorialOffMasterSubmit);
  v.Field("btn_tutorialOffBluetoothSubmit", btn_tutorialOffBluetoothSubmit);
}

}  // namespace Simulation
