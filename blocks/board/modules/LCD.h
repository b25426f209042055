// The two-row LCD of a block circuit: rows of text written at a column (padded with spaces, never
// wrapped) shown as one text, every row followed by a line break.
#pragma once

#include <string>
#include <vector>

#include "blocks/board/Module.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/templates/Methods.h"
#include "platform/ui/text/Text.h"

namespace KIVO {

class LCD : public Module {
 public:
  static constexpr int lines = 2;

  std::vector<std::string> lineTexts;

  // Writes text into the row from column on, keeping what lay beyond it. A row outside the table or
  // a column below 0 does nothing.
  void Write(int row, int column, const std::string& text);
  // The display shows text; the rows stay as they were.
  void Write(std::string text);
  // Display and every row emptied.
  void OffModule() override;

  // What the display shows ("" when its text picture is missing).
  std::string displayText();

  void Start() override { Bind(); }

 private:
  bool Bind();
  void Show(std::string text);
  bool bound_ = false;
  engine::Ref<engine::Text> text_;
};

}  // namespace KIVO
