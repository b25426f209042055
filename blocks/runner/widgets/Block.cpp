// The blocks: colours, content holder, steps, text forms and records.
#include "blocks/runner/widgets/Block.h"

#include <cmath>
#include <string_view>

#include "app/util/UtilMethod.h"
#include "app/util/Util_Convert.h"
#include "blocks/board/Arduino.h"
#include "blocks/runner/Execution.h"
#include "platform/core/values/Random.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

namespace {

// Entry i of a record's param, an empty text when the array is shorter.
std::string ParamAt(const CodeBlockData& data, size_t i) { return i < data.param.size() ? data.param[i] : std::string(); }

// A missing label reads as an empty text, which the number conversions below turn into their
// fallback 0.
std::string TextOf(const engine::Ref<engine::Text>& label) { return label ? label->text : std::string(); }

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* shown = label.Get()) shown->text = text;
}

}  // namespace

// ---- Block ----

void Block::Awake() {
  image = GetComponent<engine::Image>();
  // The resting colour is taken once, here. Without an image originColor keeps its white default
  // and SetActiveColor has nothing to paint.
  if (image) originColor = image->color;
  engine::Transform* content = transform()->Find("Content");
  if (!content) content = transform()->GetChild(1);
  cachedTransform_content = content;
}

void Block::SetActiveColor(bool active) {
  // An inactive block keeps the colour it has, so one hidden while lit stays lit until a later
  // call finds it active.
  if (!gameObject()->activeInHierarchy()) return;
  if (engine::Image* shown = image.Get()) shown->color = active ? activeColor : originColor;
}

// Looks one level down only; deeper blocks are reached by the recursion in BlockLoop's UploadData
// and GetSaveData. Children without a Block are passed over, while a footer counts as one.
std::vector<Block*> Block::GetBlocksInChild() const {
  std::vector<Block*> found;
  engine::Transform* content = cachedTransform_content.Get();
  if (!content) return found;
  for (int i = 0; i < content->childCount(); ++i)
    if (auto* block = content->GetChild(i)->gameObject()->GetComponent<Block>()) found.push_back(block);
  return found;
}

void Block::Fields(engine::FieldVisitor& v) { v.Field("activeColor", activeColor); }

// ---- BlockWrite and BlockBuzzer ----

void BlockWrite::Awake() {
  Block::Awake();
  if (engine::Text* label = pinNum.Get())
    if (engine::Transform* parent = label->transform()->parent())
      _Dropdown_Pin = parent->gameObject()->GetComponent<engine::Dropdown>();
}

// Reads the label the user sees, not the index of the chosen option.
int BlockWrite::Pin() const { return Util_Convert::StringToInt(TextOf(pinNum), 0); }

void BlockWrite::Execute() {
  Arduino* board = Arduino::Instance();
  if (!board) return;
  // GetDigitalModuleByPin is none outside the digital table.
  if (Module* module = board->GetDigitalModuleByPin(Pin())) module->DigitalWrite(toggle && toggle->isOn());
}

std::string BlockWrite::UploadData() {
  // Pin 8 gives 4 when off and 12 when on, so one number carries both pin and state. BlockBuzzer
  // shares this code and changes only the prefix: "7_12_" instead of "6_12_".
  const int code = Pin() - 4 + (toggle && toggle->isOn() ? 8 : 0);
  return TextPrefix() + std::to_string(code) + "_";
}

std::optional<CodeBlockData> BlockWrite::GetSaveData() {
  CodeBlockData data;
  data.id = RecordId();
  // Stores the option's index rather than the pin number, which is what SetLoadData hands back to
  // the dropdown.
  data.param = {std::to_string(_Dropdown_Pin ? _Dropdown_Pin->value() : 0), toggle && toggle->isOn() ? "true" : "false"};
  return data;
}

void BlockWrite::SetLoadData(const CodeBlockData& data) {
  if (engine::Dropdown* selector = _Dropdown_Pin.Get()) {
    int option = Util_Convert::StringToInt(ParamAt(data, 0), 0);
    // The option list may be shorter than the stored index, so the range is checked before
    // SetValue.
    if (option < 0 || option >= static_cast<int>(selector->options.size())) option = 0;
    selector->SetValue(option);
    // Pin() reads the label, so the label has to show the chosen option before the block runs or
    // is written out.
    selector->RefreshShownValue();
  }
  if (engine::Toggle* onOff = toggle.Get()) onOff->SetIsOn(ParamAt(data, 1) == "true");
}

void BlockWrite::Fields(engine::FieldVisitor& v) {
  Block::Fields(v);
  v.Field("pinNum", pinNum);
  v.Field("toggle", toggle);
}

// ---- BlockDelay ----

