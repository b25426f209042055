// The character LCD and its dot cells.
#include "board/modules/lcd/Lcd.h"

#include "board/core/BoardFailure.h"
#include "interpreter/lexer/Utf16.h"
#include "platform/core/objects/GameObject.h"

namespace Simulation {

// Shows display rows as one string in a 3D text, switches the backlight by swapping the panel's
// material, and draws single characters dot by dot. Text changes go through SetText and backlight
// changes through SetBacklight, which raise onChanged only when the state differs. The text
// object, panel and dots are optional, and drawing is skipped where one is absent. A character
// cell needs InitPixels before it can show a pattern.
void Lcd::InitLcd() {
  if (isLcdInitialized_) return;
  isLcdInitialized_ = true;
  Backlight();
  Clear();
}

void Lcd::Backlight() { SetBacklight(true); }

void Lcd::NoBacklight() { SetBacklight(false); }

void Lcd::Clear() { SetText({}); }

// A row without text still adds its line break, so later rows keep their line: the cells "H", "",
// "i", "" followed by an empty row give "H i\n\n".
void Lcd::PrintCharacter(const std::vector<Row>& rows, int /*cursorShift*/, bool /*shouldClear*/) {
  std::u16string shown;
  for (const Row& row : rows) {
    size_t end = row.size();
    while (end > 0 && row[end - 1].empty()) --end;
    // Cells keep their positions: a blank stands for each empty cell before the row's last text.
    for (size_t cell = 0; cell < end; ++cell) shown += row[cell].empty() ? std::u16string(u" ") : row[cell];
    shown += u'\n';
  }
  // Converted only once joined, so a surrogate pair split over two neighbouring cells is whole
  // again by then.
  SetText(CppInterpreter::ToUtf8(shown));
}

void Lcd::Reset() { Clear(); }

int Lcd::AnalogRead() { throw BoardFailure::Unsupported("AnalogRead", *this); }

void Lcd::AnalogWrite(int /*value*/) { throw BoardFailure::Unsupported("AnalogWrite", *this); }

std::string Lcd::text() const {
  const engine::TextMesh3D* mesh = txt_sample.Get();
  return mesh ? mesh->text : std::string();
}

void Lcd::SetText(std::string text) {
  engine::TextMesh3D* mesh = txt_sample.Get();
  // Without a text object the text is dropped, not kept for later, and no event is raised.
  if (!mesh || mesh->text == text) return;
  mesh->text = std::move(text);
  onChanged.Invoke();
}

void Lcd::SetBacklight(bool isOn) {
  if (engine::Renderer* panel = backLight.Get()) panel->SetSharedMaterial(isOn ? mat_backLightOn : mat_backLightOff);
  // The state starts unset, which equals neither true nor false, so even a first NoBacklight
  // counts as a change. The material above is applied on repeated calls too.
  if (isBacklightOn_ == isOn) return;
  isBacklightOn_ = isOn;
  onChanged.Invoke();
}

void Lcd::Fields(engine::FieldVisitor& v) {
  v.Field("backLight", backLight);
  v.Field("mat_backLightOn", mat_backLightOn);
  v.Field("mat_backLightOff", mat_backLightOff);
  v.Field("txt_sample", txt_sample);
}

}  // namespace Simulation

void LcdPixel::InitPixel() {
  if (!pixelRenderer) pixelRenderer = gameObject()->GetComponent<engine::Renderer>();
}

void LcdPixel::TurnOn() {
  isOn_ = true;
  // Colouring the shared material instead would light every dot that uses it.
  if (engine::Renderer* renderer = pixelRenderer.Get()) renderer->material()->SetColor(engine::Color::white);
}

void LcdPixel::TurnOff(std::shared_ptr<engine::Material> material) {
  isOn_ = false;
  if (engine::Renderer* renderer = pixelRenderer.Get()) renderer->SetSharedMaterial(std::move(material));
}

void LcdCharacter::InitPixels() {
  engine::Transform* cell = transform();
  // With fewer than 40 children the remaining entries stay empty and are skipped when drawing;
  // children beyond 40 are ignored.
  for (int i = 0; i < PIXEL_COUNT && i < cell->childCount(); ++i) {
    engine::GameObject* child = cell->GetChild(i)->gameObject();
    if (child->GetComponent<LcdPixel>()) continue;
    auto* pixel = child->AddComponent<LcdPixel>();
    pixels[i] = pixel;
    pixel->InitPixel();
  }
}

void LcdCharacter::SetCharacter(std::string_view pixelCodes, const std::shared_ptr<engine::Material>& offMaterial) {
  for (int i = 0; i < PIXEL_COUNT; ++i) {
    LcdPixel* pixel = pixels[i].Get();
    if (!pixel) continue;
    // The length is tested first because the pattern may be short: "101" lights dots 0 and 2 and
    // turns the other 38 off.
    if (static_cast<size_t>(i) < pixelCodes.size() && pixelCodes[i] == '1')
      pixel->TurnOn();
    else
      pixel->TurnOff(offMaterial);
  }
}

void LcdCharacter::Clear(const std::shared_ptr<engine::Material>& offMaterial) {
  for (auto& pixel : pixels)
    if (LcdPixel* p = pixel.Get()) p->TurnOff(offMaterial);
}

std::string LcdCharacter::Pattern() const {
  std::string pattern;
  // An absent dot counts as '0', so the result has 40 characters and each position matches its
  // dot.
  for (const auto& pixel : pixels) pattern += pixel && pixel->isOn() ? '1' : '0';
  return pattern;
}
