// LCD: row editing by character and the shown text.
#include "blocks/board/modules/LCD.h"

#include "app/util/GameObjectExtension.h"
#include "platform/core/text/Unicode.h"

namespace KIVO {

// Must run before lineTexts is used, since it creates the rows. The result says whether there is a
// text to show on.
bool LCD::Bind() {
  if (!bound_) {
    bound_ = true;
    lineTexts.assign(lines, std::string());
    GameObjectExtension::LinkComponent(transform(), "Option/LCD_Text", text_);
  }
  return static_cast<bool>(text_);
}

std::string LCD::displayText() { return Bind() ? text_->text : std::string(); }

void LCD::Show(std::string text) {
  if (!text_) return;
  text_->text = std::move(text);
  std::string shown = text_->text;
  // Line breaks are reported as a visible backslash and n; at moves past the two characters just
  // written.
  for (size_t at = 0; (at = shown.find('\n', at)) != std::string::npos; at += 2) shown.replace(at, 1, "\\n");
  ReportChange("text \"" + shown + "\"");
}

// Overwrites in place: "xy" at column 2 of "ABCDEF" gives "ABxyEF", and "Hi" at column 4 of "AB"
// gives "AB", two spaces, "Hi".
void LCD::Write(int row, int column, const std::string& text) {
  if (!Bind() || row < 0 || row >= static_cast<int>(lineTexts.size()) || column < 0) return;
  // Columns count characters, not bytes.
  std::u32string old = engine::text::FromUtf8(lineTexts[static_cast<size_t>(row)]);
  const std::u32string added = engine::text::FromUtf8(text);
  const size_t col = static_cast<size_t>(column);
  if (old.size() < col) old.append(col - old.size(), U' ');
  std::u32string updated = old.substr(0, col) + added;
  if (old.size() > col + added.size()) updated += old.substr(col + added.size());
  lineTexts[static_cast<size_t>(row)] = engine::text::ToUtf8(updated);
  std::string display;
  for (const std::string& line : lineTexts) display += line + "\n";
  Show(std::move(display));
}

// The rows are untouched, so the next row write replaces this text with theirs.
void LCD::Write(std::string text) {
  if (Bind()) Show(std::move(text));
}

void LCD::OffModule() {
  if (!Bind()) return;
  // Empties the strings but keeps the rows, which the range check in Write counts.
  for (std::string& line : lineTexts) line.clear();
  Show("");
}

}  // namespace KIVO
