// The blocks of the in-app block list: the base Block (resting and running colour, content holder),
// the loop's closing BlockFooter and the four basic blocks, each with its step (Execute), its text
// form (UploadData) and its record (CodeBlockData). The runner (Execution) steps through them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"

namespace engine {
class Dropdown;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace KIVO {

// The save form of one block.
struct CodeBlockData {
  int id = 0;
  std::vector<std::string> param;
  std::vector<CodeBlockData> child_blocks;

  void Fields(engine::FieldVisitor& v) {
    v.Field("id", id);
    v.Field("param", param);
    v.Field("child_blocks", child_blocks);
  }
  friend bool operator==(const CodeBlockData&, const CodeBlockData&) = default;
};

class Block : public engine::Behaviour, public engine::Serializable {
 public:
  // (113, 192, 255, 255): the highlight while the block runs.
  static constexpr engine::Color ACTIVE_COLOR{113 / 255.0f, 192 / 255.0f, 1, 1};

  engine::Ref<engine::Image> image;
  engine::Color originColor = engine::Color::white;
  engine::Color activeColor = ACTIVE_COLOR;
  // The child named "Content", else the second child; none when there is neither.
  engine::Ref<engine::Transform> cachedTransform_content;

  // The creation step: takes the image, its resting colour and the content holder.
  void Awake() override;
  // The block's action when the runner reaches it.
  virtual void Execute() {}
  // The text form; empty for the base.
  virtual std::string UploadData() { return {}; }
  virtual std::optional<CodeBlockData> GetSaveData() { return std::nullopt; }
  virtual void SetLoadData(const CodeBlockData& /*data*/) {}

  // Only while the block's object is active: the image takes activeColor or originColor.
  void SetActiveColor(bool active);
  // The blocks that are direct children of the content holder, in order.
  std::vector<Block*> GetBlocksInChild() const;

  void Fields(engine::FieldVisitor& v) override;
};

// The closing piece of a loop's content: the runner skips it and jumps back from its position.
class BlockFooter : public Block {};

// Writes the chosen pin of the block board; BlockBuzzer is the same block with its own text and id.
class BlockWrite : public Block {
 public:
  static constexpr int RECORD_ID = 18;

  engine::Ref<engine::Text> pinNum;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Dropdown> _Dropdown_Pin;

  void Awake() override;
  // A digital write of the toggle's state to the module at the pin; nothing without a board or module.
  void Execute() override;
  // "6_" + (pin − 4, plus 8 while the toggle is on) + "_".
  std::string UploadData() override;
  std::optional<CodeBlockData> GetSaveData() override;
  // Selects option param[0] (0 when it is not a number or no such option) and sets the toggle on
  // exactly when param[1] is "true"; missing entries read as empty texts.
  void SetLoadData(const CodeBlockData& data) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  virtual const char* TextPrefix() const { return "6_"; }
  virtual int RecordId() const { return RECORD_ID; }
  int Pin() const;
};

class BlockBuzzer : public BlockWrite {
 public:
  static constexpr int RECORD_ID = 19;

 protected:
  const char* TextPrefix() const override { return "7_"; }
  int RecordId() const override { return RECORD_ID; }
};

// Waits: stretches the runner's step by its label's seconds. The float pad's random marker draws
// 0.01–10 s instead.
class BlockDelay : public Block {
 public:
  static constexpr int RECORD_ID = 17;
  // What the float pad's random key writes (records store it as it is).
  static constexpr const char* RANDOM_MARKER = "랜덤";

  engine::Ref<engine::Text> delayNum;

  void Execute() override;
  // "5_" + tenths of the seconds, cut toward 0, + "_"; the random marker reads 0.
  std::string UploadData() override;
  std::optional<CodeBlockData> GetSaveData() override;
  void SetLoadData(const CodeBlockData& data) override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  float Seconds() const;
};

// Repeats its content: fills its footer's jump list when it runs.
class BlockLoop : public Block {
 public:
  static constexpr int RECORD_ID = 16;
  // Pushes for an infinite loop: 999,999 passes in all.
  static constexpr int INFINITE_PUSHES = 999998;

  engine::Ref<engine::Text> iterNum;
  int childNum = 0;
  std::string _infinite;

  void Awake() override;
  void Execute() override;
  // "1_" + the texts of its content + "2_" + (count − 1) + "_", or "2_100_" when infinite.
  std::string UploadData() override;
  std::optional<CodeBlockData> GetSaveData() override;
  // Takes param[0] as the count text; the inner blocks are not rebuilt.
  void SetLoadData(const CodeBlockData& data) override;
  void Fields(engine::FieldVisitor& v) override;

  // Every Block below this one, the footer included.
  int DescendantBlockCount() const { return DescendantBlockCountOf(*this); }
  static int DescendantBlockCountOf(const Block& loop);
  // The jump pushes of a loop of this count text with this infinite marker.
  static int PushesFor(const std::string& countText, const std::string& infiniteMarker);
  // Pushes this loop's own position onto its footer's jump list of the running runner.
  static void FillJumpList(int descendants, int pushes);
};

}  // namespace KIVO
