// The smart farm's 2 × 16 character LCD, drawn dot by dot: its first 32 children are the character
// cells (row 0 left to right, then row 1), each with 40 dot children of a 5 × 8 grid.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/modules/lcd/Lcd.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/render/Material.h"
#include "platform/templates/Fields.h"

namespace KIVO {

class ArduinoLcd : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr int ROW_COUNT = 2;
  static constexpr int COLUMN_COUNT = 16;
  using Row = std::array<engine::Ref<LcdCharacter>, COLUMN_COUNT>;

  std::shared_ptr<engine::Material> mat_off;
  bool isLcdInitialized = false;
  std::vector<Row> lcdCharacters;

  // Only the first call acts.
  void InitLcd();
  void Clear();
  // The first 16 characters of text, left-aligned; the rest of the row and spaces stay dark. A
  // character the table lacks leaves its cell dark (logged once per character).
  void PrintCharacter(const std::string& text, int row);

  // The glyph table: a one-character text (UTF-8) to its 40 dots, "1" lit, top row first; built once.
  static const std::map<std::string, std::string>& charDictionary();

  void Fields(engine::FieldVisitor& v) override;

 private:
  std::set<std::string> reportedMissing_;
};

}  // namespace KIVO
