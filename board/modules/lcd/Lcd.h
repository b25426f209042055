// The character LCD of the LiquidCrystal_I2C library, on analog indexes 4 and 5: the library keeps the
// display memory and hands over all rows on every change; the module shows them as the lines of a 3D
// text in front of a backlight panel. LcdCharacter and LcdPixel draw one 5 × 8 character cell dot by
// dot, for the kit content's LCD prop.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/core/Modules.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/render/Material.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Fields.h"

namespace Simulation {

class Lcd : public engine::Behaviour, public engine::Serializable, public virtual IAnalogModule {
 public:
  // One display row as the library holds it: a cell per column, each a text of UTF-16 units (usually
  // one; empty for a cell never written).
  using Row = std::vector<std::u16string>;

  // Template data.
  engine::Ref<engine::Renderer> backLight;
  std::shared_ptr<engine::Material> mat_backLightOn;
  std::shared_ptr<engine::Material> mat_backLightOff;
  engine::Ref<engine::TextMesh3D> txt_sample;

  // Raised after the text or the backlight changed.
  engine::Event<> onChanged;

  // Only the first call in the model's life acts: backlight on, text cleared.
  void InitLcd();
  void Backlight();
  void NoBacklight();
  void Clear();
  // Each row from cell 0 to its last non-empty cell, empty cells as blanks, then "\n". The cursor
  // shift and the clear flag play no part in what is shown.
  void PrintCharacter(const std::vector<Row>& rows, int cursorShift, bool shouldClear);

  // Clears the text; the backlight and the initialised flag stay.
  void Reset() override;
  int AnalogRead() override;
  void AnalogWrite(int value) override;

  bool isLcdInitialized() const { return isLcdInitialized_; }
  // The shown text (UTF-8), "" without a text object.
  std::string text() const;
  // True after Backlight, false after NoBacklight; none before either (the template's look).
  std::optional<bool> isBacklightOn() const { return isBacklightOn_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  void SetText(std::string text);
  void SetBacklight(bool isOn);

  bool isLcdInitialized_ = false;
  std::optional<bool> isBacklightOn_;
};

}  // namespace Simulation

// One dot of a character cell.
class LcdPixel : public engine::Behaviour {
 public:
  engine::Ref<engine::Renderer> pixelRenderer;

  // Its own renderer, unless one was set.
  void InitPixel();
  // The dot's own copy of its material turns opaque white.
  void TurnOn();
  // The dot shows material.
  void TurnOff(std::shared_ptr<engine::Material> material);

  bool isOn() const { return isOn_; }

 private:
  bool isOn_ = false;
};

// A 5 × 8 character cell: 40 dot children, top row first, each row left to right.
class LcdCharacter : public engine::Behaviour {
 public:
  static constexpr int PIXEL_COUNT = 40;
  static constexpr int COLUMN_COUNT = 5;

  std::array<engine::Ref<LcdPixel>, PIXEL_COUNT> pixels;

  // Attaches an LcdPixel to each child that has none; repeating it adds nothing.
  void InitPixels();
  // pixelCodes: 40 characters, '1' lights its dot, anything else (or a missing character) gives the
  // dot offMaterial.
  void SetCharacter(std::string_view pixelCodes, const std::shared_ptr<engine::Material>& offMaterial);
  void Clear(const std::shared_ptr<engine::Material>& offMaterial);

  // The lit dots as a pattern string of '0' and '1'.
  std::string Pattern() const;
};