float BlockDelay::Seconds() const {
  const std::string text = TextOf(delayNum);
  return text == RANDOM_MARKER ? 0.0f : Util_Convert::StringToFloat(text, 0);
}

void BlockDelay::Execute() {
  Execution* runner = Execution::Instance();
  if (!runner) return;
  // The random marker reads as 0 in the text form but waits a drawn time, as the curriculum's delay does.
  const float seconds = TextOf(delayNum) == RANDOM_MARKER ? engine::Random::Range(0.01f, 10.0f) : Seconds();
  // Zero, negative and non-finite values leave the step at its base length. A label of "2" on a 1
  // s interval makes a step of 3 s.
  if (std::isfinite(seconds) && seconds > 0) runner->StretchStep(seconds);
}

std::string BlockDelay::UploadData() {
  const float tenths = Seconds() * 10;
  // Casting an infinite or NaN float to int is undefined, hence the check first. "2" gives
  // "5_20_", and 2.56 s is cut to 25 tenths.
  const int cut = std::isfinite(tenths) ? static_cast<int>(std::trunc(tenths)) : 0;
  return "5_" + std::to_string(cut) + "_";
}

std::optional<CodeBlockData> BlockDelay::GetSaveData() {
  CodeBlockData data;
  data.id = RECORD_ID;
  // Stores the label's text and not the number, so the random marker survives saving and loading.
  data.param = {TextOf(delayNum)};
  return data;
}

void BlockDelay::SetLoadData(const CodeBlockData& data) { SetText(delayNum, ParamAt(data, 0)); }

void BlockDelay::Fields(engine::FieldVisitor& v) {
  Block::Fields(v);
  v.Field("delayNum", delayNum);
}

// ---- BlockLoop ----

void BlockLoop::Awake() {
  Block::Awake();
  // Copied once: if the language changes later, this block still compares its count with the old
  // text.
  _infinite = UtilMethod::GetLocalizedText("text_infinite");
}

int BlockLoop::DescendantBlockCountOf(const Block& loop) {
  // The search also finds the loop itself, hence minus one. A loop around one block gives 2: that
  // block and the footer. Nested loops count with everything inside them.
  return static_cast<int>(loop.GetComponentsInChildren<Block>(true).size()) - 1;
}

int BlockLoop::PushesFor(const std::string& countText, const std::string& infiniteMarker) {
  // Every text starts with an empty one, so without the first check a missing marker would make
  // each loop infinite.
  if (!infiniteMarker.empty() && std::string_view(countText).starts_with(infiniteMarker)) return INFINITE_PUSHES;
  const int count = Util_Convert::StringToInt(countText, 0);
  // The first pass needs no jump: count 3 gives 2 pushes, and 1 or less gives none.
  return count > 1 ? count - 1 : 0;
}

void BlockLoop::FillJumpList(int descendants, int pushes) {
  Execution* runner = Execution::Instance();
  if (!runner || pushes <= 0) return;
  // The blocks are numbered in list order with the footer last in its loop, so the loop's position
  // plus its descendants is the footer's. This needs blockNum to be the loop's own position, so it
  // must be called while the runner is at the loop.
  const int footer = runner->blockNum + descendants;
  if (footer < 0 || footer >= static_cast<int>(runner->jumpList.size())) return;
  runner->jumpList[static_cast<size_t>(footer)].Push(runner->blockNum, pushes);
}

void BlockLoop::Execute() {
  // Counted afresh on each run, because blocks may have been added or removed since the last one.
  childNum = DescendantBlockCount();
  FillJumpList(childNum, PushesFor(TextOf(iterNum), _infinite));
}

std::string BlockLoop::UploadData() {
  std::string text = "1_";
  // Inner loops write their own texts in turn, and the footer adds nothing because the base text
  // is empty. A loop of 3 around a write of pin 8 on gives "1_6_12_2_2_".
  for (Block* inner : GetBlocksInChild()) text += inner->UploadData();
  const std::string count = TextOf(iterNum);
  if (!_infinite.empty() && std::string_view(count).starts_with(_infinite)) return text + "2_100_";
  return text + "2_" + std::to_string(Util_Convert::StringToInt(count, 0) - 1) + "_";
}

std::optional<CodeBlockData> BlockLoop::GetSaveData() {
  CodeBlockData data;
  data.id = RECORD_ID;
  data.param = {TextOf(iterNum)};
  for (Block* inner : GetBlocksInChild())
    if (auto record = inner->GetSaveData()) data.child_blocks.push_back(std::move(*record));
  return data;
}

void BlockLoop::SetLoadData(const CodeBlockData& data) { SetText(iterNum, ParamAt(data, 0)); }

void BlockLoop::Fields(engine::FieldVisitor& v) {
  Block::Fields(v);
  v.Field("iterNum", iterNum);
}

}  // namespace KIVO
